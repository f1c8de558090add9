// The connections' saved values: kept in memory between reading and writing section "Main", the
// passwords encrypted there; without one installed, the profile's at once.
#include "link/ConnectionMemory.h"

#include "platform/core/Profile.h"

#include <gtest/gtest.h>

namespace {

// Checks CConnectionMemory against the profile in both its modes: values held in the object until
// Write, and, when built with false, values that pass straight through. The fixture clears the
// eight keys below before and after each test, so a key missing from the list could carry over
// into the next one. Stored reads the profile directly, past the class under test, and the last
// test covers the global accessor whose target SetConnectionMemory chooses.
constexpr const char* kKeys[] = {"LclPwd",  "TelPwd",     "PasswordSave",       "PhoneNumber",
                                 "AreaCode", "CountryName", "UsedCountryAndArea", "HistoryValid"};

class ConnectionMemoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* key : kKeys)
      zb::profile().deleteKey("Main", key);
  }
  void TearDown() override {
    // A memory installed by a test body is a local that no longer exists here, so the global
    // pointer must not keep it.
    SetConnectionMemory(nullptr);
    SetUp();
  }
  // An absent key and an empty stored value both read as "" here; only hasKey tells them apart.
  static std::string Stored(const char* key) { return zb::profile().getString("Main", key, ""); }
};

TEST_F(ConnectionMemoryTest, AFreshProfileGivesTheDefaults) {
  for (bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "kept" : "profile");
    CConnectionMemory memory(kept);
    memory.Read();
    EXPECT_EQ(memory.SavedLocalPassword(), "");
    EXPECT_EQ(memory.SavedRemotePassword(), "");
    EXPECT_FALSE(memory.PasswordSave());
    // An unset number reads as this text, not as an empty string, so a test for empty would miss
    // it.
    EXPECT_EQ(memory.PhoneNumber(), "Not Valid");
    const CConnectionMemory::DialHistory h = memory.GetDialHistory();
    EXPECT_EQ(h.countryName, "");
    EXPECT_EQ(h.areaCode, "Not Valid");
    EXPECT_FALSE(h.useCountryAndArea);
    EXPECT_FALSE(h.valid);
  }
}

TEST_F(ConnectionMemoryTest, KeptValuesReachTheProfileOnlyWhenWrittenAndThePasswordsEncrypted) {
  CConnectionMemory memory;
  memory.SetSavedLocalPassword("lcl-456");
  memory.SetSavedRemotePassword("tel-123");
  memory.SetPasswordSave(true);
  memory.SetPhoneNumber("0301234");
  memory.SetDialHistory({"Germany (49)", "30", true, true});
  for (const char* key : kKeys)
    EXPECT_EQ(Stored(key), "") << key << " before Write";
  memory.Write();
  EXPECT_FALSE(Stored("LclPwd").empty());
  // An empty value would pass this search too; the check above proves that something was stored.
  EXPECT_EQ(Stored("LclPwd").find("lcl-456"), std::string::npos);
  EXPECT_EQ(Stored("TelPwd").find("tel-123"), std::string::npos);
  EXPECT_EQ(Stored("PhoneNumber"), "0301234");

  // Read back by a kept memory and by the profile's.
  CConnectionMemory again;
  again.Read();
  // Needs no Read, since its getters see the profile's current content, as the garbage value below
  // shows again.
  CConnectionMemory profile(false);
  for (const CConnectionMemory* m : {&again, &profile}) {
    EXPECT_EQ(m->SavedLocalPassword(), "lcl-456");
    EXPECT_EQ(m->SavedRemotePassword(), "tel-123");
    EXPECT_TRUE(m->PasswordSave());
    EXPECT_EQ(m->PhoneNumber(), "0301234");
    const CConnectionMemory::DialHistory h = m->GetDialHistory();
    EXPECT_EQ(h.countryName, "Germany (49)");
    EXPECT_EQ(h.areaCode, "30");
    EXPECT_TRUE(h.useCountryAndArea);
    EXPECT_TRUE(h.valid);
  }

  // A forgotten password leaves no key; another user's value reads as none.
  again.SetSavedLocalPassword("");
  again.Write();
  EXPECT_FALSE(zb::profile().hasKey("Main", "LclPwd"));
  zb::profile().writeString("Main", "TelPwd", "garbage");
  EXPECT_EQ(profile.SavedRemotePassword(), "");
  // Until this Read the object still holds "tel-123"; an undecryptable value has to replace it
  // with none.
  again.Read();
  EXPECT_EQ(again.SavedRemotePassword(), "");
}

TEST_F(ConnectionMemoryTest, TheLinkReachesTheInstalledMemoryElseTheProfile) {
  CConnectionMemory memory;
  SetConnectionMemory(&memory);
  ConnectionMemory().SetPhoneNumber("555");
  EXPECT_EQ(memory.PhoneNumber(), "555");
  EXPECT_EQ(Stored("PhoneNumber"), "");
  SetConnectionMemory(nullptr);
  ConnectionMemory().SetPhoneNumber("777");
  EXPECT_EQ(Stored("PhoneNumber"), "777") << "written at once";
  // The uninstalled object keeps its own value, as the second number went past it.
  EXPECT_EQ(memory.PhoneNumber(), "555");
}

} // namespace
