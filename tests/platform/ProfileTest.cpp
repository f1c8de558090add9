/*
 * Checks an INI-style settings store by writing through one Profile object and reading the file
 * back, often through a second object so that the answers come from disk and not from memory. The
 * tests cover the escaping of names and values, case-blind lookup, number parsing, deletion,
 * merging, failed saves and lenient reading. The last ones check how the default path is chosen
 * from the environment and how the process-wide profile is swapped. Profiles under test live in a
 * temporary folder of their test.
 */
#include "platform/core/Profile.h"

#include "tests/support/TempFolder.h"

#include <climits>
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using zb::Profile;
using zbtest::readFile;
using zbtest::TempFolder;
using zbtest::writeFile;

struct Awkward {
  std::string section, key, value;
};

// Names and values that clash with the file's own syntax: an equals sign in a key, a leading
// semicolon or bracket, line breaks, outer blanks. The percent entries guard against decoding too
// much: "%41 stays %41" must not come back as "A stays A". The value with a NUL needs its explicit
// length of 3, as the bare literal would stop after "a".
const Awkward kAwkward[] = {
    {"Systemdata\\System Day/Night", "BeforeWindowWidth", "640"},
    {"UsedFiles", "&1 ", "/home/u/a b.DMA"},
    {"UsedFiles", "&2 ", "  blanks around  "},
    {"Systemdata\\Edit Screen                      7", "x", "y"},
    {"with ] inside", "k", "v"},
    {"[bracketed]", "k", "v"},
    {"line\nbreak", "k", "v"},
    {"S", "a=b", "c=d"},
    {"S", ";semicolon", "v"},
    {"S", "#hash", "v"},
    {"S", "[open", "v"},
    {"S", "", "empty key"},
    {"S", "crlf", "one\r\ntwo"},
    {"S", "percent", "%41 stays %41, 100% and %H:%M:%S"},
    {"S", "trailing percent", "50%"},
    {"S", "high bytes", "\x80\x9f\xe9\xff"},
    {"S", "nul", std::string("a\0b", 3)},
    {"S", "empty", ""},
    {"S", "%25", "key with an escape-like name"},
    {"S", " leading blank", "=starts with equals"},
    {"", "empty section name", "v"},
};

TEST(Profile, AwkwardNamesAndValuesComeBackAsWritten) {
  TempFolder dir;
  {
    // The inner scope ends this object before the second one loads the file, so nothing can be
    // answered from its memory.
    Profile p(dir.file("p.ini"));
    for (const Awkward& a : kAwkward)
      ASSERT_EQ(zb::PROFILE_OK, p.writeString(a.section, a.key, a.value)) << a.key;
  }
  Profile again(dir.file("p.ini"));
  ASSERT_EQ(zb::PROFILE_OK, again.loadResult());
  for (const Awkward& a : kAwkward) {
    EXPECT_TRUE(again.hasKey(a.section, a.key)) << a.section << "/" << a.key;
    // The fallback "missing" keeps an absent key from passing for the entry whose stored value is
    // empty.
    EXPECT_EQ(a.value, again.getString(a.section, a.key, "missing")) << a.section << "/" << a.key;
  }
  std::vector<std::string> used = again.keys("UsedFiles");
  EXPECT_EQ((std::vector<std::string>{"&1 ", "&2 "}), used);
  EXPECT_TRUE(again.hasSection("Systemdata\\System Day/Night"));
  // The usual names stand in the file as they are.
  std::string text = readFile(dir.file("p.ini"));
  EXPECT_NE(std::string::npos, text.find("[Systemdata\\System Day/Night]\n"));
  EXPECT_NE(std::string::npos, text.find("\n&1 =/home/u/a b.DMA\n"));
}

TEST(Profile, NamesMatchIgnoringCaseAndKeepTheirFirstSpelling) {
  TempFolder dir;
  Profile p(dir.file("p.ini"));
  ASSERT_EQ(0, p.writeString("Main", "Install Dir", "/a"));
  EXPECT_EQ("/a", p.getString("MAIN", "install dir"));
  // A write under another spelling replaces the value in place: no second section or key appears,
  // and the listed names stay as first written.
  ASSERT_EQ(0, p.writeString("main", "INSTALL DIR", "/b"));
  EXPECT_EQ((std::vector<std::string>{"Main"}), p.sections());
  EXPECT_EQ((std::vector<std::string>{"Install Dir"}), p.keys("Main"));
  EXPECT_EQ("/b", p.getString("Main", "Install Dir"));
}

