// The frame timers of the status bar (1 blinks a text in the message pane, 2 stops the blink,
// 3 shows the connected time) and the registration of the System Data commands.

#include "app/MainFrame.h"

#include "app/TransferPlan.h"

#include <QDateTime>

namespace {

constexpr int kBlinkMs = 500;
constexpr int kClockMs = 1000;
constexpr int kTimerTransfer = 5;

} // namespace

void CMainFrame::AddDataCommands() {
  AddCommand(2101, [this] { OnFileNew(); });
  AddCommand(2102, [this] { OnFileOpen(); });
  AddCommand(2103, [this] { OnFileSave(); });
  AddCommand(2104, [this] { OnFileSaveAs(); });
  AddCommand(2105, [this] { OnLoadFromPbx(); });
  AddCommand(2106, [this] { OnSaveToPbx(); });
  AddCommand(2107, [this] { OnInteractive(); });
  AddCommand(2109, [this] { OnCloseForm(); });
  AddCommand(2110, [this] { OnCloseAllForms(); });
  AddCommand(2111, [this] { OnExit(); });
  for (int id = 32797; id <= 32800; ++id)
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
