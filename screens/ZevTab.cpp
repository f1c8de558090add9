/*
 * Drives a tab control through numbered properties. Each getter and setter packs its arguments
 * into variants and hands them to Call, which invokes the control, records the result code and
 * traces failures. Attach supplies the control that Call uses.
 */
#include "screens/ZevTab.h"

#include "platform/component/ComponentHost.h"
#include "platform/core/Trace.h"

using zb::Variant;

namespace {

// Dispatch numbers of the tab control.
enum : int32_t { kTabs = 1, kTab = 2, kTabCaption = 3, kTabEnabled = 4, kTabVisible = 5 };

// Starts from 0, so a variant from which getShort stores nothing reads as 0.
int16_t asShort(const Variant& v) {
  int16_t s = 0;
  v.getShort(s);
  return s;
}

} // namespace

bool CZevTab::Attach(QWidget* window) {
  // The window is stored even when the lookup finds no control: after a false return GetSafeWidget
  // still gives it, while GetControl is null.
  m_window = window;
  m_control = zb::ComponentOfWidget(window);
  return window == nullptr || m_control != nullptr;
}

Variant CZevTab::Call(int32_t dispid, zb::InvokeKind kind, std::vector<Variant> args) {
  Variant result;
  // Without a control nothing is dispatched: the result code becomes E_POINTER and the caller gets
  // a default variant.
  m_lastResult = m_control ? m_control->Invoke(dispid, kind, args, &result) : zb::E_POINTER;
  if (m_lastResult != zb::S_OK)
    ZB_TRACE("tab dispatch %d kind %d: 0x%08X", dispid, kind, static_cast<unsigned>(m_lastResult));
  return result;
}

int16_t CZevTab::GetTabs() {
  return asShort(Call(kTabs, zb::DISPATCH_PROPERTYGET, {}));
}

void CZevTab::SetTabs(int16_t v) {
  Call(kTabs, zb::DISPATCH_PROPERTYPUT, {Variant::FromShort(v)});
}

int16_t CZevTab::GetTab() {
  return asShort(Call(kTab, zb::DISPATCH_PROPERTYGET, {}));
}

void CZevTab::SetTab(int16_t v) {
  Call(kTab, zb::DISPATCH_PROPERTYPUT, {Variant::FromShort(v)});
}

void CZevTab::SetTabCaption(int16_t index, const std::string& caption) {
  Call(kTabCaption, zb::DISPATCH_PROPERTYPUT,
       {Variant::FromShort(index), Variant::FromString(caption)});
}

void CZevTab::SetTabEnabled(int16_t index, bool enabled) {
  Call(kTabEnabled, zb::DISPATCH_PROPERTYPUT,
       {Variant::FromShort(index), Variant::FromBool(enabled)});
}

void CZevTab::SetTabVisible(int16_t index, bool visible) {
  Call(kTabVisible, zb::DISPATCH_PROPERTYPUT,
       {Variant::FromShort(index), Variant::FromBool(visible)});
}
