// messages: 10096 10098 10099 10101 30101 31002
#include "maintenance/messages/LcdSmdrEdit.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/messages/LcdSmdrImage.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cstring>

namespace {

// Doubles as the status expected back: OnModeAnswer compares the answer with the same two
// constants that SendMode sends.
constexpr uint8_t kMaintenanceOn = 'r';
constexpr uint8_t kMaintenanceOff = 0;
constexpr const char* kCaptionPrefix = "LCD/SMDR - ";

void Tell(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::None, MB_OK_ONLY);
}

void FileError() {
  UiBridge().MessageBox(GetMessageText(kLcdSmdrFileMessage), MsgIcon::Exclamation, MB_OK_ONLY);
}

// "/data/spain.lln" gives "spain.lln"; a path without a slash comes back whole.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes the high byte first: 1000 in two bytes becomes 03 E8, and 0x630000 in four becomes 00 63
// 00 00.
void PutBe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(v >> shift));
}

} // namespace

// The image is held by pointer and the two flags by reference, so all three must outlive this
// object, and a change made here shows wherever else they are used.
CLcdSmdrData::CLcdSmdrData(IView* view, uint8_t* image, int& defaultsSet, int& loaded)
    : m_view(view), m_image(image), m_defaultsSet(defaultsSet), m_loaded(loaded),
      m_timers([this](int id) { OnTimer(id); }) {}

CLcdSmdrData::CLcdSmdrData(IView* view)
    : CLcdSmdrData(view, theLcdSmdrImage, theLcdSmdrDefaultsSet, theLcdSmdrLoaded) {}

CLcdSmdrData::~CLcdSmdrData() = default;

void CLcdSmdrData::SetTimer(int id, int ms) {
  m_timers.Set(id, ms);
  if (m_view)
    m_view->TimersChanged();
}

// Handlers set and kill timers themselves, so the view hears of the change only after all due ones
// have run.
void CLcdSmdrData::RunDueTimers() {
  m_timers.RunDue();
  if (m_view)
    m_view->TimersChanged();
}

void CLcdSmdrData::UpdateMenu() {
  m_view->EnableSaving(m_loaded == 1);
}

void CLcdSmdrData::OnInitDialog() {
  UpdateMenu();
  // The flag lives outside this object. With the program's flag, opening the editor a second time
  // therefore keeps the messages edited or loaded before instead of blanking them.
  if (m_defaultsSet == 0) {
    LcdSmdrDefaultFill(m_image);
    m_defaultsSet = 1;
  }
  m_languages = kLcdSmdrLanguages;
  m_language = 0;
  m_view->SetLanguages(m_languages, 0);
  m_view->ShowTransfer(false);
  m_tabs = kLcdSmdrTables;
  m_table = 0;
  m_view->SetTabs(m_tabs, m_table);
  SyncTable(0);
}

void CLcdSmdrData::SyncTable(int direction) {
  // m_table is -1 until OnInitDialog has run, so an exit before that touches neither view nor
  // image.
  if (m_table < 0)
    return;
  if (direction == 1) {
    // Text still being typed in a cell is not in m_def yet; the commit must come first or the
    // store would miss it.
    m_view->CommitEdit();
    LcdSmdrStoreDefinition(m_image, m_table, m_language, m_def);
    return;
  }
  LcdSmdrFillDefinition(m_image, m_table, m_language, m_def);
  m_view->ShowDefinition(m_def);
}

void CLcdSmdrData::OnSelchangeTab(int table) {
  if (table < 0 || table >= m_tabs || table == m_table)
    return;
  // Must run while m_table and m_language still name the table on screen; after the change the old
  // rows would be written over the new table's records.
  SyncTable(1);
  m_table = table;
  // Tables 21 to 32 have three languages; a refill selects the first.
  const int wanted = m_table < kLcdSmdrFirstShortTable ? kLcdSmdrLanguages : kLcdSmdrShortLanguages;
  // Going from table 5 to table 25 cuts the list from ten languages to three and goes back to
  // language 0, even if language 2 was selected. A move between two tables of the same kind keeps
  // the language.
  if (wanted != m_languages) {
    m_languages = wanted;
    m_language = 0;
    m_view->SetLanguages(m_languages, 0);
  }
  SyncTable(0);
}

void CLcdSmdrData::OnSelchangeLanguage(int language) {
  if (language < 0 || language >= m_languages || language == m_language)
    return;
  SyncTable(1);
  const int previous = m_language;
  m_language = language;
  // Runs between the store and the refill because it may change m_table: the old rows need the old
  // table, the new ones the final one.
  UpdateTabs(previous, language);
  SyncTable(0);
}

