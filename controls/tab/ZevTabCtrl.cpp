// The tab control's data: the member tables, the dispatch interface, the rotation, the click on a
// card, the stock mouse events and the stored properties.

#include "controls/tab/ZevTabCtrl.h"

#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"

#include <QMouseEvent>
#include <algorithm>

using zb::MemberInfo;
using zb::MemberKind;
using zb::Variant;
using zb::VarType;

namespace {

// Keeps a stack of tab cards in parallel arrays and serves it to a host by member number. m_order
// runs from back to front, so the front card stands at VisibleCount() - 1. A click on a card
// behind, or a write of the current tab through Invoke, runs Rotate, which refills that order and
// records the previous tab for the Click event. Writing the tab count changes m_tabs alone;
// SizeArrays, run by Load, Save and InitNew, fits the arrays to it and resets flags and order.
// Until then Count() keeps indexes within both.
constexpr MemberKind P = MemberKind::Property;
constexpr MemberKind X = MemberKind::IndexedProperty;
constexpr MemberKind E = MemberKind::Event;
constexpr VarType S = VarType::I2;
constexpr VarType L = VarType::I4;
constexpr VarType B = VarType::Bool;
constexpr VarType T = VarType::String;
constexpr VarType N = VarType::Empty;

// Invoke checks calls against this table for the kind, value type, read-only flag and parameter
// count, so a new member needs a row here and a case in the switch there.
const MemberInfo kMembers[] = {
    {DISPID_ZT_TABS, "Tabs", P, S, false, 0, {}},
    {DISPID_ZT_TAB, "Tab", P, S, false, 0, {}},
    {DISPID_ZT_TABCAPTION, "TabCaption", X, T, false, 1, {S}},
    {DISPID_ZT_TABENABLED, "TabEnabled", X, B, false, 1, {S}},
    {DISPID_ZT_TABVISIBLE, "TabVisible", X, B, false, 1, {S}},
    {DISPID_ZT_HWND, "hWnd", P, L, true, 0, {}},
};

// In the order of the event interface.
const MemberInfo kEvents[] = {
    {ZT_EVENT_MOUSEDOWN, "MouseDown", E, N, false, 4, {S, S, L, L}},
    {ZT_EVENT_MOUSEUP, "MouseUp", E, N, false, 4, {S, S, L, L}},
    {ZT_EVENT_READYSTATECHANGE, "ReadyStateChange", E, N, false, 0, {}},
    {ZT_EVENT_CLICK, "Click", E, N, false, 1, {S}},
};

constexpr uint32_t kVersion = 0x00010000;
// Five 32-bit words and the 16-bit tab count: 5 * 4 + 2 = 22.
constexpr size_t kStreamSize = 22;
constexpr int32_t kReadyComplete = 4;

// Does no bounds check; the caller must make sure that at + 3 lies inside the vector.
uint32_t getU32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void putU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

const zb::ClassInfo& CZevTabCtrl::ClassInformation() {
  static const zb::ClassInfo info = {
      zb::kZevTabClassId,
      "ZEVTAB.ZevTabCtrl.1",
      "ZevTab Control",
      zb::kZevTabPageClassId,
      kMembers,
      static_cast<int>(sizeof kMembers / sizeof kMembers[0]),
      kEvents,
      static_cast<int>(sizeof kEvents / sizeof kEvents[0]),
  };
  return info;
}

CZevTabCtrl::CZevTabCtrl(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background before a paint, so the painting has to cover the whole
  // widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  zb::MarkComponentWindow(this, this);
}

CZevTabCtrl::~CZevTabCtrl() = default;

// ---- the tabs -----------------------------------------------------------------------------------

int CZevTabCtrl::Count() const {
  // With m_tabs raised to 5 while the arrays still hold 3, the result is 3; a negative m_tabs
  // gives 0.
  const size_t arrays =
      std::min({m_enabled.size(), m_visible.size(), m_order.size(), m_captions.size()});
  return std::max(0, std::min<int>(m_tabs, static_cast<int>(arrays)));
}

int CZevTabCtrl::VisibleCount() const {
  const int m = Count();
  return static_cast<int>(
      std::count_if(m_visible.begin(), m_visible.begin() + m, [](int32_t v) { return v != 0; }));
}

int CZevTabCtrl::NextVisible(int t) const {
  const int m = Count();
  // Wraps round and tries t itself last. With 4 tabs, t = 3 and tab 0 hidden, it tries 0 and
  // returns 1. With no tabs the loop does not run, which also avoids the division by zero.
  for (int i = 1; i <= m; ++i) {
    const int c = (t + i) % m;
    if (m_visible[c])
      return c;
  }
  return t;
}

void CZevTabCtrl::Rotate(int t) {
  m_prevTab = m_tab;
  m_tab = static_cast<int16_t>(t);
  // Fills the order from the front card backwards with the next visible tabs. With three visible
  // tabs, Rotate(1) sets m_order[2] = 1, m_order[1] = 2 and m_order[0] = 0. Entries past the
  // visible count keep their old values.
  for (int p = VisibleCount() - 1; p >= 0; --p) {
    m_order[p] = static_cast<int16_t>(t);
    if (p > 0)
      t = NextVisible(t);
  }
}

void CZevTabCtrl::Repaint() {
  ++m_repaintCount;
  update();
}

void CZevTabCtrl::OnLButtonUp(int x, int y) {
  const int n = VisibleCount();
  // The front card, right and bottom edges exclusive; each card behind lies one offset further
  // right and up.
  int left = 0, top = (n - 1) * m_offsetY;
  // With 3 visible cards, offsets of 10 and 20 and a window of 200 by 150, the front card covers x
  // 0 to 179 and y 40 to 149, the next one x 10 to 189 and y 20 to 129.
  int right = width() - (n - 1) * m_offsetX, bottom = height();
  for (int p = n - 1; p >= 0; --p) {
    const int l = m_order[p];
    // The order is refilled only by Rotate and SizeArrays, so it can still name a tab hidden
    // since. Such an entry is passed over without shifting the rectangle.
    if (!InRange(l) || !m_visible[l])
      continue;
    if (x >= left && x < right && y >= top && y < bottom) {
      // The walk goes from front to back, so the first card hit is the topmost there. If it is the
      // front card or disabled, the click does nothing and no card behind it is tried.
      if (p != n - 1 && m_enabled[l]) {
        // Must come before the event, because Rotate sets the m_prevTab that Click carries.
        Rotate(l);
        m_events.Fire(ZT_EVENT_CLICK, {Variant::FromShort(m_prevTab)});
        Repaint();
      }
      break;
    }
    left += m_offsetX;
    right += m_offsetX;
    top -= m_offsetY;
    bottom -= m_offsetY;
  }
}

// ---- mouse
// ----------------------------------------------------------------------------------------

void CZevTabCtrl::FireMouse(int32_t event, QMouseEvent* e) {
  // Button codes are 1, 2 and 4 for left, right and middle; other buttons fire nothing.
  int16_t button = 0;
  switch (e->button()) {
  case Qt::LeftButton:
    button = 1;
    break;
  case Qt::RightButton:
    button = 2;
    break;
  case Qt::MiddleButton:
    button = 4;
    break;
  default:
    return;
  }
  const Qt::KeyboardModifiers mods = e->modifiers();
  // The modifiers are added up as bits, so Ctrl and Alt together give 6.
  const int16_t shift =
      static_cast<int16_t>((mods & Qt::ShiftModifier ? 1 : 0) |
                           (mods & Qt::ControlModifier ? 2 : 0) | (mods & Qt::AltModifier ? 4 : 0));
  const QPoint p = e->position().toPoint();
  m_events.Fire(event, {Variant::FromShort(button), Variant::FromShort(shift),
                        Variant::FromLong(p.x()), Variant::FromLong(p.y())});
}

void CZevTabCtrl::mousePressEvent(QMouseEvent* e) {
  FireMouse(ZT_EVENT_MOUSEDOWN, e);
}

void CZevTabCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    const QPoint p = e->position().toPoint();
    // Handled before the mouse event, so the host gets Click ahead of MouseUp.
    OnLButtonUp(p.x(), p.y());
  }
  FireMouse(ZT_EVENT_MOUSEUP, e);
}

