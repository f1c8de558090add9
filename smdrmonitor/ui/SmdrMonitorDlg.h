#pragma once
// The SMDR monitor window (template 158, "SMDR Monitor", sizable, with menu 130: File with
// Capture, a separator and Exit; Capture is a command while no capture runs and the popup of
// Stop, Pause and Restart while one does): the lines the exchange prints, in a fixed-pitch list
// that fills the window. A control table that forwards to the state machine (CSmdrMonitor). The
// link's reader notices arriving bytes through the link host, which calls OnCommand(110) on the
// registered monitor window on the user-interface thread. Exit ends it with OK; Escape and the
// close box with Cancel; a capture asked for at the start whose file choice is cancelled ends it
// before it shows.
//
// RunSmdrMonitor is the main frame's command 2206: the serial link without a connection, its
// mailbox locked and DTR dropped around the monitor, the question whether to capture at once,
// and the link deleted afterwards.

#include "platform/qt/MachineDialog.h"
#include "smdrmonitor/SmdrMonitor.h"

#include <functional>

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;

class CSmdrMonitorDlg : public CMachineDialog, public CSmdrMonitor::IView {
  Q_OBJECT
public:
  enum {
    IDC_LIST = 1128,
    ID_CAPTURE = 101,
    ID_CAPTURE_STOP = 32806,
    ID_CAPTURE_PAUSE = 32807,
    ID_CAPTURE_RESTART = 32808,
    ID_EXIT = 32809,
  };

  explicit CSmdrMonitorDlg(QWidget* parent = nullptr);
  ~CSmdrMonitorDlg() override;

  // Font, texts, menu, the capture at the start, DTR, the registration and the window size
  // (these two not when the capture at the start ended the monitor).
  void OnInitDialog() override;
  // The frame's notices: 110, bytes arrived.
  Q_INVOKABLE void OnCommand(int id);
  void OnDataArrived();
  void OnCaptureStart() { m_monitor.OnCaptureStart(); }
  void OnCaptureStop() { m_monitor.OnCaptureStop(); }
  void OnCapturePause() { m_monitor.OnCapturePause(); }
  void OnCaptureRestart() { m_monitor.OnCaptureRestart(); }
  void OnExit() { m_monitor.OnExit(); }
  void OnSize();
  // Unregisters and stores the window size (the destructor and the dialog's end run it).
  void OnDestroy();
  void LoadWindowSize();

  // The save-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;

  CSmdrMonitor& Monitor() { return m_monitor; }
  QListWidget* List() const { return m_list; }
  QMenu* FileMenu() const { return m_fileMenu; }
  QAction* Action(int id) const;
  // The process-wide Capture popup.
  static QMenu* CaptureMenu();

  // CSmdrMonitor::IView
  void AppendLine(const std::string& text) override;
  void RemoveFirstLine() override;
  void SelectLastLine() override;
  void SetCaptureMenu(int state) override;
  void UpdateCaptureItems(int state) override;
  std::string ChooseCaptureFile() override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void OnEnd() override { OnDestroy(); }

private:
  CSmdrMonitor m_monitor;
  QListWidget* m_list = nullptr;
  QMenuBar* m_menuBar = nullptr;
  QMenu* m_fileMenu = nullptr;
  QAction* m_captureAction = nullptr; // the Capture command (101)
  QAction* m_separator = nullptr;
  QAction* m_exitAction = nullptr;
  std::string m_section;
  bool m_registered = false;
  bool m_destroyed = false;
};

// The main frame's command 2206.
void RunSmdrMonitor();
