/*
 * Turns dialog templates, whose coordinates are in dialog units, into live Qt widgets on a host
 * widget, and gives access to them by control id. Templates and custom control factories are
 * registered by name in two process-wide maps. A build takes the font first, derives the base
 * units from it, then creates and places the controls in template order and finally fits the
 * static labels, since a label can grow only once its neighbours are in place. Text set later goes
 * through the same label fitting. The widgets are children of the host; the builder keeps plain
 * pointers to them, which its next build forgets.
 */
#include "platform/qt/DialogTemplate.h"

#include "platform/core/Trace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <mutex>

namespace zb {

namespace {

// Changes A to Z alone and leaves other bytes as they are, so UTF-8 text passes through whole and
// the result does not depend on the locale. It makes the keys of the factory map case-insensitive.
std::string lowerAscii(const std::string& s) {
  std::string l = s;
  for (char& c : l)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return l;
}

// Guards the factory map. It is held for the lookup or the change, not while a factory runs, so a
// factory may itself register or unregister classes without deadlock.
std::mutex g_factoryMutex;
// Built on first use, so a registration made during static initialisation in another source file
// finds a constructed map.
std::map<std::string, CustomControlFactory>& factories() {
  static std::map<std::string, CustomControlFactory> map;
  return map;
}

// Returns a copy, which stays usable when the class is unregistered after the lock is released; an
// unknown class gives an empty function.
CustomControlFactory factoryFor(const std::string& classId) {
  std::lock_guard<std::mutex> lock(g_factoryMutex);
  auto it = factories().find(lowerAscii(classId));
  return it == factories().end() ? CustomControlFactory() : it->second;
}

// A static shows "&x" as an underlined x and "&&" as '&'; labels here show the plain text.
QString staticText(const QString& text, unsigned style) {
  if (style & dlg::NoPrefix)
    return text;
  // Examples: "&Name" gives "Name", "A && B" gives "A & B", and a lone '&' at the end is dropped.
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&')
        out += u'&';
      // Steps onto the character after the '&'. The second '&' of a pair is not added again, as
      // the pair's one '&' is already out.
      ++i;
      if (i < text.size() && text[i] != u'&')
        out += text[i];
      continue;
    }
    out += text[i];
  }
  return out;
}

// Center wins when a style holds both Center and Right.
Qt::Alignment textAlignment(unsigned style) {
  if (style & dlg::Center)
    return Qt::AlignHCenter;
  if (style & dlg::Right)
    return Qt::AlignRight;
  return Qt::AlignLeft;
}

Qt::ScrollBarPolicy policy(unsigned style, unsigned flag) {
  return (style & flag) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

void frameFor(QFrame* frame, unsigned style) {
  if (style & dlg::Sunken)
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  else if (style & dlg::Border)
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  else
    frame->setFrameStyle(QFrame::NoFrame);
}

// The size a label's text takes on its own lines, without wrapping.
QSize oneLineSize(QLabel* label) {
  // Wrapping is switched off just for the measurement and is on afterwards whatever it was before,
  // which suits the labels made here, as they are created wrapped.
  label->setWordWrap(false);
  const QSize size = label->sizeHint();
  label->setWordWrap(true);
  return size;
}

// Whether the label's text shows whole in size: on its own lines, or wrapped at its words.
bool labelFits(QLabel* label, QSize size) {
  if (label->text().isEmpty())
    return true;
  const QSize one = oneLineSize(label);
  if (one.width() <= size.width() && one.height() <= size.height())
    return true;
  // The width test is needed beside the height: a wrapped label's minimum width is that of its
  // longest unbreakable piece, and a narrower box would cut that piece although the height
  // suffices.
  return label->minimumSizeHint().width() <= size.width() &&
         label->heightForWidth(size.width()) <= size.height();
}

// box grown to width and height, its text's alignment kept: a left-aligned label grows to the
// right, a right-aligned one to the left, a centred one both ways; the top stays.
QRect grownBox(const QRect& box, Qt::Alignment align, int width, int height) {
  // Never shrinks the box. Example: a box at x 100, 40 wide, grown to 60 starts at 80 when
  // right-aligned and at 90 when centred. QRect::right() is x + width - 1, hence the + 1 below.
  width = std::max(width, box.width());
  height = std::max(height, box.height());
  int x = box.x();
  if (align & Qt::AlignRight)
    x = box.right() + 1 - width;
  else if (align & Qt::AlignHCenter)
    x = box.x() - (width - box.width()) / 2;
  return QRect(x, box.y(), width, height);
}

// The rectangle the label gets for its text: its box while the text fits; else the box widened
// to the text's lines, or made as tall as the text wrapped at the box's width needs (a box of
// one line tries the wider first, a taller box the taller), the first that stays inside the
// dialog and meets no other control; the box when neither does.
QRect labelRect(QLabel* label, const QRect& box, const std::vector<QRect>& others,
                const QRect& dialog) {
  if (labelFits(label, box.size()))
    return box;
  const Qt::Alignment align = label->alignment();
  const QSize one = oneLineSize(label);
  const QRect wide = grownBox(box, align, one.width(), one.height());
  const int width = std::max(box.width(), label->minimumSizeHint().width());
  const QRect tall = grownBox(box, align, width, label->heightForWidth(width));
  // Example: with a font height of 16, a box 20 high counts as one line and a box 32 high does
  // not.
  const bool oneLineBox = box.height() < 2 * label->fontMetrics().height();
  for (const QRect& r : oneLineBox ? std::array{wide, tall} : std::array{tall, wide}) {
    if (!dialog.contains(r))
      continue;
    // Rectangles that merely share an edge do not intersect, so a label may grow right up to its
    // neighbour.
    if (std::none_of(others.begin(), others.end(), [&](const QRect& o) { return o.intersects(r); }))
      return r;
  }
  return box;
}

} // namespace

