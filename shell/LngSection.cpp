/*
 * Stores a section's pairs in two parallel arrays and looks them up by key or position. m_nPairs,
 * not the array sizes, bounds each lookup.
 */
#include "shell/LngSection.h"

namespace {
constexpr const char* kWhiteSpace = " \t\r\n\v\f";
}

std::string TrimWhiteSpace(const std::string& text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string::npos)
    return std::string();
  const size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

void CLngSection::Init(const std::string& name) {
  m_strName = name;
  m_strTitle.clear();
  m_nPairs = 0;
  m_keys.clear();
  m_values.clear();
}

int CLngSection::AddPair(const std::string& key, const std::string& value) {
  const size_t index = static_cast<size_t>(m_nPairs);
  // The arrays grow only when the next slot is not there yet; m_nPairs rises last, once both hold
  // the pair.
  if (m_keys.size() <= index)
    m_keys.resize(index + 1);
  if (m_values.size() <= index)
    m_values.resize(index + 1);
  m_keys[index] = TrimWhiteSpace(key);
  m_values[index] = value;
  return ++m_nPairs;
}

void CLngSection::SetTitle(const std::string& title) {
  m_strTitle = title;
}

std::string CLngSection::GetValue(const std::string& key, const std::string& defaultText) const {
  // Of duplicate keys the first wins, and a stored empty value is returned as such, not as
  // defaultText.
  for (int i = 0; i < m_nPairs; ++i)
    if (m_keys[static_cast<size_t>(i)] == key)
      return m_values[static_cast<size_t>(i)];
  return defaultText;
}

std::string CLngSection::GetValueAt(int index, const std::string& defaultText) const {
  if (index < 0 || index >= m_nPairs)
    return defaultText;
  return m_values[static_cast<size_t>(index)];
}
