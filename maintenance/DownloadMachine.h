#pragma once
// What the two download machines share (CPc2PbxDownload, the PC to PBX download, and
// CEmergencyDownload): the dialog's view, the program-wide reader and image, the one-shot
// timers on the program's clock, the request queue, File Load with its chunked reading, the
// requests of one byte and the chunk writes, and the progress of the writes.

#include "maintenance/RequestQueue.h"
#include "platform/core/DueTimers.h"

#include <cstdint>
#include <memory>
#include <string>

class CPbxFrame;
class CRomImage;
class CRomSoftReader;

class CDownloadMachine : public CRequestQueue::IOwner {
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
