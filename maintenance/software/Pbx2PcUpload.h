#pragma once
// The PBX to PC software upload: reads the whole program memory of the exchange's active or
// standby system, 512 bytes per request, and saves it as an S-record file (CSRecordWriter: the
// standby's addresses rebased to start at 000000, lines of sixteen 0xFF left out but summed,
// the running sum over 0x010000 and up in the "CK" line). The state machine of the upload dialog
// (CPbx2PcDlg): the dialog forwards its buttons and timers here and shows what the machine asks
// of its view. Frames arrive through the embedded listener.
//
// Requests:  6 (u16 512, u32 address) one at a time, 0x000000.. (active) or 0x400000..
//            (standby), 5120 of them; each answered within 10 s or sent again, three sends in
//            all (10099); a negative, damaged or short answer uses a send as well (10098).
// Timers:    1 sends the next request (0 ms), 2 the answer's time-out (10 s), 3 the wait of
//            the block-transfer rule. One-shot, on the program's clock.
//
// The file is written to a temporary file beside the chosen one, which replaces the chosen file
// only after the "CK" line: a failure, a cancel or an error answer removes the temporary file and
// leaves an older file of the chosen name as it was. A file that cannot be created is reported
// with the file-error text of its cause and nothing is sent.
//
// The answers to command 6 keep the block-transfer rule (link/BlockRun.h): an answer is taken
// only while a request awaits one; after a block was asked for again, the next waits until the
// block's answers are in and the line is quiet; after the last block the line must stay quiet
// for a moment before the "CK" line is written. An answer owed to no request ends the run with
// 10097 and the older file kept. Answers to other commands are ignored and leave the time-out
// running. An error answer (a lost line among them) ends the dialog.

#include "link/BlockRun.h"
#include "link/PbxListener.h"
#include "maintenance/SRecordWriter.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <string>

class CPbxFrame;

class CPbx2PcUpload : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
    virtual void EnableButtons(bool selectFile, bool start) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetFileText(const std::string& text) = 0;
    // 0 to 1000.
    virtual void SetProgress(int position) = 0;
  };

  enum { TIMER_SEND = 1, TIMER_ANSWER = 2, TIMER_QUIET = 3 };
  enum { SYSTEM_ACTIVE = 0, SYSTEM_STANDBY = 1 };
  static constexpr int kAnswerMs = 10000;
  static constexpr int kSends = 3;
  static constexpr uint16_t kBlockSize = 512;
  static constexpr uint32_t kStandbyBase = 0x400000;
  static constexpr uint32_t kSystemSize = 0x280000;
  static constexpr uint32_t kBlocks = kSystemSize / kBlockSize;

  explicit CPbx2PcUpload(IView* view);
  ~CPbx2PcUpload() override;

  // Status 10033, Start disabled.
  void OnInitDialog();
  // Select File after the user chose path in the save-file dialog.
  void OnFileChosen(const std::string& path);
  // Start with the system choice (SYSTEM_ACTIVE or SYSTEM_STANDBY).
  void OnStart(int system);
  // While a run is under way only marks the cancel, which takes effect at the next answer or
  // time-out; otherwise ends the dialog with the cancel result.
  void OnCancel();
  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  bool IsRunning() const { return m_running; }
  const std::string& Path() const { return m_path; }
  // The temporary file of the run (empty while none is open).
  const std::string& TempPath() const { return m_tempPath; }
  // Requests sent since Start.
  int RequestsSent() const { return m_sent; }
  int DataLines() const { return m_writer.DataLines(); }
  CDueTimers& Timers() { return m_timers; }

  // The rebased address of an exchange address of the system (standby: minus 0x400000).
  static uint32_t FileAddress(int system, uint32_t address);

private:
  void SendRequest();
  void OnMemoryAnswer(CPbxFrame& frame);
  // The wait of the rule has passed (or none was asked): the next block, the end or the cancel.
  void OnQuiet();
  // A send used without data: a time-out or a negative answer. message when none remains.
  void UseRetry(int message);
  // Ends the run: message box and status (text), buttons back, the temporary file removed.
  void Fail(const std::string& text);
  void CloseTemp(bool keep);
  bool WriteOut(const std::string& text);
  void Finish();
  void ShowProgress();

  IView* m_view;
  std::string m_path;
  int m_system = SYSTEM_ACTIVE;
  bool m_running = false;
  bool m_cancel = false;
  CBlockRun m_run;
  int m_fd = -1;
  std::string m_tempPath;
  uint32_t m_next = 0;
  uint32_t m_end = 0;
  uint16_t m_sum = 0;
  int m_retriesLeft = kSends;
  int m_sent = 0;
  uint8_t m_address = 0;
  std::string m_runStatus;
  CSRecordWriter m_writer;
  CDueTimers m_timers;
};
// messages: 10033 10051 10052 10053 10054 10097 10098 10099 31002