// ---- dispatch interface
// ---------------------------------------------------------------------------

int32_t CZevTabCtrl::Invoke(int32_t dispid, zb::InvokeKind kind, const std::vector<Variant>& args,
                            Variant* result) {
  using namespace zb;
  const MemberInfo* m = FindMemberById(ClassInformation(), dispid, MemberKind::Property);
  if (!m)
    return DISP_E_MEMBERNOTFOUND;
  // Stands in when the caller wants no result, so that the cases below can write through the
  // pointer without testing it.
  Variant dummy;
  if (!result)
    result = &dummy;
  *result = Variant();
  const bool put = (kind & DISPATCH_PROPERTYPUT) != 0;
  if ((!put && !(kind & DISPATCH_PROPERTYGET)) || (put && m->readOnly))
    return DISP_E_MEMBERNOTFOUND;
  // A write carries one argument more, the new value in last place: TabCaption takes the index
  // alone to read, and the index and then the text to write.
  if (args.size() != m->paramCount + (put ? 1u : 0u))
    return DISP_E_BADPARAMCOUNT;

  int16_t index = 0;
  if (m->kind == MemberKind::IndexedProperty && !args[0].getShort(index))
    return DISP_E_TYPEMISMATCH;
  int16_t s = 0;
  bool b = false;
  std::string t;
  if (put) {
    const Variant& value = args.back();
    // The value is converted to the member's declared type before anything changes, so a mismatch
    // leaves the control untouched.
    const bool ok = m->type == VarType::I2     ? value.getShort(s)
                    : m->type == VarType::Bool ? value.getBool(b)
                                               : value.getString(t);
    if (!ok)
      return DISP_E_TYPEMISMATCH;
  }
  // Indexes outside the tabs read neutral values and their writes are ignored.
  const bool inside = InRange(index);

  switch (dispid) {
  case DISPID_ZT_TABS:
    if (!put) {
      *result = Variant::FromShort(m_tabs);
    } else {
      // The arrays take the new count at the next property exchange.
      m_tabs = s;
      m_modified = true;
    }
    break;
  case DISPID_ZT_TAB:
    if (!put) {
      *result = Variant::FromShort(m_tab);
    } else if (InRange(s)) {
      // The event goes out last, when order, current tab and modified flag are already in place. A
      // tab number out of range is ignored and still returns S_OK.
      Rotate(s);
      Repaint();
      m_modified = true;
      m_events.Fire(ZT_EVENT_CLICK, {Variant::FromShort(m_prevTab)});
    }
    break;
  case DISPID_ZT_TABCAPTION:
    if (!put) {
      *result = Variant::FromString(inside ? m_captions[index] : std::string());
    } else if (inside) {
      m_captions[index] = t;
      Repaint();
      m_modified = true;
    }
    break;
  case DISPID_ZT_TABENABLED:
    if (!put) {
      *result = Variant::FromBool(inside && m_enabled[index] != 0);
    } else if (inside) {
      m_enabled[index] = b ? 1 : 0;
      Repaint();
      m_modified = true;
    }
    break;
  case DISPID_ZT_TABVISIBLE:
    if (!put) {
      *result = Variant::FromBool(inside && m_visible[index] != 0);
    } else if (inside) {
      // The front tab follows the order; the order itself waits for the next rotation.
      m_visible[index] = b ? 1 : 0;
      const int n = VisibleCount();
      if (n > 0)
        m_tab = m_order[n - 1];
      m_modified = true;
    }
    break;
  case DISPID_ZT_HWND:
    // The window itself is reached through IComponent::Window(); no 32-bit handle exists.
    *result = Variant::FromLong(0);
    break;
  default:
    return DISP_E_MEMBERNOTFOUND;
  }
  return S_OK;
}

