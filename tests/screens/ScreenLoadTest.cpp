// The load of the screen description: the file's place, progress, Cancel and failures.

#include "shell/AppPaths.h"
#include "tests/screens/ScreenTestUtil.h"

#include <gtest/gtest.h>

// Each line brings 9+2=11 of 44 bytes, so the bar moves by 25 per line after the initial 0.
TEST(ScreenDefsLoad, ProgressMovesWithTheBytesRead) {
  // 4 lines of 9 bytes with CR LF: 44 bytes; each line counts its length plus 2.
  FakeProgress progress;
  auto defs = LoadScreenText("<Section>\r\n123456789\r\n123456789\r\n</Section\r\n", &progress);
  EXPECT_TRUE(progress.created);
  EXPECT_TRUE(progress.cancelShown);
  EXPECT_TRUE(progress.destroyed);
  EXPECT_EQ(progress.rangeLower, 0);
  EXPECT_EQ(progress.rangeUpper, 100);
  // Cancel is checked once for each line read.
  EXPECT_EQ(progress.checks, 4);
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 25, 50, 75, 100}));
  EXPECT_EQ(defs->m_charsRead, 44);
  EXPECT_EQ(defs->m_fileSize, 44);
  EXPECT_EQ(defs->m_bCancelled, 0);
}

TEST(ScreenDefsLoad, LinesEndingInLineFeedAloneStopTheBarAt100) {
  FakeProgress progress;
  LoadScreenText("a\nb\nc\n", &progress);
  // Each line counts 1+2=3 although it has only 2 bytes, so the 6 bytes give 50, 100 and then 150,
  // which is held at 100.
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 50, 100, 100}));
}

TEST(ScreenDefsLoad, EmptyFileLeavesTheBarAtZero) {
  FakeProgress progress;
  auto defs = LoadScreenText("", &progress);
  EXPECT_TRUE(defs->m_sections.empty());
  // Without a line there is no further position, so no percentage of a size of zero is needed.
  EXPECT_EQ(progress.positions, (std::vector<int>{0}));
  EXPECT_TRUE(progress.destroyed);
}

TEST(ScreenDefsLoad, CancelStopsEveryLevelAtTheNextLine) {
  FakeProgress progress;
  progress.cancelAtCheck = 5; // the "=B" line inside the second section's item block
  auto defs = LoadScreenText("<Section A>\n</Section>\n<Section B>\n<header>\n<edititem>\n=B\n"
                             "</edititem>\n</header>\n</Section>\n<Section C>\n",
                             &progress);
  EXPECT_EQ(defs->m_bCancelled, 1);
  EXPECT_TRUE(progress.destroyed);
  EXPECT_EQ(progress.checks, 5);         // nothing is read after Cancel
  EXPECT_NE(defs->Lookup("A"), nullptr); // the sections read so far stay
  ASSERT_NE(defs->Lookup("B"), nullptr);
  // The item being read is dropped on Cancel, whereas an item cut off by the end of the file is
  // kept.
  EXPECT_EQ(defs->Lookup("B")->m_items.size(), 0u);
  EXPECT_EQ(defs->Lookup("C"), nullptr);
}

TEST(ScreenDefsLoad, ProgressWindowThatCannotBeCreatedReadsNothing) {
  FakeProgress progress;
  // Without its window the load stops before the first line, so there is not even one Cancel
  // check.
  progress.canCreate = false;
  auto defs = LoadScreenText("<Section A>\n", &progress);
  EXPECT_TRUE(defs->m_sections.empty());
  EXPECT_EQ(progress.checks, 0);
}

TEST(ScreenDefsLoad, MissingFileGivesAnEmptyDescriptionWithoutCancel) {
  TempFolder folder;
  FakeProgress progress;
  CScreenDefs defs;
  defs.m_progress = &progress;
  defs.LoadFile(folder.file("absent.dat"));
  EXPECT_TRUE(defs.m_sections.empty());
  // A failed open must stay distinguishable from the user's Cancel, and the window is still
  // closed.
  EXPECT_EQ(defs.m_bCancelled, 0);
  EXPECT_TRUE(progress.destroyed);
}

TEST(ScreenDefsLoad, ConstructorReadsTheModelLanguageFolder) {
  TempFolder folder;
  folder.write("M/L/TEST.DAT", "<Section Found>\n");
  // The paths are global, so they are saved here and put back right after the load, before any
  // check can fail.
  const CAppPaths saved = AppPaths();
  // The model "M" and the language "L" become the two folder levels above TEST.DAT.
  AppPaths().Set(folder.path(), "M", "L");
  FakeProgress progress;
  CScreenDefs defs(&progress);
  AppPaths() = saved;
  EXPECT_NE(defs.Lookup("Found"), nullptr);
  EXPECT_TRUE(progress.destroyed);
}
