/*
 * Serves each remembered connection value either from the object's members or straight from the
 * profile, as m_kept decides. Both ways go through the same static helpers, so keys, defaults and
 * password encryption are identical. A kept object gives stored values only after Read, and what
 * its setters change reaches the profile only with Write. The link code gets the object through an
 * atomic pointer that starts at a static object which keeps nothing, so a lookup works before the
 * frame has installed its own.
 */
#include "link/ConnectionMemory.h"

#include "platform/core/Profile.h"
#include "platform/core/Secrets.h"
#include "platform/core/Trace.h"

#include <atomic>

namespace {

constexpr const char* kMain = "Main";
constexpr const char* kLocalKey = "LclPwd";
constexpr const char* kRemoteKey = "TelPwd";

CConnectionMemory g_profileMemory(false);
std::atomic<CConnectionMemory*> g_memory{&g_profileMemory};

// A password stored encrypted; a value that cannot be decrypted (another user's key, a damaged
// entry) counts as no saved password.
std::string ReadProtected(const char* key) {
  const std::string stored = zb::profile().getString(kMain, key);
  std::string plain;
  if (stored.empty() || zb::unprotectSecret(stored, plain) != zb::SECRET_OK)
    return std::string();
  return plain;
}

void WriteProtected(const char* key, const std::string& plain) {
  // An empty password removes the key, so ReadProtected finds nothing there instead of an
  // encrypted empty text.
  if (plain.empty()) {
    zb::profile().deleteKey(kMain, key);
    return;
  }
  std::string text;
  // Only encrypted text is written. When the encryption fails, the key keeps whatever it held
  // before.
  if (zb::protectSecret(plain, text) == zb::SECRET_OK)
    zb::profile().writeString(kMain, key, text);
  else
    ZB_TRACE("a connection password could not be protected; it is not saved");
}

bool ReadPasswordSave() {
  return zb::profile().getInt(kMain, "PasswordSave", 0) != 0;
}

std::string ReadPhoneNumber() {
  return zb::profile().getString(kMain, "PhoneNumber", "Not Valid");
}

CConnectionMemory::DialHistory ReadDialHistory() {
  const zb::Profile& p = zb::profile();
  CConnectionMemory::DialHistory h;
  h.countryName = p.getString(kMain, "CountryName", "");
  h.areaCode = p.getString(kMain, "AreaCode", "Not Valid");
  h.useCountryAndArea = p.getInt(kMain, "UsedCountryAndArea", 0) != 0;
  h.valid = p.getInt(kMain, "HistoryValid", 0) != 0;
  return h;
}

void WriteDialHistory(const CConnectionMemory::DialHistory& h) {
  zb::Profile& p = zb::profile();
  p.writeString(kMain, "CountryName", h.countryName);
  p.writeString(kMain, "AreaCode", h.areaCode);
  p.writeInt(kMain, "UsedCountryAndArea", h.useCountryAndArea ? 1 : 0);
  p.writeInt(kMain, "HistoryValid", h.valid ? 1 : 0);
}

} // namespace

void CConnectionMemory::Read() {
  m_history = ReadDialHistory();
  m_phoneNumber = ReadPhoneNumber();
  m_passwordSave = ReadPasswordSave();
  m_remotePassword = ReadProtected(kRemoteKey);
  m_localPassword = ReadProtected(kLocalKey);
}

// Does not look at m_kept, so it belongs to a kept object that has been through Read. Otherwise
// the members' defaults replace the stored values: the empty passwords, for instance, would delete
// both password keys.
void CConnectionMemory::Write() const {
  WriteDialHistory(m_history);
  zb::profile().writeString(kMain, "PhoneNumber", m_phoneNumber);
  zb::profile().writeInt(kMain, "PasswordSave", m_passwordSave ? 1 : 0);
  WriteProtected(kRemoteKey, m_remotePassword);
  WriteProtected(kLocalKey, m_localPassword);
}

std::string CConnectionMemory::SavedLocalPassword() const {
  return m_kept ? m_localPassword : ReadProtected(kLocalKey);
}

// On a kept object the change stays in memory until Write, so a run that ends without Write loses
// it. The other setters follow the same rule.
void CConnectionMemory::SetSavedLocalPassword(const std::string& password) {
  if (m_kept)
    m_localPassword = password;
  else
    WriteProtected(kLocalKey, password);
}

bool CConnectionMemory::PasswordSave() const {
  return m_kept ? m_passwordSave : ReadPasswordSave();
}

void CConnectionMemory::SetPasswordSave(bool save) {
  if (m_kept)
    m_passwordSave = save;
  else
    zb::profile().writeInt(kMain, "PasswordSave", save ? 1 : 0);
}

std::string CConnectionMemory::PhoneNumber() const {
  return m_kept ? m_phoneNumber : ReadPhoneNumber();
}

void CConnectionMemory::SetPhoneNumber(const std::string& number) {
  if (m_kept)
    m_phoneNumber = number;
  else
    zb::profile().writeString(kMain, "PhoneNumber", number);
}

std::string CConnectionMemory::SavedRemotePassword() const {
  return m_kept ? m_remotePassword : ReadProtected(kRemoteKey);
}

void CConnectionMemory::SetSavedRemotePassword(const std::string& password) {
  if (m_kept)
    m_remotePassword = password;
  else
    WriteProtected(kRemoteKey, password);
}

CConnectionMemory::DialHistory CConnectionMemory::GetDialHistory() const {
  return m_kept ? m_history : ReadDialHistory();
}

void CConnectionMemory::SetDialHistory(const DialHistory& history) {
  if (m_kept)
    m_history = history;
  else
    WriteDialHistory(history);
}

CConnectionMemory& ConnectionMemory() {
  return *g_memory.load();
}

// The caller keeps ownership and must pass null before its object goes, because ConnectionMemory()
// dereferences the pointer without a check.
void SetConnectionMemory(CConnectionMemory* m) {
  g_memory.store(m ? m : &g_profileMemory);
}
