#pragma once
// Test names for TEST_P tables whose rows carry a `name` in words: every character that is no
// letter or digit becomes '_'.

#include <cctype>
#include <string>

namespace zbtest {

struct CaseName {
  template <class Info> std::string operator()(const Info& info) const {
    std::string n = info.param.name;
    for (char& ch : n)
      if (!std::isalnum(static_cast<unsigned char>(ch)))
        ch = '_';
    return n;
  }
};

} // namespace zbtest
