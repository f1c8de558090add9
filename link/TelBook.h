#pragma once
// The telephone book file: one entry per line, the name, the list separator and the number,
// lines ended by CR LF. A field that holds a double quote is written between double quotes with
// each quote doubled; a field that holds the separator is written between double quotes.
//
// The separator is one byte: the first character of the user's list separator (profile
// "Main"/"ListSeparator", "," by default, the setting the TXT import and export use), for
// reading and for writing alike, so that a book written with a longer separator text still
// reads back.
//
// Texts are bytes in the model/language folder's code page. The codec works on growable
// strings; its "no memory" result (2) only stands for an allocation that failed.

#include "shell/TextFields.h"

#include <string>
#include <string_view>
#include <vector>

// Limits of an entry's texts and of the fields taken from one line.
constexpr int kBookNameMax = 256;
constexpr int kBookNumberMax = 32;
constexpr int kBookLineFieldsMax = 1024;

// The result of the codec when memory runs out.
constexpr int kBookNoMemory = 2;
// The result of formatting a field that holds a control character (a line break would split the
// entry's line).
constexpr int kBookControlCharacter = 3;

struct BookEntry {
  std::string name;
  std::string number;
  bool operator==(const BookEntry&) const = default;
};

// Cuts line into fields at the separator: a field that begins with a double quote is quoted (the
// separator belongs to it, a doubled quote stays doubled in it, a quote before the separator or
// the line end closes it); in any other field every byte but the separator belongs to it. A
// line gives at least one field and at most kBookLineFieldsMax. Returns 0.
int SplitBookLine(std::string_view line, std::vector<CsvFieldSpan>& fields, int& count);
// Turns each pair of double quotes of text into one. 0, or kBookNoMemory.
int UnescapeBookField(std::string& text);
// Doubles each double quote of text and tells through needsQuotes whether the field must be
// written between double quotes (it holds a quote or the separator). 0, or kBookNoMemory.
int EscapeBookField(std::string& text, int& needsQuotes);

// What reading a book gave: the entries in file order and the number of faulty lines.
struct BookContents {
  std::vector<BookEntry> entries;
  int faultyLines = 0;
};

// Takes one line of a book into contents: an empty line or one that gives neither a name nor a
// number adds nothing; a number longer than kBookNumberMax is dropped and a name longer than
// kBookNameMax is cut to that length, and control characters inside a field are taken out, each
// making the line faulty (it counts once). 0, or kBookNoMemory.
int AddBookLine(std::string_view line, BookContents& contents);

enum BookReadResult {
  BOOK_READ_OK = 0,
  BOOK_READ_OPEN_ERROR = 1, // the file cannot be opened or read
  BOOK_READ_EMPTY = 2,      // the file holds no byte
  BOOK_READ_NO_MEMORY = 3,  // a field could not be decoded (the entries before it are kept)
};

// Reads the book file at path into contents (emptied first). A BookReadResult.
int ReadBookFile(const std::string& path, BookContents& contents);

// The line of an entry as the book holds it, with its CR LF. 0, kBookNoMemory, or
// kBookControlCharacter when a field holds a control character (nothing is made).
int FormatBookLine(const BookEntry& entry, std::string& line);

enum BookWriteResult {
  BOOK_WRITE_OK = 0,
  BOOK_WRITE_OPEN_ERROR = 1, // the temporary file could not be created
  BOOK_WRITE_FAILED = 2,     // writing, flushing or putting the file in place failed
  BOOK_WRITE_NO_MEMORY = 3,  // a field could not be encoded; nothing was written
  BOOK_WRITE_CONTROL = 4,    // a field holds a control character; nothing was written
};

// The temporary file of a book write: the path with "2" appended.
std::string BookTempPath(const std::string& path);

// Writes the entries to the temporary file, flushes it and puts it in place of path with one
// rename; an entry with neither a name nor a number (an empty row) is left out. On any failure the temporary file is removed and the file at path stays as it was.
// A BookWriteResult.
int WriteBookFile(const std::string& path, const std::vector<BookEntry>& entries);
