// sections: "ClockIC" "WeekName" "MonthName"
// messages: 10701
#include "maintenance/diagnostics/ui/ClockIcDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <charconv>
#include <cstdlib>
#include <ctime>

namespace {

// The seven caption labels have the consecutive ids 1290 to 1296, because OnInitDialog reaches
// them as IDC_LABEL_DAY plus an offset: offset 4 gives 1294, the Hour label. Renumbering one of
// them would put its translated text on the wrong control.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, 1290, 7, 7, 30, 8, "Day"},
    {zb::DlgClass::Static, 1291, 40, 7, 55, 8, "Month"},
    {zb::DlgClass::Static, 1292, 100, 7, 34, 8, "Year"},
    {zb::DlgClass::Static, 1293, 140, 7, 45, 8, "Week"},
    {zb::DlgClass::Edit, CClockIcDlg::IDC_DAY, 7, 18, 28, 12, nullptr,
     zb::dlg::TabStop | zb::dlg::Border | zb::dlg::Group},
    {zb::DlgClass::ComboBox, CClockIcDlg::IDC_MONTH, 40, 18, 55, 120, nullptr,
     zb::dlg::TabStop | zb::dlg::DropDownList | zb::dlg::VScroll},
    {zb::DlgClass::Edit, CClockIcDlg::IDC_YEAR, 100, 18, 34, 12, nullptr,
     zb::dlg::TabStop | zb::dlg::Border},
    {zb::DlgClass::Static, CClockIcDlg::IDC_WEEKDAY, 140, 20, 45, 8, "***day", zb::dlg::NoPrefix},
    {zb::DlgClass::Static, 1294, 7, 38, 30, 8, "Hour"},
    {zb::DlgClass::Static, 1295, 40, 38, 30, 8, "Minutes"},
    {zb::DlgClass::Static, 1296, 73, 38, 30, 8, "Second"},
    {zb::DlgClass::Edit, CClockIcDlg::IDC_HOUR, 7, 49, 28, 12, nullptr,
     zb::dlg::TabStop | zb::dlg::Border},
    {zb::DlgClass::Edit, CClockIcDlg::IDC_MINUTE, 40, 49, 28, 12, nullptr,
     zb::dlg::TabStop | zb::dlg::Border},
    {zb::DlgClass::Edit, CClockIcDlg::IDC_SECOND, 73, 49, 28, 12, nullptr,
     zb::dlg::TabStop | zb::dlg::Border},
    {zb::DlgClass::DefButton, 1, 40, 72, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, 2, 100, 72, 50, 14, "Cancel", zb::dlg::TabStop},
};
// Template 151.
const zb::DlgTemplate kTemplate{"Clock IC Time Setting", 192, 93, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CClockIcDlg", kTemplate};

// Sunday comes first so that an index matches tm_wday, where 0 is Sunday. The keys are also the
// texts shown when the language section is missing.
const char* const kWeekKeys[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
// The position is the zero-based month of m_fields.month and tm_mon, and it becomes the index in
// the month list. The order must therefore stay January to December.
const char* const kMonthKeys[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

// The message of a text that is no whole number (blanks around it and a sign allowed).
constexpr const char* kNotANumber = "Enter an integer.";

} // namespace

// The weekday names are loaded before any date is set, because both ways of setting one copy
// m_weekText out of m_weekNames.
CClockIcDlg::CClockIcDlg(uint32_t packed, QWidget* parent) : CMachineDialog(parent, kTemplate) {
  m_monthCombo = m_controls.comboBox(IDC_MONTH);

  const CLngSection* week = FindLngSection("WeekName");
  for (int i = 0; i < 7; ++i)
    m_weekNames[i] = week ? week->GetValue(kWeekKeys[i], "") : kWeekKeys[i];
  // The slot after the seven days lets kNoWeekday index the same array as a real weekday.
  m_weekNames[kNoWeekday] = "--------";

  if (packed != 0) {
    SetPackedTime(packed);
  } else {
    // The C library counts months from 0 and years from 1900. March 2024 arrives as tm_mon 2 and
    // tm_year 124 and is stored as month 2 and year 2024.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_fields.day = local.tm_mday;
    m_fields.month = local.tm_mon;
    m_fields.year = local.tm_year + 1900;
    m_fields.hour = local.tm_hour;
    m_fields.minute = local.tm_min;
    m_fields.second = local.tm_sec;
    m_weekday = local.tm_wday;
    m_weekText = m_weekNames[m_weekday];
  }

  OnClicked(this, m_controls, ID_OK, [this] { accept(); });
  OnClicked(this, m_controls, ID_CANCEL, [this] { reject(); });
  // Only the parts of the date are watched while typing. Hour, minute and second have no influence
  // on the weekday and are read in DoDataExchange alone.
  const std::pair<int, void (CClockIcDlg::*)()> edits[] = {{IDC_DAY, &CClockIcDlg::OnDayChange},
                                                           {IDC_YEAR, &CClockIcDlg::OnYearChange}};
  for (auto [id, handler] : edits)
    if (QLineEdit* e = m_controls.lineEdit(id))
      connect(e, &QLineEdit::textChanged, this, [this, h = handler] {
        if (!m_filling)
          (this->*h)();
      });
  if (m_monthCombo)
    connect(m_monthCombo, &QComboBox::currentIndexChanged, this, [this] {
      if (!m_filling)
        OnMonthChange();
    });
}

void CClockIcDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, FindLngSection("ClockIC"),
                    {{IDC_LABEL_DAY, "Day"},
                     {IDC_LABEL_DAY + 1, "Month"},
                     {IDC_LABEL_DAY + 2, "Year"},
                     {IDC_LABEL_DAY + 3, "Week"},
                     {IDC_LABEL_DAY + 4, "Hour"},
                     {IDC_LABEL_DAY + 5, "Minutes"},
                     {IDC_LABEL_DAY + 6, "Second"},
                     {ID_OK, "Ok"},
                     {ID_CANCEL, "Cancel"}});
  // Filling the controls emits the same signals as user input. Without this flag the first addItem
  // would select entry 0, and OnMonthChange would overwrite m_fields.month with January before
  // setCurrentIndex reads it.
  m_filling = true;
  if (m_monthCombo) {
    m_monthCombo->clear();
    const CLngSection* months = FindLngSection("MonthName");
    for (const char* key : kMonthKeys)
      m_monthCombo->addItem(zb::toQString(months ? months->GetValue(key, "") : key));
    m_monthCombo->setCurrentIndex(m_fields.month);
  }
  const std::pair<int, int> numbers[] = {{IDC_DAY, m_fields.day},
                                         {IDC_YEAR, m_fields.year},
                                         {IDC_HOUR, m_fields.hour},
                                         {IDC_MINUTE, m_fields.minute},
                                         {IDC_SECOND, m_fields.second}};
  for (auto [id, value] : numbers)
    m_controls.setControlText(id, QString::number(value));
  m_filling = false;
  // The change handlers were held back during the fill, so the weekday label has to be written
  // here.
  ShowWeekday();
}

