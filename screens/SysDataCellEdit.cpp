// The in-place edit box of the system-data grid: the typing rules of the cell's item, the
// end-of-edit check, the caret moves the grid hands over, and pasted or composed text held to
// the same rules as typed text.

#include "screens/SysDataCellEdit.h"

#include "platform/qt/TextEdge.h"
#include "screens/ColumnFuncGrid.h"
#include "screens/MyGrid.h"
#include "screens/SysDataGrid.h"
#include "screens/model/ItemRoutes.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"
#include "shell/UiBridge.h"
#include "sysdata/PbxCharset.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Only the first 127 characters of the text count for the count and range rules.
constexpr size_t kCountedChars = 127;

constexpr uint32_t kOptNum1 = 0x100, kOptNum2 = 0x200, kOptNum3 = 0x400, kOptNum4 = 0x800;
constexpr uint32_t kOptFlexNo = 0x8000;
// The character rules sit above kOptFlexNo, one bit each: Mark(1) is 0x10000 and Mark(12) is
// 0x8000000.
constexpr uint32_t Mark(int n) {
  return 0x8000u << n;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool OneOf(char c, const char* set) {
  for (; *set; ++set)
    if (*set == c)
      return true;
  return false;
}

// The byte of a typed character in the code page; false when the code page has none of its own
// for it (the conversion would store '?').
bool OwnByte(QChar qc, char& byte) {
  // A character that converts to no byte or to several is refused by the size test; a '?' counts
  // only when it was really typed.
  const std::string b = zb::fromQString(QString(qc));
  if (b.size() != 1 || (b[0] == '?' && qc != QLatin1Char('?')))
    return false;
  byte = b[0];
  return true;
}

// The characters of every model variant besides letters, digits and the space.
const char* const kModelPunct = "!#$%&'()*+,-./:;=?";

} // namespace

// The common characters pass for every variant. Variant 1 adds one byte above 127 to '@', '<' and
// '>'; variant 2 takes three such bytes in place of them. The comparison needs the unsigned value:
// where char is signed, byte 228 would read as -28 and never match.
int IsModelVariantChar(int variant, char ch) {
  const unsigned char u = static_cast<unsigned char>(ch);
  if (IsDigit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == ' ' ||
      (u < 128 && OneOf(ch, kModelPunct)))
    return 1;
  const bool atLtGt = ch == '@' || ch == '<' || ch == '>';
  switch (variant) {
  case 1:
    return atLtGt || u == 163 ? 1 : 0;
  case 2:
    return u == 228 || u == 246 || u == 252 ? 1 : 0;
  default:
    return atLtGt ? 1 : 0;
  }
}

CSysDataCellEdit::CSysDataCellEdit(CSysDataGrid* grid, const QRect& rect, const std::string& text)
    : QLineEdit(grid ? grid->GetSafeWidget() : nullptr), m_grid(grid) {
  setObjectName(QString::number(ID_CELL_EDIT));
  setFont(CreateCellFont());
  setFrame(false);
  setStyleSheet("background-color: #E0FFE0; color: black;");
  setContextMenuPolicy(Qt::NoContextMenu);
  setDragEnabled(false);
  setAcceptDrops(false); // dropped text would bypass the typing rules
  setGeometry(rect);
  // Set before the connect below, so the initial text is not reported to the grid as a change.
  setText(zb::toQString(text));
  if (grid) // every change of the text is the grid's to know of
    connect(this, &QLineEdit::textChanged, this, [grid] { grid->OnEditChange(); });
  hide();
}

// Looked up afresh on each call, so the rules follow the grid's present title. A non-null result
// also proves that m_grid, its document and its column function exist; FilterChar and CheckText
// use them on that ground.
CScreenSection* CSysDataCellEdit::Section() const {
  if (!m_grid || !m_grid->m_doc || !m_grid->m_colFunc)
    return nullptr;
  return m_grid->m_doc->Screens().Lookup(m_grid->m_colFunc->Title());
}

