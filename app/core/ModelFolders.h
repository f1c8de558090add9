#pragma once
// The model and language folders of the install folder: every subfolder of the install folder
// is a model, every subfolder of a model folder one of its languages. Names and counts are as
// found on disk, in the order the file system lists them.

#include <string>
#include <vector>

struct CModelFolder {
  std::string m_strModel;
  std::vector<std::string> m_languages;
};

// Fills folders with the model folders of installDir and their language folders (files are not
// listed, nor "." and ".."). Returns the number of models; 0 when the folder holds no entries;
// -1 when it cannot be read.
int EnumModelFolders(const std::string& installDir, std::vector<CModelFolder>& folders);
