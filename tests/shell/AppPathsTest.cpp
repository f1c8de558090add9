// The application's folder names and the paths built from them.

#include "shell/AppPaths.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using zbtest::TempFolder;

namespace {

TEST(AppPathsTest, JoinsTheThreeNamesWithSlashes) {
  CAppPaths paths;
  // Set turns the backslashes of the install folder into slashes, so m_strInstallDir already
  // differs from the argument. The language name serves twice, as the folder and as the base name
  // of the .LNG file.
  paths.Set("C:\\Program Files\\ZB470PC", "QM-ZB470NE(G)", "English");
  EXPECT_EQ("C:/Program Files/ZB470PC", paths.m_strInstallDir);
  EXPECT_EQ("C:/Program Files/ZB470PC/QM-ZB470NE(G)/English", paths.ModelLanguageFolder());
  EXPECT_EQ("C:/Program Files/ZB470PC/QM-ZB470NE(G)/English/English.LNG", paths.LanguageFilePath());
}

TEST(AppPathsTest, FolderFilesAreFoundWhateverTheirCase) {
  TempFolder tmp;
  tmp.write("M/L/Systemdata.txt", "x");
  CAppPaths paths;
  paths.Set(tmp.path(), "M", "L");
  EXPECT_EQ(tmp.file("M/L/Systemdata.txt"), paths.FolderFile("SystemData.txt"));
  // Nothing wrote default.dma, so the path comes back with the name as asked.
  EXPECT_EQ(tmp.file("M/L/default.dma"), paths.FolderFile("default.dma"));
}

TEST(AppPathsTest, ProcessWideInstanceIsOne) {
  // These names stay in the shared instance after the test.
  AppPaths().Set(".", "A", "B");
  EXPECT_EQ("./A/B", AppPaths().ModelLanguageFolder());
  EXPECT_EQ(&AppPaths(), &AppPaths());
}

} // namespace
