// The telephone book reader on arbitrary bytes: the first byte picks the list separator, the rest
// is the book file. Every entry read keeps the limits of an entry and has a name or a number;
// the entries written as book lines read back as as many entries without a faulty line, and a
// second round changes nothing.

#include "FuzzSupport.h"
#include "link/TelBook.h"

#include <string>
#include <vector>

namespace {

// The entries as book lines, read back line by line.
BookContents RoundTrip(const std::vector<BookEntry>& entries) {
  BookContents back;
  std::string line;
  for (const BookEntry& e : entries) {
    ZB_FUZZ_CHECK(FormatBookLine(e, line) == 0);
    ZB_FUZZ_CHECK(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0);
    line.resize(line.size() - 2);
    ZB_FUZZ_CHECK(line.find('\n') == std::string::npos);
    ZB_FUZZ_CHECK(AddBookLine(line, back) == 0);
  }
  return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zbfuzz::SeparatorAndFile(data, size, 1, "telbook.txt");
  if (path.empty())
    return 0;
  BookContents first;
  const int r = ReadBookFile(path, first);
  ZB_FUZZ_CHECK(r == BOOK_READ_OK || r == BOOK_READ_EMPTY);
  size_t lines = 1;
  for (size_t i = 1; i < size; ++i)
    lines += data[i] == '\n' ? 1 : 0;
  ZB_FUZZ_CHECK(first.entries.size() <= lines);
  ZB_FUZZ_CHECK(static_cast<size_t>(first.faultyLines) <= lines);
  for (const BookEntry& e : first.entries) {
    ZB_FUZZ_CHECK(e.name.size() <= static_cast<size_t>(kBookNameMax));
    ZB_FUZZ_CHECK(e.number.size() <= static_cast<size_t>(kBookNumberMax));
    ZB_FUZZ_CHECK(!e.name.empty() || !e.number.empty());
  }
  const BookContents second = RoundTrip(first.entries);
  ZB_FUZZ_CHECK(second.entries.size() == first.entries.size());
  ZB_FUZZ_CHECK(second.faultyLines == 0);
  const BookContents third = RoundTrip(second.entries);
  ZB_FUZZ_CHECK(third.entries == second.entries);
  return 0;
}