bool CSysDataCellEdit::Vertical() const {
  const CScreenSection* s = Section();
  return s && s->m_direction == 1;
}

// The header item is handed out even when the result is null because no sub-item of a mixed cell
// matches.
CScreenItem* CSysDataCellEdit::CellItem(CScreenItem** headerOut) const {
  CScreenSection* s = Section();
  if (headerOut)
    *headerOut = nullptr;
  if (!s)
    return nullptr;
  const CColumnFunc& f = *m_grid->m_colFunc;
  // Item 0 belongs to the heading, and m_currow counts data rows from 0. In a vertical section
  // m_currow 2 is item 3; otherwise m_curcol 3 is item 3.
  const int index = s->m_direction == 1 ? f.m_currow + 1 : f.m_curcol;
  if (index < 0 || index >= static_cast<int>(s->m_items.size()))
    return nullptr;
  CScreenItem* item = s->m_items[index].get();
  if (headerOut)
    *headerOut = item;
  if (!item->IsMixedItem())
    return item;
  // A mixed cell takes its rules from the sub-item that its key cell names; when none does,
  // no rules apply.
  const int ctrl = item->m_selComboRows;
  // The key cell is in the same record as the edited one. In a vertical section item n lies in
  // data row n - 1, so a ctrl of 2 reads row 1 of the current column; otherwise ctrl is the column
  // itself.
  const std::string key = s->m_direction == 1 ? m_grid->GetCellText(ctrl - 1, f.m_curcol)
                                              : m_grid->GetCellText(f.m_currow, ctrl);
  size_t first = 0, last = 0;
  if (!s->SubItemRange(item->m_mixedItemNo, first, last))
    return nullptr;
  const std::string title = f.Title();
  for (size_t i = first; i < last; ++i) {
    CScreenItem* sub = s->m_subItems[i].get();
    // The key cell holds displayed text, so it is compared with the sub-item's label and not with
    // its m_key. The first match wins.
    if (m_grid->m_doc->GetLabel(sub->m_key, title) == key)
      return sub;
  }
  return nullptr;
}

std::string CSysDataCellEdit::Bytes() const {
  return zb::fromQString(text());
}

int CSysDataCellEdit::IsModelChar(char ch) const {
  return IsModelVariantChar(m_grid ? m_grid->m_model : 0, ch);
}

