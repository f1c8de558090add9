// sections: "Diagnostic"
#include "maintenance/diagnostics/ui/DiagnosticDlg.h"

#include "maintenance/ClockIcTime.h"
#include "maintenance/diagnostics/ui/ClockIcDlg.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/WindowSize.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

namespace {

namespace dlg = zb::dlg;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Button, CDiagnosticDlg::IDC_START, 246, 7, 50, 14, "Start", dlg::TabStop},
    {zb::DlgClass::Button, CDiagnosticDlg::IDC_CANCEL, 303, 7, 50, 14, "Cancel", dlg::TabStop},
    {zb::DlgClass::Custom, CDiagnosticDlg::IDC_GRID, 0, 34, 360, 140, nullptr, dlg::TabStop,
     zb::kZevGridClassId},
    {zb::DlgClass::Edit, CDiagnosticDlg::IDC_LOG, 0, 174, 360, 66, nullptr,
     dlg::Multiline | dlg::ReadOnly | dlg::AutoHScroll | dlg::VScroll | dlg::HScroll | dlg::Border},
};
// Template 242.
const zb::DlgTemplate kTemplate{"Diagnostic", 360, 240, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CDiagnosticDlg", kTemplate};

// This row carries a packed clock time instead of a choice list, so both the cell action and the
// translation treat it separately.
constexpr int kClockRow = 111;

// The result and answer texts of the section (a missing key gives an empty text).
DiagnosticTexts SectionTexts(const CLngSection& s) {
  DiagnosticTexts t;
  t.resultOk = s.GetValue("ResultOkMsg", "");
  // The digit is appended to a key that already ends in three zeros, giving ResultNg0000 to
  // ResultNg0006.
  for (int n = 0; n < 7; ++n)
    t.resultNg[n] = s.GetValue("ResultNg000" + std::to_string(n), "");
  t.resultFormat = s.GetValue("ResultFormat", "");
  t.answerOk = s.GetValue("AnswerOk", "");
  t.answerNg = s.GetValue("AnswerNg", "");
  t.answerExist = s.GetValue("AnswerExist", "");
  t.answerNotExist = s.GetValue("AnswerNotExist", "");
  t.answerDisable = s.GetValue("AnswerDisable", "");
  t.answerEnable = s.GetValue("AnswerEnable", "");
  t.answerTone = s.GetValue("AnswerTone", "");
  return t;
}

// The key of choice index of a parameter's key pattern ("Para1M1-%d", "Para2M8-%X").
std::string ChoiceKey(const char* pattern, int index) {
  // Replaces the percent sign and the one letter after it by the index. "Para1M1-%d" with 3 gives
  // "Para1M1-3", and "Para2M8-%X" with 10 gives "Para2M8-A".
  const std::string p = pattern;
  const size_t at = p.find('%');
  // A pattern without a complete placeholder is used unchanged, so every index then gives the same
  // key.
  if (at == std::string::npos || at + 1 >= p.size())
    return p;
  char number[16];
  std::snprintf(number, sizeof number, p[at + 1] == 'X' ? "%X" : "%d", index);
  return p.substr(0, at) + number + p.substr(at + 2);
}

} // namespace

// --- the grid
// ---------------------------------------------------------------------------------------

void CDiagnosticGrid::BeginEdit(int row, int col, int byUser) {
  // Rows and columns count from 1 here, and 0 or less is turned away. The items of a row count
  // from 0, so column 1 is items[0].
  CGridDefinition* def = Definition();
  if (def == nullptr || GetSafeWidget() == nullptr || row < 1 || col < 1 || !GetColIsVisible(col) ||
      !GetRowIsVisible(row))
    return;
  const CGridRow* r = def->GetRowAt(row);
  if (r == nullptr || col > static_cast<int>(r->items.size()))
    return;
  // The item with id 9 is the tick itself. It is exempt from the test below, since otherwise an
  // unticked row could never be ticked.
  if (r->items[static_cast<size_t>(col - 1)].id != 9) {
    // A parameter only while its row is ticked.
    auto tick = std::find_if(r->items.begin(), r->items.end(),
                             [](const CGridItem& item) { return item.id == 9; });
    if (tick == r->items.end() || tick->value == 0)
      return;
  }
  CMaintGrid::BeginEdit(row, col, byUser);
}

