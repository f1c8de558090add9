#include "maintenance/SoftVersion.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

} // namespace

bool CSoftVersion::IsValid() const {
  const std::string& t = m_text;
  return t.size() == 16 && t[11] == '/' && IsDigit(t[12]) && t[13] == '.' && IsDigit(t[14]) &&
         IsDigit(t[15]);
}

int CSoftVersion::Hundredths(const std::string& text) {
  // Read as a decimal number would be (leading digits, a point, digits), but in whole hundredths:
  // a double of 1.15 lies below 1.15 and would truncate to 114.
  std::string tail = text.size() > 4 ? text.substr(text.size() - 4) : text;
  size_t i = 0;
  int whole = 0;
  bool any = false;
  while (i < tail.size() && IsDigit(tail[i])) {
    whole = whole * 10 + (tail[i] - '0');
    ++i;
    any = true;
  }
  int fraction = 0;
  if (i < tail.size() && tail[i] == '.') {
    ++i;
    for (int place = 10; place >= 1; place /= 10) {
      if (i < tail.size() && IsDigit(tail[i])) {
        fraction += (tail[i] - '0') * place;
        ++i;
        any = true;
      } else {
        break;
      }
    }
  }
  return any ? whole * 100 + fraction : 0;
}

int CSoftVersion::Compare(const std::string& other) const {
  return Hundredths(other) - Hundredths(m_text);
}

bool CSoftVersion::IsOneOrLater() const {
  return Hundredths(m_text) >= 100;
}
