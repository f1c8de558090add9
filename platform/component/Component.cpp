/*
 * Puts the component layer's result codes into words, finds entries in a control class's member
 * tables and passes a control's events on to the connected sinks. Advise gives out the cookie that
 * Unadvise later takes, and Fire calls the sinks in list order. The list keeps bare pointers, so a
 * sink has to be disconnected before it is destroyed.
 */
#include "platform/component/Component.h"

#include <algorithm>

namespace zb {

const char* ComponentResultText(int32_t result) {
  switch (result) {
  case S_OK:
    return "success";
  case S_FALSE:
    return "done, nothing to do";
  case E_POINTER:
    return "null pointer";
  case E_FAIL:
    return "failed";
  case DISP_E_MEMBERNOTFOUND:
    return "no such member";
  case DISP_E_TYPEMISMATCH:
    return "argument of the wrong type";
  case DISP_E_BADPARAMCOUNT:
    return "wrong number of arguments";
  case STG_E_READFAULT:
    return "the stored property stream is too short or malformed";
  case CLASS_E_CLASSNOTAVAILABLE:
    return "the library does not provide this class";
  case REGDB_E_CLASSNOTREG:
    return "class not registered";
  case SELFREG_E_TYPELIB:
    return "could not register the type library";
  case SELFREG_E_CLASS:
    return "could not register the classes";
  case CO_E_DLLNOTFOUND:
    return "the registered library cannot be loaded";
  case CO_E_ERRORINDLL:
    return "the library lacks a required entry point";
  default:
    return "unknown result";
  }
}

// Members are searched before events, so a name in both tables gives the member.
const MemberInfo* FindMember(const ClassInfo& info, const std::string& name) {
  for (int i = 0; i < info.memberCount; ++i)
    if (name == info.members[i].name)
      return &info.members[i];
  for (int i = 0; i < info.eventCount; ++i)
    if (name == info.events[i].name)
      return &info.events[i];
  return nullptr;
}

// The kind only selects the table: asking for a Method can return a property with that number, as
// the entry's own kind is not compared.
const MemberInfo* FindMemberById(const ClassInfo& info, int32_t dispid, MemberKind kind) {
  const bool event = kind == MemberKind::Event;
  const MemberInfo* table = event ? info.events : info.members;
  const int count = event ? info.eventCount : info.memberCount;
  for (int i = 0; i < count; ++i)
    if (table[i].dispid == dispid)
      return &table[i];
  return nullptr;
}

uint32_t EventSource::Advise(IEventSink* sink) {
  if (!sink)
    return 0;
  // Cookie 0 stands for a refused null sink, so the counter skips it: after 0xFFFFFFFF it goes on
  // with 1.
  const uint32_t cookie = m_next++;
  if (m_next == 0)
    m_next = 1;
  m_sinks.push_back({cookie, sink});
  return cookie;
}

void EventSource::Unadvise(uint32_t cookie) {
  m_sinks.erase(std::remove_if(m_sinks.begin(), m_sinks.end(),
                               [cookie](const Entry& e) { return e.cookie == cookie; }),
                m_sinks.end());
}

void EventSource::Fire(int32_t dispid, const std::vector<Variant>& args) {
  // Work on the cookies so that a handler may connect or disconnect sinks.
  std::vector<uint32_t> cookies;
  cookies.reserve(m_sinks.size());
  for (const Entry& e : m_sinks)
    cookies.push_back(e.cookie);
  for (uint32_t c : cookies) {
    // Each cookie is looked up afresh because a handler may have changed the list. With sinks 1, 2
    // and 3, if the handler of 1 disconnects 2, only 3 is still called; a sink added meanwhile
    // waits for the next event.
    auto it =
        std::find_if(m_sinks.begin(), m_sinks.end(), [c](const Entry& e) { return e.cookie == c; });
    if (it != m_sinks.end() && it->sink)
      it->sink->OnEvent(dispid, args);
  }
}

bool EventSource::empty() const {
  return m_sinks.empty();
}

} // namespace zb
