// sections: "SystemClock"
#include "maintenance/settings/ui/SystemClockDlg.h"

#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

namespace {

namespace dlg = zb::dlg;

constexpr unsigned kFieldStyle = dlg::Number | dlg::Border | dlg::TabStop;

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

// The keys of the section's texts and the controls they go to.
const std::pair<const char*, int> kTexts[] = {
    {"Save", CSystemClockDlg::IDC_SAVE},
    {"Cancel", CSystemClockDlg::IDC_CANCEL},
    {"PBXTime", CSystemClockDlg::IDC_TIME_CAPTION},
    {"Data", CSystemClockDlg::IDC_DATE_CAPTION},
    {"YY", CSystemClockDlg::IDC_YY},
    {"MM", CSystemClockDlg::IDC_YY + 1},
    {"DD", CSystemClockDlg::IDC_YY + 2},
    {"Hour", CSystemClockDlg::IDC_YY + 3},
    {"Min", CSystemClockDlg::IDC_YY + 4},
    {"Sec", CSystemClockDlg::IDC_YY + 5},
};

} // namespace

int CSystemClockDlg::FieldId(int field) {
  return IDC_YEAR + field;
}

CSystemClockDlg::CSystemClockDlg(QWidget* parent) : QDialog(parent), m_clock(this) {
  m_controls.build(this, kTemplate);
  if (auto* b = m_controls.button(IDC_SAVE))
    connect(b, &QAbstractButton::clicked, this, [this] { OnSave(); });
  if (auto* b = m_controls.button(IDC_CANCEL))
    connect(b, &QAbstractButton::clicked, this, [this] { reject(); });
  // The kill-focus handlers: the edit that lost the focus and the widget that has it now.
  using Handler = void (CSystemClockDlg::*)(QWidget*);
  static const Handler kHandlers[CSystemClock::FIELD_COUNT] = {
      &CSystemClockDlg::OnKillfocusYear,   &CSystemClockDlg::OnKillfocusMonth,
      &CSystemClockDlg::OnKillfocusDay,    &CSystemClockDlg::OnKillfocusHour,
      &CSystemClockDlg::OnKillfocusMinute, &CSystemClockDlg::OnKillfocusSecond};
  m_focusWatch =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f)
          if (old != nullptr && old == m_controls.control(FieldId(f))) {
            (this->*kHandlers[f])(now);
            return;
          }
      });
}

CSystemClockDlg::~CSystemClockDlg() {
  // The edits go with the base class, after the members the watch reads.
  disconnect(m_focusWatch);
  m_ended = true;
}

int CSystemClockDlg::DoModal() {
  OnInitDialog();
  exec();
  return m_result;
}

void CSystemClockDlg::OnInitDialog() {
  if (const CLngSection* s = FindLngSection("SystemClock")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", "")));
    for (auto [key, id] : kTexts)
      m_controls.setControlText(id, zb::toQString(s->GetValue(key, "")));
  }
  m_clock.OnInitDialog();
  for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f)
    if (QLineEdit* e = m_controls.lineEdit(FieldId(f)))
      e->setMaxLength(2);
  if (QLineEdit* year = m_controls.lineEdit(IDC_YEAR)) {
    year->setFocus();
    year->selectAll();
  }
}

void CSystemClockDlg::KillFocus(int field, QWidget* now) {
  if (m_ended)
    return;
  bool towards = now != nullptr && now == m_controls.control(IDC_SAVE);
  for (int f = 0; f < CSystemClock::FIELD_COUNT; ++f)
    towards = towards || (f != field && now != nullptr && now == m_controls.control(FieldId(f)));
  m_clock.OnKillFocus(field, towards);
}

std::string CSystemClockDlg::FieldText(int field) const {
  return zb::fromQString(m_controls.controlText(FieldId(field)));
}

void CSystemClockDlg::SetFieldText(int field, const std::string& text) {
  m_controls.setControlText(FieldId(field), zb::toQString(text));
}

void CSystemClockDlg::SetTimeLine(const std::string& text) {
  m_controls.setControlText(IDC_TIME_LINE, zb::toQString(text));
}

void CSystemClockDlg::EnableSave(bool enable) {
  if (auto* b = m_controls.button(IDC_SAVE))
    b->setEnabled(enable);
}

void CSystemClockDlg::EndDialog(int result) {
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void CSystemClockDlg::done(int result) {
  m_result = result == QDialog::Accepted ? ID_OK : ID_CANCEL;
  m_ended = true;
  QDialog::done(result);
}