// Judges the character against the present text and changes nothing. The checks run from the
// general to the special: character set, occurrence limit, length, value range and last the
// option's own characters. Any of them can refuse. Without a section or an item, the character set
// is the only rule left.
int CSysDataCellEdit::FilterChar(char ch) {
  if (!IsPbxChar(ch))
    return 0;
  if (!Section())
    return 1;
  CScreenItem* item = CellItem();
  if (!item)
    return 1;
  const std::string t = Bytes();
  const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
  const int selLen = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  const std::string counted = t.substr(0, kCountedChars);

  // A character that may occur only so many times.
  const char limited = item->GetCharLimitChar();
  if (limited != 0 && ch == limited && !t.empty()) {
    const auto n = std::count(counted.begin(), counted.end(), limited);
    if (n + 1 > item->GetCharLimit())
      return 0;
  }
  const int maxLen = item->GetMaxLimit();
  // Selected characters are about to be replaced and do not count: with a maximum of 4, a text of
  // 4 characters with 2 selected still takes one more. A maximum of 0 means no limit.
  if (maxLen > 0 && static_cast<int>(t.size()) - selLen >= maxLen)
    return 0;

  // Value range: the text as it would be after the keystroke.
  const uint32_t range = static_cast<uint32_t>(item->GetMinMax());
  // The low 16 bits hold the minimum and the high 16 bits the maximum: 0x00630001 is 1 to 99.
  const int lo = static_cast<int>(range & 0xFFFF), hi = static_cast<int>(range >> 16);
  std::string after = t;
  const size_t at = std::min<size_t>(static_cast<size_t>(std::max(selStart, 0)), after.size());
  // Builds the resulting text: typing 5 between the digits of "12" gives "152", and that value is
  // tested.
  after.replace(at, std::min<size_t>(static_cast<size_t>(selLen), after.size() - at),
                std::string(1, ch));
  const int v = TextToInt(after.substr(0, kCountedChars));
  // The minimum is tested during typing only when it is 0 or 1. With 10 to 99, the first digit of
  // "15" would otherwise be refused as 1; such a minimum is left to CheckText, and the next branch
  // holds only the maximum.
  if (range != 0 && lo <= 1) {
    if (!IsDigit(ch) || v < lo || v > hi)
      return 0;
  } else if (hi != 0) {
    if (!IsDigit(ch) || v > hi)
      return 0;
  } else if (range != 0 && !IsDigit(ch)) {
    return 0;
  }

  // The low byte plays no part in the character rules. The rest is compared as a whole, so a rule
  // applies only when its bit is the only one set.
  const uint32_t f = static_cast<uint32_t>(item->GetOptions()) & ~0xFFu;
  const size_t len = t.size();
  switch (f) {
  case 0:
    return 1;
  case kOptNum1:
    return IsDigit(ch);
  case kOptNum2:
    if (!IsDigit(ch) || len >= 2)
      return 0;
    // Typed from left to right, this admits two digits up to 63: after a 6 only 0 to 3 may follow,
    // after 0 to 5 any digit.
    if (len == 1)
      return (t[0] >= '0' && t[0] <= '5') || (t[0] == '6' && ch >= '0' && ch <= '3');
    return 1;
  case kOptNum3:
    return OneOf(ch, "123");
  case kOptNum4:
    return OneOf(ch, "1234");
  case kOptFlexNo:
    // The first 16 data rows take two digits; the rows from 16 on take three characters and also
    // '*' and '#'.
    if (m_grid->m_colFunc->m_currow < 16)
      return IsDigit(ch) && len < 2;
    return (IsDigit(ch) || ch == '*' || ch == '#') && len < 3;
  default:
    break;
  }
  const bool digit = IsDigit(ch);
  if (f == Mark(1))
    return digit || OneOf(ch, "*#sSpP");
  if (f == Mark(2))
    return digit || OneOf(ch, "*#sSpP-");
  if (f == Mark(3))
    return digit || OneOf(ch, "*#pP");
  if (f == Mark(4))
    return digit || OneOf(ch, "*#pPhH");
  if (f == Mark(5))
    return digit || ch == '*';
  // Only one '.' may occur in the whole text, wherever the caret is.
  if (f == Mark(6))
    return digit || (ch == '.' && t.find('.') == std::string::npos);
  if (f == Mark(7))
    return digit || OneOf(ch, "*#");
  if (f == Mark(8))
    return digit || OneOf(ch, "*#pPfF-");
  if (f == Mark(9))
    return digit || OneOf(ch, "pP");
  if (f == Mark(10))
    return OneOf(ch, "CPTAIH");
  if (f == Mark(11))
    return digit || OneOf(ch, "*#sSpP-fF");
  if (f == Mark(12))
    return digit || (ch == ':' && t.find(':') == std::string::npos);
  return 1; // several bits: no character rule
}

