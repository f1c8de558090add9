#include "forms/extension/VoiceMailForm.h"

#include "fieldmap/FieldMapper.h"
#include "forms/extension/ExtensionFormDef.h"

namespace {

const ExtensionFormDef& VoiceMailDef() {
  return *FindExtensionFormDef("CViewVoiceMail");
}

} // namespace

CViewVoiceMail::CViewVoiceMail(CPC470Doc* doc)
    : CPagedForm(VoiceMailDef().form, VoiceMailDef().form.pages, doc) {}

void CViewVoiceMail::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  CPagedForm::JumpTarget(entryText, page, how);
  how = page == 1 ? ItemJump::Row : ItemJump::Column;
}

void CViewVoiceMail::GoToItem(const std::string& entryText, int item) {
  int page = -1;
  ItemJump how = ItemJump::Column;
  JumpTarget(entryText, page, how);
  if (page >= 0) {
    CPagedForm::GoToItem(entryText, item);
    return;
  }
  if (m_tab)
    m_page = m_tab->GetCurSel();
  m_grid.ShowDescription();
}

void CViewVoiceMail::BeforeCommit() {
  if (CPC470Doc* doc = GetDocument())
    doc->m_mapper->PackVmPorts();
}

void CViewVoiceMail::OnButtonApply() {
  if (!EndCellEdit())
    return;
  Commit();
  // The ports page shows the table in its packed order at once; the settings page has none of
  // it and shows the order when the ports page is entered next.
  if (!m_tab || m_tab->GetCurSel() != 0)
    return;
  QWidget* grid = m_grid.GetSafeWidget();
  if (grid)
    grid->hide();
  m_grid.Reload(Pages().front(), 0, 0, 0, 0);
  if (grid)
    grid->show();
}
