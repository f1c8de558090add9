#pragma once
// The help texts file, easyhelp.txt of the model/language folder: one entry per form, a header
// line ("@" and the entry's name) and the body lines up to the next header. Lines before the
// first header belong to no entry. The help view finds an entry by name (case of A to Z
// ignored, trailing blanks of the header dropped, the first header of a name wins); the help
// list and editor by help number, the 1-based position of its header among all headers.
//
// A body line that starts with '[' or '(' is a heading: the view shows it in blue at the left
// margin with a blank line after it and, unless it is the entry's first heading, one before it.
// Blank body lines are dropped by the view and kept by the editor.
//
// The editor writes the file anew: every copied line ends with CR LF, the edited body stands as
// the editor holds it (CR LF between lines) and gets a single LF when it does not end with
// CR LF.

#include "shell/TextFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>


bool IsHelpHeader(std::string_view line);
bool IsHelpHeading(std::string_view line);
// The name of a header line: the text after its '@' without trailing white space.
std::string HelpEntryName(std::string_view header);

// One line the help view shows.
struct HelpDisplayLine {
  std::string text;
  bool heading = false;
};
// The view's lines of the entry named topic, the blank lines around headings added, and one
// blank line at the end (a missing entry gives that line alone). headerLine, when given,
// receives the index of the entry's header line in lines, or -1 when no entry matched.
std::vector<HelpDisplayLine> HelpViewLines(const std::vector<std::string>& lines,
                                           const std::string& topic, long* headerLine = nullptr);

// A header of the file: its line index and the description the list shows (the header after its
// '@', untrimmed).
struct HelpHeader {
  size_t line = 0;
  std::string description;
};
std::vector<HelpHeader> ListHelpHeaders(const std::vector<std::string>& lines);

// The index of the line of the header with `index` headers before it, or -1 when there are not
// that many.
long HelpHeaderLine(const std::vector<std::string>& lines, int index);
// The body of entry index as the editor shows it: every line up to the next header or the end,
// each followed by CR LF. Empty when the entry does not exist.
std::string HelpEntryBodyText(const std::vector<std::string>& lines, int index);

enum class HelpReplaceResult {
  Ok,
  EntryMoved, // the header at that index is not the expected one (or the entry is gone)
};
// The file with the body of entry index replaced by body: the lines up to and including its
// header and the lines from the next header on copied with CR LF, body written as it stands and
// given an LF when it does not end with CR LF. Refused when the header at index is not
// expectedHeader, so that a file changed by another save is never written into another entry.
HelpReplaceResult ReplaceHelpEntryBody(const std::vector<std::string>& lines, int index,
                                       const std::string& expectedHeader, const std::string& body,
                                       std::string& out);
