/*
 * Gives the link its application host through one atomic pointer, which starts at a built-in
 * default and is never null. The default's integer profile calls run through the virtual string
 * calls, so a host that overrides only those redirects both.
 */
#include "link/LinkHost.h"

#include "app/MessageText.h"
#include "link/LinkTypes.h"

#include "platform/core/Profile.h"

#include <atomic>

namespace {

ILinkHost g_default;
std::atomic<ILinkHost*> g_host{&g_default};

} // namespace

int ILinkHost::CurrentConnKind() const {
  return CONN_NONE;
}
int ILinkHost::RequestedConnKind() const {
  return CONN_NONE;
}

std::string ILinkHost::MessageText(int id) {
  return GetMessageText(id);
}

int ILinkHost::GetProfileInt(const std::string& section, const std::string& key, int def) {
  std::string v = GetProfileString(section, key, std::string());
  if (v.empty())
    return def;
  // Text without a leading number or out of int range throws and yields def; "12x" still reads as
  // 12.
  try {
    return std::stoi(v);
  } catch (...) {
    return def;
  }
}

void ILinkHost::WriteProfileInt(const std::string& section, const std::string& key, int value) {
  WriteProfileString(section, key, std::to_string(value));
}

std::string ILinkHost::GetProfileString(const std::string& section, const std::string& key,
                                        const std::string& def) {
  return zb::profile().getString(section, key, def);
}

void ILinkHost::WriteProfileString(const std::string& section, const std::string& key,
                                   const std::string& value) {
  zb::profile().writeString(section, key, value);
}

ILinkHost& LinkHost() {
  return *g_host.load();
}

void SetLinkHost(ILinkHost* h) {
  // The replaced host is not deleted, and references already handed out still point to it.
  g_host.store(h ? h : &g_default);
}
