/*
 * Runs the installation step against temporary folders and checks what it leaves in the profile,
 * in the copied data and in its report. Most tests call Install directly: the fixture lays out a
 * small data folder, a test adjusts the options, and the result is read from the report and from
 * the profile, often reopened from disk. The order of runs matters in several tests, because a
 * second run on the same profile has to keep some entries and rewrite others. The last test starts
 * the built program through the shell and passes its settings in environment variables.
 */
#include "tools/zbinstall/Install.h"

#include "platform/core/Secrets.h"
#include "shell/ServiceCode.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using zbinstall::Install;
using zbinstall::InstallOptions;
using zbinstall::InstallReport;
using zbtest::readFile;
using zbtest::TempFolder;
using zbtest::writeFile;

// Builds a data folder with one message file and a values file for each test. The folder meant for
// copies is only named here, not created.
class InstallTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(m_dir.file("data/QM-ZB470NE(G)/English"));
    writeFile(m_dir.file("data/QM-ZB470NE(G)/English/Message.txt"), "shipped");
    // The Install Dir entry is a decoy: the folder found at run time must win over a value in this
    // file.
    writeFile(m_dir.file("data/ZB470PC-install.ini"), "; installation values\n"
                                                      "[Systemdata]\n"
                                                      "ButtonOk=Ok\n"
                                                      "ButtonCancel=Cancel\n"
                                                      "[Main]\n"
                                                      "Install Dir=/not/this\n");
    m_options.dataDir = m_dir.file("data");
    m_options.copyFolder = m_dir.file("share/zb470pc");
  }
  // The path is resolved because Install records the resolved form when the data is used in place.
  std::string dataPath() const { return fs::canonical(m_dir.file("data")).string(); }

  TempFolder m_dir;
  InstallOptions m_options;
};

TEST_F(InstallTest, WritesInstallDirMergesValuesAndProvidesADealerPassword) {
  zb::Profile profile(m_dir.file("cfg/ZB470PC.ini"));
  InstallReport report;
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  EXPECT_FALSE(report.copied);
  EXPECT_EQ(dataPath(), report.installDir);
  // ButtonOk and ButtonCancel. Neither Install Dir nor the password hash is counted.
  EXPECT_EQ(2, report.keysAdded);

  // A second Profile on the same path reads the file again, so the checks see what was really
  // saved and not what the first object holds in memory.
  zb::Profile saved(profile.path());
  EXPECT_EQ(dataPath(), saved.getString("Main", "Install Dir"));
  EXPECT_EQ("Ok", saved.getString("Systemdata", "ButtonOk"));
  EXPECT_EQ("Cancel", saved.getString("Systemdata", "ButtonCancel"));

  // No password was given, so a five-character one is made up. The report is where its plain text
  // comes out; the profile holds just the hash.
  ASSERT_EQ(5u, report.newDealerPassword.size());
  std::string hash = saved.getString("Main", zbinstall::kDealerPasswordKey);
  EXPECT_TRUE(zb::verifyPassword(hash, report.newDealerPassword));
  EXPECT_EQ(std::string::npos, readFile(profile.path()).find(report.newDealerPassword));
}

TEST_F(InstallTest, RunningAgainKeepsTheUsersValuesAndTheDealerPassword) {
  zb::Profile profile(m_dir.file("p.ini"));
  InstallReport report;
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  std::string hash = profile.getString("Main", zbinstall::kDealerPasswordKey);
  // Two changes with opposite outcomes: the merge adds missing keys only, so the button text
  // survives, while Install Dir is written on each successful run and goes back to the data
  // folder.
  ASSERT_EQ(0, profile.writeString("Systemdata", "ButtonOk", "users own"));
  ASSERT_EQ(0, profile.writeString("Main", "Install Dir", "/elsewhere"));

  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  // The report object is reused from the first run, so these checks also show that its old count
  // of 2 and old password do not linger.
  EXPECT_EQ(0, report.keysAdded);
  EXPECT_EQ("", report.newDealerPassword);
  zb::Profile saved(profile.path());
  EXPECT_EQ("users own", saved.getString("Systemdata", "ButtonOk"));
  EXPECT_EQ(dataPath(), saved.getString("Main", "Install Dir"));
  EXPECT_EQ(hash, saved.getString("Main", zbinstall::kDealerPasswordKey));
}

