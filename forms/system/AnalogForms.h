#pragma once
// The analog line forms: the analog trunk (screen 47, one setting per row), which the main
// frame's command 1901 opens and whose Handling button opens the call handling table, and the
// analog numbers (screen 48, one per column), which nothing opens: it exists as a view class.
// Both cancel without ending the open cell edit, so a value still being typed is dropped.

#include "forms/base/SettingForm.h"

#include <QPointer>

// The command the Handling button (IDC_FORM_HANDLING) posts to the main frame.
inline constexpr int kCallHandlingCommand = 1403;

// The two analog forms' constants: the trunk first.
const std::vector<SettingFormDef>& AnalogFormDefs();
const SettingFormDef* FindAnalogFormDef(const std::string& viewClassOrTitle);

class CAnalogForm : public CSettingForm {
  Q_OBJECT
public:
  CAnalogForm(const SettingFormDef& def, CPC470Doc* doc);

  // m_closemode 2 and the frame goes, asking only for values stored before.
  void OnButtonCancel();
};

class CViewAnalogCo : public CAnalogForm {
  Q_OBJECT
public:
  explicit CViewAnalogCo(CPC470Doc* doc);

  void OnInitialUpdate() override;
  // Posts the call handling table's command to the main frame (which opens or activates it)
  // and gives the focus back to the grid.
  void OnButtonHandling();

  QPointer<QAbstractButton> m_btnhandling;
};

// Registers the view classes of both analog forms.
void RegisterAnalogForms();
