#pragma once
// The hidden service entry's access code. The program holds no copy of it: the installation
// setting "Main"/"Service code" keeps a salted one-way hash (the installation's values carry the
// default; the installation step replaces it with the hash of ZB470PC_SERVICE_CODE when given).
// The port settings dialog and the About box both compare typed keys with this one setting.

#include <cstddef>
#include <string>

inline constexpr const char* kServiceCodeSection = "Main";
inline constexpr const char* kServiceCodeKey = "Service code";
// The code is recognised only when exactly this many characters have been typed.
inline constexpr std::size_t kServiceCodeLength = 9;

// True when typed is exactly kServiceCodeLength characters long and matches the stored hash
// (case-sensitive); false for any other length, and when no hash is installed.
bool IsServiceCode(const std::string& typed);