TEST_F(InstallTest, GivenDealerPasswordReplacesAnotherOne) {
  zb::Profile profile(m_dir.file("p.ini"));
  InstallReport report;
  m_options.dealerPassword = "54321";
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  // A password the caller supplied is not handed back as a new one.
  EXPECT_EQ("", report.newDealerPassword);
  std::string hash = profile.getString("Main", zbinstall::kDealerPasswordKey);
  EXPECT_TRUE(zb::verifyPassword(hash, "54321"));

  // The same password again leaves the stored hash alone; another one replaces it.
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  // The hash text itself is compared, since verifying the password would also succeed after it had
  // been hashed again.
  EXPECT_EQ(hash, profile.getString("Main", zbinstall::kDealerPasswordKey));
  m_options.dealerPassword = "99999";
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  hash = profile.getString("Main", zbinstall::kDealerPasswordKey);
  EXPECT_TRUE(zb::verifyPassword(hash, "99999"));
  EXPECT_FALSE(zb::verifyPassword(hash, "54321"));
}

TEST_F(InstallTest, TheServiceCodeIsKeptOnlyAsASaltedHash) {
  // The program reads the setting the installation writes.
  EXPECT_STREQ(zbinstall::kServiceCodeKey, kServiceCodeKey);
  EXPECT_EQ(zbinstall::kServiceCodeLength, kServiceCodeLength);
  // The fixture's values file has no default service code, so the shipped file takes its place.
  // SetUp already wrote a file of that name, and without overwrite_existing copy_file would throw.
  fs::copy_file(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini",
                m_dir.file("data/ZB470PC-install.ini"), fs::copy_options::overwrite_existing);
  zb::Profile profile(m_dir.file("p.ini"));
  InstallReport report;

  // Without a code the installation's default hash is merged: the shipped code.
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  std::string hash = profile.getString("Main", zbinstall::kServiceCodeKey);
  EXPECT_TRUE(zb::verifyPassword(hash, "HGASLB847"));

  // A given code replaces it, as a hash only; running again without one keeps it.
  m_options.serviceCode = "ZX81SPECC";
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  hash = profile.getString("Main", zbinstall::kServiceCodeKey);
  EXPECT_TRUE(zb::verifyPassword(hash, "ZX81SPECC"));
  EXPECT_FALSE(zb::verifyPassword(hash, "HGASLB847"));
  EXPECT_EQ(std::string::npos, readFile(profile.path()).find("ZX81SPECC"));
  m_options.serviceCode.clear();
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  EXPECT_EQ(hash, zb::Profile(profile.path()).getString("Main", zbinstall::kServiceCodeKey));

  // A code that could never be typed as 9 characters is refused and nothing is written.
  ASSERT_EQ(0, profile.writeString("Main", "Install Dir", "/elsewhere"));
  // Eight and ten characters, one on either side of the required nine.
  for (const char* wrong : {"ZX81SPEC", "ZX81SPECCY"}) {
    m_options.serviceCode = wrong;
    EXPECT_EQ(zbinstall::INSTALL_BAD_SERVICE_CODE, Install(profile, m_options, report)) << wrong;
  }
  zb::Profile saved(profile.path());
  EXPECT_EQ(hash, saved.getString("Main", zbinstall::kServiceCodeKey));
  EXPECT_EQ("/elsewhere", saved.getString("Main", "Install Dir"));
}

