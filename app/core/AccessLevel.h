#pragma once
// The access passwords of profile section "Main" and the decision of the access level.
// - "Dealer pwd": the dealer password's salted hash, written by the installation.
// - "User pwd": the limited-level password's salted hash; no value means the empty password.
// - "Manager pwd": the remembered login, encrypted with this user's key (it is shown again).
// Every comparison is made against a hash; no password is stored or traced in the clear.

#include <string>

namespace accesspw {

inline constexpr const char* kSection = "Main";
inline constexpr const char* kDealerKey = "Dealer pwd";
inline constexpr const char* kUserKey = "User pwd";
inline constexpr const char* kManagerKey = "Manager pwd";
inline constexpr const char* kManagerSaveKey = "Manager pwd save";
inline constexpr const char* kDialogDisplayKey = "Passwd Dialog Display";

// The level a typed password opens: 2 when it matches the dealer password, else 1 when it
// matches the limited-level password (userHash, the stored form; empty means the empty
// password), else 0.
int LevelOfPassword(const std::string& password, const std::string& userHash);

// The limited-level password in its stored form (empty when none is set).
std::string ReadUserHash();
// Stores password as the limited-level password: a hash, or no value for the empty password.
// The stored form goes to userHash. 0, or a non-zero result when it could not be stored.
int WriteUserPassword(const std::string& password, std::string& userHash);
// True when password equals the limited-level password stored as userHash.
bool MatchesUserPassword(const std::string& password, const std::string& userHash);

// The remembered login; false when none is stored or it cannot be decrypted (another user's
// key, a damaged value), and login is then empty.
bool ReadRememberedLogin(std::string& login);
// Stores login encrypted as the remembered login; 0 or a non-zero result.
int WriteRememberedLogin(const std::string& login);
void DeleteRememberedLogin();

// Level text before the language file replaces it.
const char* LevelText(int level);

} // namespace accesspw