namespace {

// Built on first use, so registration objects at namespace scope may be constructed before or
// after this file's own statics.
std::map<std::string, DlgTemplateGetter>& templates() {
  static std::map<std::string, DlgTemplateGetter> map;
  return map;
}

} // namespace

// The getter holds a reference, not a copy: the template must live as long as it can be looked up.
DlgTemplateRegistration::DlgTemplateRegistration(const char* name,
                                                 const DlgTemplate& dialogTemplate)
    : DlgTemplateRegistration(
          name, [&dialogTemplate]() -> const DlgTemplate& { return dialogTemplate; }) {}

// A second registration under the same name replaces the first.
DlgTemplateRegistration::DlgTemplateRegistration(const char* name, DlgTemplateGetter get) {
  templates()[name] = std::move(get);
}

const std::map<std::string, DlgTemplateGetter>& registeredTemplates() {
  return templates();
}

// Replaces an earlier factory of the class, whatever the case of its letters. Controls already
// built are not touched.
void registerCustomControl(const std::string& classId, CustomControlFactory factory) {
  std::lock_guard<std::mutex> lock(g_factoryMutex);
  factories()[lowerAscii(classId)] = std::move(factory);
}

void unregisterCustomControl(const std::string& classId) {
  std::lock_guard<std::mutex> lock(g_factoryMutex);
  factories().erase(lowerAscii(classId));
}

// The average width of the 52 letters, rounded to the nearest pixel, and the font's height.
// Example: 390 pixels give 390 / 26 = 15, then (15 + 1) / 2 = 8 for an average of 7.5.
QSize DialogBuilder::baseUnits(const QFont& font) {
  QFontMetrics fm(font);
  int width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return QSize((width / 26 + 1) / 2, fm.height());
}

// a * b / c rounded to the nearest, halves away from zero, and -1 for a zero divisor. Example: -5
// * 1 / 2 has n = 5 and d = 2, so q = 12 / 4 = 3 and the result is -3. The product is taken in 64
// bits, where two ints cannot overflow it.
int DialogBuilder::mulDiv(int a, int b, int c) {
  if (c == 0)
    return -1;
  long long p = static_cast<long long>(a) * b;
  bool negative = (p < 0) != (c < 0);
  long long n = p < 0 ? -p : p;
  long long d = c < 0 ? -static_cast<long long>(c) : c;
  long long q = (2 * n + d) / (2 * d);
  return static_cast<int>(negative ? -q : q);
}

QRect DialogBuilder::mapRect(int x, int y, int cx, int cy) const {
  return mapRect(m_units, x, y, cx, cy);
}

// Converts the edges and takes the size as their difference, so controls that touch in the
// template touch in pixels too. Example: with a unit width of 7, x 2 and cx 1 give edges 4 and 5,
// a width of 1; converting cx by itself would give 2 and overlap a neighbour starting at 5.
QRect DialogBuilder::mapRect(const QSize& units, int x, int y, int cx, int cy) {
  int left = mulDiv(x, units.width(), 4);
  int top = mulDiv(y, units.height(), 8);
  int right = mulDiv(x + cx, units.width(), 4);
  int bottom = mulDiv(y + cy, units.height(), 8);
  return QRect(left, top, right - left, bottom - top);
}

