#pragma once
// Reading and writing the program's own text files (language file, convert.txt, Message.txt and
// the other files the editors rewrite). Texts are bytes; a line ends at LF and a CR before it is
// dropped. Files are written with CR LF line ends by the caller's content, never in place: the
// content goes to a temporary file beside the target, which then replaces the target.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Causes of a file error, as the file-error messages 20402 to 20416 report them.
enum FileErrorCause {
  FILE_ERR_NONE = 0,
  FILE_ERR_GENERIC = 1,
  FILE_ERR_NOT_FOUND = 2,
  FILE_ERR_BAD_PATH = 3,
  FILE_ERR_TOO_MANY_OPEN = 4,
  FILE_ERR_ACCESS_DENIED = 5,
  FILE_ERR_INVALID_FILE = 6,
  FILE_ERR_REMOVE_CURRENT_DIR = 7,
  FILE_ERR_DIRECTORY_FULL = 8,
  FILE_ERR_BAD_SEEK = 9,
  FILE_ERR_HARD_IO = 10,
  FILE_ERR_SHARING = 11,
  FILE_ERR_LOCK = 12,
  FILE_ERR_DISK_FULL = 13,
};

// The file-error cause of a failed system call's errno value.
int FileErrorCauseFromErrno(int err);

// Writes size bytes to the open descriptor fd, going on after interrupted writes. 0, or the
// file-error cause of the failed write.
int WriteFileBytes(int fd, const char* data, size_t size);

// Results of WriteTextFileReplacing and of the text-table writers. 1 to 13 are FileErrorCause
// values of a failed write or replace (the target then stays as it was).
enum TextWriteResult {
  TEXT_WRITE_OK = 0,
  TEXT_WRITE_OPEN_ERROR = 100, // the temporary file could not be created; nothing changed
  TEXT_WRITE_READ_ONLY = 101,  // no write access to the target; the temporary file stays
  TEXT_WRITE_QUOTE = 102,      // a value or title holds a double quote; nothing written
  TEXT_WRITE_NOT_KEPT = 103,   // a text would read back differently; nothing written
};

// Reads a text file line by line, lines of any length.
class CTextLineReader {
public:
  CTextLineReader() = default;
  CTextLineReader(const CTextLineReader&) = delete;
  CTextLineReader& operator=(const CTextLineReader&) = delete;
  ~CTextLineReader();

  bool Open(const std::string& path);
  // The next line without its line end; false at the end of the file (or on a read error, which
  // Failed() then tells).
  bool ReadLine(std::string& line);
  bool Failed() const { return m_failed; }
  void Close();

private:
  std::FILE* m_file = nullptr;
  bool m_failed = false;
};

// The lines of a text as CTextLineReader reads them from a file: LF ends a line, a CR before it
// is dropped; a last line without a line end counts.
std::vector<std::string> SplitTextLines(std::string_view text);
// The lines of a file (see CTextLineReader); false when it cannot be opened or read.
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines);

// Writes content to tempPath (created anew, beside the target), then puts it in place of target
// with one rename. No write access to an existing target gives TEXT_WRITE_READ_ONLY and leaves the
// temporary file in place; a failed create gives TEXT_WRITE_OPEN_ERROR; a failed write or rename
// gives the file-error cause. The target is never left half written.
int WriteTextFileReplacing(const std::string& target, const std::string& tempPath,
                           const std::string& content);

// The temporary file the editors use for target: its name with the extension replaced by ".TMP"
// ("English.LNG" -> "English.TMP", "convert.txt" -> "convert.TMP").
std::string TempPathFor(const std::string& target);
