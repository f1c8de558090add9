// Loading the ISDN client's library: the binding finds the eight entry points by name, and
// CapiLoad gives -1, -2 or -3 for each way loading can fail.

#include "link/CapiClient.h"
#include "link/LinkHost.h"
#include "platform/core/CapiBinding.h"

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
  int expected;
};

class CapiLoadTest : public ::testing::TestWithParam<LoadRow> {
protected:
  void TearDown() override { CapiUnload(); }
};

TEST_P(CapiLoadTest, Result) {
  const LoadRow& row = GetParam();
  LinkHost().WriteProfileString("Main", "CapiLibrary", row.library);
  EXPECT_EQ(CapiLoad(), row.expected);
  if (row.expected != 0) {
    EXPECT_EQ(CapiControllerCount(), 0) << "nothing of a failed load stays";
  }
}

const LoadRow kLoadRows[] = {
    {"LibraryMissing", "libzb-no-such-capi.so", CAPI_LOAD_NO_LIBRARY},
};

INSTANTIATE_TEST_SUITE_P(Rows, CapiLoadTest, ::testing::ValuesIn(kLoadRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
