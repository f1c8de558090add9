#pragma once
// What a control library of one control class needs for its exports: the class object that
// creates the control inside a parent window, and the look-up of DllGetClassObject.
//
//   extern "C" int32_t DllGetClassObject(const char* classId, zb::IClassFactory** out) {
//     static zb::ControlClassFactory<CZevTabCtrl> factory;
//     return zb::GetControlClassObject(factory, classId, out);
//   }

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

} // namespace zb
