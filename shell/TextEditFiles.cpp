/*
 * Turns the lines of two text files into models that remember the order of the lines, and builds
 * the files' bytes again from a model and the edited rows. The message model ties rows to lines by
 * counting message lines, while the system data model stores a row index for a description line.
 * Writing therefore needs the rows in the order in which reading produced them.
 */
#include "shell/TextEditFiles.h"

#include "shell/LngSection.h"

#include <unordered_map>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsKeptMessageLine(std::string_view trimmed) {
  return trimmed.empty() || StartsWith(trimmed, "//") || StartsWith(trimmed, "/*") ||
         StartsWith(trimmed, "#");
}

bool IsDescription(std::string_view line) {
  return !line.empty() && (line[0] == '[' || line[0] == '(');
}

// Returns a reference to one of its arguments, so fallback must outlive the use of the result.
const std::string& RowOr(const std::vector<std::string>& rows, size_t n,
                         const std::string& fallback) {
  return n < rows.size() ? rows[n] : fallback;
}

} // namespace

std::string TrimWhiteSpaceRight(std::string_view text) {
  const size_t last = text.find_last_not_of(" \t\r\n\v\f");
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

bool CellTextAllowed(std::string_view text) {
  for (char c : text) {
    // Through unsigned char, bytes from 0x80 up pass as text; as a signed char they would be
    // negative and count as below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F)
      return false;
  }
  return true;
}

std::vector<std::string> CMessageEditFile::Rows() const {
  std::vector<std::string> rows;
  for (size_t i = 0; i < m_lineKinds.size(); ++i)
    if (m_lineKinds[i] == 0)
      rows.push_back(m_lineTexts[i]);
  return rows;
}

CMessageEditFile ReadMessageEditLines(const std::vector<std::string>& lines) {
  CMessageEditFile file;
  for (const std::string& raw : lines) {
    const std::string line = TrimWhiteSpace(raw);
    if (IsKeptMessageLine(line)) {
      // The three vectors grow together in both branches, since one index serves them all.
      file.m_lineKinds.push_back(1);
      file.m_lineHeads.push_back(line);
      file.m_lineTexts.emplace_back();
      continue;
    }
    const size_t separator = line.find_first_of(" \t");
    file.m_lineKinds.push_back(0);
    file.m_lineHeads.push_back(line.substr(0, separator));
    // A line that is only a number has no separator and gets an empty text, yet still makes a row.
    file.m_lineTexts.push_back(
        separator == std::string::npos ? std::string() : TrimWhiteSpace(line.substr(separator)));
  }
  return file;
}

std::string WriteMessageEditFile(const CMessageEditFile& file,
                                 const std::vector<std::string>& rows) {
  std::string out;
  size_t row = 0;
  for (size_t i = 0; i < file.m_lineKinds.size(); ++i) {
    out += file.m_lineHeads[i];
    if (file.m_lineKinds[i] == 0) {
      out += "\t\t";
      // The row counter moves on only at message lines; rows beyond the last one are ignored.
      out += RowOr(rows, row++, file.m_lineTexts[i]);
    }
    out += kLineEnd;
  }
  return out;
}

CSysDataEditFile ReadSysDataEditLines(const std::vector<std::string>& lines) {
  CSysDataEditFile file;
  std::unordered_map<std::string, int> rowOfText;
  for (const std::string& raw : lines) {
    std::string line = TrimWhiteSpaceRight(raw);
    if (!IsDescription(line)) {
      file.m_lineRefs.push_back({0, static_cast<int>(file.m_keptLines.size())});
      file.m_keptLines.push_back(std::move(line));
      continue;
    }
    // emplace leaves an existing entry alone and returns it: "[A]", "(B)", "[A]" give rows "[A]",
    // "(B)" and indexes 0, 1, 0. The map holds its own copy of the text, so line can be moved
    // afterwards.
    const auto [it, added] = rowOfText.emplace(line, static_cast<int>(file.m_rows.size()));
    if (added)
      file.m_rows.push_back(std::move(line));
    file.m_lineRefs.push_back({1, it->second});
  }
  return file;
}

std::string WriteSysDataEditFile(const CSysDataEditFile& file,
                                 const std::vector<std::string>& rows) {
  std::string out;
  for (const CSysDataEditFile::LineRef& ref : file.m_lineRefs) {
    const auto n = static_cast<size_t>(ref.index);
    out += ref.kind == 0 ? file.m_keptLines[n] : RowOr(rows, n, file.m_rows[n]);
    out += kLineEnd;
  }
  return out;
}
