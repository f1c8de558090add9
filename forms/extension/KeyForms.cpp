#include "forms/extension/KeyForms.h"

#include "platform/core/Profile.h"
#include "screens/ColumnFuncGrid.h"

#include <algorithm>
#include <cstdio>

namespace {

const ExtensionFormDef& RowOf(const char* viewClass) {
  return *FindExtensionFormDef(viewClass);
}

const char* const kPfStation = "Ext. Jack Flexible Pf Station";

} // namespace

// ---- flexible CO buttons ------------------------------------------------------------------------

CViewExtJackFlexCoBtn::CViewExtJackFlexCoBtn(CPC470Doc* doc)
    : CPagedForm(RowOf("CViewExtJackFlexCoBtn").form, RowOf("CViewExtJackFlexCoBtn").form.pages,
                 doc) {}

void CViewExtJackFlexCoBtn::OnScreenCopied() {
  MarkKeyTables(GetDocument(), KeyTables::CoKeys);
}

int CViewExtJackFlexCoBtn::CheckScreen() {
  return CheckKeyTables(GetDocument(), KeyTables::CoKeys);
}

void CViewExtJackFlexCoBtn::OnPageEntered(int) {
  // Every page explains its columns with the first page's lines.
  m_grid.LoadDescriptions(Pages().front());
}

// ---- flexible PF buttons ------------------------------------------------------------------------

CViewExtJackFlexPfBtn::CViewExtJackFlexPfBtn(CPC470Doc* doc)
    : CMultiGridForm(RowOf("CViewExtJackFlexPfBtn").form, doc) {
  AttachGrid(m_grid2, 1102);
  AttachGrid(m_hdrgrid2, 1104);
}

std::string CViewExtJackFlexPfBtn::StationSection(int k) {
  if (k == 0)
    return kPfStation;
  return std::string(kPfStation) + " Jack" + std::to_string(k + 1) + "-2";
}

void CViewExtJackFlexPfBtn::OnInitialUpdate() {
  m_section2 = std::string("Systemdata\\") + kPfStation;
  CMultiGridForm::OnInitialUpdate();
  // The station grid lies over the lower part of its caption grid.
  if (QWidget* w = m_hdrgrid2.GetSafeWidget())
    w->raise();
  if (QWidget* w = m_grid2.GetSafeWidget())
    w->raise();
}

void CViewExtJackFlexPfBtn::OnScreenCopied() {
  MarkKeyTables(GetDocument(), KeyTables::PfKeys);
}

int CViewExtJackFlexPfBtn::CheckScreen() {
  return CheckKeyTables(GetDocument(), KeyTables::PfKeys);
}

std::vector<CSysDataGrid*> CViewExtJackFlexPfBtn::EditOrder() {
  return {&m_grid, &m_grid2};
}

std::vector<CMultiGridForm::GridSection> CViewExtJackFlexPfBtn::PageGrids(int k) const {
  if (k < 0 || k >= static_cast<int>(Pages().size()))
    return {};
  auto* self = const_cast<CViewExtJackFlexPfBtn*>(this);
  if (k < kStationPages)
    return {{&self->m_grid2, StationSection(k)}, {&self->m_grid, Pages()[k]}};
  return {{&self->m_grid, Pages()[k]}};
}

void CViewExtJackFlexPfBtn::SetupGrids() {
  SetupGrid(m_grid2, StationSection(0), &m_hdrgrid2);
  SetupGrid(m_grid, Pages().front(), &m_hdrgrid);
  BindFrameToGrids();
  m_openingLayout = true;
  m_captionPage = 0;
  ShowCaptions(0);
}