// Text and value are changed in place. For other cells, and when the clock dialog is cancelled,
// both keep what they held.
void CDiagnosticGrid::OnCustomCell(int rowId, int itemId, std::string& text, int& value) {
  if (rowId != kClockRow || itemId != 1)
    return;
  QWidget* window = GetSafeWidget() ? GetSafeWidget()->window() : nullptr;
  // The value holds the packed time as its bits.
  CClockIcDlg clock(static_cast<uint32_t>(value), window);
  if (clock.DoModal() != ID_OK)
    return;
  // Storing the packed time lets the next opening of the cell start from it, whereas a value of 0
  // opens the dialog with the PC's local time.
  value = static_cast<int>(clock.GetPackedTime());
  const ClockIcFields& f = clock.Fields();
  char parameter[64];
  // The order is day, month, year, weekday, hour, minute, second, with the month counted from 1
  // and the year cut to two digits. Tuesday 5 March 2024, 14:07:09 gives "05-03-24-02-14-07-09".
  std::snprintf(parameter, sizeof parameter, "%02d-%02d-%02d-%02d-%02d-%02d-%02d", f.day,
                f.month + 1, f.year % 100, ClockIcWeekday(f.year, f.month, f.day), f.hour, f.minute,
                f.second);
  text = parameter;
}

// --- the dialog
// -------------------------------------------------------------------------------------

