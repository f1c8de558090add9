/*
 * Shows a control's properties as editable fields and writes the changed ones back. A sheet looks
 * up the page for the control's class, and the page builds its widgets from a field table, binds
 * each field to a property by name and reads the values through Invoke. Each entry remembers the
 * text last read from the control; comparing it with the widget's present text decides whether the
 * page is dirty and which properties Apply writes. SetObject has to run before the entries mean
 * anything.
 */
#include "platform/component/PropertyPage.h"

#include "platform/component/ComponentRegistry.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <charconv>
#include <limits>

namespace zb {

// ---- the page -----------------------------------------------------------------------------------

CPropertyPage::CPropertyPage(const PropertyPageInfo& info, QWidget* parent)
    : QWidget(parent), m_info(info) {
  setWindowTitle(QString::fromUtf8(info.caption));
  // Apply reports a refused entry through this function. The box is modal, so the focus moves back
  // to the field only after it is closed.
  m_message = [](QWidget* page, const QString& text) {
    QMessageBox box(QMessageBox::Warning, page->window()->windowTitle(), text, QMessageBox::Ok,
                    page);
    box.exec();
  };
  // Entries in the order of exchange; widgets laid out in two columns in the page's own order.
  for (int i = 0; i < info.fieldCount; ++i)
    m_entries.push_back({&info.fields[i], nullptr, nullptr, {}});
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < info.layoutCount; ++i) {
    Entry* e = nullptr;
    // Pointers into m_entries are usable here because the vector was filled completely in the loop
    // above.
    for (Entry& x : m_entries)
      if (x.field->id == info.layout[i])
        e = &x;
    if (!e)
      continue;
    // Each of the two visible columns takes two grid columns, one for the label and one for the
    // edit. Index 3 gives row 1, column 2, with its edit in column 3; a check box spans both.
    const int row = i / 2, col = (i % 2) * 2;
    const QString label = QString::fromUtf8(e->field->label);
    if (e->field->kind == PageFieldKind::Check) {
      auto* box = new QCheckBox(label, this);
      connect(box, &QCheckBox::toggled, this, &CPropertyPage::changed);
      grid->addWidget(box, row, col, 1, 2);
      e->widget = box;
    } else {
      auto* edit = new QLineEdit(this);
      auto* text = new QLabel(label, this);
      text->setBuddy(edit);
      // textEdited fires for the user's typing but not for setText, so filling the fields does not
      // report a change.
      connect(edit, &QLineEdit::textEdited, this, &CPropertyPage::changed);
      grid->addWidget(text, row, col);
      grid->addWidget(edit, row, col + 1);
      e->widget = edit;
    }
    e->widget->setObjectName(QString::number(e->field->id));
  }
  // rowCount is one past the last row in use; the stretch there takes the spare height and keeps
  // the fields at the top.
  grid->setRowStretch(grid->rowCount(), 1);
}

QWidget* CPropertyPage::Field(int id) const {
  for (const Entry& e : m_entries)
    if (e.field->id == id)
      return e.widget;
  return nullptr;
}

// A null control detaches the page: no member is bound, and ReadEntries disables and blanks the
// fields. A class member of the right name that is not a property is treated as missing.
void CPropertyPage::SetObject(IComponent* control) {
  m_control = control;
  for (Entry& e : m_entries) {
    e.member = control ? FindMember(control->GetClassInfo(), e.field->property) : nullptr;
    if (e.member && e.member->kind != MemberKind::Property)
      e.member = nullptr;
  }
  ReadEntries();
}

void CPropertyPage::ReadEntries() {
  for (Entry& e : m_entries) {
    if (!e.widget)
      continue;
    Variant v;
    // A property that is missing or cannot be read disables its field, and Apply skips disabled
    // fields.
    const bool ok = e.member && m_control &&
                    m_control->Invoke(e.member->dispid, DISPATCH_PROPERTYGET, {}, &v) == S_OK;
    e.widget->setEnabled(ok);
    if (auto* box = qobject_cast<QCheckBox*>(e.widget)) {
      // setChecked emits toggled, which would report the refresh as a user's change.
      QSignalBlocker block(box);
      box->setChecked(ok && v.toBool());
    } else if (auto* edit = qobject_cast<QLineEdit*>(e.widget)) {
      edit->setText(ok ? QString::number(v.toLong()) : QString());
    }
    // Taken from the widget and not from the value, so later comparisons are between texts of the
    // same form.
    e.shown = EntryText(e);
  }
}

QString CPropertyPage::EntryText(const Entry& e) const {
  if (auto* box = qobject_cast<QCheckBox*>(e.widget))
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* edit = qobject_cast<QLineEdit*>(e.widget))
    return edit->text();
  return {};
}

