/*
 * Keeps the constants of two analog forms in one table and registers a factory for each under its
 * view-class name. The first row gets a class of its own with an extra button; the second runs on
 * the shared CAnalogForm, whose constructor rewires the cancel button for both.
 */
#include "forms/system/AnalogForms.h"

#include "screens/ChildFrame.h"
#include "shell/UiBridge.h"

#include <QPushButton>

namespace {

using J = ItemJump;
using C = CopyButtons;

// The finder hands out pointers into this vector, so its rows must stay in place while the program
// runs.
const std::vector<SettingFormDef> kAnalogForms = {
    {"CViewAnalogCo", "Analog Co", 47, 10046, 191, 200, 32, 1091, 0, 1901, J::Row, C::None},
    // No command opens it.
    {"CViewAnalogExt", "Analog Ext", 48, 10047, 192, 160, 31, 1092, 0, 0, J::Column, C::None},
};

} // namespace

const std::vector<SettingFormDef>& AnalogFormDefs() {
  return kAnalogForms;
}

const SettingFormDef* FindAnalogFormDef(const std::string& name) {
  for (const SettingFormDef& d : kAnalogForms)
    if (name == d.viewClass || name == d.title)
      return &d;
  return nullptr;
}

CAnalogForm::CAnalogForm(const SettingFormDef& def, CPC470Doc* doc) : CSettingForm(def, doc) {
  if (m_btncancel) {
    // The base constructor has already run, so whatever it connected to this click goes first, or
    // one click could run two handlers.
    disconnect(m_btncancel, &QAbstractButton::clicked, nullptr, nullptr);
    connect(m_btncancel, &QAbstractButton::clicked, this, [this] { OnButtonCancel(); });
  }
}

void CAnalogForm::OnButtonCancel() {
  m_closemode = CLOSE_CANCEL;
  DestroyFrame(true);
}

CViewAnalogCo::CViewAnalogCo(CPC470Doc* doc) : CAnalogForm(*FindAnalogFormDef("CViewAnalogCo"), doc) {
  // The fifth button of the band, after Help.
  auto* handling = new QPushButton(QStringLiteral("HANDLING"), this);
  handling->setObjectName(QStringLiteral("IDC_FORM_HANDLING"));
  handling->setProperty("controlId", IDC_FORM_HANDLING);
  // The fifth slot of width 40 starts at 4 * 40 = 160.
  handling->setGeometry(Controls().mapRect(160, 0, 40, 15));
  m_btnhandling = handling;
  connect(handling, &QAbstractButton::clicked, this, [this] { OnButtonHandling(); });
}

void CViewAnalogCo::OnInitialUpdate() {
  CAnalogForm::OnInitialUpdate();
  SetButtonCaption(m_btnhandling, "ButtonHandling");
}

void CViewAnalogCo::OnButtonHandling() {
  UiBridge().PostCommand(kCallHandlingCommand);
  if (QWidget* grid = m_grid.GetSafeWidget())
    grid->setFocus(Qt::OtherFocusReason);
}

void RegisterAnalogForms() {
  RegisterViewClass("CViewAnalogCo",
                    [](CPC470Doc* doc) -> QWidget* { return new CViewAnalogCo(doc); });
  // The lambda keeps this pointer after the function returns, which works because the row is
  // static.
  const SettingFormDef* ext = FindAnalogFormDef("CViewAnalogExt");
  RegisterViewClass("CViewAnalogExt",
                    [ext](CPC470Doc* doc) -> QWidget* { return new CAnalogForm(*ext, doc); });
}
