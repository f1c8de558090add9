#pragma once
// A profile of the test's own, in use while the object lives, with the given list separator
// ("Main"/"ListSeparator"; absent when null).

#include "platform/core/Profile.h"
#include "tests/support/TempFolder.h"

namespace zbtest {

class SeparatorProfile {
public:
  explicit SeparatorProfile(const char* sep) : m_profile(m_folder.file("p.ini")) {
    if (sep)
      m_profile.writeString("Main", "ListSeparator", sep);
    zb::setProfile(&m_profile);
  }
  ~SeparatorProfile() { zb::setProfile(nullptr); }

private:
  TempFolder m_folder;
  zb::Profile m_profile;
};

} // namespace zbtest
