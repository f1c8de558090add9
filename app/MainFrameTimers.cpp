// The frame timers of the status bar (1 blinks a text in the message pane, 2 stops the blink,
// 3 shows the connected time) and the registration of the timer branches, 5 (the steps of a Load
// or Save) among them.

#include "app/MainFrame.h"

#include "app/SysDataProgressDlg.h"
#include "app/core/TransferPlan.h"
#include "platform/core/Clock.h"

#include <QDateTime>

namespace {

constexpr int kBlinkMs = 500;
constexpr int kClockMs = 1000;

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

void CMainFrame::AddDataTimers() {
  AddTimerHandler(FRAME_TIMER_BLINK, [this] { OnBlinkTimer(); });
  AddTimerHandler(FRAME_TIMER_STOP_BLINK, [this] { OnStopBlinkTimer(); });
  AddTimerHandler(FRAME_TIMER_CLOCK, [this] { OnClockTimer(); });
  AddTimerHandler(CSysDataTransfer::TIMER_STEP, [this] { m_transfer.RunDueTimers(); });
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
