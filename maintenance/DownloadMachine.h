#pragma once
// What the download machines share (CPc2PbxDownload, the PC to PBX download, CEmergencyDownload
// and CSoftInstall, the software install): the dialog's view, the program-wide reader and image,
// the one-shot timers on the program's clock, the request queue, File Load with its chunked
// reading, the requests of one byte and the chunk writes, and the progress of the writes.
// CFlashDownload below adds the flash phase that the PC to PBX download and the install share.

#include "maintenance/RequestQueue.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <memory>
#include <string>

class CPbxFrame;
class CRomImage;
class CRomSoftReader;

class CDownloadMachine : public CRequestQueue::IOwner {
public:
  class IView : public virtual IMachineView {
  public:
    virtual void EnableButtons(bool fileLoad, bool start, bool cancel) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The path and, on a second line, the image's version.
    virtual void SetFileText(const std::string& text) = 0;
    // 0 to 1000.
    virtual void SetProgress(int position) = 0;
    // Timer 1: runs OnReadTimer once the event queue is empty.
    virtual void ArmReadTimer() = 0;
  };

  enum { TIMER_READ = 1 };

  ~CDownloadMachine() override;

  // What the dialog forwards: its opening, File Load after the user chose path, timer 1,
  // Start and Cancel.
  virtual void OnInitDialog() = 0;
  virtual void OnFileChosen(const std::string& path) = 0;
  virtual void OnReadTimer() = 0;
  virtual void OnStart() = 0;
  virtual void OnCancel() = 0;

  // Fires the due timers (the dialog calls it when NextDueMs() says so).
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  virtual void OnTimer(int id) = 0;

  // CRequestQueue::IOwner: timer 1 goes to the view, the others are due timers.
  void SetTimer(int id, int milliseconds) override;
  void KillTimer(int id) override;

  CRequestQueue& Queue() { return m_queue; }
  CDueTimers& Timers() { return m_timers; }

  // File Load: opens path for the image (the reader shows why it cannot), clears the image and
  // shows the reading begun; false when it cannot be read.
  static bool OpenRomFile(IView* view, CRomSoftReader& reader, CRomImage& image,
                          const std::string& path);
  // One step of the reading (timer 1): true while lines remain (arm the timer again); at the end
  // 10081, the file text with the version, and Start enabled only for a valid version.
  static bool ReadRomLines(IView* view, CRomSoftReader& reader, CRomImage& image);

protected:
  // The maintenance mode asked for (25), the erase of the program flash (7) and their, the
  // writes' and the sum's time-outs.
  static constexpr uint8_t kMaintenanceOn = 'r';
  static constexpr uint8_t kEraseAll = 0xFF;
  static constexpr uint32_t kMaintenanceMs = 60000;
  static constexpr uint32_t kEraseMs = 300000;
  static constexpr uint32_t kWriteMs = 60000;
  static constexpr uint32_t kSumMs = 300000;

  CDownloadMachine(IView* view, CRomSoftReader& reader, CRomImage& image, int pumpTimerId,
                   int sendIntervalMs);

  // A request of command with one parameter byte, to m_address.
  std::unique_ptr<CQueuedRequest> MakeRequest(uint8_t command, uint8_t param, uint32_t timeout);
  // The write request of the image's next chunk, the outstanding count raised; null when every
  // chunk has been issued.
  std::unique_ptr<CQueuedRequest> NextWrite();
  // The share of the image sent: the bar (in tenths of a per cent, whole per cents) and 10036
  // with the per cent.
  void ShowProgress();
  // Hands a parsed answer to the handler of its command echo (25, 7, 5, 24), bad when it is
  // damaged (and a sum answer without its two bytes); false for another command.
  bool DispatchAnswer(CPbxFrame& frame);
  virtual void OnMaintenanceAnswer(CPbxFrame& frame, bool bad) = 0;
  virtual void OnEraseAnswer(CPbxFrame& frame, bool bad) = 0;
  virtual void OnWriteAnswer(CPbxFrame& frame, bool damaged) = 0;
  virtual void OnSumAnswer(CPbxFrame& frame, bool bad) = 0;
  // The write that a write answer answers: the one of its echoed address, or the oldest write
  // when it echoes none (below 1.0) or cannot be trusted; null when no write still issued has it.
  std::unique_ptr<CQueuedRequest> TakeWriteRequest(CPbxFrame& frame, bool damaged);
  // A write answer counted off: ignored (no write still issued has it, or the run failed
  // before: only counted), retried (refused or damaged, tries left), failed (refused for good:
  // the failed flag set) or written.
  enum WriteAnswer { WRITE_IGNORED, WRITE_RETRIED, WRITE_FAILED, WRITE_DONE };
  WriteAnswer CountWriteAnswer(CPbxFrame& frame, bool damaged);
  // File Load, Cancel, and Start when the image's version is valid.
  void EnableAll();
  static std::string Percent(int messageId, int percent);
  static void Show(const std::string& text);

