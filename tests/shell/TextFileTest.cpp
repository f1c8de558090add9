// Line reading and replacing a text file through a temporary file.

#include "shell/TextFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <vector>

using zbtest::TempFolder;

namespace {

// Checks the line reader and the replacing of a file by way of a temporary one. ReadAll collects
// the lines of a file and returns a marker line when opening fails, so that a missing file differs
// from an empty one.
std::vector<std::string> ReadAll(const std::string& path) {
  CTextLineReader reader;
  std::vector<std::string> lines;
  if (!reader.Open(path))
    return {"<not opened>"};
  std::string line;
  while (reader.ReadLine(line))
    lines.push_back(line);
  return lines;
}

TEST(TextLineReaderTest, LinesEndAtLfAndDropTheCrBefore) {
  TempFolder tmp;
  const std::string big(100000, 'b');
  // Only the one CR directly before an LF is dropped: b\r\r\n gives b\r, and a lone CR ends no
  // line. The last line counts even without an LF.
  EXPECT_EQ((std::vector<std::string>{"a", "", "b\r", "c\rd", big, "last"}),
            ReadAll(tmp.write("t.txt", "a\r\n\nb\r\r\nc\rd\n" + big + "\nlast")));
  EXPECT_EQ(std::vector<std::string>{}, ReadAll(tmp.write("empty.txt", "")));
  EXPECT_EQ(std::vector<std::string>{"<not opened>"}, ReadAll(tmp.file("missing.txt")));
}

TEST(TextFileWriteTest, ReplacesTheTargetAndKeepsItsMode) {
  TempFolder tmp;
  const std::string target = tmp.write("Message.txt", "old");
  ::chmod(target.c_str(), 0640);
  EXPECT_EQ(TEXT_WRITE_OK, WriteTextFileReplacing(target, target + ".tmp", "new\r\n"));
  EXPECT_EQ("new\r\n", TempFolder::read(target));
  EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
  struct stat st {};
  ASSERT_EQ(0, ::stat(target.c_str(), &st));
  // The text arrives in a new file, so the old mode has to be carried over to it.
  EXPECT_EQ(0640u, st.st_mode & 0777);
}

TEST(TextFileWriteTest, FailuresLeaveTheTargetAlone) {
  TempFolder tmp;
  const std::string target = tmp.write("Message.txt", "old");
  EXPECT_EQ(TEXT_WRITE_OPEN_ERROR, WriteTextFileReplacing(target, tmp.file("none/x.tmp"), "new"));
  std::filesystem::create_directories(tmp.file("dir/sub"));
  // A folder cannot be replaced by a file; the test requires a failure but no particular code.
  EXPECT_NE(TEXT_WRITE_OK, WriteTextFileReplacing(tmp.file("dir"), tmp.file("d.tmp"), "new"));
  EXPECT_TRUE(std::filesystem::is_directory(tmp.file("dir")));
  EXPECT_EQ("old", TempFolder::read(target));
}

TEST(TextFileWriteTest, TemporaryNamesAndErrorCauses) {
  EXPECT_EQ("/a/b/English.TMP", TempPathFor("/a/b/English.LNG"));
  EXPECT_EQ("/a/b/convert.TMP", TempPathFor("/a/b/convert.txt"));
  // The dot in the folder name is no extension, so .TMP is appended to the file name.
  EXPECT_EQ("/a.b/file.TMP", TempPathFor("/a.b/file"));
  EXPECT_EQ(FILE_ERR_NOT_FOUND, FileErrorCauseFromErrno(ENOENT));
  EXPECT_EQ(FILE_ERR_ACCESS_DENIED, FileErrorCauseFromErrno(EACCES));
  EXPECT_EQ(FILE_ERR_DISK_FULL, FileErrorCauseFromErrno(ENOSPC));
  // EINVAL stands for the error numbers that have no cause of their own.
  EXPECT_EQ(FILE_ERR_GENERIC, FileErrorCauseFromErrno(EINVAL));
}

} // namespace
