/*
 * Splits paths, makes folders by recursion, and moves whole byte strings through file descriptors
 * that the caller opens and closes.
 */
#include "platform/core/Files.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

int makeFolders(const std::string& folder, unsigned mode) {
  if (folder.empty() || folder == "." || folder == "/")
    return 0;
  struct stat st;
  if (stat(folder.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode) ? 0 : -1;
  // The folders above come first: for "/a/b" the calls go to "/a", then to "/", which ends the
  // recursion.
  if (makeFolders(folderOf(folder), mode) != 0)
    return -1;
  // Another process may have made the folder since the stat, so EEXIST counts as made.
  if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
    return -1;
  return 0;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // A write may take only part of the data, so the next one starts at done.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool readAll(int fd, std::string& data) {
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      return true;
    data.append(buf, static_cast<size_t>(n));
  }
}

} // namespace zb
