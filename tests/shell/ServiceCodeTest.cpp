// The service access code: compared with the installed salted hash, and only at its length.
#include "shell/ServiceCode.h"

#include "platform/core/Profile.h"
#include "platform/core/Secrets.h"

#include <gtest/gtest.h>

namespace {

// Installs hashes in the shared profile and checks which typed codes IsServiceCode accepts. Each
// write replaces the hash that the calls after it compare with, so the order of the steps matters.
TEST(ServiceCodeTest, ComparedOnlyAtNineCharactersAndOnlyWithAnInstalledHash) {
  zb::profile().writeString(kServiceCodeSection, kServiceCodeKey, "");
  EXPECT_FALSE(IsServiceCode("HGASLB847")) << "no hash installed";
  std::string hash;
  ASSERT_EQ(zb::hashPassword("12345678", hash), zb::SECRET_OK);
  zb::profile().writeString(kServiceCodeSection, kServiceCodeKey, hash);
  EXPECT_FALSE(IsServiceCode("12345678")) << "a hash of 8 characters is never compared";
  ASSERT_EQ(zb::hashPassword("123456789", hash), zb::SECRET_OK);
  zb::profile().writeString(kServiceCodeSection, kServiceCodeKey, hash);
  EXPECT_TRUE(IsServiceCode("123456789"));
  // The nine-character hash is still installed here, so one character more must fail.
  EXPECT_FALSE(IsServiceCode("1234567890"));
  EXPECT_FALSE(IsServiceCode(""));
}

} // namespace
