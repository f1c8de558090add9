// A test program run by hand, outside ctest and with a filter, keeps off the user's files: the
// forms' tests register the grid control (the component registry beside the profile) and write
// the profile, and none of it may land in the home folder of the user who runs them.

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

// Every file below folder, as paths relative to it.
std::string FilesBelow(const std::string& folder) {
  std::string out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (!e.is_directory())
      out += std::filesystem::relative(e.path(), folder).string() + "\n";
  return out;
}

TEST(TestHome, AProgramRunByHandWritesNothingInTheUsersHome) {
  zbtest::TempFolder home;
  const std::string command =
      "env -u ZB470PC_PROFILE -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME "
      "-u XDG_STATE_HOME HOME='" +
      home.path() + "' QT_QPA_PLATFORM=offscreen '" + ZB_BINARY_DIR +
      "/bin/forms_system_test' "
      "--gtest_filter=SettingFormTest.CommandOpensTheFormAndASecondOneActivatesIt "
      "> /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(FilesBelow(home.path()), "");
}

// This program itself runs with a scratch home of its own.
TEST(TestHome, TheProgramsProfileAndFoldersAreScratch) {
  for (const char* variable : {"ZB470PC_PROFILE", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const char* value = std::getenv(variable);
    ASSERT_NE(value, nullptr) << variable;
    EXPECT_NE(std::string(value).find("/zbtest-home-"), std::string::npos)
        << variable << "=" << value;
  }
}

} // namespace
