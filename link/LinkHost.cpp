#include "link/LinkHost.h"

#include "link/LinkTypes.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

std::mutex g_profileMutex;
std::map<std::string, std::string> g_profile; // "section\nkey" -> value

std::string ProfileKey(const std::string& section, const std::string& key) {
  return section + '\n' + key;
}

ILinkHost g_default;
std::atomic<ILinkHost*> g_host{&g_default};

} // namespace

int ILinkHost::CurrentConnKind() const {
  return CONN_NONE;
}
int ILinkHost::RequestedConnKind() const {
  return CONN_NONE;
}

int ILinkHost::GetProfileInt(const std::string& section, const std::string& key, int def) {
  std::string v = GetProfileString(section, key, std::string());
  if (v.empty())
    return def;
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
  std::lock_guard<std::mutex> lock(g_profileMutex);
  auto it = g_profile.find(ProfileKey(section, key));
  return it == g_profile.end() ? def : it->second;
}

void ILinkHost::WriteProfileString(const std::string& section, const std::string& key,
                                   const std::string& value) {
  std::lock_guard<std::mutex> lock(g_profileMutex);
  g_profile[ProfileKey(section, key)] = value;
}

ILinkHost& LinkHost() {
  return *g_host.load();
}

void SetLinkHost(ILinkHost* h) {
  g_host.store(h ? h : &g_default);
}