TEST(Profile, GetIntReadsLikeAtoi) {
  TempFolder dir;
  Profile p(dir.file("p.ini"));
  // Parsing skips leading blanks, takes a sign and stops at the first other character, so "  -7x"
  // gives -7 and "0x10" gives 0. Numbers too large for an int are clamped to its limits. A key
  // that exists but holds no number gives 0; the default 42 is for a missing key or section only.
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"12", 12},
               {"  -7x", -7},
               {"+3", 3},
               {"abc", 0},
               {"", 0},
               {"99999999999", INT_MAX},
               {"-99999999999", INT_MIN},
               {"0x10", 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(0, p.writeString("Main", "v", c.text));
    EXPECT_EQ(c.expected, p.getInt("Main", "v", 42)) << c.text;
  }
  EXPECT_EQ(42, p.getInt("Main", "absent", 42));
  EXPECT_EQ(42, p.getInt("Absent", "v", 42));
  ASSERT_EQ(0, p.writeInt("Main", "n", -640));
  EXPECT_EQ("-640", p.getString("Main", "n"));
}

TEST(Profile, DeleteKeyAndSection) {
  TempFolder dir;
  Profile p(dir.file("p.ini"));
  ASSERT_EQ(0, p.writeString("A", "k1", "1"));
  ASSERT_EQ(0, p.writeString("A", "k2", "2"));
  ASSERT_EQ(0, p.writeString("B", "k", "3"));
  EXPECT_EQ(zb::PROFILE_OK, p.deleteKey("A", "K1"));
  EXPECT_EQ(zb::PROFILE_NOT_FOUND, p.deleteKey("A", "k1"));
  EXPECT_EQ(zb::PROFILE_NOT_FOUND, p.deleteKey("C", "k1"));
  EXPECT_EQ(zb::PROFILE_OK, p.deleteSection("b"));
  EXPECT_EQ(zb::PROFILE_NOT_FOUND, p.deleteSection("B"));

  // Read anew from the file, which shows that the deletions were saved and not just made in
  // memory.
  Profile again(dir.file("p.ini"));
  EXPECT_EQ((std::vector<std::string>{"A"}), again.sections());
  EXPECT_EQ((std::vector<std::string>{"k2"}), again.keys("A"));
}

TEST(Profile, MergeAddsMissingKeysAndNeverOverwrites) {
  TempFolder dir;
  Profile user(dir.file("user.ini"));
  ASSERT_EQ(0, user.writeString("Systemdata", "ButtonOk", "mine"));
  ASSERT_EQ(0, user.writeString("Main", "Maximized", "0"));
  writeFile(dir.file("install.ini"), "; the installation's values\r\n"
                                     "[Systemdata]\r\n"
                                     "ButtonOk=theirs\r\n"
                                     "BUTTONCANCEL=Cancel\r\n"
                                     "\r\n"
                                     "[Systemdata\\System Timers]\r\n"
                                     "GridCount=1\r\n"
                                     "[Empty]\r\n");
  Profile install(dir.file("install.ini"));
  int added = -1;
  ASSERT_EQ(zb::PROFILE_OK, user.merge(install, &added));
  // Two keys are new, BUTTONCANCEL and GridCount. ButtonOk exists already and keeps "mine"; the
  // section Empty is taken over too but has no key to count.
  EXPECT_EQ(2, added);

  Profile again(dir.file("user.ini"));
  EXPECT_EQ("mine", again.getString("Systemdata", "ButtonOk"));
  EXPECT_EQ("Cancel", again.getString("Systemdata", "ButtonCancel"));
  EXPECT_EQ("1", again.getString("Systemdata\\System Timers", "GridCount"));
  EXPECT_EQ("0", again.getString("Main", "Maximized"));
  EXPECT_TRUE(again.hasSection("Empty"));

  // A second merge finds nothing to add.
  ASSERT_EQ(zb::PROFILE_OK, again.merge(install, &added));
  // The count is set afresh by each merge: it goes from 2 to 0 and does not add up.
  EXPECT_EQ(0, added);
}

