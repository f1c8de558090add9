#pragma once
// The software install: replaces the exchange's software from an S-record file in one guided
// run and keeps its configuration. The state machine of the install dialog (CSoftInstallDlg):
// the dialog forwards its buttons and timers here and shows what the machine asks of its view.
//
// Run:       13 -> 4 (the file must not be older: 10003) -> 6 (the setting byte) -> backup of
//            every item (timer 2, one item a tick, the mailbox locked) -> "SoftwareInstall.DMA"
//            saved -> 25 'r' -> 7 FF -> 5 ... -> 24 2 -> 25 0 -> system change -> the line drops
//            -> Reconnect -> restore of every item -> 21 1 -> complete.
// Change:    both versions 1.0 or later: 10 with 0x20 + the other system; otherwise 22 (the
//            default-clear byte 2) -> 22 (the setting byte) -> 10 with the other system alone.
//            Then 500 ms, 16 on a relayed link or the call hung up, timer 4 (60 s), which also
//            guards the writes before command 10 (armed when the change starts): without an
//            answer or a line drop in time, 10099 and Cancel. On a relayed link the local line
//            stays: Reconnect is offered at once and calls the remote exchange again. The
//            restore goes only to the exchange that was backed up. An error answer of the
//            exchange to command 10 or to a write before it (or a lost line before command 10)
//            means the change did not happen: the install ends with its text and restores
//            nothing, since the old system runs with its data.
// Complete:  10040 when the version read at the reconnect is the file's; otherwise 10041 with
//            the version that runs (the data went back to that software).
// The flash phase (25 'r' to 25 0) is the PC to PBX download's (CFlashDownload).
// Timers:    1 file reading (through the view), 2 the item loop, 3 the queue's pump, 4 the line
//            drop after the change, 5 the flush of unanswered writes, 16 and up the requests'
//            time-outs. All one-shot, on the program's clock.
//
// The configuration is never put at risk: nothing is erased unless "SoftwareInstall.DMA" was
// written (the file is written beside and renamed over an older one) and 25 'r' was answered
// 'r'; command 10 never follows a refused write; a failed item loop unlocks the mailbox, says
// why, and after the change keeps Reconnect available so that the saved configuration can still
// be written back. An answer takes the oldest awaiting request of its own command (a write answer
// that echoes an address, the write of that address); an answer that is damaged or too short for
// the fields its step reads counts as a negative answer; one for which no request awaits is
// ignored.

#include "link/PbxListener.h"
#include "maintenance/DownloadMachine.h"
#include "shell/ProgressStep.h"
#include "sysdata/SysData.h"

#include <cstdint>
#include <memory>
#include <string>

class CPbxFrame;
class CRomImage;
class CRomSoftReader;
class CSysDataImage;

class CSoftInstall : public CPbxListener, public CFlashDownload, public CProgressStep {
public:
  // The download's view with the install's fourth button (Reconnect), the version line, the
  // progress range, the Start caption, the connect step and the connection choice.
  class IView : public CDownloadMachine::IView {
  public:
    virtual void EnableButtons(bool fileLoad, bool start, bool reconnect, bool cancel) = 0;
    // The download's three buttons: Reconnect stays off.
    void EnableButtons(bool fileLoad, bool start, bool cancel) final {
      EnableButtons(fileLoad, start, false, cancel);
    }
    // The version line: prefix and the file's version.
    virtual void SetCaptionText(const std::string& text) = 0;
    virtual void SetProgressRange(int maximum) = 0;
    virtual void SetStartCaption(const std::string& text) = 0;
    // Connects as chosen (0 local, 1 relayed, 2 dialled) when nothing is connected; true when a
    // connection stands afterwards.
    virtual bool Connect(int choice, bool reconnect) = 0;
    // The disabled connection choice while a run goes on.
    virtual void EnableChoice(bool on) { (void)on; }
    // The checked connection choice (0 local, 1 relayed, 2 dialled).
    virtual int Choice() const { return 0; }
  };

  enum { TIMER_READ = 1, TIMER_ITEM = 2, TIMER_PUMP = 3, TIMER_LINE_DROP = 4, TIMER_FLUSH = 5 };
  static constexpr int kPumpStartMs = 10;
  static constexpr int kItemStepMs = 10;
  static constexpr int kLineDropMs = 60000;
  static constexpr int kChangePauseMs = 500;
  static constexpr int kItemIds = 250;
  // The default clear written before the change when a version is below 1.0: all but the ISDN
  // data, the choice the 1.0-or-later path sends in command 10.
  static constexpr uint8_t kDefaultClear = 2;
  static constexpr const char* kBackupFile = "SoftwareInstall.DMA";

  enum Phase {
    IDLE,
    READING,
    CHECKING,
    BACKUP,
    ENTERING,
    ERASING,
    WRITING,
    VERIFYING,
    ERASING_AFTER_MISMATCH,
    LEAVING,
    CHANGING,
    WAITING_DROP,
    RECONNECT_WANTED,
    RESTORE,
    COMPLETED,
    FAILED
  };
  static_assert(LEAVING - ENTERING == FLASH_LEAVING - FLASH_ENTERING);

