// Indirect Remote in the main frame: enabled only with a modem line or the ISDN interface, the
// telephony manager made with the frame's "CapiSelect" and "UsedDeviceID" and its choices written
// back when the frame goes.
#include "app/MainFrame.h"
#include "link/ZbTelephonyApi.h"
#include "platform/core/Profile.h"
#include "shell/CommandIds.h"
#include "tests/ui/UiTestUtil.h"

#include <gtest/gtest.h>

namespace {

class IndirectRemoteTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  void SetUp() override {
    zb::profile().writeString("Main", "CapiLibrary", "libzb-test-no-capi.so");
    zb::profile().deleteKey("Modem Lines", "Line1");
  }
  void TearDown() override {
    frame.reset();
    SetFrameState(nullptr);
    zb::profile().deleteKey("Modem Lines", "Line1");
  }
  void make() {
    frame.reset();
    frame = std::make_unique<CMainFrame>();
    SetFrameState(frame.get());
    ASSERT_TRUE(frame->LoadMenus());
    frame->BuildMainMenu();
  }
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(IndirectRemoteTest, EnabledOnlyWithATelephonyInterface) {
  make();
  ASSERT_NE(TelephonyApi(), nullptr);
  EXPECT_FALSE(frame->CommandInputs().telephony);
  EXPECT_FALSE(frame->IsCommandEnabled(ID_CONNECT_INDIRECT));
  zb::profile().writeString("Modem Lines", "Line1", "/dev/null");
  make();
  EXPECT_TRUE(frame->CommandInputs().telephony);
  EXPECT_TRUE(frame->IsCommandEnabled(ID_CONNECT_INDIRECT));
  // Not while connected.
  frame->m_connKind = CONN_LOCAL;
  EXPECT_FALSE(frame->IsCommandEnabled(ID_CONNECT_INDIRECT));
  frame->m_connKind = CONN_NONE;
}

TEST_F(IndirectRemoteTest, TheManagerTakesAndGivesBackTheFramesChoices) {
  zb::profile().writeInt("Main", "CapiSelect", 1);
  zb::profile().writeInt("Main", "UsedDeviceID", 3);
  make();
  CTelephonyApi* api = TelephonyApi();
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->m_capiSelect, 1);
  EXPECT_EQ(api->m_usedDeviceId, 3);
  api->m_capiSelect = 0;
  api->m_usedDeviceId = 0;
  frame.reset();
  EXPECT_EQ(TelephonyApi(), nullptr);
  EXPECT_EQ(zb::profile().getInt("Main", "CapiSelect", -1), 0);
  EXPECT_EQ(zb::profile().getInt("Main", "UsedDeviceID", -1), 0);
}

} // namespace
