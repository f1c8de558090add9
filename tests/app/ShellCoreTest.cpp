// The plain parts of the application shell: the document's screen tables and labels, access
// passwords, the model/language folder scan, the instance lock, recent files, the font profile,
// titles and file-error texts.
#include "app/core/AccessLevel.h"
#include "shell/AppPaths.h"
#include "app/core/FontProfile.h"
#include "shell/FrameState.h"
#include "app/core/InstanceLock.h"
#include "app/core/ModelFolders.h"
#include "app/core/RecentFiles.h"
#include "platform/core/Profile.h"
#include "platform/core/Secrets.h"
#include "screens/model/PC470Doc.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using zbtest::TempFolder;

namespace {

// A profile of its own in a scratch folder (the key file of the secrets goes beside it).
class ShellCoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_profile = std::make_unique<zb::Profile>(m_dir.file("ZB470PC.ini"));
    zb::setProfile(m_profile.get());
  }
  void TearDown() override {
    zb::setProfile(nullptr);
    SetFrameState(nullptr);
  }
  TempFolder m_dir;
  std::unique_ptr<zb::Profile> m_profile;
};

std::vector<int> screenItems(int id) {
  int out[64];
  int n = CPC470Doc::GetScreenItems(id, out);
  return n < 0 ? std::vector<int>{-1} : std::vector<int>(out, out + n);
}

} // namespace

TEST(DocTables, RowsEndAtMinusOneAndHoldTheStatedTotals) {
  int edited = 0, shown = 0;
  for (int r = 0; r < 60; ++r) {
    for (int i = 0; i < 32 && CPC470Doc::s_editedItems[r][i] != -1; ++i)
      ++edited;
    for (int i = 0; i < 32 && CPC470Doc::s_shownItems[r][i] != -1; ++i)
      ++shown;
  }
  EXPECT_EQ(edited, 234);
  EXPECT_EQ(shown, 137);
  // Screen 43 edits the eleven items 231 to 241.
  EXPECT_EQ(screenItems(10042),
            (std::vector<int>{231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241}));
}

TEST(DocTables, ScreenItemsAreEditedAndShownOnceSorted) {
  EXPECT_EQ(screenItems(10003),
            (std::vector<int>{3, 4, 8, 25, 29, 52, 84, 88, 90, 123, 140, 142, 144}));
  EXPECT_TRUE(screenItems(10006).empty());
  EXPECT_EQ(screenItems(10000), std::vector<int>{-1});
  EXPECT_EQ(screenItems(10061), std::vector<int>{-1});
  // The largest row pair fits the 64 places the callers give.
  for (int id = 10001; id <= 10060; ++id)
    EXPECT_LE(screenItems(id).size(), 64u) << id;
}

TEST(DocTables, ScreensShareData) {
  struct Case {
    int a, b, expected;
  } cases[] = {
      {10001, 10046, 1}, // both edit item 32
      {10046, 10002, 1}, // both edit item 49
      {10005, 10001, 0}, {10001, 10061, 0},
      {10000, 10001, 0}, {10016, 10018, 1}, // screen 17 edits item 4, which screen 19 edits
      {10018, 10032, 1},                    // screen 19 shows item 8, which screen 33 edits
      {10032, 10018, 1},                    // screen 33 shows item 4, which screen 19 edits
      {10005, 10009, 1},                    // both edit item 146
      {10023, 10002, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CPC470Doc::ScreensShareData(c.a, c.b), c.expected) << c.a << " " << c.b;
  EXPECT_EQ(CPC470Doc::ScreensShareData(10024, 10001), 0);
}

TEST(DocTables, LinkedItemsInOrderOfFirstAppearance) {
  int out[300];
  ASSERT_EQ(CPC470Doc::GetLinkedItems(5, out), 5);
  EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{201, 8, 52, 4, 90}));
  int all = CPC470Doc::GetLinkedItems(300, out);
  EXPECT_GT(all, 5);
  std::vector<int> v(out, out + all);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(std::adjacent_find(v.begin(), v.end()), v.end()) << "an item listed twice";
  EXPECT_EQ(CPC470Doc::GetLinkedItems(0, out), 0);
  EXPECT_EQ(CPC470Doc::GetLinkedItems(-3, out), 0);
}

