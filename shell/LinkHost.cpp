/*
 * Supplies the default host and the pointer that LinkHost() reads; the pointer starts at the
 * default and SetLinkHost turns null back into it, so it can be dereferenced untested.
 */
#include "shell/LinkHost.h"

#include "shell/ConnKinds.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include "platform/core/Clock.h"

#include <atomic>

namespace {

ILinkHost g_default;
std::atomic<ILinkHost*> g_host{&g_default};

} // namespace

// messages: 4-7
std::string ConnStateText(int connKind) {
  switch (connKind) {
  case CONN_LOCAL:
    return GetMessageText(5);
  case CONN_REMOTE:
    return GetMessageText(6);
  case CONN_DIRECT:
    return GetMessageText(7);
  // CONN_NONE and any unknown kind show message 4.
  default:
    return GetMessageText(4);
  }
}

void ILinkHost::PauseWithoutInput(int milliseconds) {
  zb::clock().sleepFor(std::chrono::milliseconds(milliseconds));
}

ILinkHost& LinkHost() {
  return *g_host.load();
}

void SetLinkHost(ILinkHost* h) {
  g_host.store(h ? h : &g_default);
}
