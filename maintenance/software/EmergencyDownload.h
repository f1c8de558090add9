#pragma once
// The emergency download: loads an S-record file into the program-wide image and writes it,
// over the serial cable at 9600 bit/s and without any login, into an exchange whose own
// software no longer runs (its boot mode). The state machine of the emergency download dialog
// (CEmergencyDownloadDlg). The caller (RunEmergencyDownload) has set the port, made the link
// anew and locked its mailbox: no listener sees the answers, the machine reads them itself.
//
// Requests:  25 'r' (60 s) -> 7 FF (300 s) -> 5, one at a time (60 s each) -> 24 1 (300 s)
//            -> 60 ms later 21 2, sent at once and not answered; then 10029 and the OK result.
//            After a sum mismatch 24 1 -> 7 FF (300 s) -> 10100.
// Timers:    1 file reading (chunked work, through the view), 2 the poll of the mailbox
//            (50 ms; each read waits up to about a second for data), 3 the queue's pump (50 ms at
//            first, 60 ms after a send, 2 ms while nothing waits), 16 and up the requests'
//            time-outs. All one-shot, on the program's clock. The timer counter is never reset:
//            a run after a failed one goes on with higher request timer ids.
//
// The poll hands each whole frame to the answer handler and steps over it by its length, also
// over a frame the handler does not take (an error answer's bytes are dropped so). An answer
// takes the oldest awaiting request of its own command (a write answer that echoes an address,
// the write of that address); an answer that no request awaits is ignored. A negative or damaged
// answer uses one of the request's three sends, as a time-out does: in boot mode a refusal is no
// more final than a lost answer (each of 25, the erase and a write can be asked again unchanged).
// Three of them end the run with 10099, or with 10030 for the sum (24); a line that is lost (the
// poll's own read finds it so) or a link that cannot be had with the lost-line text. Every end
// of a run enables File Load, Start and Cancel. Cancel ends the dialog only while File Load is
// enabled; Escape never.

#include "maintenance/DownloadMachine.h"

#include <cstdint>
#include <memory>
#include <string>

class CPbxFrame;
class CRomImage;
class CRomSoftReader;

class CEmergencyDownload : public CDownloadMachine {
public:
  enum { TIMER_POLL = 2, TIMER_PUMP = 3 };
  static constexpr int kPollMs = 50;
  static constexpr int kPumpStartMs = 50;
  static constexpr int kSendIntervalMs = 60;

  enum Phase { IDLE, READING, ENTERING, ERASING, WRITING, CHECKING, ERASING_AFTER_MISMATCH, DONE };

  CEmergencyDownload(IView* view, CRomSoftReader& reader, CRomImage& image);
  ~CEmergencyDownload() override;

  // The file text, Start, the poll and the pump.
  void OnInitDialog() override;
  // File Load after the user chose path in the file dialog.
  void OnFileChosen(const std::string& path) override;
  void OnReadTimer() override;
  void OnStart() override;
  void OnCancel() override;
  void OnTimer(int id) override;
  // One poll: the whole frames the mailbox holds (waiting up to about a second for some), each
  // handed to OnAnswer.
  void Poll();
  // The answer handler: frame's cursor stands on the data of a parsed frame.
  void OnAnswer(CPbxFrame& frame);

  Phase GetPhase() const { return m_phase; }
  bool IsRunning() const { return m_phase >= ENTERING && m_phase <= ERASING_AFTER_MISMATCH; }
  bool SumMismatch() const { return m_sumMismatch; }

private:
  bool IssueChunk();
  // Ends the run with the text: the queue is cleared, the pump runs on.
  void Fail(const std::string& text);
  void FailLostLine();
  void OnMaintenanceAnswer(CPbxFrame& frame, bool bad) override;
  void OnEraseAnswer(CPbxFrame& frame, bool bad) override;
  void OnWriteAnswer(CPbxFrame& frame, bool damaged) override;
  void OnSumAnswer(CPbxFrame& frame, bool bad) override;

  bool m_sumMismatch = false;
  Phase m_phase = IDLE;
};
