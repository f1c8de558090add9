#pragma once
// The memory dialog's state machine (CMemoryReadWriteDlg forwards here): Read asks the exchange
// for up to 512 bytes at a 24-bit address and shows them sixteen to a row in a hexadecimal grid
// definition; Write sends the grid's bytes back; Save writes them as a text dump.
//
// Requests (big-endian):  read  6  u16 count, u32 address      -> the bytes
//                         write 22 u16 count, u32 address, bytes -> acknowledged
// Neither has a time-out: the buttons stay disabled until the answer comes.
//
// Refused before anything is sent: an empty address field (10854); an empty, zero or too large
// size (10852, at most 0x200); a read, write or save whose bytes run past the last 24-bit
// address, FFFFFF (10851: an exchange that decodes 24 address bits would wrap them to 000000,
// inside program area 1); a write whose bytes touch a program area, 0x000000-0x27FFFF or
// 0x400000-0x67FFFF (10851); a write or save of more bytes than the grid holds (10853).
// An answer is taken only while a request of its own command awaits one, and it is shown only
// once the line stayed quiet for a moment after it (the block-transfer rule, link/BlockRun.h;
// timer 1 on the program's clock, the buttons disabled meanwhile): an answer owed to no request
// shows 10096 and leaves the grid as it was. The rows of a read
// carry the address and the count of the request (the fields show them again), whatever the
// fields say when the answer comes. A non-zero status or a damaged answer shows 10098 and leaves
// the grid as it was. An error answer is shown and disables Read and Write for the rest of the
// dialog.

#include "link/BlockRun.h"
#include "link/PbxListener.h"
#include "maintenance/GridDefinition.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <string>
#include <vector>

class CPbxFrame;

class CMemoryReadWrite : public CPbxListener {
public:
  static constexpr int kMaxBytes = 0x200;
  static constexpr int kBytesPerRow = 16;
  struct Area {
    uint32_t first, end; // end: the first address after the area
  };
  static constexpr Area kProgramAreas[] = {{0x000000, 0x280000}, {0x400000, 0x680000}};
  // The first address past the exchange's 24-bit memory.
  static constexpr uint32_t kAddressEnd = 0x1000000;

  // The machine never ends the dialog: its Cancel, Escape and close box do.
  class IView : public virtual IMachineView {
  public:
    virtual std::string AddressText() const = 0;
    virtual std::string SizeText() const = 0;
    virtual void SetFieldTexts(const std::string& address, const std::string& size) = 0;
    virtual void EnableButtons(bool read, bool write, bool save, bool cancel) = 0;
    virtual void FocusRead() {}
    // Builds the grid anew from the definition.
    virtual void BuildGrid(CGridDefinition& def) = 0;
    // The save-file dialog of the dump: the path chosen, empty when cancelled.
    virtual std::string ChooseTextFile() = 0;
  };
  enum { TIMER_QUIET = 1 };

  explicit CMemoryReadWrite(IView* view);

  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }

  // The caption of column 0 ("Address" of the section; "Address" without it).
  void OnInitDialog(const std::string& addressCaption);
  void OnRead();
  void OnWrite();
  void OnSave();
  // The dump of count bytes from start (lines ended by "\n").
  static std::string DumpText(uint32_t start, const std::vector<uint8_t>& bytes);
  // Whether count bytes from address touch a program area.
  static bool TouchesProgramArea(uint32_t address, uint32_t count);
  // Whether count bytes from address run past FFFFFF.
  static bool PastTheLastAddress(uint32_t address, uint32_t count) {
    return uint64_t{address} + count > kAddressEnd;
  }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  CGridDefinition& Definition() { return m_def; }
  // The bytes the grid holds, in order.
  std::vector<uint8_t> GridBytes() const;
  int Awaiting() const { return m_awaiting; }
  uint8_t Address() const { return m_address; }
  bool Dead() const { return m_dead; }

private:
  // Reads both fields: false after the message of a refused field.
  bool ReadFields(uint32_t& address, int& count);
  void ResetColumns();
  void Send(uint8_t command, uint32_t address, int count, const std::vector<uint8_t>* bytes);
  void ShowBytes(const std::vector<uint8_t>& bytes);
  void EnableAll();
  // The answer taken has passed the end check: shown (a read) or told (a write).
  void ShowAnswer();

  IView* m_view;
  CGridDefinition m_def;
  std::string m_addressCaption = "Address";
  uint8_t m_address = 0;
  int m_awaiting = -1;
  uint32_t m_requestAddress = 0;
  int m_requestCount = 0;
  int m_held = 0; // bytes in the grid
  bool m_dead = false;
  std::vector<uint8_t> m_answer; // the bytes of a read answer awaiting the end check
  CBlockRun m_run;
  CDueTimers m_timers;
};
