/*
 * Builds the program's data paths from three stored folder names. Each path is joined afresh on
 * every call, so a changed model or language takes effect at the next lookup.
 */
#include "shell/AppPaths.h"

#include "platform/core/FileNoCase.h"

#include <algorithm>

void CAppPaths::SetInstallDir(const std::string& dir) {
  m_strInstallDir = dir;
  std::replace(m_strInstallDir.begin(), m_strInstallDir.end(), '\\', '/');
}

void CAppPaths::Set(const std::string& installDir, const std::string& model,
                    const std::string& language) {
  // Goes through SetInstallDir so that the stored folder has only '/' separators.
  SetInstallDir(installDir);
  m_strModel = model;
  m_strLanguage = language;
}

std::string CAppPaths::ModelLanguageFolder() const {
  return m_strInstallDir + '/' + m_strModel + '/' + m_strLanguage;
}

std::string CAppPaths::FolderFile(const std::string& name) const {
  return zb::findFileNoCase(ModelLanguageFolder(), name);
}

std::string CAppPaths::LanguageFilePath() const {
  return FolderFile(m_strLanguage + ".LNG");
}

CAppPaths& AppPaths() {
  static CAppPaths paths;
  return paths;
}
