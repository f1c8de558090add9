// sections: "AlarmInformation"
// messages: 10096 10801
#include "maintenance/diagnostics/AlarmInformation.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/SaveFile.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kSection = "AlarmInformation";
constexpr const char* kCodeFormat = "Code is %02X";

const CLngSection* Section() {
  return FindLngSection(kSection);
}

// A text of the section with its default (the default also without the section).
std::string Text(const char* key, const char* defaultText) {
  const CLngSection* s = Section();
  return s ? s->GetValue(key, defaultText) : std::string(defaultText);
}

std::string Format(const char* format, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Hex4(unsigned value) {
  return Format("%04X", value & 0xFFFFu);
}

// Prints the two 16-bit halves one after the other, so 0x00012345 becomes "00012345".
std::string Hex8(uint32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X%04X", static_cast<unsigned>(value >> 16),
                static_cast<unsigned>(value & 0xFFFF));
  return text;
}

// Appends printf-style text.
template <class... A> void Put(std::string& out, const char* format, A... args) {
  // The first pass only measures. The buffer then gets one character more for the terminator,
  // which the resize below cuts off again, so a text of any length fits.
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0)
    return;
  std::string piece(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(piece.data(), piece.size(), format, args...);
  piece.resize(static_cast<size_t>(n));
  out += piece;
}

std::string ResetStatusText(uint16_t status) {
  const CLngSection* s = Section();
  // The key carries the status as four hex digits: 0x0012 is looked up as "ResetStatus0012". An
  // unknown status gives an empty text.
  return s ? s->GetValue("ResetStatus" + Hex4(status), "") : std::string();
}

// The title line and the column header of both saves.
void PutHeader(std::string& out, const char* logKey, const char* logDefault) {
  Put(out, "%s [%s]\n\n", Text("Title", "Alarm Information").c_str(),
      Text(logKey, logDefault).c_str());
}

void PutColumnHeader(std::string& out) {
  const std::string date = Text("DateTime", "Data/Time");
  // Centres the heading over an 18-character time column: the 9 characters of the default get (18
  // - 9) / 2 = 4 spaces before them.
  const int width = (18 - static_cast<int>(date.size())) / 2;
  Put(out, "No. %-30s %-30s %*s%s\n", Text("Cause", "Cause").c_str(),
      Text("Details", "details").c_str(), width, "", date.c_str());
}

} // namespace

CAlarmInformation::CAlarmInformation(IView* view)
    : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

std::string CAlarmInformation::LookupCodeText(const std::string& prefix, uint16_t code, int mode,
                                              const std::string& format) {
  return AlarmCodeText(Section(), prefix, code, mode, format);
}

void CAlarmInformation::OnInitDialog() {
  m_busy = false;
  // Row 2 is only a pretence: with the grid's cell on row 1, the call below sees a change,
  // highlights row 1 and fills its details. The busy flag has to be cleared first, as it starts
  // out true and would make that call return at once.
  m_selectedRow = 2;
  OnLogCellChanged();
}

void CAlarmInformation::SetTimer(int id, int ms) {
  m_timers.Set(id, ms);
  m_view->TimersChanged();
}

void CAlarmInformation::RunDueTimers() {
  m_timers.RunDue();
  m_view->TimersChanged();
}

void CAlarmInformation::Send(uint8_t command, const uint8_t* param) {
  // Set before the link is looked up, so that without a link the dialog still counts as waiting
  // until the answer timer ends it.
  m_awaiting = command;
  const uint8_t address = static_cast<uint8_t>(RequestAddress());
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (link == nullptr)
    return; // the time-out brings the buttons back
  // The run learns of the request before the packet leaves, so that an answer finds it already
  // awaited.
  m_run.Sent(kAnswerMs);
  CPbxPacket packet(command, address);
  if (param != nullptr)
    packet.PutByte(*param);
  packet.Finish();
  link->SendPacket(packet);
}

// Starts a read that the timers and OnFrame carry on. A minor log takes one request; a major log
// takes a second one, sent by TIMER_SECOND_HALF after the first answer. The last answer starts
// TIMER_QUIET, and OnQuiet then publishes the log. The buttons stay disabled meanwhile, and timers
// left from an earlier read are stopped first so that they cannot act on this one.
void CAlarmInformation::OnRead(int tab) {
  m_view->EnableButtons(false, false, false);
  m_timers.Kill(TIMER_SECOND_HALF);
  m_timers.Kill(TIMER_QUIET);
  m_half = 0;
  m_run.Begin(tab == TAB_MAJOR ? CMD_READ_MAJOR_ALARMS : CMD_READ_MINOR_ALARMS);
  if (tab == TAB_MAJOR) {
    const uint8_t first = 0;
    Send(CMD_READ_MAJOR_ALARMS, &first);
  } else {
    Send(CMD_READ_MINOR_ALARMS, nullptr);
  }
  SetTimer(TIMER_ANSWER, kAnswerMs);
}