  CSoftInstall(IView* view, CRomSoftReader& reader, CRomImage& image);
  ~CSoftInstall() override;

  // The file shown, the buttons, the pump.
  void OnInitDialog() override;
  void OnFileChosen(const std::string& path) override;
  void OnReadTimer() override;
  // choice: 0 local, 1 relayed, 2 dialled; without, the view's choice.
  void OnStart(int choice);
  void OnStart() override { OnStart(m_installView ? m_installView->Choice() : 0); }
  void OnReconnect(int choice);
  void OnCancel() override;
  void OnTimer(int id) override;

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;
  // CProgressStep: one block of the backup or the restore.
  void StepIt() override;

  // The texts of the "SoftInstall" section (the built-in ones when it is missing).
  void SetTexts(const std::string& versionPrefix, const std::string& okText) {
    m_versionPrefix = versionPrefix;
    m_okText = okText;
  }
  // The backup file in the model/language folder.
  static std::string BackupPath();
  // The progress range of a backup (write false) or restore (write true) through image.
  static int TotalBlocks(const CSysDataImage& image, bool write);
  // The change byte of command 10 for the path of both versions at 1.0 or later.
  static uint8_t ChangeByte(int activeSystem) {
    return static_cast<uint8_t>(kDefaultClear << 4 | (activeSystem == 1 ? 2 : 1));
  }

  Phase GetPhase() const {
    return IsFlashing() ? static_cast<Phase>(int{ENTERING} + GetFlashStep() - FLASH_ENTERING)
                        : m_phase;
  }
  bool IsCompleted() const { return m_phase == COMPLETED; }
  int ActiveSystem() const { return m_activeSystem; }
  uint8_t SettingByte() const { return m_setting; }
  const CSysData& BackupData() const { return m_backup; }
  uint8_t AddressByte() const { return m_address; }

private:
  // A request of command whose parameters the caller puts, to m_address.
  std::unique_ptr<CQueuedRequest> NewRequest(uint8_t command, uint32_t timeout);
  bool SendDirect(uint8_t command, const std::vector<uint8_t>& params, uint8_t address);
  void Buttons(bool fileLoad, bool start, bool reconnect, bool cancel);
  void Status(int messageId);
  // Ends the run with the message, the queue cleared, buttons 1 1 0 1.
  void Fail(int messageId, bool showBox = true);
  // A request ran out of tries or the line went: buttons 0 0 0 1 (0 0 1 1 after the change).
  void FailHard(const std::string& text);
  void ClearQueue();
  bool Connected(int choice, bool reconnect);
  // Runs the view's connect step (frames meanwhile are not ours); true when connected then.
  bool ConnectAsChosen(int choice, bool reconnect);
  void StartBackup();
  bool ChooseBackupImage();
  void StartTransfer(bool restore);
  void ItemStep();
  void EndItemLoop(const std::string& reason);
  void BackupDone();
  void RestoreDone();
  void ReleaseAfterRestart();
  void OnFlashLeft() override;
  void OnFlashFailed(int messageId) override;
  void OnFlashLinkLost() override;
  // The change did not happen (refused, or the line went before command 10): the text, Cancel
  // alone, and no restore.
  void ChangeRefused(const std::string& text);
  void StartChange();
  void SendChange(uint8_t change);
  void ShowFileVersion();
  void OnVersionAnswer(CPbxFrame& frame, bool bad);
  void OnMemoryWriteAnswer(CPbxFrame& frame, bool bad);
  // Takes the oldest awaiting request of command; with bad, repeats it or fails with message.
  std::unique_ptr<CQueuedRequest> Take(uint8_t command, bool bad, int message);

  IView* m_installView;
  std::string m_versionPrefix = "QM-ZB470 Software Version:";
  std::string m_okText = "OK";
  std::string m_fileVersion;
  std::string m_exchangeVersion;
  std::string m_runningVersion; // read at the reconnect: the software the restore wrote to
  int m_activeSystem = 1;
  uint8_t m_setting = 0;
  int m_settingStep = 0;
  int m_runKind = 0; // the connection kind the install started on (CONN_LOCAL, ...)
  int m_textKind = 3;
  bool m_restartSent = false;
  bool m_waitingDrop = false;
  bool m_connecting = false;
  bool m_changed = false; // the system change was sent: the restore is what remains
  bool m_restore = false;
  int m_item = 0;
  int m_itemTries = 3;
  int m_totalBlocks = 0;
  int m_blocksDone = 0;
  CSysData m_backup;
  std::unique_ptr<CSysDataImage> m_ownedImage;
  CSysDataImage* m_transfer = nullptr;
  Phase m_phase = IDLE;
};
// messages: 10003 10024 10025 10027 10028 10030 10032 10033 10034 10035 10036 10037 10038 10039
// messages: 10040 10041 10072 10077 10081 10098 10099 10100 10101 31009