TEST(Profile, InterruptedSaveLeavesTheOldFile) {
  TempFolder dir;
  std::string path = dir.file("p.ini");
  Profile p(path);
  ASSERT_EQ(0, p.writeString("Main", "Install Dir", "/old"));
  std::string before = readFile(path);

  // A hook that returns false stops the save after the new content is prepared but before it
  // replaces the old file.
  p.setBeforeRenameHook([] { return false; });
  EXPECT_EQ(zb::PROFILE_WRITE_FAILED, p.writeString("Main", "Install Dir", "/new"));
  EXPECT_EQ(zb::PROFILE_WRITE_FAILED, p.writeString("Other", "k", "v"));
  EXPECT_EQ(before, readFile(path));
  EXPECT_EQ("/old", Profile(path).getString("Main", "Install Dir"));
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(1, files);

  p.setBeforeRenameHook(nullptr);
  EXPECT_EQ(zb::PROFILE_OK, p.writeString("Main", "Install Dir", "/newer"));
  EXPECT_EQ("/newer", Profile(path).getString("Main", "Install Dir"));
  // This value comes from a write that failed above. A failed save leaves the change in the
  // object's memory, and the next save that succeeds writes it out as well.
  EXPECT_EQ("v", Profile(path).getString("Other", "k"));
}

TEST(Profile, FileIsPrivateAndItsFolderIsCreated) {
  TempFolder dir;
  std::string path = dir.file("Velmarode/deeper/ZB470PC.ini");
  Profile p(path);
  ASSERT_EQ(0, p.writeString("Main", "User pwd", "hash"));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST(Profile, UnreadableFileIsNeverOverwritten) {
  TempFolder dir;
  std::string path = dir.file("p.ini");
  std::filesystem::create_directory(path); // exists, but cannot be read as a file
  // A path that exists but cannot be read blocks later writes, since saving would replace unknown
  // content with the new value alone. A path with no file yet is different: the other tests write
  // to such paths freely.
  Profile p(path);
  EXPECT_EQ(zb::PROFILE_NOT_LOADED, p.loadResult());
  EXPECT_EQ(zb::PROFILE_NOT_LOADED, p.writeString("Main", "k", "v"));
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(Profile, HandWrittenFileReadsLeniently) {
  TempFolder dir;
  writeFile(dir.file("p.ini"), "orphan=before any section\n"
                               "[Main\n"
                               "no equals sign\n"
                               "a=%zz%4\n"
                               "[Main]\n"
                               "a=second wins\r\n"
                               "b=%41%62\n");
  Profile p(dir.file("p.ini"));
  EXPECT_EQ((std::vector<std::string>{"Main"}), p.sections());
  EXPECT_EQ("second wins", p.getString("Main", "a"));
  // Escapes are decoded in hand-written files too: hex 41 is "A" and 62 is "b".
  EXPECT_EQ("Ab", p.getString("Main", "b"));
  EXPECT_FALSE(p.hasKey("Main", "orphan"));
}

// Saves the variables that decide the profile path and puts them back after the test, also when it
// fails. The values are copied into strings because a later setenv may invalidate what getenv
// returned, and the flag tells an unset variable from an empty one.
class ProfileEnvironment : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"ZB470PC_PROFILE", "XDG_CONFIG_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      m_saved.push_back({name, v != nullptr, v != nullptr ? v : ""});
    }
  }
  void TearDown() override {
    for (const auto& s : m_saved) {
      if (s.set)
        setenv(s.name, s.value.c_str(), 1);
      else
        unsetenv(s.name);
    }
  }
  struct Saved {
    const char* name;
    bool set;
    std::string value;
  };
  std::vector<Saved> m_saved;
};

// Removes the strongest variable at each step to uncover the next. The override is taken as the
// complete path, while the other two are only base folders to which the program's own folder and
// file name are added.
TEST_F(ProfileEnvironment, PathFollowsTheOverrideThenXdgThenHome) {
  setenv("ZB470PC_PROFILE", "/tmp/x/test.ini", 1);
  setenv("XDG_CONFIG_HOME", "/xdg", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ("/tmp/x/test.ini", zb::defaultProfilePath());
  unsetenv("ZB470PC_PROFILE");
  EXPECT_EQ("/xdg/Velmarode/ZB470PC.ini", zb::defaultProfilePath());
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ("/home/u/.config/Velmarode/ZB470PC.ini", zb::defaultProfilePath());
}

TEST(Profile, ProcessWideProfileUsesTheTestsOwnFileAndCanBeReplaced) {
  const char* over = std::getenv("ZB470PC_PROFILE");
  // Must stop the test on null, since building a std::string from a null pointer is undefined.
  ASSERT_NE(nullptr, over);
  EXPECT_EQ(std::string(over), zb::profile().path());

  TempFolder dir;
  Profile mine(dir.file("p.ini"));
  zb::setProfile(&mine);
  EXPECT_EQ(&mine, &zb::profile());
  // Has to come before the local profile goes out of scope, because the process-wide pointer
  // refers to that very object.
  zb::setProfile(nullptr);
  EXPECT_EQ(std::string(over), zb::profile().path());
}

} // namespace
