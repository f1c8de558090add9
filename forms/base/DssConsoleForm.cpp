#include "forms/base/DssConsoleForm.h"

#include "forms/base/KeyTableGuard.h"

#include <algorithm>

CDssConsoleForm::CDssConsoleForm(const SettingFormDef& def, CPC470Doc* doc)
    : CMultiGridForm(def, doc) {
  // The CO and PF grids are the row's further grids, in this order.
  if (def.moreGrids.size() >= 2) {
    AttachGrid(m_grid2, def.moreGrids[0]);
    AttachGrid(m_grid3, def.moreGrids[1]);
  }
}

void CDssConsoleForm::OnScreenCopied() {
  MarkKeyTables(GetDocument(), KeyTables::DssConsoles);
}

int CDssConsoleForm::CheckScreen() {
  return CheckKeyTables(GetDocument(), KeyTables::DssConsoles);
}

std::vector<CSysDataGrid*> CDssConsoleForm::EditOrder() {
  return {&m_grid2, &m_grid3, &m_grid};
}

std::vector<CMultiGridForm::GridSection> CDssConsoleForm::PageGrids(int k) const {
  if (k < 0 || k >= static_cast<int>(Pages().size()))
    return {};
  auto* self = const_cast<CDssConsoleForm*>(this);
  return {{&self->m_grid2, CoSection(k)},
          {&self->m_grid3, PfSection(k)},
          {&self->m_grid, DssSection(k)}};
}

void CDssConsoleForm::SetupGrids() {
  // The DSS grid is built last: its description line is the one shown.
  for (const GridSection& g : PageGrids(0))
    SetupGrid(*g.grid, g.section);
  BindFrameToGrids();
}

void CDssConsoleForm::LayoutControls(int cx, int cy) {
  PlaceTabs(cx);
  const int t = (cy - 84) / 3;
  const int height = std::max(0, t);
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setGeometry(0, 80, cx, height);
  if (QWidget* w = m_grid2.GetSafeWidget())
    w->setGeometry(0, t + 82, cx, height);
  if (QWidget* w = m_grid3.GetSafeWidget())
    w->setGeometry(0, 2 * t + 84, cx, height);
}

void CDssConsoleForm::OnSelchangeTab() {
  const int k = m_tab ? m_tab->GetCurSel() : -1;
  for (CSysDataGrid* g : {&m_grid, &m_grid2, &m_grid3})
    if (QWidget* w = g->GetSafeWidget())
      w->hide();
  LoadPage(PageGrids(k));
  // Every console explains its columns with the first console's lines.
  for (const GridSection& g : PageGrids(0))
    ShowDescriptionsOf(*g.grid, g.section);
  for (CSysDataGrid* g : {&m_grid, &m_grid2, &m_grid3})
    if (QWidget* w = g->GetSafeWidget())
      w->show();
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
  m_page = k;
}

void CDssConsoleForm::GoToItem(const std::string& entryText, int item) {
  // The grid by the section's last word, the console by its first digit 2, 3 or 4.
  const std::string last = entryText.size() >= 2 ? entryText.substr(entryText.size() - 2) : "";
  CSysDataGrid& target = last == "Co" ? m_grid2 : last == "Pf" ? m_grid3 : m_grid;
  const size_t digit = entryText.find_first_of("234");
  const int page = digit == std::string::npos ? 0 : entryText[digit] - '1';
  if (m_tab)
    m_tab->SetCurSel(page); // selects without the page-change handlers
  std::vector<JumpReload> reloads;
  for (const GridSection& g : PageGrids(page))
    reloads.push_back({g.grid, g.section, true});
  JumpGrids(reloads, target, item);
  m_page = m_tab ? m_tab->GetCurSel() : page;
}
