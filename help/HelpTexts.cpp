/*
 * Works on a help file already read into lines and turns it into display lines, a header list, one
 * entry's body or the complete new file text. It touches no file itself. Headers are counted from
 * 0 in file order, so a position in the list from ListHelpHeaders is also the index that the body
 * functions take.
 */
#include "help/HelpTexts.h"

namespace {

// The result points into the caller's text, so it must not outlive it. A line of blanks gives an
// empty view.
std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n' ||
                   s[n - 1] == '\v' || s[n - 1] == '\f'))
    --n;
  return s.substr(0, n);
}

// Bytes outside A to Z pass unchanged, so other letters must match exactly.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  return true;
}

} // namespace

bool IsHelpHeader(std::string_view line) {
  return !line.empty() && line[0] == '@';
}

bool IsHelpHeading(std::string_view line) {
  return !line.empty() && (line[0] == '[' || line[0] == '(');
}

std::string HelpEntryName(std::string_view header) {
  return IsHelpHeader(header) ? std::string(TrimRight(header.substr(1))) : std::string();
}

// Searches for the header first, then collects until the next one. For "@A", "[One]", "text",
// "[Two]" the result is "[One]", blank, "text", blank, "[Two]", blank, blank; the last blank is
// the closing line.
std::vector<HelpDisplayLine> HelpViewLines(const std::vector<std::string>& lines,
                                           const std::string& topic, long* headerLine) {
  std::vector<HelpDisplayLine> out;
  long found = -1;
  bool firstHeading = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = TrimRight(lines[i]);
    if (found < 0) {
      if (IsHelpHeader(line) && EqualNoCaseAscii(line.substr(1), topic))
        found = static_cast<long>(i);
      continue;
    }
    if (IsHelpHeader(line))
      break;
    if (line.empty())
      continue;
    const bool heading = IsHelpHeading(line);
    if (heading && !firstHeading)
      out.push_back({});
    out.push_back({std::string(line), heading});
    if (heading) {
      out.push_back({});
      firstHeading = false;
    }
  }
  out.push_back({});
  if (headerLine != nullptr)
    *headerLine = found;
  return out;
}

std::vector<HelpHeader> ListHelpHeaders(const std::vector<std::string>& lines) {
  std::vector<HelpHeader> headers;
  for (size_t i = 0; i < lines.size(); ++i)
    if (IsHelpHeader(lines[i]))
      headers.push_back({i, lines[i].substr(1)});
  return headers;
}

long HelpHeaderLine(const std::vector<std::string>& lines, int index) {
  if (index < 0)
    return -1;
  int seen = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsHelpHeader(lines[i]))
      continue;
    if (seen == index)
      return static_cast<long>(i);
    ++seen;
  }
  return -1;
}

std::string HelpEntryBodyText(const std::vector<std::string>& lines, int index) {
  std::string body;
  const long header = HelpHeaderLine(lines, index);
  if (header < 0)
    return body;
  for (size_t i = static_cast<size_t>(header) + 1; i < lines.size() && !IsHelpHeader(lines[i]); ++i)
    body += lines[i] + "\r\n";
  return body;
}

HelpReplaceResult ReplaceHelpEntryBody(const std::vector<std::string>& lines, int index,
                                       const std::string& expectedHeader, const std::string& body,
                                       std::string& out) {
  // Cleared before the check, so a refused call leaves out empty.
  out.clear();
  const long header = HelpHeaderLine(lines, index);
  // Compares the raw header line, with case and trailing blanks, unlike the lookup by topic.
  if (header < 0 || lines[static_cast<size_t>(header)] != expectedHeader)
    return HelpReplaceResult::EntryMoved;
  size_t i = 0;
  for (; i <= static_cast<size_t>(header); ++i)
    out += lines[i] + "\r\n";
  out += body;
  // An empty body gets the single LF too, so one blank line follows the header.
  if (body.size() < 2 || body.compare(body.size() - 2, 2, "\r\n") != 0)
    out += '\n';
  // i stands just after the header here; skipping to the next header drops the old body.
  while (i < lines.size() && !IsHelpHeader(lines[i]))
    ++i;
  for (; i < lines.size(); ++i)
    out += lines[i] + "\r\n";
  return HelpReplaceResult::Ok;
}