CDiagnosticDlg::CDiagnosticDlg(QWidget* parent)
    : CMachineDialog(parent, zb::WithHostedGrid(kTemplate)), m_run(this, m_def) {
  PumpTimersOf(m_run);
  setSizeGripEnabled(true);
  m_log = m_controls.textEdit(IDC_LOG);
  if (QWidget* w = m_controls.control(IDC_GRID)) {
    m_grid.Attach(w);
    m_grid.RouteControlEvents();
  }
  for (int id : {IDC_START, IDC_CANCEL})
    if (auto* b = qobject_cast<QPushButton*>(m_controls.button(id)))
      b->setAutoDefault(false); // Enter in the grid starts nothing
  OnClicked(this, m_controls, IDC_START, [this] { OnStart(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
  // The list is loaded here because OnInitDialog needs its rows and columns, first for the
  // translated captions and then to build the grid.
  m_def.LoadFile(AppPaths().FolderFile("Diagnostic.lst"));
}

CDiagnosticDlg::~CDiagnosticDlg() {
  // The pump stops first so that no timer reaches the run during teardown. The window size is then
  // saved while the window still exists.
  StopPump();
  OnDestroy();
  m_grid.DestroyEditors();
}

void CDiagnosticDlg::OnInitDialog() {
  m_profileSection = "Systemdata\\Diagnostic";
  m_run.OnInitDialog();
  // The texts go into the definition before the grid is built from it.
  SetTexts();
  OnSize();
  m_grid.Build(&m_def);
  // Cancel keeps its size and its distance from the top; its right edge goes to the client's.
  if (QWidget* cancel = m_controls.control(IDC_CANCEL)) {
    // The left edge is stored as minus the width, so moving the rectangle by the client width puts
    // its right edge on the client's. With a width of 100 and a client of 600, Cancel starts at
    // 500 and Start at 400.
    const QRect r = cancel->geometry();
    m_cancelRect = QRect(-r.width(), r.top(), r.width(), r.height());
  }
  m_initialised = true;
  PlaceButtons();
  // The stored size is applied last, when m_initialised lets the resize event lay everything out
  // again.
  resize(ProfileWindowSize(m_profileSection, size()));
}

void CDiagnosticDlg::SetTexts() {
  const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("Diagnostic"),
                                           {{IDC_START, "Start"}, {IDC_CANCEL, "Cancel"}});
  // Without the section the captions and choices stay as the list file gave them, and the run uses
  // its built-in texts.
  if (s == nullptr) {
    m_run.SetTexts(DiagnosticTexts::BuiltIn());
    return;
  }
  auto text = [s](const std::string& key) { return s->GetValue(key, ""); };
  const int columns = m_def.ColumnCount();
  // Four columns mean one parameter column and five mean two, which are then numbered 1 and 2.
  // With another count the captions, rows and choices are left alone, but the result texts are
  // still set.
  if (columns == 4 || columns == 5) {
    m_def.SetColumnCaption(0, text("Diagnosis"));
    m_def.SetColumnCaption(1, text("Command"));
    if (columns == 4) {
      m_def.SetColumnCaption(3, text("Parameter"));
    } else {
      m_def.SetColumnCaption(3, text("Parameter") + "1");
      m_def.SetColumnCaption(4, text("Parameter") + "2");
    }
    for (const DiagnosticRowKeys& keys : kDiagnosticRows) {
      // Rows are matched by id, not by position, so the list file may order them freely or leave
      // some out.
      CGridRow* row = m_def.FindRow(keys.id);
      if (row == nullptr)
        continue;
      row->caption = text(keys.captionKey);
      // The key of this row names one text for the action cell, not a pattern for numbered
      // choices.
      if (keys.id == kClockRow) {
        m_def.SetItemText(keys.id, 1, text(keys.param1Key));
        continue;
      }
      const char* const patterns[2] = {keys.param1Key, keys.param2Key};
      for (int k = 0; k < 2; ++k) {
        CGridItem* item = patterns[k] ? m_def.FindItem(keys.id, k + 1) : nullptr;
        if (item == nullptr)
          continue;
        // A choice gets its text by its position in the list, so the order of the choices in the
        // file must match the numbering of the keys.
        for (size_t i = 0; i < item->choices.size(); ++i)
          item->choices[i].text = text(ChoiceKey(patterns[k], static_cast<int>(i)));
      }
    }
  }
  m_run.SetTexts(SectionTexts(*s));
}

void CDiagnosticDlg::OnStart() {
  // Ends cell editing before the run starts.
  m_grid.EndEdit(0);
  m_run.OnStart();
}

void CDiagnosticDlg::OnSize() {
  QWidget* grid = m_grid.GetSafeWidget();
  if (grid == nullptr || m_log == nullptr)
    return;
  const int w = width();
  const int h = height();
  // The grid takes 70 percent of the height below the band, and the log takes the rest, including
  // what the division drops. At a height of 400 that is 241 of 345 pixels for the grid and 104 for
  // the log.
  const int g = std::max(0, (h - kBandHeight) * 70 / 100);
  grid->setGeometry(0, kBandHeight, w, g);
  m_log->setGeometry(0, kBandHeight + g, w, std::max(0, h - kBandHeight - g));
  PlaceButtons();
}

void CDiagnosticDlg::PlaceButtons() {
  // m_cancelRect is empty until OnInitDialog has measured the Cancel button, and placing by it
  // would shrink both buttons to nothing.
  if (!m_initialised)
    return;
  const int w = width();
  if (QWidget* cancel = m_controls.control(IDC_CANCEL))
    cancel->setGeometry(m_cancelRect.translated(w, 0));
  if (QWidget* start = m_controls.control(IDC_START))
    start->setGeometry(m_cancelRect.translated(w - m_cancelRect.width(), 0));
  update();
}

void CDiagnosticDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (m_initialised)
    OnSize();
}

void CDiagnosticDlg::OnDestroy() {
  // The method is public and also runs from the destructor; the flag makes the size be stored
  // once.
  if (m_destroyed)
    return;
  m_destroyed = true;
  SaveWindowSize(this, m_profileSection);
}

// The leading :: selects the free function, which this member's name would otherwise hide.
void CDiagnosticDlg::EnableButtons(bool start, bool cancel) {
  ::EnableButtons(m_controls, {{IDC_START, start}, {IDC_CANCEL, cancel}});
}

void CDiagnosticDlg::AppendLog(const std::string& text) {
  if (m_log == nullptr)
    return;
  m_log->appendPlainText(zb::toQString(text));
  // The last line in view.
  if (QScrollBar* bar = m_log->verticalScrollBar())
    bar->setValue(bar->maximum());
}
