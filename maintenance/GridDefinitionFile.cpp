// Reading a grid definition file (".lst") into a CGridDefinition.
//
// The file is read as a sequence of significant lines: a line that is empty or begins with '#'
// once its leading white space is gone is a comment wherever it stands. A line is a list of
// fields separated by ',' (also inside quotes), each stripped of white space at both ends:
//
//   column line      N, width 0, "caption 0", ..., width N-1, "caption N-1"
//   row count line   R, file value 1, file value 2
//   R row blocks     row id, "caption", item count M  -- then M item blocks
//   item block       item id, type, the fields of the type; a list is followed by its choices
//                      0 "text" | 10 "text", max length | 11 value, min, max (decimal)
//                      12 value, min, max (hexadecimal) | 20 value, K -- then K lines value, "text"
//                      30 value | 99 "text", value
//
// Counts above the caps of CGridDefinition end the load with result 0, keeping what was read.
#include "maintenance/GridDefinition.h"
#include "maintenance/HexDigit.h"
#include "shell/TextFile.h"

#include <cstdint>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trimmed(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsBlank(s[begin]))
    ++begin;
  while (end > begin && IsBlank(s[end - 1]))
    --end;
  return s.substr(begin, end - begin);
}

// An optional sign, then decimal digits up to the first other character; no digits give 0.
// Digits beyond the range of an int wrap as 32-bit arithmetic does.
int IntField(const std::string& f) {
  size_t i = 0;
  bool negative = false;
  if (i < f.size() && (f[i] == '+' || f[i] == '-'))
    negative = f[i++] == '-';
  uint32_t v = 0;
  for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i)
    v = v * 10u + static_cast<uint32_t>(f[i] - '0');
  return static_cast<int>(negative ? 0u - v : v);
}

// 1 to 8 characters; hexadecimal digits up to the first other character; else 0.
int HexField(const std::string& f) {
  if (f.empty() || f.size() > 8)
    return 0;
  uint32_t v = 0;
  for (char c : f) {
    const int d = HexDigit(c);
    if (d < 0)
      break;
    v = v * 16u + static_cast<uint32_t>(d);
  }
  return static_cast<int>(v);
}

// A field of at least 2 characters between double quotes loses them; any other stays as it is.
std::string TextField(const std::string& f) {
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"')
    return f.substr(1, f.size() - 2);
  return f;
}

class Fields {
public:
  explicit Fields(const std::string& line) {
    size_t start = 0;
    for (;;) {
      const size_t comma = line.find(',', start);
      m_fields.push_back(Trimmed(line.substr(start, comma - start)));
      if (comma == std::string::npos)
        break;
      start = comma + 1;
    }
  }
  // Missing fields are empty.
  const std::string& operator[](size_t i) const {
    static const std::string empty;
    return i < m_fields.size() ? m_fields[i] : empty;
  }
  int Int(size_t i) const { return IntField((*this)[i]); }
  int Hex(size_t i) const { return HexField((*this)[i]); }
  std::string Text(size_t i) const { return TextField((*this)[i]); }

private:
  std::vector<std::string> m_fields;
};

} // namespace

class CGridFileReader {
public:
  explicit CGridFileReader(CGridDefinition& def) : m_def(def) {}

  int Load(const std::string& path) {
    if (!m_file.Open(path))
      return 0;
    const int result = ReadContent();
    m_file.Close();
    return result;
  }

private:
  // The next significant line; false at the end of the file. Every read counts as a line.
  bool NextLine(std::string& line) {
    std::string raw;
    for (;;) {
      const bool read = m_file.ReadLine(raw);
      ++m_def.m_lineNumber;
      if (!read)
        return false;
      size_t i = 0;
      while (i < raw.size() && IsBlank(raw[i]))
        ++i;
      if (i == raw.size() || raw[i] == '#')
        continue;
      line = raw.substr(i);
      return true;
    }
  }

  int ReadContent() {
    std::string line;
    if (!NextLine(line))
      return 0;
    const Fields columns(line);
    const int n = columns.Int(0);
    if (n <= 0 || n > CGridDefinition::kMaxFileColumns)
      return 0;
    m_def.m_columns.resize(static_cast<size_t>(n));
    for (size_t c = 0; c < static_cast<size_t>(n); ++c) {
      m_def.m_columns[c].width = columns.Int(1 + 2 * c);
      m_def.m_columns[c].caption = columns.Text(2 + 2 * c);
    }

    if (!NextLine(line))
      return 0;
    const Fields counts(line);
    const int r = counts.Int(0);
    if (r <= 0 || r > CGridDefinition::kMaxFileRows)
      return 0;
    m_def.m_rows.resize(static_cast<size_t>(r));
    m_def.m_fileValue1 = counts.Int(1);
    m_def.m_fileValue2 = counts.Int(2);

    for (CGridRow& row : m_def.m_rows) {
      if (!NextLine(line))
        return 0;
      const Fields head(line);
      row.id = head.Int(0);
      row.caption = head.Text(1);
      const int m = head.Int(2);
      if (m > CGridDefinition::kMaxFileItems)
        return 0;
      if (m <= 0)
        continue;
      row.items.resize(static_cast<size_t>(m));
      for (CGridItem& item : row.items)
        if (!ReadItem(item))
          return 0;
    }
    return 1;
  }

  // False only for a choice count above its cap.
  bool ReadItem(CGridItem& item) {
    std::string line;
    NextLine(line); // at the end of the file the line stays empty: id 0, type 0, empty text
    const Fields f(line);
    item.id = f.Int(0);
    item.type = f.Int(1);
    switch (item.type) {
    case GRID_TEXT:
      item.text = f.Text(2);
      break;
    case GRID_ENTRY:
      item.text = f.Text(2);
      item.max = f.Int(3);
      break;
    case GRID_DECIMAL:
      item.value = f.Int(2);
      item.min = f.Int(3);
      item.max = f.Int(4);
      item.text = GridCellText(item);
      break;
    case GRID_HEX:
      item.value = f.Hex(2);
      item.min = f.Hex(3);
      item.max = f.Hex(4);
      item.text = GridCellText(item);
      break;
    case GRID_LIST: {
      item.value = f.Int(2);
      const int k = f.Int(3);
      if (k > CGridDefinition::kMaxFileChoices)
        return false;
      if (k >= 1) {
        item.choices.resize(static_cast<size_t>(k));
        for (CGridChoice& choice : item.choices) {
          std::string choiceLine;
          if (!NextLine(choiceLine))
            break;
          const Fields cf(choiceLine);
          choice.value = cf.Int(0);
          choice.text = cf.Text(1);
        }
      }
      item.text = GridListText(item);
      break;
    }
    case GRID_CHECK:
      item.value = f.Int(2);
      break;
    case GRID_ACTION:
      item.text = f.Text(2);
      item.value = f.Int(3);
      break;
    default:
      break;
    }
    return true;
  }

  CGridDefinition& m_def;
  CTextLineReader m_file;
};

int CGridDefinition::LoadFile(const std::string& path) {
  RemoveAll();
  m_lineNumber = 0;
  m_fileValue1 = 0;
  m_fileValue2 = 0;
  CGridFileReader reader(*this);
  return reader.Load(path);
}