TEST(DocLabels, SectionOfTheTitlePatterns) {
  struct Case {
    const char* title;
    const char* section;
  } cases[] = {
      {"Ext. Jack CLIP/COLP Number 2", "Ext. Jack CLIP/COLP Number"},
      {"Dss Console Dss3 Pf", "Dss Console Pf"},
      {"Dss Console Dss3", "Dss Console Dss"},
      {"Dss Console Dss2 Co", "Dss Console Co"},
      {"LIMT Dss Console 4", "LIMT Dss Console"},
      {"LIMT Dss Console 3 Co", "LIMT Dss Console Co"},
      {"LIMT Flexible Pf Station (1-8)", "LIMT Flexible Pf Station"},
      {"System Timer", "System Timer"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CPC470Doc::LabelSection(c.title), c.section) << c.title;
}

TEST_F(ShellCoreTest, LabelsComeFromTheLanguageSectionElseTheKey) {
  // Sections named with blanks come from convert.txt.
  m_dir.write("M/L/L.LNG", "BEGIN\tMainFrame\r\n\tA\t\"B\"\r\n\tEmpty\t\"\"\r\nEND\r\n");
  m_dir.write("M/L/convert.txt", "@Dss Console Pf\r\nKey1=Button 1\r\n");
  AppPaths().Set(m_dir.path(), "M", "L");
  CFrameState state;
  ASSERT_EQ(state.LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
  SetFrameState(&state);
  CPC470Doc doc;
  EXPECT_EQ(doc.GetLabel("Key1", "Dss Console Dss4 Pf"), "Button 1");
  EXPECT_EQ(doc.GetLabel("Other", "Dss Console Dss4 Pf"), "Other");
  EXPECT_EQ(doc.GetLabel("A", "MainFrame"), "B");
  EXPECT_EQ(doc.GetLabel("Empty", "MainFrame"), "Empty");
  EXPECT_EQ(doc.GetLabel("Key1", "No Such Screen"), "Key1");
  EXPECT_EQ(doc.OpenView("CChildFrame", "CViewX", "x"), -1) << "no view host installed";
}

TEST(DocumentForItems, InstalledWhileItLivesAndForwardsToItsMapperAndImages) {
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  CFrameState state;
  SetFrameState(&state);
  {
    CPC470Doc doc;
    ASSERT_EQ(ScreenDocument(), &doc);
    EXPECT_EQ(&doc.WorkData(), &doc.m_workData);
    std::string text;
    EXPECT_EQ(doc.MapperGetText("no such key", 0, text), 20099);
    EXPECT_EQ(doc.MapperSetText("no such key", 0, "1"), 20099);
    std::vector<std::string> entries{"kept"};
    doc.ListExtensions("NoSuchList", entries);
    EXPECT_EQ(entries, std::vector<std::string>{"kept"});
    state.m_bUnmaskCells = 1;
    EXPECT_TRUE(doc.UnmaskCells());
    state.m_bUnmaskCells = 0;
    EXPECT_FALSE(doc.UnmaskCells());
  }
  EXPECT_EQ(ScreenDocument(), nullptr);
  SetFrameState(nullptr);
}

TEST(FileErrors, TextsOfTheCauses) {
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  EXPECT_EQ(FileErrorText(9, "/a/b.DMA"), "An error occurred while seeking in /a/b.DMA.");
  EXPECT_EQ(FileErrorText(2, "/a/b.DMA"), "/a/b.DMA was not found.");
  EXPECT_EQ(FileErrorText(5, "f"), "Access to f was denied.");
  for (int cause : {0, 7, 11, 12, 14, -1})
    EXPECT_EQ(FileErrorText(cause, "f"), "") << cause;
  CPC470Doc doc;
  // An empty file name takes the path name; a cause without a text is left to the caller.
  EXPECT_EQ(doc.ReportSaveLoadException("/p.DMA", 2, "", false, 0), 1);
  EXPECT_EQ(doc.ReportSaveLoadException("/p.DMA", 11, "", false, 0), 0);
}

TEST(Titles, ModelTextIsCutBeforeTheParenthesis) {
  EXPECT_EQ(ShortTitle("Dealer Version", "QM-ZB470NE(G)"), "Dealer Version - QM-ZB470NE");
  EXPECT_EQ(ShortTitle("User Version", "Plain"), "User Version - ");
  EXPECT_EQ(LongTitle("User Version", "A(B)(C)", "/x.DMA"), "User Version - A - /x.DMA");
}

TEST_F(ShellCoreTest, LevelOfPasswordComparesHashes) {
  std::string dealer;
  ASSERT_EQ(zb::hashPassword("Ab3xY", dealer), 0);
  m_profile->writeString("Main", "Dealer pwd", dealer);
  std::string user;
  ASSERT_EQ(accesspw::WriteUserPassword("user1", user), 0);
  EXPECT_NE(m_profile->getString("Main", "User pwd"), "user1");
  EXPECT_EQ(accesspw::ReadUserHash(), user);
  EXPECT_EQ(accesspw::LevelOfPassword("Ab3xY", user), 2);
  EXPECT_EQ(accesspw::LevelOfPassword("user1", user), 1);
  EXPECT_EQ(accesspw::LevelOfPassword("wrong", user), 0);
  EXPECT_EQ(accesspw::LevelOfPassword("", user), 0);
  // No limited-level password: the empty password opens the limited level.
  EXPECT_EQ(accesspw::LevelOfPassword("", ""), 1);
  // The empty password clears the stored one.
  ASSERT_EQ(accesspw::WriteUserPassword("", user), 0);
  EXPECT_TRUE(user.empty());
  EXPECT_FALSE(m_profile->hasKey("Main", "User pwd"));
}

TEST_F(ShellCoreTest, NoDealerHashOpensNoFullLevel) {
  EXPECT_EQ(accesspw::LevelOfPassword("", ""), 1);
  EXPECT_EQ(accesspw::LevelOfPassword("anything", ""), 0);
}

TEST_F(ShellCoreTest, RememberedLoginIsStoredEncrypted) {
  std::string login;
  EXPECT_FALSE(accesspw::ReadRememberedLogin(login));
  ASSERT_EQ(accesspw::WriteRememberedLogin("secret7"), 0);
  EXPECT_EQ(m_profile->getString("Main", "Manager pwd").find("secret7"), std::string::npos);
  ASSERT_TRUE(accesspw::ReadRememberedLogin(login));
  EXPECT_EQ(login, "secret7");
  // A value that cannot be decrypted counts as none.
  m_profile->writeString("Main", "Manager pwd", "not-ours");
  EXPECT_FALSE(accesspw::ReadRememberedLogin(login));
  EXPECT_TRUE(login.empty());
  accesspw::DeleteRememberedLogin();
  EXPECT_FALSE(m_profile->hasKey("Main", "Manager pwd"));
}

TEST(ModelFolders, ListsFoldersOnlyWithoutATableLimit) {
  TempFolder dir;
  dir.write("B/English/English.LNG", "");
  dir.write("A/German/x", "");
  dir.write("A/French/x", "");
  dir.write("A/file.txt", "");
  dir.write("readme.txt", "");
  std::string longName(31, 'M');
  dir.write(longName + "/L/x", "");
  for (int i = 0; i < 40; ++i)
    dir.write("Many/Lang" + std::to_string(i) + "/x", "");
  std::vector<CModelFolder> folders;
  ASSERT_EQ(EnumModelFolders(dir.path(), folders), 4);
  auto find = [&](const std::string& name) -> const CModelFolder* {
    for (const auto& f : folders)
      if (f.m_strModel == name)
        return &f;
    return nullptr;
  };
  ASSERT_NE(find("A"), nullptr);
  auto langs = find("A")->m_languages;
  std::sort(langs.begin(), langs.end());
  EXPECT_EQ(langs, (std::vector<std::string>{"French", "German"}));
  ASSERT_NE(find(longName), nullptr);
  ASSERT_NE(find("Many"), nullptr);
  EXPECT_EQ(find("Many")->m_languages.size(), 40u);

  TempFolder empty;
  EXPECT_EQ(EnumModelFolders(empty.path(), folders), 0);
  EXPECT_EQ(EnumModelFolders(empty.path() + "/missing", folders), -1);
  EXPECT_TRUE(folders.empty());
}

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
  TempFolder dir;
  std::string path = dir.file("zb470pc.lock");
  CInstanceLock first, second;
  ASSERT_EQ(first.Acquire(path), 0);
  EXPECT_EQ(second.Acquire(path), 1);
  first.Release();
  EXPECT_EQ(second.Acquire(path), 0);
  EXPECT_EQ(first.Acquire(dir.file("no/such/folder/lock")), -1);
}

TEST_F(ShellCoreTest, RecentFilesKeepFourMostRecentFirst) {
  CRecentFileList list("UsedFiles", "&%d ", 4, 30);
  EXPECT_EQ(list.EntryName(0), "&1 ");
  for (const char* p : {"/a", "/b", "/c", "/d", "/e", "/c"})
    list.Add(p);
  EXPECT_EQ(list.m_arrNames, (std::vector<std::string>{"/c", "/e", "/d", "/b"}));
  list.WriteList();
  EXPECT_EQ(m_profile->getString("UsedFiles", "&1 "), "/c");
  EXPECT_EQ(m_profile->getString("UsedFiles", "&4 "), "/b");
  CRecentFileList again("UsedFiles", "&%d ", 4, 30);
  again.ReadList();
  EXPECT_EQ(again.m_arrNames, list.m_arrNames);
  again.Remove(0);
  again.WriteList();
  EXPECT_FALSE(m_profile->hasKey("UsedFiles", "&4 "));
}

TEST_F(ShellCoreTest, FontProfileIsReadOnlyWithAHeight) {
  CLogFont lf;
  lf.lfWeight = 7;
  m_profile->writeInt("Font", "Height", 0);
  m_profile->writeInt("Font", "Weight", 700);
  ReadFontProfile("Font", lf);
  EXPECT_EQ(lf.lfHeight, 0);
  EXPECT_EQ(lf.lfWeight, 7) << "a zero height leaves the other fields alone";
  m_profile->writeInt("Font", "Height", -13);
  m_profile->writeString("Font", "FaceName", std::string(40, 'F'));
  ReadFontProfile("Font", lf);
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfCharSet, 1);
  EXPECT_EQ(lf.lfFaceName, std::string(31, 'F'));
  m_profile->deleteKey("Font", "FaceName");
  ReadFontProfile("Font", lf);
  EXPECT_EQ(lf.lfFaceName, "System");
}
