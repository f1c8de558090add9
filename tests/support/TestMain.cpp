// The main of every test program. Before any test runs the program takes a scratch home of its
// own: the profile (ZB470PC_PROFILE, beside which the component registry lies), the XDG folders
// and HOME all point into a fresh temporary folder, whatever the environment holds, so that a
// test program run by hand (outside ctest, with --gtest_filter) never reads or rewrites the
// user's profile, component registry or data. The lock files of the serial devices it opens
// (ZB470PC_LOCK_DIR) go there too, never into /var/lock. The folder goes when the program ends.
//
// The program's own assertions are on in every test program, whatever the build
// (ZB470PC_ASSERT=1): a command registered twice, say, stops the test there.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder under $TMPDIR (else /tmp); empty when none could be made.
std::string MakeScratchHome() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") +
                        "/zbtest-home-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    return std::string();
  return pattern;
}

bool UseScratchHome(const std::string& home) {
  struct Folder {
    const char* variable;
    const char* name;
  };
  static const Folder kFolders[] = {{"HOME", "home"},
                                    {"XDG_CONFIG_HOME", "config"},
                                    {"XDG_DATA_HOME", "data"},
                                    {"XDG_CACHE_HOME", "cache"},
                                    {"XDG_STATE_HOME", "state"},
                                    {"XDG_RUNTIME_DIR", "runtime"}};
  for (const Folder& f : kFolders) {
    const std::string path = home + "/" + f.name;
    if (::mkdir(path.c_str(), 0700) != 0 || ::setenv(f.variable, path.c_str(), 1) != 0)
      return false;
  }
  const std::string profile = home + "/config/Velmarode/ZB470PC.ini";
  std::error_code ec;
  fs::create_directories(home + "/config/Velmarode", ec);
  const std::string locks = home + "/lock";
  return !ec && ::mkdir(locks.c_str(), 0700) == 0 &&
         ::setenv("ZB470PC_LOCK_DIR", locks.c_str(), 1) == 0 &&
         ::setenv("ZB470PC_PROFILE", profile.c_str(), 1) == 0;
}

} // namespace

int main(int argc, char** argv) {
  const std::string home = MakeScratchHome();
  if (home.empty() || !UseScratchHome(home)) {
    std::fprintf(stderr, "%s: cannot make a scratch home for the tests\n", argv[0]);
    return 2;
  }
  if (::setenv("ZB470PC_ASSERT", "1", 1) != 0) {
    std::fprintf(stderr, "%s: cannot switch the assertions on\n", argv[0]);
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(home, ec);
  return result;
}
