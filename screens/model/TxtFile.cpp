/*
 * Supports import and export of text files, from filters and file access to single fields and
 * message boxes. An export calls Create, then WriteLine for each line, then Finish, which alone
 * renames the temporary file onto the target; without Finish the output is discarded, since the
 * destructor calls Abandon. ReadTxtFileLines hands an import all the lines or none. File failures
 * become file-error causes with 0 for success, while quoting failures return 2.
 */
#include "screens/model/TxtFile.h"

#include "platform/core/Profile.h"
#include "platform/core/Trace.h"
#include "screens/model/PC470Doc.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest field text an import takes.
constexpr size_t kMaxFieldText = 255;

} // namespace

std::vector<TxtFileFilter> TxtFileFilters(const CPC470Doc& doc) {
  std::vector<TxtFileFilter> filters;
  const std::string key = zb::profile().getString("Systemdata", "TxtFileName", "");
  const std::string label = doc.GetLabel(key, "SystemdataCommon");
  if (!label.empty())
    filters.push_back({label + " (*.TXT)", "*.TXT"});
  filters.push_back({kAllFilesFilterText, "*.*"});
  return filters;
}

// --- Writing ---

CTxtFileWriter::~CTxtFileWriter() {
  Abandon();
}

int CTxtFileWriter::Create(const std::string& target) {
  Abandon();
  m_target = target;
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode))
    return FILE_ERR_ACCESS_DENIED;
  // A file the user may not write stays as it is, as it would if it were written in place.
  if (exists && ::access(target.c_str(), W_OK) != 0)
    return FileErrorCauseFromErrno(errno);
  for (int n = 0; n < 100; ++n) {
    // Target a.txt in process 812 gives a.txt.~812-0. Staying in the target's folder keeps the
    // later rename within one file system, and O_EXCL makes a name already in use fail with
    // EEXIST, which moves on to the next number.
    std::string temp = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(n);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // An earlier file's permission bits are carried over, since the rename puts this new file in
      // its place; a failure here does not stop the export.
      if (exists)
        (void)::fchmod(fd, st.st_mode & 07777);
      m_fd = fd;
      m_temp = std::move(temp);
      return 0;
    }
    if (errno != EEXIST) {
      ZB_TRACE("cannot create a temporary file for %s (errno %d)", target.c_str(), errno);
      return FileErrorCauseFromErrno(errno);
    }
  }
  return FILE_ERR_GENERIC;
}

int CTxtFileWriter::WriteLine(std::string_view line) {
  if (m_fd < 0)
    return FILE_ERR_GENERIC;
  std::string bytes;
  bytes.reserve(line.size() + 2);
  bytes.append(line);
  bytes.append("\r\n");
  return WriteFileBytes(m_fd, bytes.data(), bytes.size());
}

int CTxtFileWriter::Finish() {
  if (m_fd < 0)
    return FILE_ERR_GENERIC;
  int cause = 0;
  // Flushes the data before the rename, so the target's name does not switch to bytes still
  // unwritten. EINVAL is let pass because it means the descriptor does not support syncing.
  if (::fsync(m_fd) != 0 && errno != EINVAL)
    cause = FileErrorCauseFromErrno(errno);
  if (::close(m_fd) != 0 && cause == 0)
    cause = FileErrorCauseFromErrno(errno);
  // The descriptor is given up even when close fails, so that Abandon below does not close it
  // again.
  m_fd = -1;
  if (cause == 0 && ::rename(m_temp.c_str(), m_target.c_str()) != 0)
    cause = FileErrorCauseFromErrno(errno);
  if (cause != 0) {
    ZB_TRACE("export to %s failed (cause %d)", m_target.c_str(), cause);
    Abandon();
    return cause;
  }
  m_temp.clear();
  return 0;
}

void CTxtFileWriter::Abandon() {
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
  if (!m_temp.empty())
    ::unlink(m_temp.c_str());
  m_temp.clear();
}

// --- Reading ---

int ReadTxtFileLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  // Cleared so that an errno left from an earlier call is not reported as the cause.
  errno = 0;
  CTextLineReader reader;
  if (!reader.Open(path))
    return errno != 0 ? FileErrorCauseFromErrno(errno) : FILE_ERR_ACCESS_DENIED;
  std::string line;
  while (reader.ReadLine(line))
    lines.push_back(line);
  if (reader.Failed()) {
    const int cause = errno != 0 ? FileErrorCauseFromErrno(errno) : FILE_ERR_HARD_IO;
    lines.clear();
    return cause;
  }
  return 0;
}

void ReportTxtFileError(int cause, const std::string& path) {
  if (cause == 0)
    return;
  std::string text = FileErrorText(cause, path);
  if (text.empty())
    text = FileErrorText(FILE_ERR_GENERIC, path);
  UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
}

// --- Fields ---

int AppendCsvField(std::string& line, std::string text, bool first) {
  // text is the function's own copy, so escaping may change it; line is touched only after that
  // has succeeded. With a comma as separator, a"b as a later field appends ,"a""b".
  int quote = 0;
  if (EscapeCsvQuotes(quote, text) != 0)
    return 2;
  if (!first)
    line.push_back(ListSeparator());
  if (quote)
    line.push_back('"');
  line += text;
  if (quote)
    line.push_back('"');
  return 0;
}

int CsvFieldText(const CsvFieldSpan& span, std::string& text) {
  text.clear();
  // The limit counts raw bytes, in which a doubled quote is still two.
  if (span.start != nullptr && span.length > 0)
    text.assign(span.start, std::min(static_cast<size_t>(span.length), kMaxFieldText));
  return UnescapeCsvQuotes(text);
}

void ReportCsvQuoteFailure() {
  UiBridge().MessageBox(GetMessageText(20099), MsgIcon::Information, MB_OK_ONLY);
  UiBridge().Beep();
}

void ReportFaultyLines(int count) {
  if (count <= 0)
    return;
  UiBridge().Beep();
  UiBridge().MessageBox(std::to_string(count) + " " + GetMessageText(20401), MsgIcon::Exclamation,
                        MB_OK_ONLY);
}

void ReportUnreadEntries(int count) {
  if (count <= 0)
    return;
  UiBridge().MessageBox(std::to_string(count) + " " + GetMessageText(20420), MsgIcon::Exclamation,
                        MB_OK_ONLY);
}