void CViewExtJackFlexPfBtn::ShowCaptions(int k) {
  CPC470Doc* doc = GetDocument();
  char key[24];
  std::snprintf(key, sizeof key, "Page%dHeader", k + 1);
  struct Caption {
    CMyGrid& grid;
    const std::string& profileSection;
    const char* labels;
  };
  const Caption captions[] = {{m_hdrgrid, m_section, Def().title},
                              {m_hdrgrid2, m_section2, kPfStation}};
  for (const Caption& c : captions) {
    if (c.grid.GetSafeWidget() == nullptr)
      continue;
    std::string text = zb::profile().getString(c.profileSection, key, key);
    if (doc != nullptr)
      text = doc->GetLabel(text, c.labels);
    c.grid.SetFixedAlignment(0, 1);
    c.grid.SetRow(0);
    c.grid.SetCol(0);
    c.grid.SetText(text);
    QSize total;
    c.grid.GetTotalSizePixels(total);
    c.grid.SetColWidthPixels(0, total.width());
  }
}

void CViewExtJackFlexPfBtn::Heights(int cy, int& h, int& s) {
  h = m_grid.GetRowHeightPixels(1);
  s = (cy - (2 * h + 82)) / 2;
}

void CViewExtJackFlexPfBtn::LayoutControls(int cx, int cy) {
  PlaceTabs(cx);
  QWidget* buttons = m_grid.GetSafeWidget();
  QWidget* caption = m_hdrgrid.GetSafeWidget();
  QWidget* stations = m_grid2.GetSafeWidget();
  QWidget* caption2 = m_hdrgrid2.GetSafeWidget();
  if (buttons == nullptr || caption == nullptr || stations == nullptr || caption2 == nullptr)
    return;
  int h = 0, s = 0;
  Heights(cy, h, s);
  // The opening places the grids with numbers of its own; every later size change with these.
  const bool opening = m_openingLayout;
  m_openingLayout = false;
  caption->setGeometry(0, 80, cx, std::max(0, h + (opening ? 85 : 80)));
  if (m_page < kStationPages) {
    buttons->setGeometry(0, h + 81, cx, std::max(0, opening ? s - 30 : s));
    caption2->setGeometry(0, h + s + 82, cx, std::max(0, s + 2 * h + 82));
    stations->setGeometry(0, s + 2 * h + 83, cx, std::max(0, s));
  } else {
    buttons->setGeometry(0, h + 81, cx, std::max(0, cy - h - 81));
  }
}

void CViewExtJackFlexPfBtn::ShowPageGrids() {
  const bool station = m_page < kStationPages;
  for (CMyGrid* g : {static_cast<CMyGrid*>(&m_hdrgrid2), static_cast<CMyGrid*>(&m_grid2)})
    if (QWidget* w = g->GetSafeWidget())
      w->setVisible(station);
  for (CMyGrid* g : {static_cast<CMyGrid*>(&m_hdrgrid), static_cast<CMyGrid*>(&m_grid)})
    if (QWidget* w = g->GetSafeWidget())
      w->show();
  // The grids for the size the form has now: a resize on a page without station grid left it
  // where it was.
  LayoutControls(width(), height());
}

void CViewExtJackFlexPfBtn::RefreshGrid() {
  CMultiGridForm::RefreshGrid();
  // The reloads laid the caption grids out afresh: the captions stay what they were.
  ShowCaptions(m_captionPage);
}

void CViewExtJackFlexPfBtn::OnSelchangeTab() {
  const int k = m_tab ? m_tab->GetCurSel() : -1;
  if (k < 0 || k >= static_cast<int>(Pages().size()))
    return;
  for (CMyGrid* g : {static_cast<CMyGrid*>(&m_grid), static_cast<CMyGrid*>(&m_grid2),
                     static_cast<CMyGrid*>(&m_hdrgrid), static_cast<CMyGrid*>(&m_hdrgrid2)})
    if (QWidget* w = g->GetSafeWidget())
      w->hide();
  std::vector<GridSection> grids = PageGrids(k);
  std::reverse(grids.begin(), grids.end()); // the button grid first
  LoadPage(grids);
  ShowDescriptionsOf(m_grid2, StationSection(0));
  ShowDescriptionsOf(m_grid, Pages().front());
  m_captionPage = k;
  ShowCaptions(k);
  m_page = k;
  ShowPageGrids();
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
}

