#pragma once
// The system speed-dial form: the 700 entries of the table on seven pages of 100 (the speed-dial
// form of forms/base/SpeedDialPagedForm.h), with the Handling button that opens the call handling
// table.

#include "forms/base/SpeedDialPagedForm.h"

#include <QPointer>

class QAbstractButton;

class CViewSysSpeedDial : public CSpeedDialPagedForm {
  Q_OBJECT
public:
  explicit CViewSysSpeedDial(CPC470Doc* doc);

  void OnInitialUpdate() override;

  // Opens or activates the call handling table and gives the focus back to the grid.
  void OnButtonHandling();

  QPointer<QAbstractButton> m_btnhandling;
};

// The form's row of the System forms.
const SettingFormDef& SpeedDialFormDef();
