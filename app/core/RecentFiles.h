#pragma once
// The program's own list of recently used files: a profile section with one entry per file,
// named by a format with the numbers 1 to the size ("&%d " gives "&1 ", "&2 ", ...), the most
// recent first.

#include <string>
#include <vector>

class CRecentFileList {
public:
  // section and entry-name format (one %d), size entries, displayLength characters shown.
  CRecentFileList(std::string section, std::string entryFormat, int size, int displayLength);

  void ReadList();        // from the profile; missing entries are empty
  void WriteList() const; // the used entries; the others are deleted
  // Puts path first (moving it up when already listed); the last entry drops out when full.
  void Add(const std::string& path);
  void Remove(int index);

  int GetSize() const { return static_cast<int>(m_arrNames.size()); }
  std::string EntryName(int index) const; // the profile key of entry index (from 0)
  // The name entry index shows: its path when that fits the display length, else the path's
  // first folder, "..." and as many of its last folders as fit with the file name, else the
  // file name alone.
  std::string DisplayName(int index) const;

  std::vector<std::string> m_arrNames; // paths, the most recent first; empty when unused
  int m_nDisplayLength;

private:
  std::string m_strSection;
  std::string m_strEntryFormat;
};
