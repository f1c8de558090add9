/*
 * Lists two levels of folders below the install folder, using one helper for both; an empty
 * install path means the current folder.
 */
#include "app/core/ModelFolders.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The subfolders of dir in listing order; false when it cannot be read.
bool subFolders(const fs::path& dir, std::vector<std::string>& out) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec)
    return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec)
      return false;
    std::error_code sec;
    // The error goes to a separate code, so an entry whose type cannot be read is skipped and the
    // listing goes on.
    if (it->is_directory(sec))
      out.push_back(it->path().filename().string());
  }
  return true;
}

} // namespace

int EnumModelFolders(const std::string& installDir, std::vector<CModelFolder>& folders) {
  folders.clear();
  std::vector<std::string> models;
  if (!subFolders(installDir.empty() ? fs::path(".") : fs::path(installDir), models))
    return -1;
  for (const std::string& model : models) {
    CModelFolder f;
    f.m_strModel = model;
    // The result is not checked: a model folder that cannot be opened is still listed, without
    // languages.
    subFolders(fs::path(installDir.empty() ? "." : installDir) / model, f.m_languages);
    folders.push_back(std::move(f));
  }
  return static_cast<int>(folders.size());
}
