#include "shell/LinkHost.h"

#include "shell/ConnKinds.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "platform/core/Secrets.h"
#include "platform/core/Trace.h"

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
  default:
    return GetMessageText(4);
  }
}

namespace {

// Without a main frame the saved passwords live in the profile only, encrypted for this user; a
// value that does not decrypt counts as none.
std::string ReadProtected(const char* key) {
  std::string stored = zb::profile().getString("Main", key, std::string());
  std::string plain;
  if (stored.empty() || zb::unprotectSecret(stored, plain) != zb::SECRET_OK)
    return {};
  return plain;
}

void WriteProtected(const char* key, const std::string& password) {
  std::string text;
  if (password.empty()) {
    zb::profile().writeString("Main", key, std::string());
  } else if (zb::protectSecret(password, text) == zb::SECRET_OK) {
    zb::profile().writeString("Main", key, text);
  } else {
    ZB_TRACE("a connection password could not be protected; it is not saved");
    zb::profile().writeString("Main", key, std::string());
  }
}

} // namespace

std::string ILinkHost::SavedLocalPassword() const {
  return ReadProtected("LclPwd");
}

void ILinkHost::SetSavedLocalPassword(const std::string& password) {
  WriteProtected("LclPwd", password);
}

std::string ILinkHost::SavedRemotePassword() const {
  return ReadProtected("TelPwd");
}

void ILinkHost::SetSavedRemotePassword(const std::string& password) {
  WriteProtected("TelPwd", password);
}

ILinkHost::DialHistory ILinkHost::GetDialHistory() const {
  const zb::Profile& p = zb::profile();
  DialHistory h;
  h.countryName = p.getString("Main", "CountryName", "");
  h.areaCode = p.getString("Main", "AreaCode", "Not Valid");
  h.useCountryAndArea = p.getInt("Main", "UsedCountryAndArea", 0) != 0;
  h.valid = p.getInt("Main", "HistoryValid", 0) != 0;
  return h;
}

void ILinkHost::SetDialHistory(const DialHistory& h) {
  zb::Profile& p = zb::profile();
  p.writeString("Main", "CountryName", h.countryName);
  p.writeString("Main", "AreaCode", h.areaCode);
  p.writeInt("Main", "UsedCountryAndArea", h.useCountryAndArea ? 1 : 0);
  p.writeInt("Main", "HistoryValid", h.valid ? 1 : 0);
}

std::string ILinkHost::PhoneNumber() const {
  return zb::profile().getString("Main", "PhoneNumber", "Not Valid");
}

void ILinkHost::SetPhoneNumber(const std::string& number) {
  zb::profile().writeString("Main", "PhoneNumber", number);
}

void ILinkHost::PauseWithoutInput(int milliseconds) {
  zb::clock().sleepFor(std::chrono::milliseconds(milliseconds));
}

bool ILinkHost::PasswordSave() const {
  return zb::profile().getInt("Main", "PasswordSave", 0) != 0;
}

void ILinkHost::SetPasswordSave(bool save) {
  zb::profile().writeString("Main", "PasswordSave", save ? "1" : "0");
}

ILinkHost& LinkHost() {
  return *g_host.load();
}

void SetLinkHost(ILinkHost* h) {
  g_host.store(h ? h : &g_default);
}
