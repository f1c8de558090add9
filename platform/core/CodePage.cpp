/*
 * Converts text between 8-bit code pages and UTF-8, through a built-in table for Windows-1252 and
 * through cached iconv descriptors for other names. A name iconv does not know falls back to the
 * table. The active code page is a separate lazily read setting under its own mutex; toUtf8 and
 * fromUtf8 copy it first and then convert, so the two mutexes are not held together.
 */
#include "platform/core/CodePage.h"

#include "platform/core/Profile.h"
#include "platform/core/Trace.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

namespace zb {

namespace {

// 0x80..0x9F; the rest of the code page is the same as Latin-1. 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D are undefined and stand for the C1 code points of the same value.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// One pair of iconv descriptors per code page, kept for the run. iconv descriptors carry
// state, so conversions are serialised.
struct Converters {
  iconv_t toUtf8;
  iconv_t fromUtf8;
};

const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

// Closed at exit.
struct ConverterCache {
  std::map<std::string, Converters> map;
  ~ConverterCache() {
    for (auto& [name, c] : map) {
      if (c.toUtf8 != kNone)
        iconv_close(c.toUtf8);
      if (c.fromUtf8 != kNone)
        iconv_close(c.fromUtf8);
    }
  }
};

std::mutex g_iconvMutex;
ConverterCache g_converters;

// The caller must hold g_iconvMutex, during the conversion as well, because the descriptors are
// shared. The returned pointer stays valid as further code pages are added, since std::map does
// not move its elements.
const Converters* convertersFor(const std::string& codePage) {
  auto it = g_converters.map.find(codePage);
  if (it != g_converters.map.end())
    return it->second.toUtf8 == kNone ? nullptr : &it->second;
  Converters c{iconv_open("UTF-8", codePage.c_str()), iconv_open(codePage.c_str(), "UTF-8")};
  // Both directions are required; if only one opened, it is closed here so that it does not leak.
  if (c.toUtf8 == kNone || c.fromUtf8 == kNone) {
    if (c.toUtf8 != kNone)
      iconv_close(c.toUtf8);
    if (c.fromUtf8 != kNone)
      iconv_close(c.fromUtf8);
    ZB_TRACE("code page %s unknown; Windows-1252 used", codePage.c_str());
    // Remembers the failure, so an unknown name is traced and tried only once. Both members are
    // kNone, which is why the lookup above needs to test only toUtf8.
    g_converters.map[codePage] = {kNone, kNone};
    return nullptr;
  }
  return &(g_converters.map[codePage] = c);
}

// Converts in through cd; on a sequence the target cannot hold or the source does not allow,
// writes '?' and skips what skip() says (one byte, or one UTF-8 character).
template <class Skip> std::string runIconv(iconv_t cd, std::string_view in, Skip skip) {
  std::string out;
  // Returns the descriptor to its initial state, since an earlier text may have left it in a shift
  // state.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  size_t pos = 0;
  char buf[1024];
  while (pos < in.size()) {
    char* src = const_cast<char*>(in.data() + pos);
    size_t srcLeft = in.size() - pos;
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    pos = in.size() - srcLeft;
    // E2BIG only means that buf is full: the output so far is already appended and the loop goes
    // on from pos. Other errors mean an invalid, unconvertible or cut-off sequence at pos.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += '?';
      // The skip is at least one byte, which guarantees that the loop ends.
      pos += skip(in, pos);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Flush a shift state (stateful code pages).
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf, static_cast<size_t>(dst - buf));
  return out;
}

std::mutex g_activeMutex;
bool g_activeRead = false;
std::string g_active;

} // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F)
    return kHigh[byte - 0x80];
  return byte;
}

int unicodeToCp1252(char32_t cp) {
  // 0x80 to 0x9F are left to the table search: 0x81 is found there and maps to itself, while 0x80
  // is absent and gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp)
      return 0x80 + i;
  return -1;
}

bool isCp1252(const std::string& codePage) {
  std::string u = upper(codePage);
  return u == "CP1252" || u == "1252" || u == "WINDOWS-1252";
}

// The first byte gives the length and top bits, and each further byte adds six: E2 82 AC goes 0x2,
// 0x82, 0x20AC and returns 3. pos must be less than s.size(). cp may already be changed when the
// result is 0.
size_t decodeUtf8(std::string_view s, size_t pos, char32_t& cp) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = at(pos);
  size_t len;
  char32_t min;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, cp = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (pos + len > s.size())
    return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((at(pos + i) & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (at(pos + i) & 0x3F);
  }
  // Refuses overlong forms (C0 80 would give 0, below the minimum 0x80), values past the Unicode
  // range and surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

// Does not check cp: surrogates and values above 0x10FFFF are encoded as they come, so callers
// must pass valid code points.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string bytesToUtf8(std::string_view bytes, const std::string& codePage) {
  if (!isCp1252(codePage)) {
    std::lock_guard<std::mutex> lock(g_iconvMutex);
    if (const Converters* c = convertersFor(codePage))
      return runIconv(c->toUtf8, bytes, [](std::string_view, size_t) { return size_t{1}; });
  }
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes)
    appendUtf8(out, cp1252ToUnicode(b));
  return out;
}

std::string utf8ToBytes(std::string_view utf8, const std::string& codePage) {
  if (!isCp1252(codePage)) {
    std::lock_guard<std::mutex> lock(g_iconvMutex);
    if (const Converters* c = convertersFor(codePage))
      return runIconv(c->fromUtf8, utf8, [](std::string_view s, size_t pos) {
        char32_t cp;
        size_t len = decodeUtf8(s, pos, cp);
        return len == 0 ? size_t{1} : len;
      });
  }
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp;
    size_t len = decodeUtf8(utf8, pos, cp);
    int b = len == 0 ? -1 : unicodeToCp1252(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    pos += len == 0 ? 1 : len;
  }
  return out;
}

std::string activeCodePage() {
  std::lock_guard<std::mutex> lock(g_activeMutex);
  if (!g_activeRead) {
    // Runs with g_activeMutex held, and a std::mutex cannot be locked twice by one thread, so the
    // profile read must not call back into this function.
    g_active = profile().getString("Main", "CodePage", "CP1252");
    if (g_active.empty())
      g_active = "CP1252";
    g_activeRead = true;
  }
  return g_active;
}

void setActiveCodePage(const std::string& codePage) {
  std::lock_guard<std::mutex> lock(g_activeMutex);
  g_active = codePage.empty() ? "CP1252" : codePage;
  // Marks the value as read, so that the profile does not replace it at the next use.
  g_activeRead = true;
}

void forgetActiveCodePage() {
  std::lock_guard<std::mutex> lock(g_activeMutex);
  g_active.clear();
  g_activeRead = false;
}

std::string toUtf8(std::string_view bytes) {
  return bytesToUtf8(bytes, activeCodePage());
}

std::string fromUtf8(std::string_view utf8) {
  return utf8ToBytes(utf8, activeCodePage());
}

} // namespace zb