// Only crossing the border between the two groups of languages rebuilds the tab bar. Going from
// language 2 to 5 leaves tabs 0 to 20, going back to 1 brings all 33, and going from 5 to 7
// changes nothing.
void CLcdSmdrData::UpdateTabs(int previous, int language) {
  if (previous < kLcdSmdrShortLanguages && language >= kLcdSmdrShortLanguages) {
    if (m_table >= kLcdSmdrFirstShortTable)
      m_table = kLcdSmdrFirstShortTable - 1;
    m_tabs = kLcdSmdrFirstShortTable;
    m_view->SetTabs(m_tabs, m_table);
  } else if (previous >= kLcdSmdrShortLanguages && language < kLcdSmdrShortLanguages) {
    m_tabs = kLcdSmdrTables;
    m_view->SetTabs(m_tabs, m_table);
  }
}

void CLcdSmdrData::OnFileOpen() {
  if (IsRunning())
    return;
  const std::string path = m_view->ChooseOpenFile();
  if (path.empty())
    return;
  // A refused file leaves the image, path and caption as they were. A good one replaces the whole
  // image, which is why the grid is refilled from it and not stored first.
  if (ReadLlnFile(path, m_image) != 0) {
    FileError();
    return;
  }
  m_loaded = 1;
  m_path = path;
  m_view->SetCaption(kCaptionPrefix + FileNameOf(path));
  UpdateMenu();
  SyncTable(0);
}

bool CLcdSmdrData::WriteFile(const std::string& path) {
  if (!HasLlnExtension(path) || WriteLlnFile(path, m_image) != 0) {
    FileError();
    return false;
  }
  return true;
}

void CLcdSmdrData::OnFileSave() {
  if (IsRunning())
    return;
  if (m_path.empty()) {
    OnFileSaveAs();
    return;
  }
  SyncTable(1);
  WriteFile(m_path);
}

void CLcdSmdrData::OnFileSaveAs() {
  if (IsRunning())
    return;
  SyncTable(1);
  const std::string path = m_view->ChooseSaveFile(m_path);
  if (path.empty() || !WriteFile(path))
    return;
  // The new path is remembered only once the file is written, so after a failed or cancelled
  // choice Save still goes to the previous file.
  m_path = path;
  m_view->SetCaption(kCaptionPrefix + FileNameOf(path));
}

void CLcdSmdrData::OnExit() {
  SyncTable(1);
}

bool CLcdSmdrData::StartTransfer(Phase phase) {
  if (IsRunning())
    return false;
  // Checked before any transfer member changes, so a refused start leaves the phase at IDLE and
  // the caller needs no clean-up.
  if (FrameState().m_connKind == CONN_NONE || GetCommLink(LINK_SERIAL, 0) == nullptr) {
    CPbxFrame none;
    Tell(none.GetErrorText(LINK_LOST));
    return false;
  }
  m_phase = phase;
  // Taken once for the whole transfer; each packet, repeats included, carries the same address
  // byte.
  m_addressByte = static_cast<uint8_t>(RequestAddress());
  m_left = kLcdSmdrImageSize;
  m_position = 0;
  m_retries = kSends;
  m_view->SetProgress(0);
  m_view->ShowTransfer(true);
  return true;
}

void CLcdSmdrData::OnLoadFromPbx() {
  if (!StartTransfer(LOADING))
    return;
  m_address = kReadAddress;
  // Gives the scratch image its full size before the first answer, since OnReadAnswer copies to
  // m_position without growing it.
  m_scratch.assign(m_image, m_image + kLcdSmdrImageSize);
  m_run.Begin(CMD_READ_MEMORY);
  SetTimer(TIMER_READ, 0);
}

void CLcdSmdrData::OnSaveToPbx() {
  if (IsRunning())
    return;
  // The edits on screen go into the image before the transfer, because SendWrite takes its blocks
  // straight from there. The running check above keeps this store from changing the image between
  // two blocks.
  SyncTable(1);
  if (!StartTransfer(ENTERING))
    return;
  m_address = kWriteAddress;
  SendMode(kMaintenanceOn);
}

bool CLcdSmdrData::Send(uint8_t command, const std::vector<uint8_t>& params, int timer, int ms) {
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  // The link can go away in the middle of a transfer, so it is fetched for each packet. On failure
  // the transfer has already been ended here, and a caller must not go on with it.
  if (!link) {
    CPbxFrame none;
    EndTransfer(none.GetErrorText(LINK_LOST));
    return false;
  }
  CPbxPacket packet(command, m_addressByte);
  for (uint8_t b : params)
    packet.PutByte(b);
  packet.Finish();
  m_awaiting = command;
  link->SendPacket(packet);
  SetTimer(timer, ms);
  return true;
}

void CLcdSmdrData::SendMode(uint8_t mode) {
  // Kept so that the time-out in OnTimer can repeat the right request, whether entering or
  // leaving.
  m_modeSent = mode;
  Send(CMD_MAINTENANCE_MODE, {mode}, TIMER_MODE_ANSWER, kModeAnswerMs);
}