// The common end of a read, complete or failed. It clears m_awaiting, so a caller that still needs
// to know which log was read must note it beforehand. The logs themselves are not touched.
void CAlarmInformation::Idle() {
  m_awaiting = -1;
  m_half = 0;
  m_run.Stop();
  m_timers.KillAll();
  m_view->TimersChanged();
  m_view->EnableButtons(true, true, true);
}

void CAlarmInformation::OnTimer(int id) {
  // Makes the timer one-shot; it goes first because the branches below may arm the same timer
  // again.
  m_timers.Kill(id);
  if (id == TIMER_ANSWER) {
    m_awaiting = -1;
    m_half = 0;
    m_run.Stop();
    m_timers.Kill(TIMER_SECOND_HALF);
    m_view->EnableButtons(true, true, true);
  } else if (id == TIMER_QUIET) {
    OnQuiet();
  } else if (id == TIMER_SECOND_HALF && m_awaiting == CMD_READ_MAJOR_ALARMS) {
    // Reached only while the major log is still awaited, so a read that ended during the pause
    // sends nothing more. The second request gets a full answer time of its own.
    const uint8_t second = 1;
    Send(CMD_READ_MAJOR_ALARMS, &second);
    SetTimer(TIMER_ANSWER, kAnswerMs);
  }
}

void CAlarmInformation::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    frame.m_cursor = static_cast<uint32_t>(frame.DataEnd());
    if (m_run.Waiting()) {
      Idle(); // the read was answered: it ends without its log
    } else if (m_awaiting >= 0) {
      // The request is answered: Read waits for the time-out to come back.
      m_awaiting = -1;
      m_half = 0;
      m_run.Stop();
      m_timers.Kill(TIMER_SECOND_HALF);
      m_timers.Kill(TIMER_QUIET);
      m_view->EnableButtons(false, false, false);
    }
    UiBridge().MessageBox(frame.GetErrorText(frame.m_status), MsgIcon::None, MB_OK_ONLY);
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_command != m_awaiting)
    return; // not ours
  // m_awaiting stays set through the half pause and the quiet check, so a surplus answer of the
  // same command still gets here and can be told from an awaited one.
  const CBlockRun::Verdict verdict = m_run.OnAnswer();
  if (verdict != CBlockRun::TAKE) {
    frame.m_cursor = static_cast<uint32_t>(frame.DataEnd()); // no request of its command awaits it
    if (verdict == CBlockRun::TWICE) {
      Idle();
      UiBridge().MessageBox(GetMessageText(10096), MsgIcon::None, MB_OK_ONLY);
    }
    return;
  }
  // Stopped only for an answer that was taken; a refused one leaves the time-out running.
  m_timers.Kill(TIMER_ANSWER);
  if (m_awaiting == CMD_READ_MINOR_ALARMS) {
    // Read into the incoming log, so that m_minor and its grid keep the old entries if this answer
    // is damaged or a surplus one follows.
    if (!ReadAlarmWords(frame, m_incomingMinor.Words())) {
      Idle();
      return;
    }
    SetTimer(TIMER_QUIET, m_run.RunDone());
    return;
  }
  // The halves gather in a copy: the log and its grids change only when both came.
  static_assert(CMajorAlarmLog::kFirstHalf % 2 == 0);
  // kFirstHalf counts bytes and the span counts words: the 736 bytes of the first answer fill
  // words 0 to 367, and the 740 of the second fill the 370 words after them.
  std::span<uint16_t> words = m_incoming.Words();
  const auto half = m_half == 0 ? words.first(CMajorAlarmLog::kFirstHalf / 2)
                                : words.subspan(CMajorAlarmLog::kFirstHalf / 2);
  if (!ReadAlarmWords(frame, half)) {
    Idle();
    return;
  }
  if (m_half == 0) {
    // From here on the next answer taken goes into the second part of the buffer. OnRead and Idle
    // set this back to 0, so a new read starts with the first part again.
    m_half = 1;
    m_run.BlockDone(); // one request, one answer: nothing to wait for beyond the pause
    SetTimer(TIMER_SECOND_HALF, kHalfPauseMs);
    return;
  }
  SetTimer(TIMER_QUIET, m_run.RunDone());
}

