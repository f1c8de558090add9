#pragma once
// The login dialog of start-up and the dialog that sets the limited-level password. Both work
// on the main frame's login members; the passwords are compared as hashes (app/core/AccessLevel.h).

#include "platform/qt/DialogTemplate.h"

#include <QDialog>
#include <functional>

class CMainFrame;

// A dialog of the login members built from a template: OK (id 1) runs OnOK, Cancel (id 2)
// closes with Rejected.
class CPasswordDlgBase : public QDialog {
  Q_OBJECT
public:
  CPasswordDlgBase(CMainFrame& frame, const zb::DlgTemplate& dialogTemplate, QWidget* parent);
  virtual void OnOK() = 0;
  zb::DialogBuilder& Controls() { return m_controls; }

protected:
  void accept() override { OnOK(); }

  CMainFrame& m_frame;
  zb::DialogBuilder m_controls;
};

class CInitPasswordDlg : public CPasswordDlgBase {
  Q_OBJECT
public:
  explicit CInitPasswordDlg(CMainFrame& frame, QWidget* parent = nullptr);
  void OnOK() override;

protected:
  void OnInitDialog();
};

class CLimitedPasswordDlg : public CPasswordDlgBase {
  Q_OBJECT
public:
  explicit CLimitedPasswordDlg(CMainFrame& frame, QWidget* parent = nullptr);
  void OnOK() override;

protected:
  void OnInitDialog();
};

// The access level at start-up: with "Passwd Dialog Display" 0 the login dialog; otherwise the
// remembered login, and the dialog only when it opens nothing. False when the dialog was
// cancelled (start-up ends). runDialog runs the login dialog and returns its result.
bool DecideAccessLevel(CMainFrame& frame, const std::function<int()>& runDialog);