// Returns DLG_PLACEHOLDER when at least one custom control had to be replaced by a placeholder,
// else DLG_OK. The dialog is complete in both cases.
int DialogBuilder::build(QWidget* host, const DlgTemplate& t) {
  m_controls.clear();
  m_byId.clear();
  m_placeholders.clear();

  QFont font = host->font();
  if (t.fontName != nullptr && *t.fontName != '\0')
    font.setFamily(QString::fromUtf8(t.fontName));
  if (t.pointSize > 0)
    font.setPointSize(t.pointSize);
  // Set before the controls exist, so they inherit it and the labels are measured in the font the
  // units come from.
  host->setFont(font);
  m_units = baseUnits(font);
  // Must come before the label fitting, which takes the host's size as the limit for growing.
  host->resize(mapRect(0, 0, t.cx, t.cy).size());
  if (t.caption != nullptr && host->isWindow())
    host->setWindowTitle(QString::fromUtf8(t.caption));

  // The button group of the current run of radio buttons, created at the run's first one. A
  // control with the Group style ends the run before it is handled itself, so a radio button
  // carrying Group opens the new run. Without separate groups, Qt would treat the radio buttons of
  // one parent as a single exclusive set.
  QButtonGroup* radios = nullptr;
  for (const DlgControl& c : t.controls) {
    if (c.style & dlg::Group)
      radios = nullptr;
    QRect rect = mapRect(c.x, c.y, c.cx, c.cy);
    QWidget* w = create(host, c, rect);
    if (c.cls == DlgClass::Radio) {
      if (radios == nullptr)
        radios = new QButtonGroup(host);
      radios->addButton(static_cast<QRadioButton*>(w));
    }
    w->setProperty("zbControlId", c.id);
    if (c.style & dlg::Disabled)
      w->setEnabled(false);
    // Takes such a control out of the tab order but leaves it clickable; widgets that never took
    // the tab focus keep their policy.
    if (!(c.style & dlg::TabStop) && (w->focusPolicy() & Qt::TabFocus))
      w->setFocusPolicy(Qt::ClickFocus);
    // Set explicitly, because a child added to a host already on screen stays hidden until it is
    // shown.
    w->setVisible(!(c.style & dlg::Hidden));
    // The map holds an index, as pointers into the vector would not survive its growth. With a
    // repeated id, emplace keeps the first control, and lookups find that one.
    m_byId.emplace(c.id, m_controls.size());
    m_controls.push_back({c.id, c.cls, c.style, w});
  }
  // Runs in template order, so a later label sees the grown rectangles of the earlier ones.
  for (const Built& b : m_controls)
    if (b.cls == DlgClass::Static)
      fitLabel(b);
  if (!m_placeholders.empty())
    return DLG_PLACEHOLDER;
  return DLG_OK;
}

