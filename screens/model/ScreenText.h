#pragma once
// Small text routines of the screen description: the value cuts, integers, splitting and the
// one-integer format of its lines. Texts are bytes.

#include <string>
#include <string_view>
#include <vector>

// Removes leading and trailing white space (blank, TAB, CR, LF, VT, FF).
std::string_view StripSpace(std::string_view text);
// Removes trailing white space only.
std::string_view StripTrailingSpace(std::string_view text);

// The decimal integer at the start of text, as the C library's atoi reads it: leading white
// space skipped, an optional sign, then digits up to the first other byte; no digits give 0. A
// number beyond the range of int gives INT_MAX or INT_MIN.
int ScreenInt(std::string_view text);

// The text from byte position p up to the end less its last k bytes; empty when text is
// shorter than p + k.
std::string_view ScreenValue(std::string_view text, size_t p, size_t k);

// The text less its first and last byte; empty when it has fewer than two bytes.
std::string_view InnerText(std::string_view text);

// Applies a printf-style format with exactly one integer conversion (d, i, u, x, X or o, with
// optional flags "-+ 0#", a width and a precision of at most two digits each, and an optional
// length modifier h, hh, l or ll, which is ignored) and any number of "%%" to n. False for any
// other format, and out is then left empty.
bool FormatOneInt(std::string_view format, long long n, std::string& out);