// Compares text, not numbers: changing 5 to 6 and back is clean, while "05" in place of "5" is
// dirty.
bool CPropertyPage::IsPageDirty() const {
  for (const Entry& e : m_entries)
    if (e.widget && e.member && EntryText(e) != e.shown)
      return true;
  return false;
}

// The caller must have checked e.member, since its type sets the limits. On failure value is left
// alone and refusal holds the text for the user.
bool CPropertyPage::EntryNumber(const Entry& e, int32_t& value, QString& refusal) const {
  // An integer of the property's type, blanks around it allowed.
  const std::string text = EntryText(e).trimmed().toStdString();
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars does not accept a leading plus sign.
  if (first != last && *first == '+')
    ++first;
  // Parsed in 64 bits so that a value too large for the property is still seen as such: 40000 for
  // an I2 property parses and then fails against 32767.
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  const bool shortType = e.member->type == VarType::I2;
  const int64_t lo =
      shortType ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
  const int64_t hi =
      shortType ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
  // An empty field or a lone "+" leaves first equal to last; "12a" stops before last; a number
  // beyond 64 bits sets ec.
  if (first == last || ec != std::errc() || end != last || v < lo || v > hi) {
    refusal = QStringLiteral("Enter an integer.");
    return false;
  }
  if (e.field->ranged && (v < e.field->min || v > e.field->max)) {
    refusal =
        QStringLiteral("Enter an integer between %1 and %2.").arg(e.field->min).arg(e.field->max);
    return false;
  }
  value = static_cast<int32_t>(v);
  return true;
}

bool CPropertyPage::Apply() {
  if (!m_control)
    return true;
  struct Write {
    const Entry* entry;
    Variant value;
  };
  // Values are collected first and written only when every enabled entry has passed, so a refusal
  // leaves the control untouched. Unchanged entries are checked too, but only changed ones are
  // written, in the order of the field table.
  std::vector<Write> writes;
  for (const Entry& e : m_entries) {
    if (!e.widget || !e.member || !e.widget->isEnabled())
      continue;
    Variant value;
    if (e.field->kind == PageFieldKind::Check) {
      value = Variant::FromBool(static_cast<QCheckBox*>(e.widget)->isChecked());
    } else {
      int32_t n = 0;
      QString refusal;
      if (!EntryNumber(e, n, refusal)) {
        m_message(this, refusal);
        e.widget->setFocus(Qt::OtherFocusReason);
        static_cast<QLineEdit*>(e.widget)->selectAll();
        return false;
      }
      value = e.member->type == VarType::I2 ? Variant::FromShort(static_cast<int16_t>(n))
                                            : Variant::FromLong(n);
    }
    if (EntryText(e) != e.shown)
      writes.push_back({&e, value});
  }
  for (const Write& w : writes)
    m_control->Invoke(w.entry->member->dispid, DISPATCH_PROPERTYPUT, {w.value}, nullptr);
  // Shows what the control now holds, which may differ from what was typed (" 7 " becomes "7"),
  // and makes the page clean again.
  ReadEntries();
  return true;
}

// ---- the sheet ----------------------------------------------------------------------------------

CPropertySheet::CPropertySheet(IComponent* control, QWidget* parent) : QDialog(parent) {
  const char* pageClassId = control ? control->GetClassInfo().pageClassId : nullptr;
  const PropertyPageInfo* info = pageClassId ? FindPropertyPage(pageClassId) : nullptr;
  if (control)
    setWindowTitle(QString::fromUtf8(control->GetClassInfo().typeName) +
                   QStringLiteral(" Properties"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  layout->addWidget(tabs);
  m_buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  layout->addWidget(m_buttons);
  QPushButton* apply = m_buttons->button(QDialogButtonBox::Apply);
  apply->setEnabled(false);
  // Without a control, or for a class with no known page, the sheet has only its buttons.
  if (info) {
    m_page = new CPropertyPage(*info, tabs);
    m_page->SetObject(control);
    tabs->addTab(m_page, QString::fromUtf8(info->caption));
    // Checked on each change, so Apply goes grey again when the user restores the old values.
    connect(m_page, &CPropertyPage::changed, this,
            [this, apply] { apply->setEnabled(m_page->IsPageDirty()); });
  }
  connect(m_buttons, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
}

// False means an entry was refused and the Apply button keeps its state; a sheet without a page
// succeeds.
bool CPropertySheet::Apply() {
  if (m_page && !m_page->Apply())
    return false;
  m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
  return true;
}

void CPropertySheet::accept() {
  // OK closes the sheet only after a successful Apply, so a refused entry stays on screen for
  // correction.
  if (Apply())
    QDialog::accept();
}

int ShowPropertyPages(IComponent* control, QWidget* parent) {
  // The sheet lives on the stack: exec blocks until it is closed, and its page is destroyed on
  // return.
  CPropertySheet sheet(control, parent);
  return sheet.exec();
}

} // namespace zb
