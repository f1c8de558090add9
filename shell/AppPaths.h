#pragma once
// The folder names the application object holds: every data and text path of the program is
// the install folder, the model folder name and the language folder name joined by '/', then
// the file name. Start-up fills the one process-wide instance; the model/language dialog
// changes the two names; tests set them to a folder of their own.

#include <string>

class CAppPaths {
public:
  std::string m_strModel;      // model folder name; empty until start-up sets it
  std::string m_strLanguage;   // language folder name; empty until start-up sets it
  std::string m_strInstallDir; // install folder, every '\' replaced by '/'

  // Stores the install folder with every '\' replaced by '/'.
  void SetInstallDir(const std::string& dir);
  void Set(const std::string& installDir, const std::string& model, const std::string& language);

  // "<install>/<model>/<language>".
  std::string ModelLanguageFolder() const;
  // A file of the model/language folder, its name matched without regard to case.
  std::string FolderFile(const std::string& name) const;
  // The language file: the language folder name followed by ".LNG" in the model/language folder.
  std::string LanguageFilePath() const;
};

// The application's paths (user-interface thread).
CAppPaths& AppPaths();
