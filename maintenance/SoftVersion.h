#pragma once
// The exchange's 16-character software version text: characters 0 to 3 the software code
// ("Q101"), character 11 '/', characters 12 to 15 the number as digit, '.', digit, digit.

#include <string>

class CSoftVersion {
public:
  explicit CSoftVersion(std::string text) : m_text(std::move(text)) {}
  virtual ~CSoftVersion() = default;

  // 16 characters, '/' at 11, digits at 12, 14 and 15 and '.' at 13; 0 to 10 are not examined.
  bool IsValid() const;
  // The other version's number minus this one's, in hundredths.
  int Compare(const std::string& other) const;
  // The number is 1.00 or more.
  bool IsOneOrLater() const;

  // The number of the last four characters in hundredths, read exactly: the digit before the
  // point × 100 plus the two digits after it, a missing digit counting 0. A text without a
  // leading digit counts 0.
  static int Hundredths(const std::string& text);

  const std::string& Text() const { return m_text; }

private:
  std::string m_text;
};
