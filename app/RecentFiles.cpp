/*
 * Keeps a fixed number of file paths, newest first, and moves them between memory and one profile
 * section. An empty string marks a free slot; Add and Remove shift entries but keep the length.
 */
#include "app/RecentFiles.h"

#include "platform/core/Profile.h"

#include <algorithm>

CRecentFileList::CRecentFileList(std::string section, std::string entryFormat, int size,
                                 int displayLength)
    : m_arrNames(static_cast<size_t>(std::max(size, 0))), m_nDisplayLength(displayLength),
      m_strSection(std::move(section)), m_strEntryFormat(std::move(entryFormat)) {}

// Puts the one-based number in place of the first "%d": index 0 with "&%d " gives "&1 ". A format
// without it gets the number appended.
std::string CRecentFileList::EntryName(int index) const {
  std::string out;
  size_t p = m_strEntryFormat.find("%d");
  if (p == std::string::npos)
    return m_strEntryFormat + std::to_string(index + 1);
  out = m_strEntryFormat.substr(0, p) + std::to_string(index + 1) + m_strEntryFormat.substr(p + 2);
  return out;
}

void CRecentFileList::ReadList() {
  for (int i = 0; i < GetSize(); ++i)
    m_arrNames[i] = zb::profile().getString(m_strSection, EntryName(i));
}

void CRecentFileList::WriteList() const {
  for (int i = 0; i < GetSize(); ++i) {
    // Deleting the key of a free slot keeps a removed path from coming back at the next ReadList.
    if (m_arrNames[i].empty())
      zb::profile().deleteKey(m_strSection, EntryName(i));
    else
      zb::profile().writeString(m_strSection, EntryName(i), m_arrNames[i]);
  }
}

void CRecentFileList::Add(const std::string& path) {
  if (m_arrNames.empty() || path.empty())
    return;
  auto it = std::find(m_arrNames.begin(), m_arrNames.end(), path);
  if (it == m_arrNames.end())
    it = m_arrNames.end() - 1;
  // Moves one slot to the front and the ones before it down. From A, B, C, D, adding C gives C, A,
  // B, D; adding the new path E reuses the last slot and gives E, A, B, C.
  std::rotate(m_arrNames.begin(), it, it + 1);
  m_arrNames.front() = path;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize())
    return;
  m_arrNames.erase(m_arrNames.begin() + index);
  m_arrNames.emplace_back();
}
