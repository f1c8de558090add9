/*
 * Small text helpers for the screen items: trimming, lenient number reading, cutting out parts of
 * a line, and formatting one integer by a pattern. The trimming and cutting functions return views
 * into the caller's text and copy nothing, so that text must outlive the result. FormatOneInt
 * checks its pattern piece by piece before the C library sees it.
 */
#include "screens/model/ScreenText.h"

#include <climits>
#include <cstdio>
#include <utility>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

} // namespace

std::string_view StripSpace(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && IsSpace(text[b]))
    ++b;
  return StripTrailingSpace(text.substr(b));
}

std::string_view StripTrailingSpace(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && IsSpace(text[e - 1]))
    --e;
  return text.substr(0, e);
}

// Skips leading space, takes one sign and stops at the first character that is not a digit:
// "-12abc" gives -12, "abc" gives 0.
int ScreenInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long v = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    v = v * 10 + (text[i] - '0');
    // The cap lies one above INT_MAX, at 2147483648, so that INT_MIN can still be reached. It also
    // keeps v * 10 far inside long long, however many digits follow.
    if (v > static_cast<long long>(INT_MAX) + 1)
      v = static_cast<long long>(INT_MAX) + 1; // saturate, keep reading the digits
  }
  if (negative)
    return v > INT_MAX ? INT_MIN : static_cast<int>(-v);
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// Drops p characters in front and k at the end: "ab123c" with p = 2 and k = 1 gives "123".
std::string_view ScreenValue(std::string_view text, size_t p, size_t k) {
  if (text.size() < p + k)
    return std::string_view();
  return text.substr(p, text.size() - p - k);
}

// Removes the first and last character without looking at what they are.
std::string_view InnerText(std::string_view text) {
  if (text.size() < 2)
    return std::string_view();
  return text.substr(1, text.size() - 2);
}

bool FormatOneInt(std::string_view format, long long n, std::string& out) {
  // Cleared first, so a refused pattern leaves out empty; format must therefore not be a view into
  // out.
  out.clear();
  std::string result;
  int conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      result.push_back(format[i]);
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      result.push_back('%');
      continue;
    }
    // One conversion: flags, width, precision, length, type. Rebuilt from the parts accepted,
    // so nothing of the file reaches the C library's formatter unchecked.
    std::string spec = "%";
    while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos)
      spec.push_back(format[i++]);
    size_t digits = 0;
    // Reads up to three digits so that a third one can be noticed and refused: "%99d" passes,
    // "%100d" fails. With width and precision both at most 99, the result fits into buf.
    while (i < format.size() && IsDigit(format[i]) && digits < 3) {
      spec.push_back(format[i++]);
      ++digits;
    }
    if (digits > 2)
      return false;
    if (i < format.size() && format[i] == '.') {
      spec.push_back(format[i++]);
      digits = 0;
      while (i < format.size() && IsDigit(format[i]) && digits < 3) {
        spec.push_back(format[i++]);
        ++digits;
      }
      if (digits > 2)
        return false;
    }
    // The pattern's own length letters are dropped, since "ll" is added below to match the 64-bit
    // argument.
    while (i < format.size() && (format[i] == 'h' || format[i] == 'l'))
      ++i;
    if (i >= format.size())
      return false;
    const char type = format[i];
    if (std::string_view("diuxXo").find(type) == std::string_view::npos)
      return false;
    if (++conversions > 1)
      return false;
    spec += "ll";
    spec.push_back(type);
    char buf[160];
    // Unsigned types are first cut to 32 bits, so -1 with "%x" gives ffffffff and not sixteen
    // digits.
    int len = (type == 'd' || type == 'i')
                  ? std::snprintf(buf, sizeof buf, spec.c_str(), n)
                  : std::snprintf(buf, sizeof buf, spec.c_str(),
                                  static_cast<unsigned long long>(static_cast<unsigned int>(n)));
    if (len < 0)
      return false;
    result.append(buf, static_cast<size_t>(len) < sizeof buf ? static_cast<size_t>(len)
                                                             : sizeof buf - 1);
  }
  // A pattern without a conversion is refused too. "CH%02d" with 7 gives "CH07".
  if (conversions != 1)
    return false;
  out = std::move(result);
  return true;
}
