// Looking up files of the model/language folder without regard to case.

#include "platform/core/FileNoCase.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using zbtest::TempFolder;

namespace {

TEST(FileNoCaseTest, ExactNamePreferred) {
  TempFolder tmp;
  tmp.write("default.dma", "a");
  // Two files result only where the file system tells case apart; elsewhere this write would land
  // in the first file.
  tmp.write("DEFAULT.DMA", "b");
  EXPECT_EQ(tmp.file("DEFAULT.DMA"), zb::findFileNoCase(tmp.path(), "DEFAULT.DMA"));
  EXPECT_EQ(tmp.file("default.dma"), zb::findFileNoCase(tmp.path(), "default.dma"));
  // several other spellings: the first in byte order
  EXPECT_EQ(tmp.file("DEFAULT.DMA"), zb::findFileNoCase(tmp.path(), "Default.Dma"));
}

TEST(FileNoCaseTest, OtherCaseFoundAndNothingGivesTheNameAsAsked) {
  TempFolder tmp;
  tmp.write("Systemdata.txt", "x");
  std::filesystem::create_directories(tmp.file("Folder"));
  EXPECT_EQ(tmp.file("Systemdata.txt"), zb::findFileNoCase(tmp.path(), "SystemData.txt"));
  EXPECT_TRUE(zb::fileExistsNoCase(tmp.path(), "SYSTEMDATA.TXT"));
  // A miss still returns a path, so only fileExistsNoCase tells whether the file is there.
  EXPECT_EQ(tmp.file("Missing.txt"), zb::findFileNoCase(tmp.path(), "Missing.txt"));
  EXPECT_FALSE(zb::fileExistsNoCase(tmp.path(), "Missing.txt"));
  EXPECT_FALSE(zb::fileExistsNoCase(tmp.path(), "folder")); // folders are no files
  EXPECT_FALSE(zb::fileExistsNoCase(tmp.file("none"), "x.txt"));
  // The folder's trailing slash is not doubled.
  EXPECT_EQ(tmp.path() + "/x.txt", zb::findFileNoCase(tmp.path() + "/", "x.txt"));
}

TEST(FileNoCaseTest, OnlyAsciiLettersFold) {
  EXPECT_TRUE(zb::equalsNoCase("Message.TXT", "message.txt"));
  EXPECT_FALSE(zb::equalsNoCase("\xC4.txt", "\xE4.txt"));
  // '[' is 0x5B and '{' is 0x7B, 0x20 apart like 'A' and 'a'; folding by that bit without a letter
  // check would make them equal.
  EXPECT_FALSE(zb::equalsNoCase("a[", "A{"));
  EXPECT_FALSE(zb::equalsNoCase("abc", "abcd"));
}

} // namespace
