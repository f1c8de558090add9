// Loading the ISDN client's library: the binding finds the eight entry points by name, and
// CapiLoad gives -1, -2 or -3 for each way loading can fail.

#include "link/CapiClient.h"
#include "platform/core/CapiBinding.h"
#include "platform/core/Profile.h"
#include "tools/zbsim/capisim/CapiSimControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The real library's entry points are found by name; nothing is called, since calling into it
// would probe for controllers.
TEST(CapiBindingTest, RealLibraryHasAllEightEntryPoints) {
  zb::CapiEntryPoints e;
  void* handle = nullptr;
  int r = zb::BindCapiLibrary("libcapi20.so.3", &e, &handle);
  if (r == zb::CAPI_BIND_NO_LIBRARY)
    GTEST_SKIP() << "libcapi20.so.3 is not installed (scripts/setup installs it)";
  ASSERT_EQ(r, zb::CAPI_BIND_OK);
  EXPECT_NE(e.isInstalled, nullptr);
  EXPECT_NE(e.registerApp, nullptr);
  EXPECT_NE(e.release, nullptr);
  EXPECT_NE(e.putMessage, nullptr);
  EXPECT_NE(e.getMessage, nullptr);
  EXPECT_NE(e.getProfile, nullptr);
  EXPECT_NE(e.getVersion, nullptr);
  EXPECT_NE(e.waitForMessage, nullptr);
  zb::CloseCapiLibrary(handle);
}

TEST(CapiBindingTest, LibraryWithoutTheEntryPointsIsClosedAgain) {
  zb::CapiEntryPoints e;
  void* handle = reinterpret_cast<void*>(1);
  // libm is a library that loads but has none of them.
  EXPECT_EQ(zb::BindCapiLibrary("libm.so.6", &e, &handle), zb::CAPI_BIND_MISSING);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(e.getMessage, nullptr);
}

struct LoadRow {
  const char* name;
  std::string library;
  unsigned installed;      // what the simulated controller's installed-check answers
  unsigned registerResult; // and its registration
  int expected;
};

void PrintTo(const LoadRow& row, std::ostream* os) {
  *os << row.name;
}

class CapiLoadTest : public ::testing::TestWithParam<LoadRow> {
protected:
  void SetUp() override { zbcapisim_reset(); }
  void TearDown() override {
    CapiUnload();
    zbcapisim_reset();
  }
};

TEST_P(CapiLoadTest, Result) {
  const LoadRow& row = GetParam();
  zbcapisim_set_installed(row.installed);
  zbcapisim_set_register_result(row.registerResult);
  zbcapisim_set_controllers(2);
  zb::profile().writeString("Main", "CapiLibrary", row.library);
  EXPECT_EQ(CapiLoad(), row.expected);
  if (row.expected != 0) {
    EXPECT_EQ(CapiControllerCount(), 0) << "nothing of a failed load stays";
    EXPECT_EQ(CapiConnect("123"), CAPI_STEP_FAILED) << "no ISDN: no call is placed";
    return;
  }
  EXPECT_EQ(CapiControllerCount(), 2);
  EXPECT_EQ(CapiApplId(), 7);
  unsigned connections, blocks, size;
  zbcapisim_registration(&connections, &blocks, &size);
  EXPECT_EQ(connections, 1u);
  EXPECT_EQ(blocks, 4u);
  EXPECT_EQ(size, 2048u);
  EXPECT_EQ(CapiLoad(), 0) << "loaded once for the program's life";
}

const std::string kSim = ZB_CAPISIM_PATH;
const std::string kSimWithoutGet = ZB_CAPISIM_NOGET_PATH;

const LoadRow kLoadRows[] = {
    {"Loaded", kSim, 0, 0, 0},
    {"LibraryMissing", "libzb-no-such-capi.so", 0, 0, CAPI_LOAD_NO_LIBRARY},
    {"EntryPointMissing", kSimWithoutGet, 0, 0, CAPI_LOAD_NOT_INSTALLED},
    {"NotInstalled", kSim, CAPI_REG_NOT_INSTALLED, 0, CAPI_LOAD_NOT_INSTALLED},
    {"RegistrationRefused", kSim, 0, 0x1001, CAPI_LOAD_NOT_REGISTERED},
};

INSTANTIATE_TEST_SUITE_P(Rows, CapiLoadTest, ::testing::ValuesIn(kLoadRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
