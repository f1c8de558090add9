#pragma once
// The fields of the TXT import and export of the speed-dial and CLIP/COLP tables: one line per
// entry, fields separated by the user's list separator, a field in double quotes when it holds
// a quote or the separator, its quotes doubled.

#include <string>
#include <string_view>
#include <vector>

// One field of a read line: its first byte inside the line (null for an empty field) and its
// length. A quoted field's span begins after the opening quote and still holds its doubled
// quotes.
struct CsvFieldSpan {
  const char* start = nullptr;
  int length = 0;
};

// The user's list separator: the first byte of profile "Main"/"ListSeparator" (Linux has no
// locale list separator), "," when the value is absent or empty. Read at every call.
char ListSeparator();

// Tells through quote whether text must be written in double quotes (it holds a double quote or
// the separator) and doubles every double quote of text. Returns 0, or 2 when no memory could
// be had (text unchanged, quote 1).
int EscapeCsvQuotes(int& quote, std::string& text);

// Turns every pair of double quotes of text into one. Returns 0, or 2 when no memory could be
// had (text unchanged).
int UnescapeCsvQuotes(std::string& text);

// Cuts line at the list separator into fields (replacing the contents of fields) and sets count
// to their number: an empty line is one empty field, a line ending in the separator has an
// empty last field. Returns 0. The spans point into line.
int SplitCsvFields(std::string_view line, std::vector<CsvFieldSpan>& fields, int& count);

// The dial characters of text: digits, '#', '*', '-' and F, P, S in either case kept, blanks
// dropped, any other byte turned into '-'.
std::string FilterDialString(std::string_view text);
