#pragma once
// The login dialog of start-up and the dialog that sets the limited-level password. Both work
// on the main frame's login members; the passwords are compared as hashes (app/core/AccessLevel.h).

#include "platform/qt/MachineDialog.h"

#include <functional>

class CMainFrame;

// A dialog of the login members built from a template: OK (id 1) and Enter run OnOK, Cancel
// (id 2), Escape and the close box end it with ID_CANCEL. DoModal: ID_OK once OnOK accepted.
class CPasswordDlgBase : public CMachineDialog {
  Q_OBJECT
public:
  CPasswordDlgBase(CMainFrame& frame, const zb::DlgTemplate& dialogTemplate, QWidget* parent);
  virtual void OnOK() = 0;

  void accept() override { OnOK(); }

protected:
  CMainFrame& m_frame;
};

class CInitPasswordDlg : public CPasswordDlgBase {
  Q_OBJECT
public:
  explicit CInitPasswordDlg(CMainFrame& frame, QWidget* parent = nullptr);
  // The texts, the remembered login and the boxes; the frame's login members from the profile.
  void OnInitDialog() override;
  void OnOK() override;
};

class CLimitedPasswordDlg : public CPasswordDlgBase {
  Q_OBJECT
public:
  explicit CLimitedPasswordDlg(CMainFrame& frame, QWidget* parent = nullptr);
  // The texts and two empty fields.
  void OnInitDialog() override;
  void OnOK() override;
};

// The access level at start-up: with "Passwd Dialog Display" 0 the login dialog; otherwise the
// remembered login, and the dialog only when it opens nothing. False when the dialog was
// cancelled (start-up ends). runDialog runs the login dialog and returns its result (ID_OK when
// the login was accepted).
bool DecideAccessLevel(CMainFrame& frame, const std::function<int()>& runDialog);
