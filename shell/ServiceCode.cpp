/*
 * Compares a typed code with the installed hash, which is read anew at a call once the length
 * fits.
 */
#include "shell/ServiceCode.h"

#include "platform/core/Profile.h"
#include "platform/core/Secrets.h"

bool IsServiceCode(const std::string& typed) {
  if (typed.size() != kServiceCodeLength)
    return false;
  const std::string hash = zb::profile().getString(kServiceCodeSection, kServiceCodeKey);
  return !hash.empty() && zb::verifyPassword(hash, typed);
}