// The order matters: the text is rewritten only after the range and empty checks have passed, and
// a time is brought into its final form before padding looks at its length. Each setText here
// reaches the grid as an edit change.
int CSysDataCellEdit::CheckText() {
  CScreenSection* s = Section();
  if (!s)
    return 0;
  CScreenItem* item = CellItem();
  if (!item)
    return 0;
  // In a vertical section the item is itself the row, so its input flag is asked for row 0.
  const int row = s->m_direction == 1 ? 0 : m_grid->m_colFunc->m_currow;
  std::string t = Bytes();
  const int32_t range = static_cast<int32_t>(item->GetMinMax());
  if (range > 0) {
    if (t.empty())
      return item->IsRowInput(row) ? 21001 : 0;
    const int v = TextToInt(t);
    // Here the full range counts, including a minimum that typing could not enforce: "5" in a
    // range of 10 to 99 ends as 21002.
    if (v < (range & 0xFFFF) || v > (range >> 16))
      return 21002;
  }
  if (t.empty() && item->IsRowInput(row))
    return 21001;
  // Tested as a single bit, unlike in FilterChar, so a time is also checked when other option bits
  // are set.
  if (static_cast<uint32_t>(item->GetOptions()) & Mark(12)) {
    const size_t colon = t.find(':');
    // The shortest time has three characters, such as "7:5", which becomes "07:05" below.
    if (colon == std::string::npos || t.size() < 3)
      return 21003;
    const int h = TextToInt(t), m = TextToInt(t.substr(colon + 1));
    if (h < 0 || h > 23 || m < 0 || m > 59)
      return 21003;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    t = buf;
    setText(zb::toQString(t));
  }
  const int maxLen = item->GetMaxLimit();
  const char fill = item->GetAddChar();
  // With a maximum of 4 and '*' as fill, "12" becomes "12**". An empty value stays empty, so
  // padding cannot turn a blank cell into a filled one.
  if (maxLen > 0 && fill != 0 && !t.empty()) {
    if (static_cast<int>(t.size()) < maxLen)
      t.append(static_cast<size_t>(maxLen) - t.size(), fill);
    setText(zb::toQString(t));
  }
  return 0;
}

void CSysDataCellEdit::OnChar(char ch) {
  // Backspace is a control byte that the character rules would refuse, so it is handled before
  // them.
  if (ch == 8) {
    backspace();
    return;
  }
  if (!IsModelChar(ch) || !FilterChar(ch)) {
    UiBridge().Beep();
    return;
  }
  // insert replaces the selection, which is what FilterChar assumed when it worked out length and
  // value.
  insert(zb::toQString(std::string(1, ch)));
}

// Each accepted character goes in before the next is judged, so limits see the growing text. With
// room for two digits, "1234" leaves "12" and returns 2.
int CSysDataCellEdit::InsertFiltered(const QString& text) {
  int dropped = 0;
  for (const QChar qc : text) {
    char b = 0;
    if (OwnByte(qc, b) && IsModelChar(b) && FilterChar(b))
      insert(QString(qc));
    else
      ++dropped;
  }
  if (dropped)
    UiBridge().Beep();
  return dropped;
}

// The rules depend on the text so far, so the paste is tried for real, character by character, and
// rolled back at the first refusal. The grid sees those steps as edit changes. An empty paste
// succeeds and leaves text and selection alone.
int CSysDataCellEdit::InsertPasted(const QString& pasted) {
  const QString before = text();
  const bool selected = hasSelectedText();
  const int start = selected ? selectionStart() : cursorPosition();
  const int length = selected ? static_cast<int>(selectedText().size()) : 0;
  // Copied text often ends with a line break; it is no part of the value.
  QString line = pasted;
  // Only breaks at the end are dropped. One inside the text is not a model character and refuses
  // the whole paste.
  while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
    line.chop(1);
  for (const QChar qc : line) {
    char b = 0;
    if (OwnByte(qc, b) && IsModelChar(b) && FilterChar(b)) {
      insert(QString(qc));
      continue;
    }
    // setText moves the caret to the end and drops the selection, so both are put back after it.
    setText(before);
    if (selected)
      setSelection(start, length);
    else
      setCursorPosition(start);
    if (m_grid)
      m_grid->ShowGridMessage(21002);
    else
      UiBridge().Beep();
    return 0;
  }
  return 1;
}

