#pragma once
// The ISDN trace dialog's state machine (CIsdnTraceDataDlg forwards here): Save asks the
// exchange for its trace memory block by block (command 29, u16 block number 0 to 279; the
// answer: status 0 and the block's 512 bytes) and writes the blocks in order into a ".bin" file,
// 143,360 bytes when complete; a progress bar counts the blocks.
//
// Timer 100 guards each request (10 s). A transfer has 3 attempts, shared by all its blocks:
// a refused block (a non-zero status, or status 0 with a data length other than 512 or a damaged
// frame) and a time-out each use one and ask for the same block again; with none left it ends
// with 10098 (refused) or 10099 (time-out). An error answer ends it with Save disabled. A block
// is written only at its own offset and only from an answer of 512 data bytes.
//
// The answers keep the block-transfer rule (link/BlockRun.h): an answer that comes while no
// request awaits one is dropped; after a block was asked for again the next waits until the
// block's answers are in and the line is quiet (timer 101); after the last block the line must
// stay quiet for a moment before the transfer is complete. An answer owed to no request ends
// the transfer with 10097, the target as it was.
//
// The blocks go to a temporary file beside the target, which replaces the target when the
// transfer ends in any other way (complete, failed, stopped, or the dialog closed): a shorter
// file then holds the blocks received so far. A file that cannot be made, or a block that
// cannot be written, shows the file-error message; the target then stays as it was.

#include "link/BlockRun.h"
#include "link/PbxListener.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"
#include "shell/UiBridge.h"

#include <array>
#include <cstdint>
#include <string>

class CPbxFrame;

// The trace block of an answer of command 29 at the frame's cursor (its header parsed): true
// with the 512 bytes only for an undamaged answer of status 0 that carries exactly 512 data
// bytes and its checksum. The cursor ends behind the frame, never past the bytes received.
bool ReadTraceBlock(CPbxFrame& frame, std::array<uint8_t, 512>& block);

class CIsdnTrace : public CPbxListener {
public:
  static constexpr int kBlocks = 280;
  static constexpr int kBlockBytes = 512;
  static constexpr int kAttempts = 3;
  enum { TIMER_BLOCK = 100, TIMER_QUIET = 101 };
  static constexpr int kBlockMs = 10000;

  // The machine never ends the dialog: its Cancel does.
  class IView : public virtual IMachineView {
  public:
    virtual void EnableButtons(bool save, bool cancel) = 0;
    virtual void SetProgress(int position) = 0;
  };

  explicit CIsdnTrace(IView* view);
  ~CIsdnTrace() override;

  // Save after the user chose path in the file dialog.
  void OnFileChosen(const std::string& path);
  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  // The dialog closes: a transfer under way ends and its file is put in place.
  void OnClose();

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  bool IsRunning() const { return m_running; }
  int Block() const { return m_block; }
  int AttemptsLeft() const { return m_attempts; }
  uint8_t Address() const { return m_address; }
  CDueTimers& Timers() { return m_timers; }

private:
  void Request();
  // The block's answer is written: the next block, after the wait the rule asks for.
  void NextBlock();
  void OnQuiet();
  // One attempt used: the same block again, or the end with message.
  void Retry(int message);
  // Ends the transfer: the file in place, message (0: none) or text shown.
  void Finish(bool saveEnabled, const std::string& text);
  // Closes the temporary file and puts it in place of the target; the error text or empty.
  std::string PutInPlace();
  void Discard();
  // Ends the transfer with the file discarded (the target as it was) and text shown.
  void Abandon(const std::string& text, MsgIcon icon = MsgIcon::None);

  IView* m_view;
  CDueTimers m_timers;
  std::string m_path;
  int m_fd = -1;
  uint8_t m_address = 0;
  int m_block = 0;
  int m_attempts = 0;
  bool m_running = false;
  CBlockRun m_run;
};
