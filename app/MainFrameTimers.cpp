// The frame timers of the status bar (1 blinks a text in the message pane, 2 stops the blink,
// 3 shows the connected time) and the registration of the System Data commands.

#include "app/MainFrame.h"

#include "app/SysDataProgressDlg.h"
#include "app/core/TransferPlan.h"
#include "platform/core/Clock.h"
#include "shell/CommandIds.h"

#include <QDateTime>

namespace {

constexpr int kBlinkMs = 500;
constexpr int kClockMs = 1000;
constexpr int kTimerTransfer = 5;

// Advances a progress dialog of its own by 10 every 100 ms up to 100; false on Cancel.
bool SimulateTransfer(QWidget* owner, const char* title, const std::string& status,
                      bool showCancel) {
  CSysDataProgressDlg dlg;
  dlg.SetRange(0, 100);
  dlg.SetStep(1);
  dlg.Create(owner, showCancel);
  dlg.setWindowTitle(QString::fromLatin1(title));
  dlg.SetStatus(status);
  for (int pos = 0; pos < 100; pos += 10) {
    zb::clock().sleepFor(std::chrono::milliseconds(100));
    if (dlg.CheckCancelButton()) {
      dlg.DestroyWindow();
      return false;
    }
    dlg.OffsetPos(10);
  }
  dlg.DestroyWindow();
  return true;
}

} // namespace

bool CMainFrame::SimulateUpload(const std::string& status) {
  m_bInteractive = 0;
  m_strDataFile.clear();
  return SimulateTransfer(this, "SystemData Upload", status, true);
}

bool CMainFrame::SimulateDownload(const std::string& status) {
  return SimulateTransfer(this, "SystemData Download", status, false);
}

void CMainFrame::AddDataCommands() {
  AddCommand(ID_SYSDATA_NEW, [this] { OnFileNew(); });
  AddCommand(ID_SYSDATA_OPEN, [this] { OnFileOpen(); });
  AddCommand(ID_SYSDATA_SAVE, [this] { OnFileSave(); });
  AddCommand(ID_SYSDATA_SAVE_AS, [this] { OnFileSaveAs(); });
  AddCommand(ID_SYSDATA_LOAD_FROM_PBX, [this] { OnLoadFromPbx(); });
  AddCommand(ID_SYSDATA_SAVE_TO_PBX, [this] { OnSaveToPbx(); });
  AddCommand(ID_SYSDATA_INTERACTIVE, [this] { OnInteractive(); });
  AddCommand(ID_SYSDATA_CLOSE_FORM, [this] { OnCloseForm(); });
  AddCommand(ID_SYSDATA_CLOSE_ALL_FORMS, [this] { OnCloseAllForms(); });
  AddCommand(ID_SYSDATA_EXIT, [this] { OnExit(); });
  for (int id = ID_FILE_MRU_FIRST; id < ID_FILE_MRU_FIRST + kRecentFileItems; ++id)
    AddCommand(id, [this, id] { OnRecentFile(id); });
  AddTimerHandler(FRAME_TIMER_BLINK, [this] { OnBlinkTimer(); });
  AddTimerHandler(FRAME_TIMER_STOP_BLINK, [this] { OnStopBlinkTimer(); });
  AddTimerHandler(FRAME_TIMER_CLOCK, [this] { OnClockTimer(); });
  AddTimerHandler(kTimerTransfer, [this] { OnTransferStep(); });
}

void CMainFrame::OnBlinkTimer() {
  SetPaneText(0, StatusPaneText(0).empty() ? m_strBlink : std::string());
  SetTimer(FRAME_TIMER_BLINK, kBlinkMs);
}

void CMainFrame::OnStopBlinkTimer() {
  KillTimer(FRAME_TIMER_BLINK);
  SetPaneText(0, "");
}

void CMainFrame::OnClockTimer() {
  const qint64 seconds = m_connectTime.secsTo(QDateTime::currentDateTime());
  SetPaneText(ID_INDICATOR_TIME, FormatConnectedTime(seconds));
  SetTimer(FRAME_TIMER_CLOCK, kClockMs);
}
