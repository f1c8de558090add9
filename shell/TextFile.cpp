/*
 * Reads text files byte by byte into lines and replaces files by way of a temporary one.
 * WriteTextFileReplacing completes, syncs and closes the temporary file before renaming it over
 * the target, so an earlier failure leaves the target untouched. System call errors are mapped to
 * file-error causes, with the generic cause for values not listed. SplitTextLines follows the same
 * line rules for text already in memory.
 */
#include "shell/TextFile.h"

#include "platform/core/Trace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int FileErrorCauseFromErrno(int err) {
  switch (err) {
  case 0:
    return FILE_ERR_NONE;
  case ENOENT:
    return FILE_ERR_NOT_FOUND;
  case ENOTDIR:
  case ENAMETOOLONG:
  case ELOOP:
    return FILE_ERR_BAD_PATH;
  case EMFILE:
  case ENFILE:
    return FILE_ERR_TOO_MANY_OPEN;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
    return FILE_ERR_ACCESS_DENIED;
  case ESPIPE:
    return FILE_ERR_BAD_SEEK;
  case EIO:
    return FILE_ERR_HARD_IO;
  case ETXTBSY:
    return FILE_ERR_SHARING;
  case ENOSPC:
  case EDQUOT:
  case EFBIG:
    return FILE_ERR_DISK_FULL;
  default:
    return FILE_ERR_GENERIC;
  }
}

CTextLineReader::~CTextLineReader() {
  Close();
}

bool CTextLineReader::Open(const std::string& path) {
  Close();
  m_failed = false;
  m_file = std::fopen(path.c_str(), "rb");
  if (!m_file)
    return false;
  // On Linux fopen can open a directory for reading, and the failure would only show at the first
  // read; it is refused here instead.
  struct stat st {};
  if (::fstat(::fileno(m_file), &st) != 0 || S_ISDIR(st.st_mode)) {
    Close();
    return false;
  }
  return true;
}

bool CTextLineReader::ReadLine(std::string& line) {
  line.clear();
  if (!m_file)
    return false;
  int c = 0;
  // Tells an empty line, which is returned, from the end of the file, where no byte was read at
  // all.
  bool any = false;
  while ((c = std::getc(m_file)) != EOF) {
    any = true;
    if (c == '\n')
      break;
    line.push_back(static_cast<char>(c));
  }
  // After a read error line may hold a part of the text, which the caller must not use.
  if (c == EOF && std::ferror(m_file)) {
    m_failed = true;
    return false;
  }
  if (!any)
    return false;
  // Only a CR directly before LF goes; one at the end of an unfinished last line stays.
  if (c == '\n' && !line.empty() && line.back() == '\r')
    line.pop_back();
  return true;
}

void CTextLineReader::Close() {
  if (m_file)
    std::fclose(m_file);
  m_file = nullptr;
}

int WriteFileBytes(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    // write may take fewer bytes than asked, so the loop goes on from done.
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return FileErrorCauseFromErrno(errno);
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

int WriteTextFileReplacing(const std::string& target, const std::string& tempPath,
                           const std::string& content) {
  struct stat targetStat {};
  const bool targetExists = ::stat(target.c_str(), &targetStat) == 0;

  int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    ZB_TRACE("cannot create %s (errno %d)", tempPath.c_str(), errno);
    return TEXT_WRITE_OPEN_ERROR;
  }
  // The rename puts a new file in the target's place, so the old permission bits are copied over;
  // the mask drops the file type bits.
  if (targetExists)
    (void)::fchmod(fd, targetStat.st_mode & 07777);
  int cause = WriteFileBytes(fd, content.data(), content.size());
  // The data should reach the disk before the rename makes it the target. EINVAL means that the
  // descriptor does not support syncing and is no write failure.
  if (cause == 0 && ::fsync(fd) != 0 && errno != EINVAL)
    cause = FileErrorCauseFromErrno(errno);
  // close can report a late write error; an earlier cause takes precedence.
  if (::close(fd) != 0 && cause == 0)
    cause = FileErrorCauseFromErrno(errno);
  if (cause != 0) {
    ZB_TRACE("write to %s failed (cause %d)", tempPath.c_str(), cause);
    ::unlink(tempPath.c_str());
    return cause;
  }

  // A rename needs write access to the folder, not to the target, so without this test a
  // write-protected file would be replaced.
  if (targetExists && ::access(target.c_str(), W_OK) != 0 &&
      (errno == EACCES || errno == EROFS || errno == EPERM)) {
    ZB_TRACE("no write access to %s; %s kept", target.c_str(), tempPath.c_str());
    return TEXT_WRITE_READ_ONLY;
  }
  if (::rename(tempPath.c_str(), target.c_str()) != 0) {
    cause = FileErrorCauseFromErrno(errno);
    ZB_TRACE("cannot replace %s (cause %d); %s kept", target.c_str(), cause, tempPath.c_str());
    return cause;
  }
  return TEXT_WRITE_OK;
}

std::string TempPathFor(const std::string& target) {
  const size_t slash = target.rfind('/');
  const size_t dot = target.rfind('.');
  // A dot before the last slash belongs to a folder name: "/a.b/file" gives "/a.b/file.TMP".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return target + ".TMP";
  return target.substr(0, dot) + ".TMP";
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  CTextLineReader reader;
  if (!reader.Open(path))
    return false;
  std::string line;
  while (reader.ReadLine(line))
    lines.push_back(line);
  // After a read error, lines still holds what was read before it.
  return !reader.Failed();
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!last && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.emplace_back(line);
    // For a last line without LF this moves start past the end and stops the loop. Text ending in
    // LF adds no empty line, so "a\n" is one line.
    start = end + 1;
  }
  return lines;
}