// ---- stored properties
// ------------------------------------------------------------------------------

void CZevTabCtrl::SizeArrays() {
  const size_t n = static_cast<size_t>(std::max<int16_t>(m_tabs, 0));
  // Captions that still fit are kept, whereas assign sets every enabled and visible flag back to
  // 1.
  m_captions.resize(n);
  m_enabled.assign(n, 1);
  m_visible.assign(n, 1);
  m_order.resize(n);
  // Puts tab 0 at the front: three tabs give the order 2, 1, 0.
  for (size_t i = 0; i < n; ++i)
    m_order[i] = static_cast<int16_t>(n - 1 - i);
}

void CZevTabCtrl::SetReadyComplete() {
  // The event marks the change of state, so a second Load or InitNew does not fire it again.
  if (m_readyState != kReadyComplete) {
    m_readyState = kReadyComplete;
    m_events.Fire(ZT_EVENT_READYSTATECHANGE);
  }
}

int32_t CZevTabCtrl::Load(const std::vector<uint8_t>& stream) {
  // Leading word, version, extent, stock-property mask, Tabs. The control has no stock
  // properties, so a stream that names some is not one of its streams.
  if (stream.size() < kStreamSize || getU32(stream, 16) != 0)
    return zb::STG_E_READFAULT;
  m_loadedVersion = getU32(stream, 4);
  m_extentX = static_cast<int32_t>(getU32(stream, 8));
  m_extentY = static_cast<int32_t>(getU32(stream, 12));
  // Read as a signed 16-bit number: the bytes FF FF give -1, for which SizeArrays makes empty
  // arrays.
  m_tabs = static_cast<int16_t>(stream[20] | stream[21] << 8);
  SizeArrays();
  m_modified = false;
  SetReadyComplete();
  Repaint();
  return zb::S_OK;
}

int32_t CZevTabCtrl::Save(std::vector<uint8_t>& stream) {
  SizeArrays();
  stream.clear();
  putU32(stream, 0);
  putU32(stream, kVersion);
  putU32(stream, static_cast<uint32_t>(m_extentX));
  putU32(stream, static_cast<uint32_t>(m_extentY));
  // The stock-property mask, which Load requires to be 0.
  putU32(stream, 0);
  stream.push_back(static_cast<uint8_t>(m_tabs));
  stream.push_back(static_cast<uint8_t>(static_cast<uint16_t>(m_tabs) >> 8));
  m_modified = false;
  return zb::S_OK;
}

int32_t CZevTabCtrl::InitNew() {
  // A reset exchanges no values: Tabs stays, the arrays take their size.
  if (width() > 0 && height() > 0) {
    m_extentX = width() * 2540 / 96;
    m_extentY = height() * 2540 / 96;
  }
  SizeArrays();
  m_modified = false;
  // Comes after SizeArrays, so a host that reacts to the event finds the arrays in place.
  SetReadyComplete();
  Repaint();
  return zb::S_OK;
}
