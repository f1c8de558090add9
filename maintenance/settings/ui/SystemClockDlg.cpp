// sections: "SystemClock"
#include "maintenance/settings/ui/SystemClockDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QApplication>
#include <QLineEdit>

namespace {

namespace dlg = zb::dlg;

// Number keeps letters out of the edits, but not an empty text or a value out of range.
constexpr unsigned kFieldStyle = dlg::Number | dlg::Border | dlg::TabStop;

// The separators and the fixed "20" have no id of their own. The year edit after that "20" takes
// only the last two digits, so 2007 shows as 20 and 07.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CSystemClockDlg::IDC_TIME_CAPTION, 17, 21, 64, 12, "PBX Time :"},
    {zb::DlgClass::Static, CSystemClockDlg::IDC_TIME_LINE, 94, 21, 136, 12, nullptr,
     dlg::Sunken | dlg::NoPrefix},
    {zb::DlgClass::Static, CSystemClockDlg::IDC_DATE_CAPTION, 17, 43, 64, 8, "Date :"},
    {zb::DlgClass::Static, CSystemClockDlg::IDC_YY, 88, 43, 29, 8, "yy", dlg::Center},
    {zb::DlgClass::Static, CSystemClockDlg::IDC_YY + 1, 124, 43, 29, 8, "mm", dlg::Center},
    {zb::DlgClass::Static, CSystemClockDlg::IDC_YY + 2, 159, 43, 29, 8, "dd", dlg::Center},
    {zb::DlgClass::Static, CSystemClockDlg::IDC_YY + 3, 194, 43, 29, 8, "hour", dlg::Center},
    {zb::DlgClass::Static, CSystemClockDlg::IDC_YY + 4, 230, 43, 29, 8, "min", dlg::Center},
    {zb::DlgClass::Static, CSystemClockDlg::IDC_YY + 5, 266, 43, 29, 8, "sec", dlg::Center},
    {zb::DlgClass::Static, -1, 70, 54, 20, 14, "20", dlg::Right},
    {zb::DlgClass::Static, -1, 118, 58, 8, 8, "/", dlg::Center},
    {zb::DlgClass::Static, -1, 153, 58, 8, 8, "/", dlg::Center},
    {zb::DlgClass::Static, -1, 224, 58, 8, 8, ":", dlg::Center},
    {zb::DlgClass::Static, -1, 260, 58, 8, 8, ":", dlg::Center},
    {zb::DlgClass::Edit, CSystemClockDlg::IDC_YEAR, 94, 55, 20, 14, nullptr, kFieldStyle},
    {zb::DlgClass::Edit, CSystemClockDlg::IDC_MONTH, 130, 55, 20, 14, nullptr, kFieldStyle},
    {zb::DlgClass::Edit, CSystemClockDlg::IDC_DAY, 165, 55, 20, 14, nullptr, kFieldStyle},
    {zb::DlgClass::Edit, CSystemClockDlg::IDC_HOUR, 200, 55, 20, 14, nullptr, kFieldStyle},
    {zb::DlgClass::Edit, CSystemClockDlg::IDC_MINUTE, 236, 55, 20, 14, nullptr, kFieldStyle},
    {zb::DlgClass::Edit, CSystemClockDlg::IDC_SECOND, 272, 55, 20, 14, nullptr, kFieldStyle},
    {zb::DlgClass::DefButton, CSystemClockDlg::IDC_SAVE, 281, 5, 50, 14, "Save", dlg::TabStop},
    {zb::DlgClass::Button, CSystemClockDlg::IDC_CANCEL, 281, 22, 50, 14, "Cancel", dlg::TabStop},
};
// Template 146.
const zb::DlgTemplate kTemplate{"System Clock Set", 336, 82, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CSystemClockDlg", kTemplate};

} // namespace

// The six edits have consecutive ids in field order: field 3 gives 1056 + 3 = 1059, the hour edit.
// An id put between them would break the loops over the fields.
int CSystemClockDlg::FieldId(int field) {
  return IDC_YEAR + field;
}

CSystemClockDlg::CSystemClockDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate), m_clock(this) {
  OnClicked(this, m_controls, IDC_SAVE, [this] { m_clock.OnSave(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
  // The kill-focus watch: the edit that lost the focus and the widget that has it now.
  m_focusWatch =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // focusChanged reports focus changes in the whole application, also between widgets of
        // other windows, so only a change away from one of the six edits counts. old is null when
        // no widget had the focus before.
        for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f)
          if (old != nullptr && old == m_controls.control(FieldId(f))) {
            KillFocus(f, now);
            return;
          }
      });
}

// Qt would cut the connection by itself only in the QObject destructor, which runs after m_clock
// is destroyed.
CSystemClockDlg::~CSystemClockDlg() {
  // The edits go with the base class, after the members the watch reads.
  disconnect(m_focusWatch);
}

void CSystemClockDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, FindLngSection("SystemClock"),
                    {{IDC_SAVE, "Save"},
                     {IDC_CANCEL, "Cancel"},
                     {IDC_TIME_CAPTION, "PBXTime"},
                     {IDC_DATE_CAPTION, "Data"},
                     {IDC_YY, "YY"},
                     {IDC_YY + 1, "MM"},
                     {IDC_YY + 2, "DD"},
                     {IDC_YY + 3, "Hour"},
                     {IDC_YY + 4, "Min"},
                     {IDC_YY + 5, "Sec"}});
  m_clock.OnInitDialog();
  // setMaxLength also cuts a longer text already in the edit, so the order after the state
  // machine's start does no harm.
  for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f)
    if (QLineEdit* e = m_controls.lineEdit(FieldId(f)))
      e->setMaxLength(2);
  if (QLineEdit* year = m_controls.lineEdit(IDC_YEAR)) {
    // With the text selected, the first digit typed replaces a year already there instead of being
    // refused by the two-digit limit.
    year->setFocus();
    year->selectAll();
  }
}

void CSystemClockDlg::KillFocus(int field, QWidget* now) {
  // Closing the dialog can take the focus from an edit too; once it has ended, that no longer
  // reaches the state machine.
  if (Ended())
    return;
  bool towards = now != nullptr && now == m_controls.control(IDC_SAVE);
  // Going from the month edit to the day edit or to Save makes towards true; with Cancel, or null
  // when the focus leaves the application, it stays false. The state machine is told in both
  // cases.
  for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f)
    towards = towards || (f != field && now != nullptr && now == m_controls.control(FieldId(f)));
  m_clock.OnKillFocus(field, towards);
}

// Reads the edit at the moment of the call, so the state machine gets what is typed even before
// the field has lost the focus.
std::string CSystemClockDlg::FieldText(int field) const {
  return zb::fromQString(m_controls.controlText(FieldId(field)));
}

void CSystemClockDlg::SetFieldText(int field, const std::string& text) {
  m_controls.setControlText(FieldId(field), zb::toQString(text));
}

void CSystemClockDlg::SetTimeLine(const std::string& text) {
  m_controls.setControlText(IDC_TIME_LINE, zb::toQString(text));
}

// Switches Save alone; Cancel stays usable, so the dialog can be left while Save is disabled.
void CSystemClockDlg::EnableSave(bool enable) {
  ::EnableButtons(m_controls, {{IDC_SAVE, enable}});
}
