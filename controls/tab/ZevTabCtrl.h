#pragma once
// The tab control of the ZEVTAB library: a stack of staggered cards, one per visible tab, each
// showing its caption in the strip the cards in front of it leave uncovered; the front card is
// the current tab. A click on an enabled card behind the front rotates that tab to the front and
// fires Click with the tab that was in front before. Its host drives it only through the
// dispatch interface _DZevTab by number and hears its events by number.

#include "platform/component/Component.h"

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// Dispatch ids of _DZevTab.
enum ZevTabDispId : int32_t {
  DISPID_ZT_TABS = 1,
  DISPID_ZT_TAB = 2,
  DISPID_ZT_TABCAPTION = 3,
  DISPID_ZT_TABENABLED = 4,
  DISPID_ZT_TABVISIBLE = 5,
  DISPID_ZT_HWND = -515,
};

// Events of _DZevTabEvents.
enum ZevTabEventId : int32_t {
  ZT_EVENT_CLICK = -600,     // short PreviousTab
  ZT_EVENT_MOUSEDOWN = -605, // short Button, short Shift, long x, long y
  ZT_EVENT_MOUSEUP = -607,   // the same
  ZT_EVENT_READYSTATECHANGE = -609,
};

class CZevTabCtrl : public QWidget, public zb::IComponent {
  Q_OBJECT
public:
  explicit CZevTabCtrl(QWidget* parent = nullptr);
  ~CZevTabCtrl() override;

  static const zb::ClassInfo& ClassInformation();

  // IComponent
  int32_t Invoke(int32_t dispid, zb::InvokeKind kind, const std::vector<zb::Variant>& args,
                 zb::Variant* result) override;
  const zb::ClassInfo& GetClassInfo() const override { return ClassInformation(); }
  uint32_t Advise(zb::IEventSink* sink) override { return m_events.Advise(sink); }
  void Unadvise(uint32_t cookie) override { m_events.Unadvise(cookie); }
  int32_t Load(const std::vector<uint8_t>& stream) override;
  int32_t Save(std::vector<uint8_t>& stream) override;
  int32_t InitNew() override;
  bool IsDirty() const override { return m_modified; }
  void* Window() override { return static_cast<QWidget*>(this); }

  // Painting into bounds, and the release of the left button at a client point.
  void OnDraw(QPainter& dc, const QRect& bounds);
  void OnLButtonUp(int x, int y);

  // State the tests look at.
  int16_t frontTab() const { return m_tab; }
  int16_t previousTab() const { return m_prevTab; }
  const std::vector<int16_t>& order() const { return m_order; }
  int VisibleCount() const;
  int repaintCount() const { return m_repaintCount; }
  uint32_t loadedVersion() const { return m_loadedVersion; }
  int32_t readyState() const { return m_readyState; }

  // Card offsets in pixels.
  static constexpr int32_t kCardOffsetX = 10;
  static constexpr int32_t kCardOffsetY = 20;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  // Tabs that exist in every array: the smaller of Tabs and the arrays' size.
  int Count() const;
  bool InRange(int32_t index) const { return index >= 0 && index < Count(); }
  int NextVisible(int t) const;
  void Rotate(int t);
  void Repaint();
  void SizeArrays();
  void SetReadyComplete();
  void FireMouse(int32_t event, QMouseEvent* e);

  int16_t m_tabs = 3;
  int16_t m_tab = 0;
  int16_t m_prevTab = 0;
  std::vector<int32_t> m_enabled;
  std::vector<int32_t> m_visible;
  std::vector<int16_t> m_order;
  std::vector<std::string> m_captions;
  int32_t m_offsetX = kCardOffsetX;
  int32_t m_offsetY = kCardOffsetY;

  // Framework part of the stored properties.
  uint32_t m_loadedVersion = 0x00010000;
  int32_t m_extentX = 0, m_extentY = 0;
  bool m_modified = false;
  int32_t m_readyState = 0;

  zb::EventSource m_events;
  int m_repaintCount = 0;
};