TEST_F(InstallTest, ReadOnlyDataIsCopiedWithoutOverwritingEditedFiles) {
  // Replacing the permission check forces the copy whatever the real folder allows, so this test
  // also works for root.
  m_options.canWriteIn = [](const std::string&) { return false; };
  // A file the user edited in an earlier copy stays as it is.
  fs::create_directories(m_dir.file("share/zb470pc/QM-ZB470NE(G)/English"));
  writeFile(m_dir.file("share/zb470pc/QM-ZB470NE(G)/English/Message.txt"), "edited");
  // With the source read-only, a copy that simply took over its mode could not be edited by the
  // user; the S_IWUSR check below rules that out.
  ASSERT_EQ(0, chmod(m_dir.file("data/ZB470PC-install.ini").c_str(), 0444));

  zb::Profile profile(m_dir.file("p.ini"));
  InstallReport report;
  ASSERT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  EXPECT_TRUE(report.copied);
  EXPECT_EQ(m_dir.file("share/zb470pc"), report.installDir);
  EXPECT_EQ(report.installDir, profile.getString("Main", "Install Dir"));
  EXPECT_EQ("edited", readFile(m_dir.file("share/zb470pc/QM-ZB470NE(G)/English/Message.txt")));
  std::string copied = m_dir.file("share/zb470pc/ZB470PC-install.ini");
  EXPECT_EQ(readFile(m_dir.file("data/ZB470PC-install.ini")), readFile(copied));
  struct stat st;
  ASSERT_EQ(0, stat(copied.c_str(), &st));
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  // The values are merged on the copying path too.
  EXPECT_EQ("Ok", profile.getString("Systemdata", "ButtonOk"));
}

TEST_F(InstallTest, FolderWithoutWritePermissionIsFoundOut) {
  // Root can write in spite of the mode bits, so the folder would count as writable and nothing
  // would be copied.
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind root";
  ASSERT_EQ(0, chmod(m_dir.file("data").c_str(), 0555));
  zb::Profile profile(m_dir.file("p.ini"));
  InstallReport report;
  // EXPECT and not ASSERT: a failure must not leave the test before the next line gives the folder
  // its write permission back.
  EXPECT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  chmod(m_dir.file("data").c_str(), 0755);
  EXPECT_TRUE(report.copied);
}

TEST_F(InstallTest, MissingDataFolderOrValuesFile) {
  zb::Profile profile(m_dir.file("p.ini"));
  InstallReport report;
  m_options.dataDir = m_dir.file("nowhere");
  EXPECT_EQ(zbinstall::INSTALL_NO_DATA, Install(profile, m_options, report));
  // The failed run must not leave a path to a folder that does not exist.
  EXPECT_FALSE(profile.hasKey("Main", "Install Dir"));

  m_options.dataDir = m_dir.file("data");
  fs::remove(m_dir.file("data/ZB470PC-install.ini"));
  // A missing values file is no failure: the report notes it and Install Dir is still written.
  EXPECT_EQ(zbinstall::INSTALL_OK, Install(profile, m_options, report));
  EXPECT_TRUE(report.valuesMissing);
  EXPECT_EQ(dataPath(), profile.getString("Main", "Install Dir"));
}