  IView* m_view;
  CRomSoftReader& m_reader;
  CRomImage& m_image;
  uint8_t m_address = 0;
  CDueTimers m_timers;
  CRequestQueue m_queue;
};

// The flash phase of the PC to PBX download and the software install: maintenance mode, the
// erase of everything, the writes of the image (three in flight in burst mode, else one at a
// time, the unanswered ones sent again after 5 s), the exchange's sum, and leaving maintenance
// mode; after a sum mismatch the erase with 0xFD before leaving.
//
// Requests:  25 'r' (60 s) -> 7 FF (300 s) -> 5 ... (60 s each) -> 24 2 (300 s) -> 25 0 (60 s)
//            and after a sum mismatch 24 2 -> 7 FD (30 s) -> 25 0.
//
// The machine that derives says what comes after: OnFlashLeft once maintenance mode has been
// left (SumMismatch() tells whether the standby system holds the image), OnFlashFailed when the
// exchange refused a step or its answers stayed damaged three times (10101 maintenance mode,
// 10098 the erase, the sum or leaving, 10030 a write), OnFlashLinkLost when a write found no
// link. The phase has ended before either is called. Its own failures (time-outs, error frames)
// end it with StopFlash.
class CFlashDownload : public CDownloadMachine {
public:
  // Where the flash phase is; the machines show these steps under names of their own, in this
  // order.
  enum FlashStep {
    FLASH_OFF,
    FLASH_ENTERING,
    FLASH_ERASING,
    FLASH_WRITING,
    FLASH_CHECKING,
    FLASH_ERASING_AFTER_MISMATCH,
    FLASH_LEAVING
  };
  static constexpr int kFlushMs = 5000;
  static constexpr int kDirectIntervalMs = 10;

  // Burst mode (three writes in flight) or single mode, by connection kind and the versions of
  // the local and the remote exchange.
  static bool BurstMode(int connKind, const std::string& localVersion,
                        const std::string& remoteVersion);
  // The send interval of a requested connection kind on a link with the speed pause (31, 42,
  // 53, 86): 10 ms on a dialled link.
  static int SendIntervalFor(int connKind, int speedPause);

  FlashStep GetFlashStep() const { return m_flash; }
  bool IsFlashing() const { return m_flash != FLASH_OFF; }
  bool SumMismatch() const { return m_sumMismatch; }
  bool IsBurst() const { return m_burst; }
  int SendIntervalMs() const { return m_sendInterval; }

protected:
  // flushTimerId: the timer that sends unanswered writes again.
  CFlashDownload(IView* view, CRomSoftReader& reader, CRomImage& image, int pumpTimerId,
                 int flushTimerId, int sendIntervalMs);

  // Begins the phase at the image's first chunk: 25 'r' queued, the bar at 0 and 10035.
  void StartFlash();
  // Ends the phase where it is: the flush stopped; the caller clears the queue.
  void StopFlash();
  // The flush timer fired: every awaiting request goes to the end of the send list.
  void OnFlushTimer() { m_queue.RequeueAll(); }
  void SetSendInterval(int milliseconds);

  virtual void OnFlashLeft() = 0;
  virtual void OnFlashFailed(int messageId) = 0;
  virtual void OnFlashLinkLost() = 0;

private:
  void OnMaintenanceAnswer(CPbxFrame& frame, bool bad) final;
  void OnEraseAnswer(CPbxFrame& frame, bool bad) final;
  void OnWriteAnswer(CPbxFrame& frame, bool damaged) final;
  void OnSumAnswer(CPbxFrame& frame, bool bad) final;
  void StartWriting();
  bool IssueChunk(bool sendNow);
  void Failed(int messageId);

  int m_flushTimer;
  int m_sendInterval;
  FlashStep m_flash = FLASH_OFF;
  bool m_sumMismatch = false;
  bool m_burst = false;
};