// Up acts as Left and Down as Right. With Shift the selection grows by one character on that side:
// in "1234" with the caret at 2, Shift+Left selects the "2". Without Shift the selection is
// dropped and the caret steps out from its edge.
void CSysDataCellEdit::OnMoveKey(int key, bool shift) {
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int end = hasSelectedText() ? selectionStart() + static_cast<int>(selectedText().size())
                                    : cursorPosition();
  switch (key) {
  case CELL_VK_LEFT:
  case CELL_VK_UP: {
    const int s = std::max(start - 1, 0);
    if (shift) {
      setSelection(s, end - s);
    } else {
      deselect();
      setCursorPosition(s);
    }
    break;
  }
  case CELL_VK_RIGHT:
  case CELL_VK_DOWN:
    if (shift) {
      setSelection(start, std::min<int>(end + 1, text().size()) - start);
    } else {
      deselect();
      setCursorPosition(end + 1);
    }
    break;
  case CELL_VK_DELETE: {
    // The header item decides here, even for a mixed cell. The text is cleared only when that item
    // has a character rule or a value range; other text stays.
    CScreenItem* header = nullptr;
    CellItem(&header);
    if (header &&
        ((static_cast<uint32_t>(header->GetOptions()) & ~0xFFu) != 0 || header->GetMinMax() != 0))
      clear();
    break;
  }
  case CELL_VK_RETURN:
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    break;
  default:
    break;
  }
}

// Typed characters go to OnChar and not to the base class, which would insert them without the
// rules. Only keys that remove, copy, select, undo or redo are left to QLineEdit. Paste is caught
// first because it has its own check.
void CSysDataCellEdit::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Paste)) {
    InsertPasted(QApplication::clipboard()->text());
    return;
  }
  const int key = e->key();
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete || e->matches(QKeySequence::Copy) ||
      e->matches(QKeySequence::Cut) || e->matches(QKeySequence::SelectAll) ||
      e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  const QString typed = e->text();
  if (typed.isEmpty()) {
    // Keys without text, such as the arrows, go on to the parent widget, the grid.
    e->ignore();
    return;
  }
  for (const QChar qc : typed) {
    char b = 0;
    if (OwnByte(qc, b))
      OnChar(b);
    else
      UiBridge().Beep();
  }
}

void CSysDataCellEdit::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
    QLineEdit::keyReleaseEvent(e);
    return;
  }
  if (!m_grid || m_grid->m_edit != this)
    return; // an edit the grid has already closed
  // A non-zero m_skipEnter swallows one release without ending the edit. The edit must still exist
  // after PostEndEdit, since its text is read below.
  if (m_grid->m_skipEnter == 0)
    m_grid->PostEndEdit();
  else
    m_grid->m_skipEnter = 0;
  // Column 0 holds the row's key and is never written from here.
  if (m_grid->m_colFunc && m_grid->m_colFunc->m_curcol > 0)
    m_grid->SetCellText(m_grid->m_colFunc->m_currow, m_grid->m_colFunc->m_curcol,
                        zb::fromQString(text()));
}

void CSysDataCellEdit::inputMethodEvent(QInputMethodEvent* e) {
  // Composed text goes in character by character through the typing rules.
  const QString commit = e->commitString();
  // The base class gets the event without its committed text. It must run first, so that the
  // replaced range is already gone when InsertFiltered measures what is left.
  QInputMethodEvent rest(e->preeditString(), e->attributes());
  rest.setCommitString(QString(), e->replacementStart(), e->replacementLength());
  QLineEdit::inputMethodEvent(&rest);
  if (!commit.isEmpty())
    InsertFiltered(commit);
}

void CSysDataCellEdit::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton)
    return; // no paste of the selection: it would bypass the typing rules
  if (e->button() == Qt::RightButton)
    return; // no context menu
  if (e->button() == Qt::LeftButton && m_grid)
    m_grid->ShowDescription();
  QLineEdit::mousePressEvent(e);
}

void CSysDataCellEdit::mouseReleaseEvent(QMouseEvent* e) {
  // On X11 QLineEdit pastes the selection when the middle button is released, so the release is
  // swallowed as well as the press.
  if (e->button() == Qt::MiddleButton)
    return;
  QLineEdit::mouseReleaseEvent(e);
}

void CSysDataCellEdit::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
}
