// messages: 20402-20416
#include "maintenance/SaveFile.h"

#include "shell/FrameState.h"
#include "shell/TextFile.h"

#include <cerrno>
#include <unistd.h>

std::string SaveTempPath(const std::string& target) {
  // Staying in the target's folder keeps the final rename within one file system.
  return target + ".~part";
}

std::string SaveErrorText(const std::string& target, int cause) {
  std::string text = FileErrorText(cause, target);
  return text.empty() ? FileErrorText(FILE_ERR_GENERIC, target) : text;
}

std::string CreateErrorText(const std::string& target, int err) {
  return SaveErrorText(target, FileErrorCauseFromErrno(err));
}

std::string SaveTextFile(const std::string& target, const std::string& text) {
  std::string content;
  content.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Expects bare line feeds: a carriage return already in the text is kept and a second one
    // added.
    if (c == '\n')
      content += '\r';
    content += c;
  }
  const std::string temp = SaveTempPath(target);
  const int r = WriteTextFileReplacing(target, temp, content);
  switch (r) {
  case TEXT_WRITE_OK:
    return std::string();
  case TEXT_WRITE_OPEN_ERROR: {
    // The folder tells why nothing could be made there.
    const size_t slash = target.rfind('/');
    // The slash is kept so that a target such as "/log.txt" yields "/" and not an empty path; a
    // bare name means the current folder.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    // Existence is asked first, since the write check fails for a missing folder too.
    if (::access(folder.c_str(), F_OK) != 0)
      return SaveErrorText(target, FILE_ERR_BAD_PATH);
    if (::access(folder.c_str(), W_OK) != 0)
      return SaveErrorText(target, FILE_ERR_ACCESS_DENIED);
    return SaveErrorText(target, FILE_ERR_GENERIC);
  }
  case TEXT_WRITE_READ_ONLY:
    ::unlink(temp.c_str());
    return SaveErrorText(target, FILE_ERR_ACCESS_DENIED);
  default:
    ::unlink(temp.c_str());
    // Other results are handed on as file-error causes; one without a text gets the generic
    // message.
    return SaveErrorText(target, r);
  }
}