void CAlarmInformation::OnQuiet() {
  // The quiet time may not be over when the timer fires; the timer is then set for the rest, so 30
  // ms left means another look in 30 ms.
  if (const int left = m_run.WaitLeft(); left > 0) {
    SetTimer(TIMER_QUIET, left);
    return;
  }
  // Noted before Idle resets m_awaiting to -1; afterwards the two logs could no longer be told
  // apart.
  const bool major = m_awaiting == CMD_READ_MAJOR_ALARMS;
  if (major)
    m_major = m_incoming;
  else
    m_minor = m_incomingMinor;
  Idle();
  if (major)
    FillMajorLog();
  else
    FillMinorLog();
}

void CAlarmInformation::FillMajorLog() {
  // Keeps OnLogCellChanged from acting if the view reports the cell moves made while the grid is
  // being filled.
  m_busy = true;
  m_view->SetRedraw(GRID_MAJOR, false);
  const int n = m_major.Rows();
  for (int r = 1; r <= CMajorAlarmLog::kSlots; ++r) {
    // Rows beyond the stored entries are blanked, or entries of a longer log shown before would
    // remain.
    if (r > n) {
      for (int c = 1; c <= 6; ++c)
        m_view->SetCell(GRID_MAJOR, r, c, "");
      continue;
    }
    const CMajorAlarmEntry e = m_major.Entry(m_major.SlotOfRow(r));
    m_view->SetCell(GRID_MAJOR, r, 1,
                    LookupCodeText("MajorErrCause", e.AlarmCode(), 1, kCodeFormat));
    m_view->SetCell(GRID_MAJOR, r, 2,
                    LookupCodeText("MajorErrDetails", e.AlarmCode(), 2, kCodeFormat));
    m_view->SetCell(GRID_MAJOR, r, 3, LookupCodeText("ResetTask", e.ResetTask(), 0, "%04X"));
    m_view->SetCell(GRID_MAJOR, r, 4, Hex4(e.StatusRegister()));
    m_view->SetCell(GRID_MAJOR, r, 5, Hex8(e.ProgramCounter()));
    m_view->SetCell(GRID_MAJOR, r, 6, FormatAlarmTime(e.Time()));
  }
  m_view->SetResetStatus(Hex4(m_major.ResetStatus()), ResetStatusText(m_major.ResetStatus()));
  m_view->SetCurrentCell(GRID_MAJOR, 1, 1);
  m_view->SetRedraw(GRID_MAJOR, true);
  // With row 1 already selected, OnLogCellChanged would see no change and leave the previous log's
  // details standing, so they are filled directly. Otherwise the flag is cleared first, because
  // that method returns while it is set, and the method moves the highlight as well.
  if (m_selectedRow == 1) {
    ShowEntryDetails(1);
    m_busy = false;
  } else {
    m_busy = false;
    OnLogCellChanged();
  }
}

// Fills the three detail grids from the entry behind a row of the major grid. It neither checks
// the row nor sets the busy flag; both are left to the callers.
void CAlarmInformation::ShowEntryDetails(int row) {
  const CMajorAlarmEntry e = m_major.Entry(m_major.SlotOfRow(row));
  for (int g : {GRID_MAIL, GRID_STACK, GRID_REGISTERS})
    m_view->SetRedraw(g, false);
  for (int m = 1; m <= CMajorAlarmEntry::kMailSlots; ++m) {
    // Grid row and storage slot differ: the entry maps the row to the slot, and the saved text
    // uses the same mapping, so both show the mail in the same order.
    const int slot = e.MailSlotOfRow(m);
    for (int k = 0; k < CMajorAlarmEntry::kMailWords; ++k)
      m_view->SetCell(GRID_MAIL, m, k + 1, Hex4(e.MailWord(slot, k)));
  }
  // Sixteen words to a row, with row and column counted from 1: word 37 lands in row 1 + 2 = 3,
  // column 1 + 5 = 6.
  for (int i = 0; i < CMajorAlarmEntry::kStackWords; ++i)
    m_view->SetCell(GRID_STACK, 1 + i / 16, 1 + i % 16, Hex4(e.StackWord(i)));
  // Unlike the other grids, this one counts its rows from 0, hence also the current cell (0, 1)
  // below.
  for (int i = 0; i < CMajorAlarmEntry::kRegisters; ++i)
    m_view->SetCell(GRID_REGISTERS, i, 1, Hex8(e.Register(i)));
  m_view->SetCurrentCell(GRID_MAIL, 1, 1);
  m_view->SetCurrentCell(GRID_STACK, 1, 1);
  m_view->SetCurrentCell(GRID_REGISTERS, 0, 1);
  for (int g : {GRID_MAIL, GRID_STACK, GRID_REGISTERS})
    m_view->SetRedraw(g, true);
}

