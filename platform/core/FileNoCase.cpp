/*
 * Resolves a file name regardless of ASCII case by trying the exact path first and scanning the
 * folder only when that fails. The existence check runs the same search and then tests the path it
 * returned.
 */
#include "platform/core/FileNoCase.h"

#include <dirent.h>
#include <sys/stat.h>

namespace zb {

namespace {

char foldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty())
    return name;
  if (folder.back() == '/')
    return folder + name;
  return folder + '/' + name;
}

} // namespace

bool equalsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldAscii(a[i]) != foldAscii(b[i]))
      return false;
  return true;
}

std::string findFileNoCase(const std::string& folder, const std::string& name) {
  const std::string exact = joinPath(folder, name);
  // A name containing a slash is not searched for, since directory entries hold single names only.
  if (name.empty() || name.find('/') != std::string::npos || isRegularFile(exact))
    return exact;

  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir)
    return exact;
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string candidate = entry->d_name;
    if (!equalsNoCase(candidate, name) || !isRegularFile(joinPath(folder, candidate)))
      continue;
    // readdir promises no order, so the smallest name is kept to make the choice repeatable:
    // "DEFAULT.DMA" wins over "Default.dma".
    if (best.empty() || candidate < best)
      best = candidate;
  }
  ::closedir(dir);
  return best.empty() ? exact : joinPath(folder, best);
}

bool fileExistsNoCase(const std::string& folder, const std::string& name) {
  return isRegularFile(findFileNoCase(folder, name));
}

} // namespace zb
