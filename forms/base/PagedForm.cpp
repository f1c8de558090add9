#include "forms/base/PagedForm.h"

#include "fieldmap/FieldMapper.h"
#include "platform/core/Profile.h"

#include <cstdio>

CPagedForm::CPagedForm(const SettingFormDef& def, std::vector<FormPage> pages, CPC470Doc* doc)
    : CPagedForm(def, SettingFormTemplate(def), std::move(pages), doc) {}

CPagedForm::CPagedForm(const SettingFormDef& def, const zb::DlgTemplate& formTemplate,
                       std::vector<FormPage> pages, CPC470Doc* doc)
    : CSettingForm(def, formTemplate, doc), m_shapes(std::move(pages)) {
  for (const FormPage& p : m_shapes)
    m_pages.emplace_back(p.section);
  m_tab = new CFormTabCtrl(this);
  m_tab->m_onSelChanging = [this] { return OnSelchangingTab() != 0; };
  m_tab->m_onSelChange = [this] { OnSelchangeTab(); };
}

void CPagedForm::OnInitialUpdate() {
  // The tabs come after the captions and before the grid; the base builds both around them,
  // so they are made first here: nothing of the base reads them.
  m_section = std::string("Systemdata\\") + Def().title;
  CPC470Doc* doc = GetDocument();
  for (size_t n = 1; n <= m_pages.size(); ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "Page%zu", n);
    std::string text = zb::profile().getString(m_section, key, key);
    if (doc != nullptr)
      text = doc->GetLabel(text, Def().title);
    m_tab->InsertItem(static_cast<int>(n - 1), text);
  }
  m_tab->SetCurSel(0);
  m_page = 0;
  CSettingForm::OnInitialUpdate();
}

std::string CPagedForm::CurrentTitle() const {
  return m_page >= 0 && m_page < static_cast<int>(m_pages.size()) ? m_pages[m_page]
                                                                  : std::string(Def().title);
}

int CPagedForm::HeaderBands() const {
  if (m_page < 0 || m_page >= static_cast<int>(m_shapes.size()) ||
      m_shapes[m_page].headerBands == kAllHeaderBands)
    return HeaderGridCount();
  return m_shapes[m_page].headerBands;
}

bool CPagedForm::CopyOnPage() const {
  return m_page < 0 || m_page >= static_cast<int>(m_shapes.size()) || m_shapes[m_page].copy;
}

ItemJump CPagedForm::PageJump(int k) const {
  if (k >= 0 && k < static_cast<int>(m_shapes.size()) && m_shapes[k].jump)
    return *m_shapes[k].jump;
  return Def().jump;
}

void CPagedForm::PlaceTabs(int cx) {
  if (m_tab == nullptr)
    return;
  // The tab control reaches under the grids' top (its row of tabs stays above them): it lies
  // beneath every other control, so that the grids, not its page area, are what shows there.
  m_tab->setGeometry(0, kFormBandHeight, cx, kPagedTabHeight);
  m_tab->lower();
}

void CPagedForm::LayoutControls(int cx, int cy) {
  PlaceTabs(cx);
  PlaceGrids(cx, cy, kPagedGridTop, m_grid.GetRowHeightPixels(1));
}

void CPagedForm::EnterPageShape(int h) {
  PlaceTabs(width());
  PlaceGrids(width(), height(), kPagedGridTop, h);
  ShowPageHeaders();
  EnableCopyForPage();
}

int CPagedForm::OnSelchangingTab() {
  if (!EndCellEdit())
    return 1; // the grid has said why
  if (const int code = CheckScreen(); code != 0) {
    ShowDataError(code);
    return 1;
  }
  return 0;
}

void CPagedForm::OnSelchangeTab() {
  const int k = m_tab ? m_tab->GetCurSel() : -1;
  QWidget* grid = m_grid.GetSafeWidget();
  if (grid)
    grid->hide();
  for (int band = 0; band < HeaderGridCount(); ++band)
    if (QWidget* header = HeaderWidget(band))
      header->hide();
  const bool known = k >= 0 && k < static_cast<int>(m_pages.size());
  const int h = PageChangeRowHeight();
  if (known)
    m_grid.Reload(m_pages[k], 1, 0, 0, 0);
  m_grid.ResetSort();
  OnPageEntered(k);
  m_grid.ShowDescription();
  m_page = k;
  // A page the form does not have keeps the grids where they are.
  if (known)
    EnterPageShape(h);
  else
    ShowPageHeaders();
  if (grid) {
    grid->show();
    grid->setFocus(Qt::OtherFocusReason);
  }
}

void CPagedForm::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  page = -1;
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == entryText) {
      page = static_cast<int>(i);
      break;
    }
  how = PageJump(page);
}

void CPagedForm::ForgetCopySource() {
  m_grid.m_copyKey.clear();
  if (m_btnpaste)
    m_btnpaste->setEnabled(false);
  if (m_btnpasteall)
    m_btnpasteall->setEnabled(false);
}

void CPagedForm::GoToItem(const std::string& entryText, int item) {
  int page = -1;
  ItemJump how = Def().jump;
  JumpTarget(entryText, page, how);
  // A jump to another page changes the page as a tab does: the mark of the page left goes with
  // it, else Paste would copy the row of the new page that happens to have its key.
  if (page >= 0 && page < static_cast<int>(m_pages.size()) && page != m_page)
    ForgetCopySource();
  JumpToItem(item, how, [this, page] {
    if (page < 0 || page >= static_cast<int>(m_pages.size()))
      return;
    m_page = page;
    if (m_tab)
      m_tab->SetCurSel(page); // selects without the page-change handlers
    EnterPageShape(m_grid.GetRowHeightPixels(1));
  });
}

QWidget* CreateSettingForm(const SettingFormDef& def, CPC470Doc* doc) {
  if (def.pages.empty())
    return new CSettingForm(def, doc);
  return new CPagedForm(def, def.pages, doc);
}

void RegisterFormTable(const std::vector<SettingFormDef>& rows,
                       const std::map<std::string, ViewFactory>& ownClasses) {
  for (const SettingFormDef& def : rows) {
    auto own = ownClasses.find(def.viewClass);
    if (own != ownClasses.end()) {
      RegisterViewClass(def.viewClass, own->second);
    } else {
      const SettingFormDef* row = &def;
      RegisterViewClass(def.viewClass,
                        [row](CPC470Doc* doc) { return CreateSettingForm(*row, doc); });
    }
  }
}