void CAlarmInformation::OnLogCellChanged() {
  if (m_busy)
    return;
  const int row = m_view->CurrentRow(GRID_MAJOR);
  // A move within the same row changes nothing, and a row outside the slots, such as a heading,
  // has no entry to show.
  if (row == m_selectedRow || row < 1 || row > CMajorAlarmLog::kSlots)
    return;
  // SetCurrentCell below may report another change; the flag stops that from starting this method
  // again.
  m_busy = true;
  m_view->SetRedraw(GRID_MAJOR, false);
  // The old row loses its highlight before the new one gets it, so at most one row is coloured.
  if (m_selectedRow >= 1 && m_selectedRow <= CMajorAlarmLog::kSlots)
    m_view->SetRowColour(GRID_MAJOR, m_selectedRow, kPlainColour);
  m_view->SetRowColour(GRID_MAJOR, row, kSelectedColour);
  ShowEntryDetails(row);
  m_selectedRow = row;
  m_view->SetCurrentCell(GRID_MAJOR, row, 1);
  m_view->SetRedraw(GRID_MAJOR, true);
  m_busy = false;
}

void CAlarmInformation::FillMinorLog() {
  m_view->SetRedraw(GRID_MINOR, false);
  // Goes through all slots, not just the filled ones, so that empty ones wipe what an earlier log
  // left in their rows.
  for (int r = 1; r <= CMinorAlarmLog::kSlots; ++r) {
    const CMinorAlarmEntry e = m_minor.Entry(m_minor.SlotOfRow(r));
    m_view->SetCell(GRID_MINOR, r, 1,
                    e.empty ? "" : LookupCodeText("MinorErrCause", e.code, 1, kCodeFormat));
    m_view->SetCell(GRID_MINOR, r, 2,
                    e.empty ? "" : LookupCodeText("MinorErrDetails", e.code, 2, kCodeFormat));
    m_view->SetCell(GRID_MINOR, r, 3, e.empty ? "" : FormatAlarmTime(e.time));
  }
  m_view->SetCurrentCell(GRID_MINOR, 1, 1);
  m_view->SetRedraw(GRID_MINOR, true);
}

void CAlarmInformation::OnSave(int tab) {
  if (tab == TAB_MAJOR)
    SaveMajorLog();
  else
    SaveMinorLog();
}