void CClockIcDlg::OnDayChange() {
  // atoi is lenient on purpose of live display: an emptied field counts as 0 and "12x" as 12,
  // without a message. The strict check waits for OK.
  m_fields.day = std::atoi(zb::fromQString(m_controls.controlText(IDC_DAY)).c_str());
  UpdateWeekday();
  ShowWeekday();
}

void CClockIcDlg::OnYearChange() {
  // This runs on each change of the text, so typing 2024 into an empty field computes the weekday
  // for 2, 20 and 202 on the way.
  m_fields.year = std::atoi(zb::fromQString(m_controls.controlText(IDC_YEAR)).c_str());
  UpdateWeekday();
  ShowWeekday();
}

void CClockIcDlg::OnMonthChange() {
  m_fields.month = m_monthCombo ? m_monthCombo->currentIndex() : 0;
  UpdateWeekday();
  ShowWeekday();
}

// Day, month and year follow the controls while the user edits, but hour, minute and second reach
// m_fields only when DoDataExchange succeeds. After an accepted OK the packed time holds all six.
uint32_t CClockIcDlg::GetPackedTime() const {
  return PackClockIcTime(m_fields);
}

// Changes the fields and the weekday but no control. The controls take the new values when
// OnInitDialog fills them.
void CClockIcDlg::SetPackedTime(uint32_t packed) {
  m_fields = UnpackClockIcTime(packed);
  UpdateWeekday();
}

