#pragma once
// The PC to PBX software download: reads an S-record file into the program-wide image, puts the
// exchange into maintenance mode, erases its standby system, writes the image in chunks of at
// most 1000 bytes (three in flight on links that keep up, else one at a time), asks for the
// exchange's sum, compares it with the image sum and leaves maintenance mode. The state machine
// of the download dialog (CPc2PbxDlg): the dialog forwards its buttons and timers here and shows
// what the machine asks of its view. Frames arrive through the embedded listener.
//
// Requests:  25 'r' (60 s) -> 7 FF (300 s) -> 5 ... (60 s each) -> 24 2 (300 s) -> 25 0 (60 s)
//            and after a sum mismatch 24 2 -> 7 FD (30 s) -> 25 0.
// Timers:    1 file reading (chunked work, through the view), 2 the queue's pump, 3 the flush
//            of unanswered writes (5 s), 16 and up the requests' time-outs. All one-shot, on the
//            program's clock.
//
// An answer takes the oldest awaiting request of its own command (a write answer that echoes an
// address, the write of that address): a late answer to a repeated request, or one of an earlier
// run, never decides another step. An answer that is damaged or too short for the fields its
// step reads counts as a negative answer of its request; an answer for which no request awaits
// is ignored. Every run ends with a message: a request that fails for good ends it, and the
// queue is cleared at Start and at every failure.

#include "link/PbxListener.h"
#include "maintenance/RequestQueue.h"
#include "platform/core/DueTimers.h"

#include <cstdint>
#include <string>

class CPbxFrame;
class CRomImage;
class CRomSoftReader;

class CPc2PbxDownload : public CPbxListener, public CRequestQueue::IOwner {
public:
  class IView {
  public:
    virtual ~IView() = default;
    virtual void EnableButtons(bool fileLoad, bool start, bool cancel) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The path and, on a second line, the image's version.
    virtual void SetFileText(const std::string& text) = 0;
    // 0 to 1000.
    virtual void SetProgress(int position) = 0;
    // Timer 1: runs OnReadTimer once the event queue is empty.
    virtual void ArmReadTimer() = 0;
    // The due timers changed: look again at NextDueMs().
    virtual void TimersChanged() {}
    virtual void EndDialog(int result) = 0;
    // Whether the dialog's window exists; frames are ignored without it.
    virtual bool HasWindow() const { return true; }
  };

  enum { TIMER_READ = 1, TIMER_PUMP = 2, TIMER_FLUSH = 3 };
  static constexpr int kFlushMs = 5000;
  static constexpr int kPumpStartMs = 10;
  static constexpr int kDirectIntervalMs = 10;

  // Where a run is.
  enum Phase {
    IDLE,
    READING,
    ENTERING,
    ERASING,
    WRITING,
    CHECKING,
    ERASING_AFTER_MISMATCH,
    LEAVING,
    DEAD_END
  };

  CPc2PbxDownload(IView* view, CRomSoftReader& reader, CRomImage& image);
  ~CPc2PbxDownload() override;

  // The address byte, the send interval, the file text and Start, the pump.
  void OnInitDialog();
  // File Load after the user chose path in the file dialog.
  void OnFileChosen(const std::string& path);
  void OnReadTimer();
  void OnStart();
  void OnCancel();
  // Fires the due timers (the dialog calls it when NextDueMs() says so).
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  void OnTimer(int id);

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;
  // CRequestQueue::IOwner
  void SetTimer(int id, int milliseconds) override;
  void KillTimer(int id) override;

  // Burst mode (three writes in flight) or single mode, by connection kind and the versions of
  // the local and the remote exchange.
  static bool BurstMode(int connKind, const std::string& localVersion,
                        const std::string& remoteVersion);
  // The send interval of a connection kind on a link with the speed pause (31, 42, 53, 86).
  static int SendIntervalFor(int connKind, int speedPause);

  // File Load of the download dialogs: opens path for the image (the reader shows why it
  // cannot), clears the image and shows the reading begun; false when it cannot be read.
  static bool OpenRomFile(IView* view, CRomSoftReader& reader, CRomImage& image,
                          const std::string& path);
  // One step of the reading (timer 1): true while lines remain (arm the timer again); at the end
  // 10081, the file text with the version, and Start enabled only for a valid version.
  static bool ReadRomLines(IView* view, CRomSoftReader& reader, CRomImage& image);

  Phase GetPhase() const { return m_phase; }
  bool IsRunning() const { return m_phase >= ENTERING && m_phase <= LEAVING; }
  uint8_t AddressByte() const { return m_address; }
  int SendIntervalMs() const { return m_sendInterval; }
  bool IsBurst() const { return m_burst; }
  bool SumMismatch() const { return m_sumMismatch; }
  CRequestQueue& Queue() { return m_queue; }
  CDueTimers& Timers() { return m_timers; }

private:
  std::unique_ptr<CQueuedRequest> MakeRequest(uint8_t command, uint8_t param, uint32_t timeout);
  bool IssueChunk(bool sendNow);
  void ShowProgress();
  void EnableAll();
  // Drops every request and the flush; the pump runs on.
  void ClearQueue();
  // Ends the run with the message: the queue is cleared.
  void Fail(int messageId);
  void DeadEnd(const std::string& text);
  void OnMaintenanceAnswer(CPbxFrame& frame, bool bad);
  void OnEraseAnswer(CPbxFrame& frame, bool bad);
  void OnWriteAnswer(CPbxFrame& frame, bool damaged);
  void OnSumAnswer(CPbxFrame& frame, bool bad);
  void StartWriting();
  void CheckPump(int pumpResult);

  IView* m_view;
  CRomSoftReader& m_reader;
  CRomImage& m_image;
  int m_sendInterval = 31;
  bool m_sumMismatch = false;
  uint8_t m_address = 0;
  bool m_burst = false;
  Phase m_phase = IDLE;
  CDueTimers m_timers;
  CRequestQueue m_queue;
};
