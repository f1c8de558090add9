#include "forms/extension/IsdnExtForms.h"

#include "screens/ChildFrame.h"

#include <QAbstractButton>

namespace {

// Sends a button's clicks to handler alone (the base form's handler no longer runs).
template <class Form> void Rebind(Form* form, QAbstractButton* button, void (Form::*handler)()) {
  if (button == nullptr)
    return;
  QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
  QObject::connect(button, &QAbstractButton::clicked, form, [form, handler] { (form->*handler)(); });
}

// Runs a row paste with the given grid column left unchanged in the target rows.
template <class Paste> void PasteSkipping(int column, Paste paste) {
  thePasteSkipColumn = column;
  paste();
  thePasteSkipColumn = 0;
}

} // namespace

CViewIsdnExtPort::CViewIsdnExtPort(CPC470Doc* doc)
    : CSettingForm(FindExtensionFormDef("CViewIsdnExtPort")->form, doc),
      m_row(*FindExtensionFormDef("CViewIsdnExtPort")) {
  Rebind(this, m_btnpaste.data(), &CViewIsdnExtPort::OnButtonPaste);
  Rebind(this, m_btnpasteall.data(), &CViewIsdnExtPort::OnButtonPasteAll);
}

void CViewIsdnExtPort::OnButtonPaste() {
  PasteSkipping(m_row.pasteSkipColumn, [this] { m_grid.PasteRow(); });
}

void CViewIsdnExtPort::OnButtonPasteAll() {
  PasteSkipping(m_row.pasteSkipColumn, [this] { CSettingForm::OnButtonPasteAll(); });
}

CViewIsdnExtVoiceMsg::CViewIsdnExtVoiceMsg(CPC470Doc* doc)
    : CSettingForm(FindExtensionFormDef("CViewIsdnExtVoiceMsg")->form, doc) {
  Rebind(this, m_btnok.data(), &CViewIsdnExtVoiceMsg::OnButtonOk);
  Rebind(this, m_btnapply.data(), &CViewIsdnExtVoiceMsg::OnButtonApply);
  Rebind(this, m_btncancel.data(), &CViewIsdnExtVoiceMsg::OnButtonCancel);
}

void CViewIsdnExtVoiceMsg::OnButtonApply() {
  if (!EndCellEdit())
    return;
  // The screen's copy finds no items: there is nothing to commit and nothing to write.
  CChildFrame* frame = GetParentFrame();
  if (frame == nullptr || frame->m_bModified == 0)
    return;
  frame->m_bModified = 0;
  if (CPC470Doc* doc = GetDocument())
    doc->UpdateAllViews(ActiveView(), Def().screenId);
}

void CViewIsdnExtVoiceMsg::OnButtonOk() {
  if (!EndCellEdit())
    return;
  SaveLoadWindowSize(1);
  m_closemode = CLOSE_OK;
  OnButtonApply();
  DestroyFrame(false);
}

void CViewIsdnExtVoiceMsg::OnButtonCancel() {
  m_closemode = CLOSE_CANCEL;
  DestroyFrame(true);
}

CViewIsdnExtFea::CViewIsdnExtFea(CPC470Doc* doc)
    : CExtJackPagedForm(*FindExtensionFormDef("CViewIsdnExtFea"), doc) {}

void CViewIsdnExtFea::OnSelchangeTab() {
  // Measured before the rebuild, from the header grid that stays.
  m_pageChangeH = m_hdrgrid.GetSafeWidget() != nullptr ? m_hdrgrid.GetRowHeightPixels(1) : -1;
  CExtJackPagedForm::OnSelchangeTab();
  m_pageChangeH = -1;
}

void CViewIsdnExtFea::LayoutControls(int cx, int cy) {
  QWidget* header = m_hdrgrid.GetSafeWidget();
  QWidget* grid = m_grid.GetSafeWidget();
  if (m_pageChangeH < 0 || header == nullptr || grid == nullptr) {
    CExtJackPagedForm::LayoutControls(cx, cy);
    return;
  }
  // The tab strip stays where it is.
  const int h = m_pageChangeH;
  header->setGeometry(0, kPagedGridTop, cx, h + kPagedGridTop);
  grid->setGeometry(0, h + kPagedGridTop + 1, cx, cy - h - kPagedGridTop - 1);
}