QWidget* DialogBuilder::create(QWidget* host, const DlgControl& c, const QRect& rect) {
  QString text = QString::fromUtf8(c.text != nullptr ? c.text : "");
  QWidget* w = nullptr;
  switch (c.cls) {
  case DlgClass::Static: {
    auto* label = new QLabel(host);
    // Keeps text that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(staticText(text, c.style));
    label->setAlignment(textAlignment(c.style) | Qt::AlignTop);
    label->setWordWrap(true);
    frameFor(label, c.style);
    w = label;
    break;
  }
  case DlgClass::Edit:
    if (c.style & dlg::Multiline) {
      auto* edit = new QPlainTextEdit(host);
      edit->setPlainText(text);
      edit->setReadOnly(c.style & dlg::ReadOnly);
      // Either horizontal style turns wrapping off; AutoHScroll alone does so without giving a
      // scroll bar.
      bool wrap = !(c.style & (dlg::AutoHScroll | dlg::HScroll));
      edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      edit->setVerticalScrollBarPolicy(policy(c.style, dlg::VScroll));
      edit->setHorizontalScrollBarPolicy(policy(c.style, dlg::HScroll));
      frameFor(edit, c.style);
      w = edit;
    } else {
      auto* edit = new QLineEdit(text, host);
      edit->setReadOnly(c.style & dlg::ReadOnly);
      edit->setFrame(c.style & (dlg::Border | dlg::Sunken));
      edit->setAlignment(textAlignment(c.style) | Qt::AlignVCenter);
      if (c.style & dlg::Password)
        edit->setEchoMode(QLineEdit::Password);
      // The pattern also accepts an empty field. The validator is a child of the edit and goes
      // with it.
      if (c.style & dlg::Number)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
      w = edit;
    }
    break;
  case DlgClass::Button:
  case DlgClass::DefButton: {
    // The text goes in with its '&' marks, which Qt's buttons interpret themselves, unlike the
    // labels above.
    auto* button = new QPushButton(text, host);
    button->setDefault(c.cls == DlgClass::DefButton);
    w = button;
    break;
  }
  case DlgClass::CheckBox: {
    auto* box = new QCheckBox(text, host);
    box->setTristate(c.style & dlg::ThreeState);
    w = box;
    break;
  }
  case DlgClass::Radio:
    w = new QRadioButton(text, host);
    break;
  case DlgClass::GroupBox: {
    auto* group = new QGroupBox(text, host);
    // The controls inside the frame are its siblings, not its children, so mouse events have to
    // pass through it.
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
    group->setFocusPolicy(Qt::NoFocus);
    w = group;
    break;
  }
  case DlgClass::ComboBox: {
    auto* combo = new QComboBox(host);
    combo->setEditable(!(c.style & dlg::DropDownList));
    if (combo->isEditable())
      combo->setEditText(text);
    // The template's height is kept as a property while the closed box gets the height Qt
    // suggests. The early return keeps the common setGeometry below from stretching it to the full
    // rectangle.
    combo->setProperty("zbDropHeight", rect.height());
    combo->setGeometry(rect.x(), rect.y(), rect.width(), combo->sizeHint().height());
    return combo;
  }
  case DlgClass::ListBox: {
    auto* list = new QListWidget(host);
    list->setSortingEnabled(c.style & dlg::Sort);
    list->setVerticalScrollBarPolicy(policy(c.style, dlg::VScroll));
    list->setHorizontalScrollBarPolicy(policy(c.style, dlg::HScroll));
    frameFor(list, c.style);
    w = list;
    break;
  }
  case DlgClass::ListView:
  case DlgClass::TreeView: {
    auto* tree = new QTreeWidget(host);
    if (c.cls == DlgClass::ListView) {
      tree->setRootIsDecorated(false);
      tree->setUniformRowHeights(true);
    } else {
      tree->setHeaderHidden(true);
      tree->setRootIsDecorated(c.style & dlg::LinesAtRoot);
    }
    frameFor(tree, c.style);
    w = tree;
    break;
  }
  case DlgClass::Progress: {
    auto* bar = new QProgressBar(host);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    w = bar;
    break;
  }
  case DlgClass::ScrollBar: {
    auto* bar = new QScrollBar((c.style & dlg::Vert) ? Qt::Vertical : Qt::Horizontal, host);
    bar->setRange(0, 100);
    w = bar;
    break;
  }
  case DlgClass::Custom: {
    std::string classId = c.classId != nullptr ? c.classId : "";
    // The factory runs after the lock is released. One that returns null is treated like a missing
    // one and leads to the placeholder.
    if (CustomControlFactory factory = factoryFor(classId))
      w = factory(CustomControlArgs{host, rect, c.id, classId, c.stream, c.style});
    if (w != nullptr) {
      // A factory may return a widget with no parent or another one. setParent hides the widget
      // and moves it, which the setGeometry below and the setVisible in build make good.
      if (w->parentWidget() != host)
        w->setParent(host);
    } else {
      ZB_TRACE("custom control %d of class %s: no factory; placeholder used", c.id,
               classId.c_str());
      auto* placeholder = new QFrame(host);
      placeholder->setFrameStyle(QFrame::Box | QFrame::Plain);
      placeholder->setProperty("zbPlaceholder", true);
      placeholder->setProperty("zbClassId", QString::fromStdString(classId));
      m_placeholders.push_back(c.id);
      w = placeholder;
    }
    break;
  }
  }
  w->setGeometry(rect);
  // Puts the frame beneath its siblings, so it does not cover controls created before it.
  if (c.cls == DlgClass::GroupBox)
    w->lower();
  return w;
}

