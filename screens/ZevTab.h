#pragma once
// The window wrapper of the tab control (ZEVTAB): every operation is one dispatch call on the
// control by number; the wrapper keeps no state of its own beyond the control it is attached to.
// The tool-bar panel holds one.

#include "platform/component/Component.h"

#include <cstdint>
#include <string>

class QWidget;

class CZevTab {
public:
  CZevTab() = default;
  virtual ~CZevTab() = default;

  // Attaches to a control window made by the component host (null detaches); false when the
  // window holds no control.
  bool Attach(QWidget* window);
  QWidget* GetSafeWidget() const { return m_window; }
  zb::IComponent* GetControl() const { return m_control; }

  int16_t GetTabs();
  void SetTabs(int16_t v);
  // The tab in front; writing it rotates the tabs and fires Click before it returns.
  int16_t GetTab();
  void SetTab(int16_t v);
  void SetTabCaption(int16_t index, const std::string& caption);
  void SetTabEnabled(int16_t index, bool enabled);
  void SetTabVisible(int16_t index, bool visible);

  // The result of the last dispatch call (0 = success).
  int32_t LastResult() const { return m_lastResult; }

private:
  zb::Variant Call(int32_t dispid, zb::InvokeKind kind, std::vector<zb::Variant> args);

  QWidget* m_window = nullptr;
  zb::IComponent* m_control = nullptr;
  int32_t m_lastResult = 0;
};
