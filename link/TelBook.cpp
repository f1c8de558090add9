/*
 * Turns telephone book text into entries and back, one line at a time, with the field cutting and
 * quoting left to the CSV helpers. Reading runs from ReadBookFile through AddBookLine, which
 * splits, unescapes, cleans and limits the fields and counts faulty lines in the shared
 * BookContents. Writing formats every entry in memory before a file is touched, then hands the
 * text to the replacing writer. Allocation failures are caught inside and come back as result
 * codes.
 */
#include "link/TelBook.h"

#include "shell/LngSection.h"
#include "shell/TextFile.h"

#include <algorithm>
#include <new>
#include <unistd.h>

int SplitBookLine(std::string_view line, std::vector<CsvFieldSpan>& fields, int& count) {
  SplitCsvFields(line, fields, count);
  if (count > kBookLineFieldsMax) {
    fields.resize(kBookLineFieldsMax);
    count = kBookLineFieldsMax;
  }
  return 0;
}

int UnescapeBookField(std::string& text) {
  return UnescapeCsvQuotes(text) == 0 ? 0 : kBookNoMemory;
}

int EscapeBookField(std::string& text, int& needsQuotes) {
  return EscapeCsvQuotes(needsQuotes, text) == 0 ? 0 : kBookNoMemory;
}

namespace {

std::string FieldText(const CsvFieldSpan& f) {
  return f.start == nullptr ? std::string() : std::string(f.start, static_cast<size_t>(f.length));
}

bool IsControl(char c) {
  // Without the cast a signed char would make bytes above 0x7F negative: 0xE4 would be -28, below
  // 0x20, and national letters would be dropped as controls.
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// Takes the control characters out of text; true when there were any.
bool DropControls(std::string& text) {
  const size_t before = text.size();
  std::erase_if(text, IsControl);
  return text.size() != before;
}

std::string TrimEnd(const std::string& text) {
  const size_t last = text.find_last_not_of(" \t\r\n\v\f");
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

} // namespace

int AddBookLine(std::string_view line, BookContents& contents) {
  if (line.empty())
    return 0;
  try {
    const std::string trimmed = TrimWhiteSpace(std::string(line));
    std::vector<CsvFieldSpan> fields;
    int count = 0;
    SplitBookLine(trimmed, fields, count);
    bool faulty = false;
    BookEntry entry;
    entry.name = FieldText(fields[0]);
    if (UnescapeBookField(entry.name) != 0)
      return kBookNoMemory;
    faulty |= DropControls(entry.name);
    // Only the end of the name is trimmed here, so leading spaces inside a quoted name survive.
    // The length limit comes afterwards and does not count trailing blanks.
    entry.name = TrimEnd(entry.name);
    if (entry.name.size() > static_cast<size_t>(kBookNameMax)) {
      // The entry stays, its name cut: dropping it would lose its number at the next save.
      entry.name.resize(kBookNameMax);
      faulty = true;
    }
    if (count > 1) {
      std::string number = FieldText(fields[1]);
      if (UnescapeBookField(number) != 0)
        return kBookNoMemory;
      faulty |= DropControls(number);
      // The length is tested before trimming, so blanks inside quotes count. A number of 33 bytes
      // leaves entry.number empty, but the entry is still kept if it has a name.
      if (number.size() <= static_cast<size_t>(kBookNumberMax))
        entry.number = TrimWhiteSpace(number);
      else
        faulty = true;
    }
    if (!entry.name.empty() || !entry.number.empty())
      contents.entries.push_back(std::move(entry));
    if (faulty)
      ++contents.faultyLines;
  } catch (const std::bad_alloc&) {
    return kBookNoMemory;
  }
  return 0;
}

int ReadBookFile(const std::string& path, BookContents& contents) {
  contents = BookContents();
  CTextLineReader reader;
  if (!reader.Open(path))
    return BOOK_READ_OPEN_ERROR;
  std::string line;
  bool any = false;
  while (reader.ReadLine(line)) {
    // Set before the line is judged: a file of blank lines only is BOOK_READ_OK with no entries,
    // not BOOK_READ_EMPTY.
    any = true;
    if (AddBookLine(line, contents) != 0)
      return BOOK_READ_NO_MEMORY;
  }
  if (reader.Failed())
    return BOOK_READ_OPEN_ERROR;
  return any ? BOOK_READ_OK : BOOK_READ_EMPTY;
}

int FormatBookLine(const BookEntry& entry, std::string& line) {
  // Checked before line is cleared, so on this result the caller's line keeps its old text.
  if (std::ranges::any_of(entry.name, IsControl) || std::ranges::any_of(entry.number, IsControl))
    return kBookControlCharacter;
  try {
    std::string name = entry.name;
    std::string number = entry.number;
    int quoteName = 0;
    int quoteNumber = 0;
    if (EscapeBookField(name, quoteName) != 0 || EscapeBookField(number, quoteNumber) != 0)
      return kBookNoMemory;
    line.clear();
    // With a comma as separator, the name A "B" and the number 12 give "A ""B""",12 and CR LF.
    auto put = [&line](const std::string& text, int quote) {
      if (quote)
        line += '"' + text + '"';
      else
        line += text;
    };
    put(name, quoteName);
    line += ListSeparator();
    put(number, quoteNumber);
    line += "\r\n";
  } catch (const std::bad_alloc&) {
    return kBookNoMemory;
  }
  return 0;
}

std::string BookTempPath(const std::string& path) {
  // The temporary file lies in the same folder as the book.
  return path + "2";
}

int WriteBookFile(const std::string& path, const std::vector<BookEntry>& entries) {
  std::string content;
  std::string line;
  try {
    for (const BookEntry& e : entries) {
      if (e.name.empty() && e.number.empty())
        continue;
      if (const int r = FormatBookLine(e, line); r != 0)
        return r == kBookControlCharacter ? BOOK_WRITE_CONTROL : BOOK_WRITE_NO_MEMORY;
      content += line;
    }
  } catch (const std::bad_alloc&) {
    return BOOK_WRITE_NO_MEMORY;
  }
  const std::string temp = BookTempPath(path);
  const int r = WriteTextFileReplacing(path, temp, content);
  if (r == TEXT_WRITE_OK)
    return BOOK_WRITE_OK;
  if (r == TEXT_WRITE_OPEN_ERROR)
    return BOOK_WRITE_OPEN_ERROR; // nothing was made
  ::unlink(temp.c_str());         // the old book stays as it was, and no temporary file with it
  return BOOK_WRITE_FAILED;
}
