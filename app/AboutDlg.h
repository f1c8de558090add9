#pragma once
// The About box (template 100): the program's icon, title and version ("%s 2.20" of the
// language's "Version"), the copyright line, OK; and the technician's hidden words
// (app/core/AboutWords.h), typed while it is open, which start functions that no menu offers.
// A word whose dialog or form class is not registered does nothing.

#include "app/core/AboutWords.h"
#include "platform/core/DueTimers.h"
#include "platform/qt/MachineDialog.h"

class CMainFrame;

class CAboutDlg : public CMachineDialog {
  Q_OBJECT

public:
  enum { IDC_ICON = 1158, IDC_VERSION = 1159, IDC_COPYRIGHT = 1160, IDC_OK = 1 };
  static constexpr const char* kVersionNumber = "2.20";
  static constexpr const char* kCopyrightYears = "2000-2026";

  explicit CAboutDlg(QWidget* parent = nullptr);

  // DoModal: ID_OK (OK, Enter, or a hidden word that ran its function), else ID_CANCEL.
  void OnInitDialog() override;
  void OnTimer(int id);

  const CDueTimers& Timers() const { return m_timers; }

protected:
  // The typed characters go to the words before the dialog handles them.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void OnChar(char c);
  void SetTimer(int id, int ms);
  // Runs a registered dialog class; false when the class is not registered.
  bool RunHidden(const char* dialogClass);

  CAboutWords m_words;
  CDueTimers m_timers;
  CMainFrame* m_pFrame = nullptr;
};

// The program's own icon, drawn (no picture of another program).
QPixmap ProgramIconPixmap(int size);
