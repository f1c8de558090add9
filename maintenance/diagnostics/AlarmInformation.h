#pragma once
// The alarm information dialog's state machine (CAlarmInformationDlg forwards here): Read asks
// the exchange for the log of the selected tab and fills its grids, Save writes it as text.
//
// Requests:  major log  27 u8 0 (736 bytes), 200 ms later 27 u8 1 (740 bytes)
//            minor log  28 (322 bytes)
// Timers:    100 the answer's time-out (10 s: only the buttons come back), 101 the pause before
//            the second half, 102 the end check. One-shot, on the program's clock.
//
// A read keeps the block-transfer rule (link/BlockRun.h): an answer is taken only while a
// request of its own command awaits one; after the last answer the line must stay quiet for a
// moment before the grids are filled; an answer owed to no request ends the read with 10096 and
// the grids as they were. An answer whose data length is not the one awaited, that is cut short
// or damaged is skipped and the dialog is idle again.
// An error answer is shown; while a request awaited it, Read stays disabled until the time-out
// brings the buttons back; one that comes while nothing is awaited leaves the buttons as they
// are. The grids are filled only from a complete log: a major read that fails half-way keeps
// the old grids.
//
// The view is told what the grids show: texts by (grid, row, column), the highlighted row, the
// current cell and the reset status.

#include "link/BlockRun.h"
#include "link/PbxListener.h"
#include "maintenance/diagnostics/AlarmLog.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <string>

class CPbxFrame;

class CAlarmInformation : public CPbxListener {
public:
  // Grids, by their control ids.
  enum Grid {
    GRID_MAJOR = 1050,
    GRID_MAIL = 1049,
    GRID_STACK = 1082,
    GRID_REGISTERS = 1051,
    GRID_MINOR = 1052
  };
  enum Tab { TAB_MAJOR = 0, TAB_MINOR = 1 };
  enum { TIMER_ANSWER = 100, TIMER_SECOND_HALF = 101, TIMER_QUIET = 102 };
  static constexpr int kAnswerMs = 10000;
  static constexpr int kHalfPauseMs = 200;
  // The back colour of the selected row of the major log (light green) and of the others.
  static constexpr uint32_t kSelectedColour = 0xE0FFE0; // blue, green, red: 224, 255, 224
  static constexpr uint32_t kPlainColour = 0;

  // The machine never ends the dialog: its Cancel, Escape and close box do.
  class IView : public virtual IMachineView {
  public:
    virtual void EnableButtons(bool read, bool save, bool cancel) = 0;
    virtual void SetCell(int grid, int row, int col, const std::string& text) = 0;
    virtual void SetRedraw(int grid, bool on) = 0;
    virtual void SetCurrentCell(int grid, int row, int col) = 0;
    virtual int CurrentRow(int grid) const = 0;
    // Gives columns 1 to the last of a row the back colour (0: the grid's own).
    virtual void SetRowColour(int grid, int row, uint32_t colour) = 0;
    // Controls 1073 and 1074.
    virtual void SetResetStatus(const std::string& hex, const std::string& text) = 0;
    // The save-file dialog of a text save: the path chosen, empty when cancelled.
    virtual std::string ChooseTextFile() = 0;
  };

  explicit CAlarmInformation(IView* view);

  // The selected row, the first page's details (the grids laid out by the dialog).
  void OnInitDialog();
  void OnRead(int tab);
  void OnSave(int tab);
  void OnLogCellChanged();
  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }

  void FillMajorLog();
  void FillMinorLog();
  void ShowEntryDetails(int row);
  void SaveMajorLog();
  void SaveMinorLog();
  // The texts of the saves (lines ended by "\n").
  std::string MajorLogText() const;
  std::string MinorLogText() const;

  // With the language section "AlarmInformation" (see AlarmCodeText).
  static std::string LookupCodeText(const std::string& prefix, uint16_t code, int mode,
                                    const std::string& format);
  static std::string FormatAlarmTime(const CAlarmTimeStamp& time) { return time.Text(); }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  // The command whose answer is awaited (27, 28) or -1.
  int Awaiting() const { return m_awaiting; }
  // The half awaited of the major log: 0 or 1.
  int Half() const { return m_half; }
  int SelectedRow() const { return m_selectedRow; }
  CMajorAlarmLog& MajorLog() { return m_major; }
  CMinorAlarmLog& MinorLog() { return m_minor; }
  CDueTimers& Timers() { return m_timers; }

private:
  void Send(uint8_t command, const uint8_t* param);
  void SetTimer(int id, int ms);
  void Idle();
  // The end check of a read has passed: the log received is shown.
  void OnQuiet();

  IView* m_view;
  bool m_busy = true;
  int m_selectedRow = 1;
  int m_awaiting = -1;
  int m_half = 0;
  CMajorAlarmLog m_major;
  CMajorAlarmLog m_incoming; // the halves of a major read under way
  CMinorAlarmLog m_minor;
  CMinorAlarmLog m_incomingMinor; // a minor log awaiting the end check
  CBlockRun m_run;
  CDueTimers m_timers;
};