// Reads the real shipped file instead of the fixture's, so a mistake in its syntax shows up here.
TEST(InstallData, ShippedValuesFileReads) {
  zb::Profile values(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  EXPECT_EQ(zb::PROFILE_OK, values.loadResult());
  EXPECT_TRUE(values.hasSection("Main"));
}

TEST(InstallProgram, InstallsIntoTheProfileNamedByTheEnvironment) {
  TempFolder dir;
  fs::create_directories(dir.file("data"));
  writeFile(dir.file("data/ZB470PC-install.ini"), "[Systemdata]\nButtonOk=Ok\n");
  // The variables are set for this one command only. The single quotes keep paths with spaces or
  // brackets whole for the shell.
  std::string command = "ZB470PC_PROFILE='" + dir.file("p.ini") +
                        "' ZB470PC_DEALER_PASSWORD=12345 '" + ZB_BINARY_DIR + "/bin/zbinstall' '" +
                        dir.file("data") + "' > '" + dir.file("out") + "'";
  ASSERT_EQ(0, std::system(command.c_str()));
  zb::Profile p(dir.file("p.ini"));
  EXPECT_EQ(fs::canonical(dir.file("data")).string(), p.getString("Main", "Install Dir"));
  EXPECT_EQ("Ok", p.getString("Systemdata", "ButtonOk"));
  EXPECT_TRUE(zb::verifyPassword(p.getString("Main", zbinstall::kDealerPasswordKey), "12345"));
  EXPECT_EQ(std::string::npos, readFile(dir.file("out")).find("12345"));

  // Running the step again with another password in the variable replaces the stored hash;
  // without the variable the installed password stays.
  std::string again = "ZB470PC_PROFILE='" + dir.file("p.ini") +
                      "' ZB470PC_DEALER_PASSWORD=67890 '" + ZB_BINARY_DIR + "/bin/zbinstall' '" +
                      dir.file("data") + "' > '" + dir.file("out") + "'";
  ASSERT_EQ(0, std::system(again.c_str()));
  // env -u removes the variable even when the tests themselves were started with it set.
  std::string unset = "env -u ZB470PC_DEALER_PASSWORD ZB470PC_PROFILE='" + dir.file("p.ini") +
                      "' '" + ZB_BINARY_DIR + "/bin/zbinstall' '" + dir.file("data") + "' > '" +
                      dir.file("out") + "'";
  ASSERT_EQ(0, std::system(unset.c_str()));
  std::string hash =
      zb::Profile(dir.file("p.ini")).getString("Main", zbinstall::kDealerPasswordKey);
  EXPECT_TRUE(zb::verifyPassword(hash, "67890"));
  EXPECT_FALSE(zb::verifyPassword(hash, "12345"));
  // The output file is overwritten by each run, so this looks at the last one only, which had no
  // new password to announce.
  EXPECT_EQ(std::string::npos, readFile(dir.file("out")).find("dealer password"));

  // The service code from the environment, stored as a hash and never printed; one of the
  // wrong length fails the step.
  std::string code = "ZB470PC_PROFILE='" + dir.file("p.ini") +
                     "' ZB470PC_SERVICE_CODE=Q7W8E9R0T '" + ZB_BINARY_DIR + "/bin/zbinstall' '" +
                     dir.file("data") + "' > '" + dir.file("out") + "'";
  ASSERT_EQ(0, std::system(code.c_str()));
  EXPECT_TRUE(zb::verifyPassword(
      zb::Profile(dir.file("p.ini")).getString("Main", zbinstall::kServiceCodeKey), "Q7W8E9R0T"));
  EXPECT_EQ(std::string::npos, readFile(dir.file("out")).find("Q7W8E9R0T"));
  EXPECT_EQ(std::string::npos, readFile(dir.file("p.ini")).find("Q7W8E9R0T"));
  // The order of the redirections counts: 2>&1 after the file sends the error message there too,
  // where the check below looks for it.
  std::string shortCode = "ZB470PC_PROFILE='" + dir.file("p.ini") +
                          "' ZB470PC_SERVICE_CODE=1234 '" + ZB_BINARY_DIR + "/bin/zbinstall' '" +
                          dir.file("data") + "' > '" + dir.file("out") + "' 2>&1";
  EXPECT_NE(0, std::system(shortCode.c_str()));
  EXPECT_NE(std::string::npos, readFile(dir.file("out")).find("9 characters"));

  // Without a data folder argument the program must end with a failure status; its message is
  // dropped to keep the test output short.
  std::string usage = "'" + std::string(ZB_BINARY_DIR) + "/bin/zbinstall' 2>/dev/null";
  EXPECT_NE(0, std::system(usage.c_str()));
}

} // namespace
