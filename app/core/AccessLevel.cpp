/*
 * Turns a typed password into an access level and keeps the stored forms in the profile. Passwords
 * are kept as one-way hashes, while the remembered login is encrypted so that it can be read back.
 * The caller holds the user hash between calls: ReadUserHash or WriteUserPassword supplies it and
 * LevelOfPassword takes it.
 */
#include "app/core/AccessLevel.h"

#include "platform/core/Profile.h"
#include "platform/core/Secrets.h"

namespace accesspw {

bool MatchesUserPassword(const std::string& password, const std::string& userHash) {
  if (userHash.empty())
    return password.empty();
  return zb::verifyPassword(userHash, password);
}

int LevelOfPassword(const std::string& password, const std::string& userHash) {
  std::string dealer = zb::profile().getString(kSection, kDealerKey);
  // Tested before the user password, so a password matching both gives 2; an empty dealer hash
  // can't open level 2.
  if (!dealer.empty() && zb::verifyPassword(dealer, password))
    return 2;
  if (MatchesUserPassword(password, userHash))
    return 1;
  return 0;
}

std::string ReadUserHash() {
  return zb::profile().getString(kSection, kUserKey);
}

int WriteUserPassword(const std::string& password, std::string& userHash) {
  if (password.empty()) {
    userHash.clear();
    int r = zb::profile().deleteKey(kSection, kUserKey);
    // A value already absent counts as success, since no value means the empty password.
    return r == zb::PROFILE_NOT_FOUND ? 0 : r;
  }
  std::string hash;
  if (int r = zb::hashPassword(password, hash); r != zb::SECRET_OK)
    return r;
  if (int r = zb::profile().writeString(kSection, kUserKey, hash); r != zb::PROFILE_OK)
    return r;
  // Set last, so a failed hash or write leaves the caller's previous hash in place.
  userHash = hash;
  return 0;
}

bool ReadRememberedLogin(std::string& login) {
  login.clear();
  std::string stored = zb::profile().getString(kSection, kManagerKey);
  if (stored.empty())
    return false;
  if (zb::unprotectSecret(stored, login) != zb::SECRET_OK) {
    login.clear();
    return false;
  }
  return true;
}

int WriteRememberedLogin(const std::string& login) {
  std::string text;
  if (int r = zb::protectSecret(login, text); r != zb::SECRET_OK)
    return r;
  return zb::profile().writeString(kSection, kManagerKey, text);
}

void DeleteRememberedLogin() {
  zb::profile().deleteKey(kSection, kManagerKey);
}

const char* LevelText(int level) {
  return level == 2 ? "Dealer Version" : "User Version";
}

} // namespace accesspw
