#pragma once
// Controls as components: created by class id from a registered library, driven by dispatch
// number, reporting events by dispatch number to their host, loaded from and saved to a stored
// property stream. Plain C++; the control's window is handed out as an opaque pointer that the
// Qt side (ComponentHost.h) turns into a QWidget.
//
// A control library (a shared library) plugs in like this:
//  - its control class derives from QWidget and IComponent, answers Invoke by the dispatch ids
//    of its interface, keeps an EventSource for Advise/Unadvise/Fire, and marks its window with
//    MarkComponentWindow (ComponentHost.h);
//  - it describes itself in a ClassInfo with a MemberInfo table of its members and events;
//  - it exports, with C linkage, DllRegisterServer and DllUnregisterServer (calling
//    RegisterLibrary/UnregisterLibrary of ComponentRegistry.h with its LibraryRegistration and
//    ModulePathOf its own code), DllGetClassObject (a static IClassFactory for its class id,
//    CLASS_E_CLASSNOTAVAILABLE for any other) and DllCanUnloadNow (S_FALSE).
// zbregsvr calls the first two; CreateComponent / CreateHostedControl find the library in the
// registry, load it and call DllGetClassObject.

#include "platform/component/Variant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zb {

// Result codes of the component layer (0 = success; the others keep the values the controls'
// own callers know them by).
enum : int32_t {
  S_OK = 0,
  S_FALSE = 1,
  E_POINTER = int32_t(0x80004003),
  E_FAIL = int32_t(0x80004005),
  DISP_E_MEMBERNOTFOUND = int32_t(0x80020003),
  DISP_E_TYPEMISMATCH = int32_t(0x80020005),
  DISP_E_BADPARAMCOUNT = int32_t(0x8002000E),
  STG_E_READFAULT = int32_t(0x8003001E),
  CLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111),
  REGDB_E_CLASSNOTREG = int32_t(0x80040154),
  SELFREG_E_TYPELIB = int32_t(0x80040200),
  SELFREG_E_CLASS = int32_t(0x80040201),
  CO_E_DLLNOTFOUND = int32_t(0x800401F8),
  CO_E_ERRORINDLL = int32_t(0x800401F9),
};

// A short English description of a result, for traces and error messages of tools.
const char* ComponentResultText(int32_t result);

// How a member is called.
enum InvokeKind : uint16_t {
  DISPATCH_METHOD = 1,
  DISPATCH_PROPERTYGET = 2,
  DISPATCH_PROPERTYPUT = 4,
};

// Dispatch by number. args hold the index arguments of an indexed property (in their declared
// order), then, for a write, the value; a method's arguments in their declared order. result may
// be null when the caller wants none.
class IDispatch {
public:
  virtual ~IDispatch() = default;
  virtual int32_t Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args,
                         Variant* result) = 0;
};

// The host side of a control's events.
class IEventSink {
public:
  virtual ~IEventSink() = default;
  virtual void OnEvent(int32_t dispid, const std::vector<Variant>& args) = 0;
};

// An event sink that calls a function.
class FunctionEventSink final : public IEventSink {
public:
  using Handler = std::function<void(int32_t dispid, const std::vector<Variant>& args)>;
  explicit FunctionEventSink(Handler h) : m_handler(std::move(h)) {}
  void OnEvent(int32_t dispid, const std::vector<Variant>& args) override {
    if (m_handler)
      m_handler(dispid, args);
  }

private:
  Handler m_handler;
};

// What a member is.
enum class MemberKind : uint8_t { Property, IndexedProperty, Method, Event };

// One member of a control's dispatch or event interface: the table that property pages,
// tools and tests read. type is the property's value type (Empty for a method without result);
// params are the index arguments of an indexed property or the parameters of a method or event.
struct MemberInfo {
  int32_t dispid;
  const char* name;
  MemberKind kind;
  VarType type;
  bool readOnly;
  uint8_t paramCount;
  VarType params[4];
};

// What a control class tells about itself.
struct ClassInfo {
  const char* classId;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
  const char* progId;   // "ZEVGRID.ZevGridCtrl.1"
  const char* typeName; // "ZevGrid Control"
  const char* pageClassId;
  const MemberInfo* members;
  int memberCount;
  const MemberInfo* events;
  int eventCount;
};

// One created control. The control and its window are one object: the window belongs to the
// parent window it was created in and is destroyed with it (deleting the window destroys the
// control); the component pointer is valid as long as that window lives.
class IComponent : public IDispatch {
public:
  virtual const ClassInfo& GetClassInfo() const = 0;
  // Connects an event sink (not owned); returns a cookie, never 0.
  virtual uint32_t Advise(IEventSink* sink) = 0;
  virtual void Unadvise(uint32_t cookie) = 0;
  // Stored property stream: load, save, or the reset to defaults of a control without one.
  virtual int32_t Load(const std::vector<uint8_t>& stream) = 0;
  virtual int32_t Save(std::vector<uint8_t>& stream) = 0;
  virtual int32_t InitNew() = 0;
  // Whether a property changed since the last load or save.
  virtual bool IsDirty() const = 0;
  // The control's window (a QWidget*).
  virtual void* Window() = 0;
};

// A library's class object: creates instances of one class inside a parent window (a QWidget*,
// may be null).
class IClassFactory {
public:
  virtual ~IClassFactory() = default;
  virtual const ClassInfo& Info() const = 0;
  virtual int32_t CreateInstance(void* parentWindow, IComponent** out) = 0;
};

// Looks a member up by name in a class's tables (case-sensitive); null when absent.
const MemberInfo* FindMember(const ClassInfo& info, const std::string& name);
const MemberInfo* FindMemberById(const ClassInfo& info, int32_t dispid, MemberKind kind);

// The event-sink list of a control: sinks by cookie, fired in the order they were connected.
// A sink may disconnect itself (or another) from inside its handler.
class EventSource {
public:
  uint32_t Advise(IEventSink* sink);
  void Unadvise(uint32_t cookie);
  void Fire(int32_t dispid, const std::vector<Variant>& args = {});
  bool empty() const;

private:
  struct Entry {
    uint32_t cookie;
    IEventSink* sink;
  };
  std::vector<Entry> m_sinks;
  uint32_t m_next = 1;
};

} // namespace zb

// The exported entry points of every control library, by these names.
extern "C" {
typedef int32_t (*ZbDllRegisterServerFn)();
typedef int32_t (*ZbDllUnregisterServerFn)();
// classId as "{...}" in any case; *out receives a class object owned by the library.
typedef int32_t (*ZbDllGetClassObjectFn)(const char* classId, zb::IClassFactory** out);
typedef int32_t (*ZbDllCanUnloadNowFn)();
}
