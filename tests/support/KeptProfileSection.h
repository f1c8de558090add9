#pragma once
// Keeps a section of the program's profile as a test found it and puts it back, keys and values
// alike (a section that was not there is removed), so that tests that change it leave nothing
// behind for the next one.

#include "platform/core/Profile.h"

#include <string>
#include <utility>
#include <vector>

namespace zbtest {

class KeptProfileSection {
public:
  explicit KeptProfileSection(std::string section) : m_section(std::move(section)) {
    for (const std::string& key : zb::profile().keys(m_section))
      m_values.emplace_back(key, zb::profile().getString(m_section, key));
  }
  ~KeptProfileSection() {
    zb::profile().deleteSection(m_section);
    for (const auto& [key, value] : m_values)
      zb::profile().writeString(m_section, key, value);
  }
  KeptProfileSection(const KeptProfileSection&) = delete;
  KeptProfileSection& operator=(const KeptProfileSection&) = delete;

private:
  std::string m_section;
  std::vector<std::pair<std::string, std::string>> m_values;
};

} // namespace zbtest
