/*
 * Prepares and takes apart separated text lines, and reduces a text to dial characters. On export
 * EscapeCsvQuotes doubles the quotes and reports whether the caller must add the enclosing ones.
 * On import SplitCsvFields only marks where the fields lie, so their doubled quotes still have to
 * go through UnescapeCsvQuotes. The separator is read from the profile at each call, so a changed
 * setting affects both directions.
 */
#include "shell/TextFields.h"

#include "platform/core/Profile.h"

#include <algorithm>
#include <new>

char ListSeparator() {
  const std::string sep = zb::profile().getString("Main", "ListSeparator", ",");
  return sep.empty() ? ',' : sep[0];
}

int EscapeCsvQuotes(int& quote, std::string& text) {
  const char sep = ListSeparator();
  const size_t quotes = static_cast<size_t>(std::count(text.begin(), text.end(), '"'));
  if (quotes == 0) {
    quote = text.find(sep) != std::string::npos ? 1 : 0;
    return 0;
  }
  quote = 1;
  try {
    std::string out;
    out.reserve(text.size() + quotes);
    for (char c : text) {
      out.push_back(c);
      if (c == '"')
        out.push_back('"');
    }
    // The result is built aside and swapped in last, so a failed allocation leaves text as it was.
    text.swap(out);
  } catch (const std::bad_alloc&) {
    return 2;
  }
  return 0;
}

int UnescapeCsvQuotes(std::string& text) {
  try {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      out.push_back(text[i]);
      // Skipping the second quote keeps it from starting another pair: four quotes in a row become
      // two, and a single quote stays.
      if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
        ++i; // the pair's second quote
    }
    text.swap(out);
  } catch (const std::bad_alloc&) {
    return 2;
  }
  return 0;
}

int SplitCsvFields(std::string_view line, std::vector<CsvFieldSpan>& fields, int& count) {
  const char sep = ListSeparator();
  fields.clear();
  bool inField = false;
  bool inQuotes = false;
  // True between the two quotes of a doubled pair, so that the second one is not taken for the
  // closing quote.
  bool pair = false;
  CsvFieldSpan field;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool atLast = i + 1 == line.size();
    if (c == sep) {
      // Inside quotes the separator is content.
      if (inQuotes) {
        ++field.length;
        continue;
      }
      fields.push_back(field);
      field = CsvFieldSpan();
      inField = inQuotes = pair = false;
      continue;
    }
    if (c == '"') {
      if (!inField) {
        inField = inQuotes = true;
        field.start = line.data() + i + 1;
      } else if (inQuotes) {
        if (!atLast && line[i + 1] == '"') {
          // Both quotes of a pair count in the length. In "a""" the second quote sets pair, the
          // third clears it, and the fourth, last on the line, closes the field with length 3.
          pair = !pair;
          ++field.length;
        } else if (pair) {
          pair = false;
          ++field.length;
        } else if (atLast || line[i + 1] == sep) {
          inQuotes = false; // the closing quote
        } else {
          // A lone quote followed by neither a quote nor the separator stays content, and the
          // field remains open.
          ++field.length;
        }
      } else {
        // A quote inside a field that no quote opened is its content.
        ++field.length;
      }
      continue;
    }
    if (!inField) {
      inField = true;
      field.start = line.data() + i;
    }
    ++field.length;
  }
  // The last field has no separator after it, so it is added here, even when empty.
  fields.push_back(field);
  count = static_cast<int>(fields.size());
  return 0;
}

std::string FilterDialString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '#' || c == '*' || c == '-' || c == 'F' || c == 'P' ||
        c == 'S' || c == 'f' || c == 'p' || c == 's')
      out.push_back(c);
    else if (c != ' ')
      out.push_back('-');
  }
  return out;
}