// Keeps the weekday number and its text in step. The number indexes the eight entries of
// m_weekNames, so it must lie between 0 and kNoWeekday; the month passed in is zero-based.
void CClockIcDlg::UpdateWeekday() {
  m_weekday = ClockIcWeekday(m_fields.year, m_fields.month, m_fields.day);
  m_weekText = m_weekNames[m_weekday];
}

void CClockIcDlg::ShowWeekday() {
  m_controls.setControlText(IDC_WEEKDAY, zb::toQString(m_weekText));
}

// Strict counterpart of the atoi calls: the whole trimmed text must be one integer that fits an
// int, otherwise the user gets a message and the caller false.
bool CClockIcDlg::ReadNumber(int id, int& value) {
  const std::string text = TrimWhiteSpace(zb::fromQString(m_controls.controlText(id)));
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over:
  // "+12" is read as 12.
  if (first != last && *first == '+')
    ++first;
  // Parsing stops at the first character that is no digit, hence the comparison of end with last.
  // For "12a" the value 12 is already stored although the text is refused, which is why
  // DoDataExchange passes fields of a copy.
  const auto [end, ec] = std::from_chars(first, last, value);
  if (first != last && ec == std::errc() && end == last)
    return true;
  UiBridge().MessageBox(kNotANumber, MsgIcon::Exclamation, MB_OK_ONLY);
  return false;
}

bool CClockIcDlg::DoDataExchange() {
  // In the order of the checks, stopping at the first fault; the month is the list's selection.
  ClockIcFields f = m_fields;
  if (m_monthCombo)
    f.month = m_monthCombo->currentIndex();
  // Year comes before day, and the month is already in f, so the range check of the day sees the
  // complete new date.
  const struct {
    ClockIcCheck check;
    int id;
    int* field;
  } reads[] = {{CLOCK_CHECK_YEAR, IDC_YEAR, &f.year},
               {CLOCK_CHECK_DAY, IDC_DAY, &f.day},
               {CLOCK_CHECK_HOUR, IDC_HOUR, &f.hour},
               {CLOCK_CHECK_MINUTE, IDC_MINUTE, &f.minute},
               {CLOCK_CHECK_SECOND, IDC_SECOND, &f.second}};
  for (const auto& r : reads) {
    bool ok = ReadNumber(r.id, *r.field);
    std::string key;
    std::string range;
    if (ok && !ClockIcFieldInRange(r.check, f, key, range)) {
      // The range check supplies the key of the field's caption and the text of its range. Without
      // the language section the key itself serves as the caption.
      const CLngSection* s = FindLngSection("ClockIC");
      const std::string label = s ? s->GetValue(key, "") : key;
      UiBridge().MessageBox(GetMessageText(10701) + "\n" + label + " " + range, MsgIcon::None,
                            MB_OK_ONLY);
      ok = false;
    }
    if (!ok) {
      // The refused field gets the focus with its text selected, so the next typing replaces it.
      if (QWidget* w = m_controls.control(r.id)) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
          e->selectAll();
      }
      return false;
    }
  }
  // The copy is taken over only after all five fields have passed; a refused OK leaves m_fields as
  // it was.
  m_fields = f;
  m_weekText = zb::fromQString(m_controls.controlText(IDC_WEEKDAY));
  return true;
}

// A refused field skips the base class call, which keeps the dialog open for correction.
void CClockIcDlg::accept() {
  if (DoDataExchange())
    CMachineDialog::accept();
}
