#pragma once
// The port settings dialog (template 232, "comm param"): the port, speed, data bits, stop bits,
// parity and newline lists, OK and Cancel. OK saves the six values and re-creates the serial
// link with them. The port items show the device path each port names beside "COM1".."COM4".
//
// It also watches every key typed into it, whichever control has the focus (an event filter on
// the dialog and on each of its controls, the character still reaching the control): the hidden
// access code, typed as the first keys after the opening or after a pause of 3 s, runs the
// emergency download (CCommParamKeys, RunEmergencyDownload) and then ends the dialog as OK does.
// Created on the caller's stack without a parent window and run with DoModal.

#include "link/CommParam.h"
#include "platform/qt/MachineDialog.h"

#include <QPointer>

class QComboBox;

class CCommParamDlg : public CMachineDialog {
  Q_OBJECT

public:
  enum {
    IDC_PORT_LABEL = 1197,
    IDC_SPEED_LABEL = 1004,
    IDC_DBITS_LABEL = 1198,
    IDC_SBITS_LABEL = 1199,
    IDC_PARITY_LABEL = 1006,
    IDC_NEWLINE_LABEL = 1005,
    IDC_OK = 1,
    IDC_CANCEL = 2,
    IDC_PORT = 1200,
    IDC_SPEED = 1201,
    IDC_DBITS = 503,
    IDC_SBITS = 504,
    IDC_PARITY = 505,
    IDC_NEWLINE = 506,
  };

  explicit CCommParamDlg(QWidget* parent = nullptr);

  // DoModal: ID_OK after the settings were saved and the link re-created; ID_CANCEL when
  // cancelled.
  // Texts, lists and the saved selections.
  void OnInitDialog() override;
  // Saves the lists' values (a list without a selection keeps its saved value), re-creates the
  // serial link and ends the dialog with ID_OK.
  void OnOK();

  // The list control of a CommParamList.
  QComboBox* List(int list) const;
  const CCommParamKeys& Keys() const { return m_keys; }
  // The access code's timers stop with the dialog.
  void EndDialog(int result) override;

  // Enter is OK; Escape and the close box cancel (nothing is stored).
  void accept() override { OnOK(); }
  void reject() override;

protected:
  // Typed characters for the access code; every event goes on as usual.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The run timer fired: the emergency download, then OK.
  void OnEmergencyDownload();
  // The value of a list's selected item; the saved value when the list has no selection.
  int ListValue(int list, int saved) const;

  CCommParamKeys m_keys;
  // Whether the dialog's opening made the link (none was there before).
  bool m_openedLink = false;
  // The key event last seen and where: a key a control leaves goes on to its parents, and is
  // counted once.
  const QEvent* m_lastKey = nullptr;
  quint64 m_lastKeyTime = 0;
  QPointer<QWidget> m_lastKeyTarget;
};
