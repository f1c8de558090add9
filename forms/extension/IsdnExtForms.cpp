#include "forms/extension/IsdnExtForms.h"

#include "forms/extension/ExtensionFormDef.h"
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

} // namespace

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
