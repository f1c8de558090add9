#pragma once
// The built-in voice message information: copies the voice-message unit's two information areas
// (addresses and lengths as the exchange reports them, command 31) into a .vmi file or writes
// them back from one, in blocks of at most 512 bytes (commands 6 and 22). The state machine of
// the voice-message dialog (CVoiceMsgInfoDlg): no progress, no time-out, no retry; the end or the
// failure of a transfer is told in a message box.
//
// .vmi file: the 16 characters of the exchange's software version, area 0, area 1.
//
// A load gathers the file in memory and writes it at the end through a temporary file renamed
// over the name, so a failed load never touches an older file. A save reads the whole file first
// and sends nothing when its length is not 16 + both areas ("Size Error"). An area of no bytes
// is passed over, wherever it comes. A refused or short answer ends the transfer ("Load Error",
// "Save Error"), as does an area answer for an area other than 0 or 1. An error answer shows its
// text and closes the dialog. Without a connection nothing is sent and the lost-line text is
// shown; a button pressed while a transfer runs is ignored. Only the awaited answer moves the
// machine; other frames are ignored.
//
// The blocks keep the block-transfer rule (link/BlockRun.h): after the last block the line must
// stay quiet for a moment (timer 1, on the program's clock) before the end is told; an answer
// owed to no request ends a load with 10097 (no file written) and a save with 10094.

#include "link/BlockRun.h"
#include "link/PbxListener.h"
#include "platform/core/MachineView.h"
#include "platform/core/DueTimers.h"

#include <cstdint>
#include <string>
#include <vector>

class CPbxFrame;

class CVoiceMsgInfo : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
  };

  static constexpr uint16_t kBlockBytes = 512;
  static constexpr size_t kVersionBytes = 16;
  enum { TIMER_QUIET = 1 };

  explicit CVoiceMsgInfo(IView* view);

  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }

  // Whether the buttons would start a transfer (none running).
  bool IsRunning() const { return m_awaiting != 0; }
  // The two buttons, after the user chose the file.
  void OnLoadFromPbx(const std::string& path);
  void OnSaveToPbx(const std::string& path);

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  // The built-in texts.
  static constexpr const char* kFileOpenError = "File Open Error";
  static constexpr const char* kSizeError = "Size Error";
  static constexpr const char* kLoadError = "Load Error";
  static constexpr const char* kSaveError = "Save Error";
  static constexpr const char* kLoadEnd = "Load End";
  static constexpr const char* kSaveEnd = "Save End";

private:
  struct Area {
    uint32_t address = 0;
    uint32_t left = 0;
    uint32_t length = 0;
  };
  bool Begin(int direction, const std::string& path);
  bool Send(uint8_t command, const std::vector<uint8_t>& params);
  void AskArea(uint8_t area);
  // Sends the next block of the current area (read or write).
  void NextBlock();
  // Moves the current area past the areas of no bytes.
  void SkipEmptyAreas();
  // A block's answer was taken: the next block, or the end check after the last.
  void BlockDone();
  void End(const std::string& text);
  // After the last block's answer: the file written (load), the end told.
  void OnLastBlock();
  void OnAreaAnswer(CPbxFrame& frame);
  void OnReadAnswer(CPbxFrame& frame);
  void OnWriteAnswer(CPbxFrame& frame);

  IView* m_view;
  int m_direction = 0;
  int m_area = 0;
  Area m_areas[2];
  uint16_t m_block = 0;
  std::string m_path;
  std::vector<uint8_t> m_file; // gathered (load) or read (save)
  size_t m_filePos = 0;
  std::string m_version;
  uint8_t m_address = 0;
  uint8_t m_awaiting = 0;
  CBlockRun m_run;
  CDueTimers m_timers;
};