void CLcdSmdrData::SendRead() {
  // The block is capped by what is left: an image of 278136 bytes goes as 278 blocks of 1000 and
  // one of 136.
  m_block = static_cast<uint16_t>(std::min<uint32_t>(m_left, kBlockBytes));
  std::vector<uint8_t> params;
  PutBe(params, m_block, 2);
  PutBe(params, m_address, 4);
  // The run is told of a request only if it really went out; after a failed Send, EndTransfer has
  // already stopped it.
  if (Send(CMD_READ_MEMORY, params, TIMER_READ_ANSWER, kReadAnswerMs))
    m_run.Sent(kReadAnswerMs);
}

void CLcdSmdrData::SendWrite() {
  m_block = static_cast<uint16_t>(std::min<uint32_t>(m_left, kBlockBytes));
  std::vector<uint8_t> params;
  params.reserve(6u + m_block);
  PutBe(params, m_block, 2);
  PutBe(params, m_address, 4);
  params.insert(params.end(), m_image + m_position, m_image + m_position + m_block);
  Send(CMD_WRITE_FLASH, params, TIMER_WRITE_ANSWER, kWriteAnswerMs);
}

// The one way out for success and failure alike; an empty text ends without a message. The message
// comes last, when the phase is IDLE and the timers are dead, so frames that arrive while the box
// is open are ignored.
void CLcdSmdrData::EndTransfer(const std::string& text) {
  m_timers.KillAll();
  m_phase = IDLE;
  m_awaiting = 0;
  m_run.Stop();
  m_scratch.clear();
  m_scratch.shrink_to_fit();
  m_view->SetProgress(0);
  m_view->ShowTransfer(false);
  m_view->TimersChanged();
  if (!text.empty())
    Tell(text);
}

void CLcdSmdrData::Retry(int timer, int message) {
  m_awaiting = 0;
  // Counts down from kSends: the first two failures leave 2 and 1 and send again, the third leaves
  // 0 and ends the transfer. Advance and each change of phase refill the count, so it applies to
  // one step, not to the transfer.
  if (--m_retries > 0) {
    SetTimer(timer, 0);
    return;
  }
  EndTransfer(GetMessageText(message));
}

void CLcdSmdrData::Advance() {
  // The three counters move together, and only after a good answer. A repeated request therefore
  // covers the same block at the same address.
  m_left -= m_block;
  m_address += m_block;
  m_position += m_block;
  m_retries = kSends;
  m_view->SetProgress(static_cast<int>((kLcdSmdrImageSize - m_left) / 1000));
}

void CLcdSmdrData::OnTimer(int id) {
  // The timer is killed before its handler runs, not after, because a handler may set the same one
  // again: OnReadQuiet and the repeat of a mode request both do.
  m_timers.Kill(id);
  switch (id) {
  case TIMER_READ:
    if (m_phase == LOADING)
      SendRead();
    return;
  case TIMER_READ_QUIET:
    if (m_phase == LOADING)
      OnReadQuiet();
    return;
  case TIMER_ERASE:
    if (m_phase == ERASING)
      Send(CMD_ERASE, {kEraseMessageArea}, TIMER_ERASE_ANSWER, kEraseAnswerMs);
    return;
  case TIMER_WRITE:
    if (m_phase != WRITING)
      return;
    // The answer to the last block also sets this timer, and finding nothing left is what turns
    // writing into leaving maintenance mode.
    if (m_left == 0) {
      m_phase = LEAVING;
      m_retries = kSends;
      SendMode(kMaintenanceOff);
      return;
    }
    SendWrite();
    return;
  case TIMER_READ_ANSWER:
    m_run.TimedOut();
    Retry(TIMER_READ, 10099);
    return;
  case TIMER_ERASE_ANSWER:
    Retry(TIMER_ERASE, 10099);
    return;
  case TIMER_WRITE_ANSWER:
    Retry(TIMER_WRITE, 10099);
    return;
  case TIMER_MODE_ANSWER:
    m_awaiting = 0;
    // A mode request is repeated directly instead of through Retry, as it has no send timer of its
    // own.
    if (--m_retries > 0)
      SendMode(m_modeSent);
    else
      EndTransfer(GetMessageText(10099));
    return;
  default:
    return;
  }
}

