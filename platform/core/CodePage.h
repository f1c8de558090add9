#pragma once
// Code pages: the 8-bit texts of data files, images and the wire against Unicode (UTF-8).
// Windows-1252 converts through a table of our own that covers all 256 bytes (the five bytes
// the code page leaves undefined stand for the C1 code points of the same value, so every byte
// comes back); other code pages (CP932, ...) convert through iconv. A character that the
// target cannot hold, and a byte sequence that is not valid in the source, become '?'.

#include <string>
#include <string_view>

namespace zb {

// The Unicode code point of one Windows-1252 byte.
char32_t cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when the code page has none.
int unicodeToCp1252(char32_t cp);

// True for the names that select the table of our own ("CP1252", "1252", "WINDOWS-1252",
// any case).
bool isCp1252(const std::string& codePage);

// Bytes in codePage to UTF-8, and back. An unknown code page converts as Windows-1252.
std::string bytesToUtf8(std::string_view bytes, const std::string& codePage);
std::string utf8ToBytes(std::string_view utf8, const std::string& codePage);

// The code page of the program's texts: profile "Main"/"CodePage", default "CP1252", read at
// first use (the program reads it once, as it would the system's ANSI code page).
std::string activeCodePage();
// Sets the active code page for the rest of the run (start-up and tests).
void setActiveCodePage(const std::string& codePage);
// Forgets the active code page: the next use reads the profile again (a test's own profile).
void forgetActiveCodePage();

// Through the active code page.
std::string toUtf8(std::string_view bytes);
std::string fromUtf8(std::string_view utf8);

// Reads one UTF-8 character at s[pos]: its code point in cp and its length in bytes; 0 when
// the bytes there are not a valid, shortest-form UTF-8 character.
size_t decodeUtf8(std::string_view s, size_t pos, char32_t& cp);
void appendUtf8(std::string& out, char32_t cp);

} // namespace zb