// Starts from the label's present geometry, so a label that grew for a long text keeps that size
// when a shorter one follows.
void DialogBuilder::fitLabel(const Built& built) const {
  auto* label = qobject_cast<QLabel*>(built.widget);
  QWidget* host = label != nullptr ? label->parentWidget() : nullptr;
  if (host == nullptr)
    return;
  // The controls the label must not reach: those shown, but a group box around it.
  const QRect box = label->geometry();
  std::vector<QRect> others;
  for (const Built& b : m_controls) {
    // Hidden is judged by the template style, not by whether the widget is visible at the moment.
    if (b.widget == label || (b.style & dlg::Hidden) || b.widget->parentWidget() != host)
      continue;
    const QRect r = b.widget->geometry();
    // A group box around the label would meet every larger rectangle and block all growth. One
    // that does not enclose the label counts as an obstacle.
    if (b.cls == DlgClass::GroupBox && r.contains(box))
      continue;
    others.push_back(r);
  }
  const QRect fitted = labelRect(label, box, others, QRect(QPoint(0, 0), host->size()));
  if (fitted != box)
    label->setGeometry(fitted);
}

// The pointer leads into m_controls and holds until the next build; null for an unknown id.
const DialogBuilder::Built* DialogBuilder::find(int id) const {
  auto it = m_byId.find(id);
  return it == m_byId.end() ? nullptr : &m_controls[it->second];
}

QWidget* DialogBuilder::control(int id) const {
  const Built* b = find(id);
  return b != nullptr ? b->widget : nullptr;
}

QLabel* DialogBuilder::label(int id) const {
  return controlAs<QLabel>(id);
}
QLineEdit* DialogBuilder::lineEdit(int id) const {
  return controlAs<QLineEdit>(id);
}
QPlainTextEdit* DialogBuilder::textEdit(int id) const {
  return controlAs<QPlainTextEdit>(id);
}
QAbstractButton* DialogBuilder::button(int id) const {
  return controlAs<QAbstractButton>(id);
}
QCheckBox* DialogBuilder::checkBox(int id) const {
  return controlAs<QCheckBox>(id);
}
QRadioButton* DialogBuilder::radio(int id) const {
  return controlAs<QRadioButton>(id);
}
QGroupBox* DialogBuilder::groupBox(int id) const {
  return controlAs<QGroupBox>(id);
}
QComboBox* DialogBuilder::comboBox(int id) const {
  return controlAs<QComboBox>(id);
}
QListWidget* DialogBuilder::listBox(int id) const {
  return controlAs<QListWidget>(id);
}
QTreeWidget* DialogBuilder::listView(int id) const {
  return controlAs<QTreeWidget>(id);
}
QTreeWidget* DialogBuilder::treeView(int id) const {
  return controlAs<QTreeWidget>(id);
}
QProgressBar* DialogBuilder::progress(int id) const {
  return controlAs<QProgressBar>(id);
}
QScrollBar* DialogBuilder::scrollBar(int id) const {
  return controlAs<QScrollBar>(id);
}

// Goes by the widget's Qt class, not the template class, so a custom control derived from one of
// these works as well. False for an unknown id and for widgets without settable text, among them a
// combo box that is not editable.
bool DialogBuilder::setControlText(int id, const QString& text) {
  const Built* b = find(id);
  if (b == nullptr)
    return false;
  if (auto* label = qobject_cast<QLabel*>(b->widget)) {
    label->setText(staticText(text, b->style));
    // The new text may need more room than the box has.
    fitLabel(*b);
  } else if (auto* button = qobject_cast<QAbstractButton*>(b->widget))
    button->setText(text);
  else if (auto* group = qobject_cast<QGroupBox*>(b->widget))
    group->setTitle(text);
  else if (auto* line = qobject_cast<QLineEdit*>(b->widget))
    line->setText(text);
  else if (auto* edit = qobject_cast<QPlainTextEdit*>(b->widget))
    edit->setPlainText(text);
  else if (auto* combo = qobject_cast<QComboBox*>(b->widget); combo && combo->isEditable())
    combo->setEditText(text);
  else
    return false;
  return true;
}

// A label gives its text as shown: set to "&Name" without NoPrefix, it reads back "Name". A combo
// box answers here even when it is not editable, with its current item. An unknown id and a widget
// without text both give a null string.
QString DialogBuilder::controlText(int id) const {
  const Built* b = find(id);
  if (b == nullptr)
    return QString();
  if (auto* label = qobject_cast<QLabel*>(b->widget))
    return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(b->widget))
    return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(b->widget))
    return group->title();
  if (auto* line = qobject_cast<QLineEdit*>(b->widget))
    return line->text();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(b->widget))
    return edit->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(b->widget))
    return combo->currentText();
  return QString();
}

} // namespace zb
