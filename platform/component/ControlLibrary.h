#pragma once
// What a control library of one control class needs for its exports: the class object that
// creates the control inside a parent window, the look-up of DllGetClassObject, and the four
// exports themselves. A library gives its registration and names its control class:
//
//   const zb::LibraryRegistration& Registration() { ... }
//   ZB_CONTROL_LIBRARY_EXPORTS(CZevTabCtrl, Registration())

#include "platform/component/Component.h"
#include "platform/component/ComponentRegistry.h"

class QWidget;

namespace zb {

// Ctrl: a QWidget and an IComponent, constructed from its parent window, with a static
// ClassInformation().
template <class Ctrl> class ControlClassFactory final : public IClassFactory {
public:
  const ClassInfo& Info() const override { return Ctrl::ClassInformation(); }
  int32_t CreateInstance(void* parentWindow, IComponent** out) override {
    if (!out)
      return E_POINTER;
    *out = new Ctrl(static_cast<QWidget*>(parentWindow));
    return S_OK;
  }
};

// The factory when classId names its class (in any case, with or without braces).
inline int32_t GetControlClassObject(IClassFactory& factory, const char* classId,
                                     IClassFactory** out) {
  if (!out)
    return E_POINTER;
  *out = nullptr;
  if (!classId || NormalizeClassId(classId) != factory.Info().classId)
    return CLASS_E_CLASSNOTAVAILABLE;
  *out = &factory;
  return S_OK;
}

// The misc status bits of a control class: recompose on resize, cannot link inside, inside out,
// activate when visible, set client site first.
inline constexpr uint32_t kControlMiscStatus = 0x1 | 0x10 | 0x80 | 0x100 | 0x20000;

} // namespace zb

// The exports of a control library of the one class Ctrl: registration at the path of the
// library itself, unregistration, the class object, and the unload query (windows of the control
// may outlive any one host: the library stays loaded). Used once, at namespace scope, in the
// library's own sources.
#define ZB_CONTROL_LIBRARY_EXPORTS(Ctrl, registration)                                             \
  extern "C" {                                                                                     \
  __attribute__((visibility("default"))) int32_t DllRegisterServer() {                             \
    static const char anchor = 0;                                                                  \
    return zb::RegisterLibrary(registration, zb::ModulePathOf(&anchor));                           \
  }                                                                                                \
  __attribute__((visibility("default"))) int32_t DllUnregisterServer() {                           \
    return zb::UnregisterLibrary(registration);                                                    \
  }                                                                                                \
  __attribute__((visibility("default"))) int32_t DllGetClassObject(const char* classId,            \
                                                                   zb::IClassFactory** out) {      \
    static zb::ControlClassFactory<Ctrl> factory;                                                  \
    return zb::GetControlClassObject(factory, classId, out);                                       \
  }                                                                                                \
  __attribute__((visibility("default"))) int32_t DllCanUnloadNow() {                               \
    return zb::S_FALSE;                                                                            \
  }                                                                                                \
  }