void CViewExtJackFlexPfBtn::GoToItem(const std::string& entryText, int item) {
  // The sections in the order they are compared: button and station of the first four pages,
  // then the buttons of the others.
  int page = -1;
  bool station = false;
  for (int k = 0; k < static_cast<int>(Pages().size()) && page < 0; ++k) {
    if (entryText == Pages()[k])
      page = k;
    else if (k < kStationPages && entryText == StationSection(k)) {
      page = k;
      station = true;
    }
  }
  for (CMyGrid* g : {static_cast<CMyGrid*>(&m_grid), static_cast<CMyGrid*>(&m_grid2),
                     static_cast<CMyGrid*>(&m_hdrgrid), static_cast<CMyGrid*>(&m_hdrgrid2)})
    if (QWidget* w = g->GetSafeWidget())
      w->hide();
  if (page >= 0) {
    if (m_tab)
      m_tab->SetCurSel(page); // selects without the page-change handlers
    std::vector<JumpReload> reloads;
    if (station)
      reloads = {{&m_grid, Pages()[page], false}, {&m_grid2, entryText, true}};
    else if (page < kStationPages)
      reloads = {{&m_grid2, StationSection(page), false}, {&m_grid, entryText, true}};
    else
      reloads = {{&m_grid, entryText, true}};
    JumpGrids(reloads, station ? m_grid2 : m_grid, item);
    ShowCaptions(m_captionPage);
  }
  if (m_tab)
    m_page = m_tab->GetCurSel();
  ShowPageGrids();
  // A hidden grid takes no focus: the target takes it once shown.
  if (page >= 0)
    if (QWidget* w = (station ? m_grid2 : m_grid).GetSafeWidget())
      w->setFocus(Qt::OtherFocusReason);
}

// ---- DSS consoles -------------------------------------------------------------------------------

CViewDssConsole::CViewDssConsole(CPC470Doc* doc)
    : CMultiGridForm(RowOf("CViewDssConsole").form, doc) {
  AttachGrid(m_grid2, 1099);
  AttachGrid(m_grid3, 1100);
}

std::string CViewDssConsole::DssSection(int k) {
  return k == 0 ? "Dss Console Dss" : "Dss Console Dss" + std::to_string(k + 1);
}
std::string CViewDssConsole::CoSection(int k) {
  return k == 0 ? "Dss Console Co" : DssSection(k) + " Co";
}
std::string CViewDssConsole::PfSection(int k) {
  return k == 0 ? "Dss Console Pf" : DssSection(k) + " Pf";
}

void CViewDssConsole::OnScreenCopied() {
  MarkKeyTables(GetDocument(), KeyTables::DssConsoles);
}

int CViewDssConsole::CheckScreen() {
  return CheckKeyTables(GetDocument(), KeyTables::DssConsoles);
}

std::vector<CSysDataGrid*> CViewDssConsole::EditOrder() {
  return {&m_grid2, &m_grid3, &m_grid};
}

std::vector<CMultiGridForm::GridSection> CViewDssConsole::PageGrids(int k) const {
  if (k < 0 || k >= static_cast<int>(Pages().size()))
    return {};
  auto* self = const_cast<CViewDssConsole*>(this);
  return {{&self->m_grid2, CoSection(k)},
          {&self->m_grid3, PfSection(k)},
          {&self->m_grid, DssSection(k)}};
}

void CViewDssConsole::SetupGrids() {
  // The DSS grid is built last: its description line is the one shown.
  for (const GridSection& g : PageGrids(0))
    SetupGrid(*g.grid, g.section);
  BindFrameToGrids();
}

void CViewDssConsole::LayoutControls(int cx, int cy) {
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

void CViewDssConsole::OnSelchangeTab() {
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

void CViewDssConsole::GoToItem(const std::string& entryText, int item) {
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
