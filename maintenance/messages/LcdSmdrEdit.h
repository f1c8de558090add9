#pragma once
// The LCD/SMDR message editor: one table of the program's message image in one language at a
// time in a grid definition, the .LLN file commands and the transfers of the whole image with
// the exchange. The state machine of the editor dialog (CLcdSmdrDataDlg): the dialog forwards
// its menu, tab, language and timer events here and shows what the machine asks of its view;
// the machine never ends the dialog (Exit, Escape and the close box do). Frames arrive through
// the embedded listener.
//
// Load:  6 (u16 length, u32 address from 0x630000; 279 blocks, the last of 136 bytes), each
//        answered within 10 s (timer 4), three sends a block; the blocks go into a scratch image
//        that replaces the program's image only when the last block has arrived and the line
//        stayed quiet after it. The answers keep the block-transfer rule (link/BlockRun.h, its
//        waits on timer 8): an answer owed to no request ends the load with 10096, the image as
//        it was.
// Save:  25 'r' -> 7 0xFE (120 s, timer 5) -> 5 blocks to 0x230000 onwards (10 s each, timer 6)
//        -> 25 0. The two maintenance-mode requests wait 60 s (timer 7) and are sent three times.
// Timers 1, 2 and 3 send the next read, erase and write. All one-shot, on the program's clock.
//
// An answer whose data is not exactly its block is a bad answer (a send used); any status but
// 'r' to 25 'r' shows 10101 and ends the save with nothing erased; three bad answers to a step
// end with 10098, three time-outs with 10099; an error answer ends with its text. Another
// command's answer ends a running transfer with 10098 and is ignored otherwise. Without a
// connection no transfer starts and the lost-line text is shown. Open, Save and Save as keep the
// loaded flag until a file has been read; files are written through a renamed temporary file.

#include "link/BlockRun.h"
#include "link/PbxListener.h"
#include "maintenance/GridDefinition.h"
#include "maintenance/messages/LcdSmdrTables.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <string>
#include <vector>

class CPbxFrame;

class CLcdSmdrData : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
    // Shows the definition anew (the grid's Build).
    virtual void ShowDefinition(CGridDefinition& def) = 0;
    // Stores an edit still open in the grid into the definition.
    virtual void CommitEdit() {}
    // The tab bar holds the first count tables (33 or 21); table is the selected one.
    virtual void SetTabs(int count, int table) = 0;
    // The language list holds the first count languages (10 or 3); language is selected.
    virtual void SetLanguages(int count, int language) = 0;
    // Save, Save as and Save to PBX.
    virtual void EnableSaving(bool on) = 0;
    // The window caption: the template's, or "LCD/SMDR - " and the file name.
    virtual void SetCaption(const std::string& text) = 0;
    // While a transfer runs: the progress bar shown (0 to 278) and the window disabled.
    virtual void ShowTransfer(bool running) = 0;
    virtual void SetProgress(int position) = 0;
    virtual std::string ChooseOpenFile() = 0;
    virtual std::string ChooseSaveFile(const std::string& initial) = 0;
  };

  enum {
    TIMER_READ = 1,
    TIMER_ERASE = 2,
    TIMER_WRITE = 3,
    TIMER_READ_ANSWER = 4,
    TIMER_ERASE_ANSWER = 5,
    TIMER_WRITE_ANSWER = 6,
    TIMER_MODE_ANSWER = 7,
    TIMER_READ_QUIET = 8,
  };
  static constexpr int kReadAnswerMs = 10000;
  static constexpr int kEraseAnswerMs = 120000;
  static constexpr int kWriteAnswerMs = 10000;
  static constexpr int kModeAnswerMs = 60000;
  static constexpr int kSends = 3;
  static constexpr uint16_t kBlockBytes = 1000;
  static constexpr uint32_t kReadAddress = 0x630000;
  static constexpr uint32_t kWriteAddress = 0x230000;
  static constexpr uint8_t kEraseMessageArea = 0xFE;
  static constexpr int kProgressEnd = static_cast<int>(kLcdSmdrImageSize / 1000);

  enum Phase { IDLE, LOADING, ENTERING, ERASING, WRITING, LEAVING };

  // image and flags: the program's (theLcdSmdrImage and its two flags), or a test's.
  CLcdSmdrData(IView* view, uint8_t* image, int& defaultsSet, int& loaded);
  CLcdSmdrData(IView* view);
  ~CLcdSmdrData() override;

  void OnInitDialog();
  void OnSelchangeTab(int table);
  void OnSelchangeLanguage(int language);
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnLoadFromPbx();
  void OnSaveToPbx();
  // Exit, Escape and the close box: the table is stored.
  void OnExit();
  // 0: the grid definition from the image; 1: back into the image.
  void SyncTable(int direction);

  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  Phase GetPhase() const { return m_phase; }
  bool IsRunning() const { return m_phase != IDLE; }
  int Table() const { return m_table; }
  int Language() const { return m_language; }
  int TabCount() const { return m_tabs; }
  int LanguageCount() const { return m_languages; }
  const std::string& Path() const { return m_path; }
  CGridDefinition& Definition() { return m_def; }
  CDueTimers& Timers() { return m_timers; }

private:
  void SetTimer(int id, int ms);
  void UpdateMenu();
  void UpdateTabs(int previous, int language);
  bool WriteFile(const std::string& path);
  bool StartTransfer(Phase phase);
  bool Send(uint8_t command, const std::vector<uint8_t>& params, int timer, int ms);
  void SendMode(uint8_t mode);
  void SendRead();
  void SendWrite();
  // A bad answer or a time-out of the step that timer repeats: once more, or the end with the
  // message.
  void Retry(int timer, int message);
  void EndTransfer(const std::string& text);
  void OnReadAnswer(CPbxFrame& frame);
  // The wait of the rule after a block has passed: the next read, or the load complete.
  void OnReadQuiet();
  void OnModeAnswer(CPbxFrame& frame);
  void OnEraseAnswer(CPbxFrame& frame);
  void OnWriteAnswer(CPbxFrame& frame);
  void Advance();

  IView* m_view;
  uint8_t* m_image;
  int& m_defaultsSet;
  int& m_loaded;
  int m_retries = kSends;
  std::string m_path;
  CGridDefinition m_def;
  uint32_t m_address = 0;
  uint16_t m_block = 0;
  uint32_t m_left = 0;
  uint32_t m_position = 0;
  std::vector<uint8_t> m_scratch;
  int m_tabs = 0;
  int m_languages = 0;
  int m_table = -1;
  int m_language = 0;
  Phase m_phase = IDLE;
  uint8_t m_modeSent = 0;
  uint8_t m_awaiting = 0;
  uint8_t m_addressByte = 0;
  CBlockRun m_run;
  CDueTimers m_timers;
};