// Builds the text from m_major and not from the grids, so it holds the details of all stored
// entries, whichever row is selected.
std::string CAlarmInformation::MajorLogText() const {
  std::string out;
  PutHeader(out, "Major", "Major");
  const uint16_t status = m_major.ResetStatus();
  Put(out, "    %s %04X(%s)\n\n", Text("Status", "Reset status:").c_str(), unsigned{status},
      ResetStatusText(status).c_str());
  const std::string task = Text("TaskName", "Task Name");
  const std::string sr = Text("StatusRegister", "Status Register");
  const std::string pc = Text("ProgramCounter", "Program Counter");
  // Each column is as wide as its heading but never narrower than its hex value, 4 or 8 digits:
  // "Status Register" gives 15 characters, a two-letter heading still 4.
  const int wTask = std::max<int>(4, static_cast<int>(task.size()));
  const int wSr = std::max<int>(4, static_cast<int>(sr.size()));
  const int wPc = std::max<int>(8, static_cast<int>(pc.size()));
  for (int i = 1; i <= m_major.Rows(); ++i) {
    const CMajorAlarmEntry e = m_major.Entry(m_major.SlotOfRow(i));
    PutColumnHeader(out);
    Put(out, "%2d  %-30s %-30s %s\n\n", i,
        LookupCodeText("MajorErrCause", e.AlarmCode(), 1, kCodeFormat).c_str(),
        LookupCodeText("MajorErrDetails", e.AlarmCode(), 2, kCodeFormat).c_str(),
        FormatAlarmTime(e.Time()).c_str());
    Put(out, "    %-*s  %-*s  %-*s\n", wTask, task.c_str(), wSr, sr.c_str(), wPc, pc.c_str());
    Put(out, "    %-*s  %-*s  %-*s\n\n", wTask,
        LookupCodeText("ResetTask", e.ResetTask(), 0, "%04X").c_str(), wSr,
        Hex4(e.StatusRegister()).c_str(), wPc, Hex8(e.ProgramCounter()).c_str());
    Put(out, "    %s\n      ", Text("Mail", "Mail:").c_str());
    // Each heading takes five characters, as does a space with four hex digits, so the offsets
    // stand above their words. Six characters precede both: blanks here, the row number there.
    for (int k = 0; k < CMajorAlarmEntry::kMailWords; ++k)
      Put(out, "  +%X ", unsigned(k));
    out += "\n";
    for (int m = 1; m <= CMajorAlarmEntry::kMailSlots; ++m) {
      Put(out, "     %d", m);
      for (int k = 0; k < CMajorAlarmEntry::kMailWords; ++k)
        Put(out, " %04X", unsigned{e.MailWord(e.MailSlotOfRow(m), k)});
      out += "\n";
    }
    out += "\n";
    Put(out, "    %s\n   ", Text("Registers", "Registers:").c_str());
    for (int d = 0; d < 8; ++d)
      Put(out, " D%d:%s", d, Hex8(e.Register(d)).c_str());
    out += "\n   ";
    // Registers 8 to 14 are the address registers. The last is labelled A7, not A6: a = 6 prints
    // register 14 as "A7".
    for (int a = 0; a < 7; ++a)
      Put(out, " A%d:%s", a == 6 ? 7 : a, Hex8(e.Register(8 + a)).c_str());
    out += "\n\n";
    Put(out, "    %s\n      ", Text("Stack", "Stack:").c_str());
    for (int k = 0; k < 16; ++k)
      Put(out, "  +%X ", unsigned(k));
    out += "\n";
    for (int line = 0; line < 5; ++line) {
      Put(out, "    %02X", unsigned(line * 16));
      for (int k = 0; k < 16; ++k)
        Put(out, " %04X", unsigned{e.StackWord(line * 16 + k)});
      out += "\n";
    }
    out += "\n\n";
  }
  return out;
}

std::string CAlarmInformation::MinorLogText() const {
  std::string out;
  PutHeader(out, "Minor", "Minor");
  PutColumnHeader(out);
  // The count is capped at the number of slots, and the first empty entry ends the list even when
  // the count promises more.
  const int n = std::min(m_minor.Count(), CMinorAlarmLog::kSlots);
  for (int i = 1; i <= n; ++i) {
    const CMinorAlarmEntry e = m_minor.Entry(m_minor.SlotOfRow(i));
    if (e.empty)
      break;
    Put(out, "%2d  %-30s %-30s %s\n", i,
        LookupCodeText("MinorErrCause", e.code, 1, kCodeFormat).c_str(),
        LookupCodeText("MinorErrDetails", e.code, 2, kCodeFormat).c_str(),
        FormatAlarmTime(e.time).c_str());
  }
  return out;
}

namespace {
// An empty log gets message 10801 before any file is asked for. A cancelled file dialog ends the
// save silently; only a failed write is reported.
void SaveLog(CAlarmInformation::IView* view, int count, const std::string& text) {
  if (count == 0) {
    UiBridge().MessageBox(GetMessageText(10801), MsgIcon::None, MB_OK_ONLY);
    return;
  }
  const std::string path = view->ChooseTextFile();
  if (path.empty())
    return;
  const std::string error = SaveTextFile(path, text);
  if (!error.empty())
    UiBridge().MessageBox(error, MsgIcon::Exclamation, MB_OK_ONLY);
}
} // namespace

void CAlarmInformation::SaveMajorLog() {
  // The text is complete before the file dialog opens, so what is saved is the log as it stood
  // when Save was pressed. With no entries the text is not built at all.
  SaveLog(m_view, m_major.Count(), m_major.Count() == 0 ? std::string() : MajorLogText());
}

void CAlarmInformation::SaveMinorLog() {
  // Same order as for the major log: count, text, then the file dialog.
  SaveLog(m_view, m_minor.Count(), m_minor.Count() == 0 ? std::string() : MinorLogText());
}
