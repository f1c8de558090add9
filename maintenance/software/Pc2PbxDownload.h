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
#include "maintenance/DownloadMachine.h"

#include <cstdint>
#include <string>

class CPbxFrame;
class CRomImage;
class CRomSoftReader;

class CPc2PbxDownload : public CPbxListener, public CFlashDownload {
public:
  enum { TIMER_PUMP = 2, TIMER_FLUSH = 3 };
  static constexpr int kPumpStartMs = 10;

  // Where a run is: ENTERING to LEAVING are the steps of the flash phase.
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
  static_assert(LEAVING - ENTERING == FLASH_LEAVING - FLASH_ENTERING);

  CPc2PbxDownload(IView* view, CRomSoftReader& reader, CRomImage& image);
  ~CPc2PbxDownload() override;

  // The address byte, the send interval, the file text and Start, the pump.
  void OnInitDialog() override;
  // File Load after the user chose path in the file dialog.
  void OnFileChosen(const std::string& path) override;
  void OnReadTimer() override;
  void OnStart() override;
  void OnCancel() override;
  void OnTimer(int id) override;

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  Phase GetPhase() const {
    return IsFlashing() ? static_cast<Phase>(int{ENTERING} + GetFlashStep() - FLASH_ENTERING)
                        : m_phase;
  }
  bool IsRunning() const { return IsFlashing(); }
  uint8_t AddressByte() const { return m_address; }

private:
  // Drops every request and the flash phase; the pump runs on.
  void ClearQueue();
  // Ends the run with the message: the queue is cleared.
  void Fail(int messageId);
  void DeadEnd(const std::string& text);
  void CheckPump(int pumpResult);
  void OnFlashLeft() override;
  void OnFlashFailed(int messageId) override;
  void OnFlashLinkLost() override;

  Phase m_phase = IDLE;
};
