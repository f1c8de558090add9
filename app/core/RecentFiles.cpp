/*
 * Keeps a list of paths whose length is fixed at construction, with empty strings as unused slots.
 * ReadList and WriteList move it from and to the profile; Add and Remove change only the memory
 * copy, so WriteList must follow for a change to last.
 */
#include "app/core/RecentFiles.h"

#include "platform/core/Profile.h"

#include <algorithm>

CRecentFileList::CRecentFileList(std::string section, std::string entryFormat, int size,
                                 int displayLength)
    : m_arrNames(static_cast<size_t>(std::max(size, 0))), m_nDisplayLength(displayLength),
      m_strSection(std::move(section)), m_strEntryFormat(std::move(entryFormat)) {}

std::string CRecentFileList::EntryName(int index) const {
  std::string out;
  size_t p = m_strEntryFormat.find("%d");
  // A format without %d gets the number at its end, so the keys still differ.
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
    // Deleting the key keeps a removed path from coming back at the next ReadList.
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
  // An unlisted path takes over the last slot, which the rotation brings to the front. With A, B,
  // C, adding D gives D, A, B; adding B gives B, A, C.
  if (it == m_arrNames.end())
    it = m_arrNames.end() - 1;
  std::rotate(m_arrNames.begin(), it, it + 1);
  m_arrNames.front() = path;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize())
    return;
  m_arrNames.erase(m_arrNames.begin() + index);
  // Refills the slot at the end, as the vector's length is the list size.
  m_arrNames.emplace_back();
}

// With a limit of 22, "/home/a/work/plans/x.dat" (24) becomes "/home/.../plans/x.dat" (21); adding
// "/work" as well would make 26.
std::string CRecentFileList::DisplayName(int index) const {
  if (index < 0 || index >= GetSize())
    return std::string();
  const std::string& path = m_arrNames[static_cast<size_t>(index)];
  const size_t limit = static_cast<size_t>(std::max(m_nDisplayLength, 0));
  if (path.size() <= limit)
    return path;
  const size_t lastSlash = path.rfind('/');
  if (lastSlash == std::string::npos)
    return path;
  // The first folder: "/home" of an absolute path, "dir" of a relative one.
  const size_t headEnd = path.find('/', path[0] == '/' ? 1 : 0);
  const std::string head = path.substr(0, headEnd) + "/...";
  std::string tail = path.substr(lastSlash);
  // The first test catches paths with no folder between the first one and the file name. The bare
  // name is returned even when it exceeds the limit.
  if (headEnd >= lastSlash || head.size() + tail.size() > limit)
    return path.substr(lastSlash + 1);
  // Folders from the end while they fit.
  for (size_t end = lastSlash; end > headEnd;) {
    const size_t start = path.rfind('/', end - 1);
    if (start == std::string::npos || start <= headEnd)
      break;
    const std::string longer = path.substr(start, end - start) + tail;
    if (head.size() + longer.size() > limit)
      break;
    tail = longer;
    end = start;
  }
  return head + tail;
}
