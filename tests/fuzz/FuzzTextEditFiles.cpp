// Message.txt and systemdata.txt as their editors read them, from arbitrary bytes: what an editor
// writes without a change reads back as the same rows and the same kept lines, in the same
// order; rows given new texts (as a cell takes them: no control character but the TAB) read back
// as those texts, trimmed as the reader trims; and the lines of the written file are as many as
// the lines read.

#include "FuzzSupport.h"
#include "shell/LngSection.h"
#include "shell/TextEditFiles.h"
#include "shell/TextFile.h"

#include <string>
#include <vector>

namespace {

// A row text made from a row's own text: its control characters but the TAB become 'x'.
std::string CellText(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F)
      c = 'x';
  }
  return out + "!";
}

void CheckMessageFile(const std::vector<std::string>& lines) {
  const CMessageEditFile file = ReadMessageEditLines(lines);
  ZB_FUZZ_CHECK(file.m_lineKinds.size() == lines.size());
  const std::string written = WriteMessageEditFile(file, file.Rows());
  const std::vector<std::string> writtenLines = SplitTextLines(written);
  ZB_FUZZ_CHECK(writtenLines.size() == lines.size());
  const CMessageEditFile again = ReadMessageEditLines(writtenLines);
  ZB_FUZZ_CHECK(again.m_lineKinds == file.m_lineKinds);
  ZB_FUZZ_CHECK(again.m_lineHeads == file.m_lineHeads);
  ZB_FUZZ_CHECK(again.m_lineTexts == file.m_lineTexts);
  // Edited rows come back as typed, less the blanks at their ends.
  std::vector<std::string> rows = file.Rows();
  for (std::string& row : rows) {
    row = CellText(row);
    ZB_FUZZ_CHECK(CellTextAllowed(row));
  }
  const CMessageEditFile edited =
      ReadMessageEditLines(SplitTextLines(WriteMessageEditFile(file, rows)));
  ZB_FUZZ_CHECK(edited.m_lineKinds == file.m_lineKinds);
  ZB_FUZZ_CHECK(edited.m_lineHeads == file.m_lineHeads);
  const std::vector<std::string> back = edited.Rows();
  ZB_FUZZ_CHECK(back.size() == rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    ZB_FUZZ_CHECK(back[i] == TrimWhiteSpace(rows[i]));
}

void CheckSysDataFile(const std::vector<std::string>& lines) {
  const CSysDataEditFile file = ReadSysDataEditLines(lines);
  ZB_FUZZ_CHECK(file.m_lineRefs.size() == lines.size());
  const std::string written = WriteSysDataEditFile(file, file.m_rows);
  const std::vector<std::string> writtenLines = SplitTextLines(written);
  ZB_FUZZ_CHECK(writtenLines.size() == lines.size());
  const CSysDataEditFile again = ReadSysDataEditLines(writtenLines);
  ZB_FUZZ_CHECK(again.m_lineRefs == file.m_lineRefs);
  ZB_FUZZ_CHECK(again.m_keptLines == file.m_keptLines);
  ZB_FUZZ_CHECK(again.m_rows == file.m_rows);
  // Every line of the file written with edited rows is the kept line or its row's new text.
  std::vector<std::string> rows = file.m_rows;
  for (std::string& row : rows)
    row = CellText(row);
  const std::vector<std::string> edited = SplitTextLines(WriteSysDataEditFile(file, rows));
  ZB_FUZZ_CHECK(edited.size() == lines.size());
  for (size_t i = 0; i < edited.size(); ++i) {
    const CSysDataEditFile::LineRef& ref = file.m_lineRefs[i];
    const auto n = static_cast<size_t>(ref.index);
    ZB_FUZZ_CHECK(edited[i] == (ref.kind == 0 ? file.m_keptLines[n] : rows[n]));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zbfuzz::WriteFile("M/L/Message.txt", data, size);
  std::vector<std::string> lines;
  ZB_FUZZ_CHECK(ReadTextFileLines(path, lines));
  CheckMessageFile(lines);
  CheckSysDataFile(lines);
  return 0;
}
