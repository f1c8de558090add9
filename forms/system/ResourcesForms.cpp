/*
 * Implements two paged forms whose tab pages feed one grid. The resources form chooses row or
 * column jumps by page title and loads descriptions as a page is entered. The quick setup form
 * brings its own constants and dialog template and replaces the layout, tab change and OK steps.
 * There m_page decides whether the header grid has a place, so it must be set before
 * LayoutControls runs.
 */
#include "forms/system/ResourcesForms.h"

#include "fieldmap/FieldMapper.h"
#include "forms/system/SystemForms.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "screens/ChildFrame.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>

namespace {

const char* const kResourcesPage = "System Resources";
const char* const kQuickSetupPage = "QuickSetup Configuration";

const SettingFormDef kQuickSetupDef{
    "CViewQuickSetup", kQuickSetupPage,  0, 0, 3035, 160, 37, 1157, 1156, 0,
    ItemJump::Column,  CopyButtons::None};

const zb::DlgTemplate& QuickSetupTemplate() {
  using zb::DlgClass;
  namespace dlg = zb::dlg;
  // Static and declared ahead of the template, because the lambda below reads it when the first
  // call builds the dialog.
  static const std::vector<zb::DlgControl> controls = {
      {DlgClass::Button, IDC_FORM_OK, 0, 0, 40, 15, "OK", dlg::TabStop},
      {DlgClass::Button, IDC_FORM_CANCEL, 40, 0, 40, 15, "cancel", dlg::TabStop},
      {DlgClass::Static, IDC_FORM_DESC, 0, 15, 8, 8, "", dlg::NoPrefix},
      {DlgClass::Custom, kQuickSetupDef.gridId, 0, 30, 6, 6, nullptr, dlg::TabStop,
       zb::kZevGridClassId},
      {DlgClass::Custom, kQuickSetupDef.headerId, 0, 25, 6, 6, nullptr, 0, zb::kZevGridClassId},
  };
  static const zb::DlgTemplate dialog = [] {
    // The grid's control class is registered before the template is handed out, since two of the
    // controls name that class.
    zb::RegisterHostedGridControl();
    return zb::DlgTemplate{
        nullptr, kQuickSetupDef.templateCx, kQuickSetupDef.templateCy, "Arial", 8, controls};
  }();
  return dialog;
}

} // namespace

// --- System resources ---

CViewSysResources::CViewSysResources(CPC470Doc* doc)
    : CPagedForm(*FindSystemFormDef("CViewSysResources"),
                 {kResourcesPage, "System Resources DISA User Codes"}, doc) {}

int CViewSysResources::CheckScreen() {
  CPC470Doc* doc = GetDocument();
  return doc != nullptr ? doc->m_mapper->CheckResources() : 0;
}

void CViewSysResources::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  const bool first = entryText == kResourcesPage;
  page = first ? 0 : 1;
  how = first ? ItemJump::Row : ItemJump::Column;
}

// An index outside the page list loads nothing; with two pages, only 0 and 1 pass.
void CViewSysResources::OnPageEntered(int k) {
  if (k >= 0 && k < static_cast<int>(Pages().size()))
    m_grid.LoadDescriptions(Pages()[k]);
}

// --- Quick setup ---

const SettingFormDef& QuickSetupFormDef() {
  return kQuickSetupDef;
}

CViewQuickSetup::CViewQuickSetup(CPC470Doc* doc)
    : CPagedForm(kQuickSetupDef, QuickSetupTemplate(),
                 {kQuickSetupPage, "QuickSetup HandlingTable"}, doc) {
  // OK asks its own questions; the shape's OK is not connected to the button.
  if (m_btnok) {
    // Drops every connection from the button to this form, whatever the signal. It has to come
    // before the connect, which it would otherwise undo as well.
    disconnect(m_btnok, nullptr, this, nullptr);
    connect(m_btnok, &QAbstractButton::clicked, this, [this] { OnButtonQuickOk(); });
  }
}

void CViewQuickSetup::OnUpdate(IDocView*, int hint) {
  if (m_init == 1 && hint == 0)
    RefreshGrid();
}

void CViewQuickSetup::OnButtonQuickOk() {
  UiBridge().Beep();
  // messages: 21501 21502
  if (UiBridge().MessageBox(GetMessageText(21501), MsgIcon::Question, MB_YES_NO) != ID_YES)
    return;
  UiBridge().Beep();
  if (UiBridge().MessageBox(GetMessageText(21502), MsgIcon::Question, MB_OK_CANCEL) != ID_OK)
    return;
  // The size is dealt with while the frame still exists, and the modified flag is cleared before
  // the close so that no question about unsaved changes follows.
  SaveLoadWindowSize(1);
  if (CChildFrame* frame = GetParentFrame())
    frame->m_bModified = 0;
  DestroyFrame(false);
}

void CViewQuickSetup::LayoutControls(int cx, int cy) {
  if (m_tab)
    m_tab->setGeometry(0, kFormBandHeight, cx, kPagedTabHeight);
  QWidget* grid = m_grid.GetSafeWidget();
  QWidget* header = m_hdrgrid.GetSafeWidget();
  if (grid == nullptr)
    return;
  // Without a header grid, or on a page other than the second, the grid takes all the height below
  // kPagedGridTop. Only the second page uses the base layout.
  if (m_page != 1 || header == nullptr) {
    if (header != nullptr)
      header->hide();
    grid->setGeometry(0, kPagedGridTop, cx, cy - kPagedGridTop);
    return;
  }
  CPagedForm::LayoutControls(cx, cy);
}

// Both grids are hidden while the content changes and shown again once they have their new places.
// Without a tab control k is -1: nothing is reloaded, m_page becomes -1 and the layout treats it
// as a page without a header.
void CViewQuickSetup::OnSelchangeTab() {
  const int k = m_tab ? m_tab->GetCurSel() : -1;
  QWidget* grid = m_grid.GetSafeWidget();
  QWidget* header = m_hdrgrid.GetSafeWidget();
  if (grid)
    grid->hide();
  if (header)
    header->hide();
  if (k >= 0 && k < static_cast<int>(Pages().size()))
    m_grid.Reload(Pages()[k], 1, 0, 0, 0);
  m_grid.ResetSort();
  m_page = k;
  LayoutControls(width(), height());
  if (header && k == 1)
    header->show();
  if (grid)
    grid->show();
}

void CViewQuickSetup::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  page = entryText == kQuickSetupPage ? 0 : 1;
  how = ItemJump::Column;
}

// The base method makes the jump; the layout is then run again because m_page may have changed,
// and the header is shown explicitly on the second page.
void CViewQuickSetup::GoToItem(const std::string& entryText, int item) {
  CPagedForm::GoToItem(entryText, item);
  LayoutControls(width(), height());
  if (QWidget* header = m_hdrgrid.GetSafeWidget(); header != nullptr && m_page == 1)
    header->show();
}