void CLcdSmdrData::OnFrame(CPbxFrame& frame) {
  if ((m_view && !m_view->HasWindow()) || !IsRunning())
    return;
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
    EndTransfer(frame.GetErrorText(frame.m_status));
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_kind == KIND_PROGRESS)
    return; // notices and progress reports
  switch (frame.m_command) {
  case CMD_READ_MEMORY:
  case CMD_MAINTENANCE_MODE:
  case CMD_ERASE:
  case CMD_WRITE_FLASH:
    break;
  default:
    frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
    EndTransfer(GetMessageText(10098));
    return;
  }
  // A read answer looks the same whichever request it belongs to, so m_awaiting cannot tell a late
  // one from the current one and m_run decides. TWICE ends the load; any other verdict but TAKE
  // just drops the frame and the load goes on.
  if (m_phase == LOADING && frame.m_command == CMD_READ_MEMORY) {
    const CBlockRun::Verdict verdict = m_run.OnAnswer();
    if (verdict != CBlockRun::TAKE) {
      frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
      if (verdict == CBlockRun::TWICE)
        EndTransfer(GetMessageText(10096));
      return;
    }
  } else if (frame.m_command != m_awaiting) {
    return; // a late answer of a request sent again: nothing awaits it
  }
  // Cleared before the handler runs, so a second answer to the same erase, write or mode request
  // no longer matches and is ignored.
  m_awaiting = 0;
  switch (frame.m_command) {
  case CMD_READ_MEMORY:
    OnReadAnswer(frame);
    break;
  case CMD_MAINTENANCE_MODE:
    OnModeAnswer(frame);
    break;
  case CMD_ERASE:
    OnEraseAnswer(frame);
    break;
  default:
    OnWriteAnswer(frame);
    break;
  }
}

void CLcdSmdrData::OnReadAnswer(CPbxFrame& frame) {
  m_timers.Kill(TIMER_READ_ANSWER);
  // The data must be exactly the block asked for, and more than a block must remain behind the
  // cursor, so the copy stays inside the frame. It has to happen before the cursor is moved to the
  // end of the data.
  const bool whole = !frame.IsDamaged() && frame.m_status == 0 && frame.m_dataLength == m_block &&
                     frame.Remaining() > m_block;
  if (whole)
    std::memcpy(m_scratch.data() + m_position, frame.Data() + frame.m_cursor, m_block);
  frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
  if (!whole) {
    Retry(TIMER_READ, 10098);
    return;
  }
  Advance();
  const int wait = m_left == 0 ? m_run.RunDone() : m_run.BlockDone();
  // After the last block the quiet timer is used even for a wait of 0, because OnReadQuiet is
  // where the load completes; TIMER_READ would send a request for 0 bytes.
  SetTimer(wait > 0 || m_left == 0 ? TIMER_READ_QUIET : TIMER_READ, wait);
}

void CLcdSmdrData::OnReadQuiet() {
  // The wait may have grown since the timer was set, so it is asked for again and the rest waited
  // out.
  if (const int left = m_run.WaitLeft(); left > 0) {
    SetTimer(TIMER_READ_QUIET, left);
    return;
  }
  if (m_left > 0) {
    SendRead();
    return;
  }
  // Copied before EndTransfer, which empties the scratch image. Until this point a failed load has
  // not touched the program's image.
  std::copy(m_scratch.begin(), m_scratch.end(), m_image);
  EndTransfer("");
  m_loaded = 1;
  UpdateMenu();
  SyncTable(0);
}

void CLcdSmdrData::OnModeAnswer(CPbxFrame& frame) {
  m_timers.Kill(TIMER_MODE_ANSWER);
  frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
  // A damaged answer becomes -1, which equals neither mode value and so counts as a refusal in
  // both phases.
  const int status = frame.IsDamaged() ? -1 : frame.m_status;
  if (m_phase == ENTERING) {
    if (status != kMaintenanceOn) {
      EndTransfer(GetMessageText(10101));
      return;
    }
    m_phase = ERASING;
    m_retries = kSends;
    SetTimer(TIMER_ERASE, 0);
    return;
  }
  // Leaving maintenance mode: the save is complete.
  EndTransfer(status == kMaintenanceOff ? "" : GetMessageText(10098));
}

void CLcdSmdrData::OnEraseAnswer(CPbxFrame& frame) {
  m_timers.Kill(TIMER_ERASE_ANSWER);
  const bool done = !frame.IsDamaged() && frame.m_status == 0;
  frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
  if (!done) {
    Retry(TIMER_ERASE, 10098);
    return;
  }
  m_phase = WRITING;
  m_retries = kSends;
  SetTimer(TIMER_WRITE, 0);
}

void CLcdSmdrData::OnWriteAnswer(CPbxFrame& frame) {
  m_timers.Kill(TIMER_WRITE_ANSWER);
  const bool done = !frame.IsDamaged() && frame.m_status == 0;
  frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
  // Advance has not run yet, so the repeat sends the same block to the same address.
  if (!done) {
    Retry(TIMER_WRITE, 10098);
    return;
  }
  Advance();
  SetTimer(TIMER_WRITE, 0);
}
