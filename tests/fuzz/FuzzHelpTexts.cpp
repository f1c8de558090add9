// easyhelp.txt on arbitrary bytes: the file's lines as the reader gives them, the entries the
// list numbers, the entry the view finds for the first header's name, and one body written back.
// Every entry found starts at a header line, the first header of a name wins, and a written
// body reads back with every other entry as it was.

#include "FuzzSupport.h"
#include "help/HelpTexts.h"
#include "shell/TextFile.h"

#include <string>
#include <vector>

namespace {

bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = zbfuzz::WriteFile("M/L/easyhelp.txt", data, size);
  std::vector<std::string> lines;
  ZB_FUZZ_CHECK(ReadTextFileLines(path, lines));
  ZB_FUZZ_CHECK(lines == SplitTextLines(text));

  const std::vector<HelpHeader> headers = ListHelpHeaders(lines);
  for (size_t i = 0; i < headers.size(); ++i) {
    ZB_FUZZ_CHECK(IsHelpHeader(lines[headers[i].line]));
    ZB_FUZZ_CHECK(HelpHeaderLine(lines, static_cast<int>(i)) == static_cast<long>(headers[i].line));
  }
  ZB_FUZZ_CHECK(HelpHeaderLine(lines, static_cast<int>(headers.size())) == -1);

  // The view's entry of the last header's name: the first header of that name (case of A to Z
  // ignored), and a display that ends with its blank line and holds no header.
  const std::string topic =
      headers.empty() ? std::string("x") : HelpEntryName(lines[headers.back().line]);
  long found = -2;
  const std::vector<HelpDisplayLine> shown = HelpViewLines(lines, topic, &found);
  ZB_FUZZ_CHECK(!shown.empty() && shown.back().text.empty());
  if (!headers.empty()) {
    ZB_FUZZ_CHECK(found >= 0 && IsHelpHeader(lines[static_cast<size_t>(found)]));
    ZB_FUZZ_CHECK(SameNameNoCase(HelpEntryName(lines[static_cast<size_t>(found)]), topic));
    for (const HelpHeader& h : headers) {
      if (static_cast<long>(h.line) >= found)
        break;
      ZB_FUZZ_CHECK(!SameNameNoCase(HelpEntryName(lines[h.line]), topic));
    }
  }
  for (const HelpDisplayLine& l : shown)
    ZB_FUZZ_CHECK(!IsHelpHeader(l.text) && (l.text.empty() || !l.heading || IsHelpHeading(l.text)));

  // The first entry's body replaced: the same entries, its new body, the others as they were.
  if (headers.empty())
    return 0;
  std::string out;
  ZB_FUZZ_CHECK(ReplaceHelpEntryBody(lines, 0, lines[headers[0].line] + "?", "b", out) ==
                    HelpReplaceResult::EntryMoved &&
                out.empty());
  ZB_FUZZ_CHECK(ReplaceHelpEntryBody(lines, 0, lines[headers[0].line], "new\r\n", out) ==
                HelpReplaceResult::Ok);
  const std::vector<std::string> again = SplitTextLines(out);
  const std::vector<HelpHeader> headersAgain = ListHelpHeaders(again);
  ZB_FUZZ_CHECK(headersAgain.size() == headers.size());
  ZB_FUZZ_CHECK(HelpEntryBodyText(again, 0) == "new\r\n");
  for (size_t i = 1; i < headers.size(); ++i) {
    ZB_FUZZ_CHECK(headersAgain[i].description == headers[i].description);
    ZB_FUZZ_CHECK(HelpEntryBodyText(again, static_cast<int>(i)) ==
                  HelpEntryBodyText(lines, static_cast<int>(i)));
  }
  return 0;
}
