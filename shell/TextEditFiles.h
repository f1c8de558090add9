#pragma once
// The lines of Message.txt and systemdata.txt as their editors read and write them. An editor
// reads the file once into a model that keeps the order of every line, shows the model's rows in
// a grid, and writes the whole file anew from the model and the rows' texts (each line ended by
// CR LF), so the lines it does not show keep their places.
//
// Message.txt: each line trimmed of white space at both ends. An empty line and a line that
// begins with "//", "/*" or "#" is kept (written back trimmed); any other line is a message line
// and a row: its head is the part before the first blank or TAB, its text the rest without
// leading white space. A message line is written as its head, two TABs and its row's text.
//
// systemdata.txt: each line trimmed of white space at its end. A line that begins with "[" or "("
// is a description; descriptions of the same text (exact, case-sensitive) share one row, so a
// row's text is written in every place its description stood. Any other line is kept and written
// back as it was read.
//
// Reading what an editor wrote gives the same rows and kept lines again. A row text is written
// as it stands: a text with a line break would come back as two lines, so the editors refuse
// texts that CellTextAllowed refuses.

#include <string>
#include <string_view>
#include <vector>

// The text without the white space at its end (blank, TAB, CR, LF, vertical tab, form feed:
// what TrimWhiteSpace of shell/LngSection.h removes at both ends).
std::string TrimWhiteSpaceRight(std::string_view text);

// Whether a cell may hold the text: no control character but the TAB.
bool CellTextAllowed(std::string_view text);

struct CMessageEditFile {
  // One entry a line of the file, in file order.
  std::vector<int> m_lineKinds;         // 1 kept (comment or empty), 0 message line
  std::vector<std::string> m_lineHeads; // the trimmed line (kept) or the head (message line)
  std::vector<std::string> m_lineTexts; // empty (kept) or the message text as read
  // The message lines' texts, a row each in file order (the grid's rows 1 on).
  std::vector<std::string> Rows() const;
};

CMessageEditFile ReadMessageEditLines(const std::vector<std::string>& lines);
// The file's bytes: the n-th message line takes rows[n] (a missing row: its text as read).
std::string WriteMessageEditFile(const CMessageEditFile& file,
                                 const std::vector<std::string>& rows);

struct CSysDataEditFile {
  struct LineRef {
    int kind;  // 0 kept line, 1 description
    int index; // into m_keptLines (kept) or m_rows (description)
    bool operator==(const LineRef&) const = default;
  };
  std::vector<LineRef> m_lineRefs;      // one a line of the file, in file order
  std::vector<std::string> m_keptLines; // the kept lines, in file order
  std::vector<std::string> m_rows;      // the distinct descriptions, in order of first sight
};

CSysDataEditFile ReadSysDataEditLines(const std::vector<std::string>& lines);
// The file's bytes: a description line takes rows[its index] (a missing row: the text read).
std::string WriteSysDataEditFile(const CSysDataEditFile& file,
                                 const std::vector<std::string>& rows);
