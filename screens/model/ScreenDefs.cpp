// The screen description loader: the file, the lines, progress and Cancel, the section level
// and the shared routines of the block readers.

#include "screens/model/ScreenDefs.h"

#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "platform/core/Trace.h"
#include "shell/LoadProgress.h"
#include "screens/model/ScreenText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

// Lines of the description file: LF ends a line, a CR before it is dropped, lines of any
// length; read in blocks.
class CScreenDefs::CLineSource {
public:
  CLineSource() = default;
  CLineSource(const CLineSource&) = delete;
  CLineSource& operator=(const CLineSource&) = delete;
  ~CLineSource() {
    if (m_file)
      std::fclose(m_file);
  }

  bool Open(const std::string& path) {
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
      return false;
    struct stat st {};
    // On POSIX systems a directory can be opened for reading and only the read itself fails, so it
    // is turned away here like a file that cannot be opened.
    if (::fstat(::fileno(m_file), &st) != 0 || S_ISDIR(st.st_mode)) {
      std::fclose(m_file);
      m_file = nullptr;
      return false;
    }
    return true;
  }

  // The next line into m_line; false at the end of the file or when a read fails.
  bool Next() {
    m_line.clear();
    // Tells a last line without LF from the end of the file: if the file ends in "abc", the empty
    // read finds any true and "abc" is returned; the call after that finds any false and returns
    // false.
    bool any = false;
    for (;;) {
      if (m_pos == m_len) {
        m_len = std::fread(m_buf, 1, sizeof m_buf, m_file);
        m_pos = 0;
        if (m_len == 0) {
          // An empty read means the end or an error. After an error the part of a line gathered so
          // far is not handed out, and m_failed lets LoadFile tell the two cases apart.
          if (std::ferror(m_file)) {
            m_failed = true;
            return false;
          }
          return any;
        }
      }
      any = true;
      const char* start = m_buf + m_pos;
      const void* nl = std::memchr(start, '\n', m_len - m_pos);
      if (nl == nullptr) {
        m_line.append(start, m_len - m_pos);
        m_pos = m_len;
        continue;
      }
      const size_t n = static_cast<size_t>(static_cast<const char*>(nl) - start);
      m_line.append(start, n);
      m_pos += n + 1;
      // The test looks at m_line and not at the block, because the CR may have been the last byte
      // of the block before.
      if (!m_line.empty() && m_line.back() == '\r')
        m_line.pop_back();
      return true;
    }
  }

  // ReadLine hands out views into this string, so a line and the pieces cut from it hold only
  // until the next call of Next.
  std::string m_line;
  bool m_failed = false;

private:
  std::FILE* m_file = nullptr;
  char m_buf[65536];
  size_t m_pos = 0;
  size_t m_len = 0;
};

CScreenDefs::CScreenDefs() = default;

CScreenDefs::CScreenDefs(IProgressWindow* progress) : m_progress(progress) {
  Load();
}

CScreenDefs::~CScreenDefs() {
  m_sections.clear();
}

// The section stays owned by m_sections; the pointer holds until this object is destroyed or a
// further load replaces the section of that name.
CScreenSection* CScreenDefs::Lookup(const std::string& name) const {
  auto it = m_sections.find(name);
  return it == m_sections.end() ? nullptr : it->second.get();
}

void CScreenDefs::Load() {
  LoadFile(AppPaths().FolderFile("test.dat"));
}

void CScreenDefs::LoadFile(const std::string& path) {
  if (m_progress) {
    if (!m_progress->Create(true))
      return;
    m_progress->SetTitle(GetMessageText(1));
    m_progress->SetStatus(GetMessageText(2));
  }
  struct stat st {};
  m_fileSize = ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  if (m_progress) {
    m_progress->SetRange(0, 100);
    m_progress->SetPos(static_cast<int>(std::min<int64_t>(m_charsRead, 100)));
  }
  // When memory runs out, what is already in m_sections stays, the destructor closes the file and
  // the window is still destroyed below.
  try {
    CLineSource file;
    if (file.Open(path)) {
      std::string_view line;
      while (ReadLine(file, line)) {
        if (!line.starts_with("<Section"))
          continue;
        // Copied into a string of its own, because ParseSection reads further lines over the
        // buffer that line points into. Offset 8 is the length of "<Section".
        std::string name(StripSpace(ScreenValue(line, 8, 1)));
        auto section = std::make_unique<CScreenSection>();
        // Taken before the pointer is moved into the map; the section itself does not move. As it
        // is in the map before it is parsed, a Cancel in the middle leaves it with the items read
        // so far.
        CScreenSection& s = *section;
        // A later section of the same name replaces the earlier one and its items.
        m_sections[name] = std::move(section);
        ParseSection(s, file);
      }
      if (file.m_failed)
        ZB_TRACE("read error in %s; the sections read so far stay", path.c_str());
    } else {
      ZB_TRACE("cannot open %s", path.c_str());
    }
  } catch (const std::bad_alloc&) {
    ZB_TRACE("out of memory while reading %s", path.c_str());
  }
  if (m_progress)
    m_progress->DestroyWindow();
}

// False is lasting: after a Cancel m_bCancelled stops each further call, and at the end of the
// file Next finds nothing again. So the nested readers leave their loops one after the other
// without an error code.
bool CScreenDefs::ReadLine(CLineSource& file, std::string_view& line) {
  if (m_bCancelled || !file.Next())
    return false;
  if (m_progress) {
    if (m_progress->CheckCancelButton()) {
      m_bCancelled = 1;
      return false;
    }
    m_charsRead += static_cast<int64_t>(file.m_line.size()) + 2;
    if (m_fileSize > 0) {
      // Lines that end in LF alone count one byte more than they hold; the bar stops at 100.
      const int64_t percent = std::min<int64_t>(m_charsRead * 100 / m_fileSize, 100);
      m_progress->SetPos(static_cast<int>(percent));
    }
  } else {
    m_charsRead += static_cast<int64_t>(file.m_line.size()) + 2;
  }
  line = StripSpace(file.m_line);
  return true;
}

// The "<direction" line has to come before "<header>", because the item readers choose the
// horizontal or vertical class from m_direction when they make an item. "<Section" is not looked
// for here, so a section without its end line reads on to the next "</Section>".
void CScreenDefs::ParseSection(CScreenSection& section, CLineSource& file) {
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</Section>")
      return;
    if (line == "<header>") {
      ParseHeader(section, file);
    } else if (line == "<item>") {
      ParseRowLabels(section, file);
    } else if (line.starts_with("<direction")) {
      if (line.find("horizontal") != std::string_view::npos)
        section.m_direction = 0;
      else if (line.find("vertical") != std::string_view::npos)
        section.m_direction = 1;
    } else if (line.starts_with("<helpvert>")) {
      section.m_helpVert = 1;
    }
  }
}

// Each item reader consumes its block including the end line, so this loop sees only the lines
// between the blocks.
void CScreenDefs::ParseHeader(CScreenSection& section, CLineSource& file) {
  std::string_view line;
  while (ReadLine(file, line)) {
    if (line == "</header>") {
      return;
    } else if (line == "<staticitem>") {
      ParseStaticItem(section, file);
    } else if (line == "<edititem>") {
      ParseEditItem(section, file);
    } else if (line == "<comboitem>") {
      ParseComboItem(section, file);
    } else if (line == "<mixeditem>") {
      ParseMixedItem(section, file);
    } else if (line == "<buttonitem>") {
      ParseButtonItem(section, file);
    } else if (line.starts_with("<fixedcols=")) {
      section.m_fixedCols = std::max(ScreenInt(ScreenValue(line, 11, 1)), 1);
    } else if (line.starts_with("<sortcols=")) {
      section.m_sortCols = ScreenInt(ScreenValue(line, 10, 1));
    } else if (line == "<checkitem>") {
      ParseCheckItem(section, file);
    } else if (line.starts_with("<nocopyline ")) {
      ParseRowList(line, section.m_noCopyRows, true);
    }
  }
}

void CScreenDefs::ParseRowLabels(CScreenSection& section, CLineSource& file) {
  std::string_view line;
  std::vector<std::string_view> pieces;
  while (ReadLine(file, line)) {
    if (line == "</item>")
      return;
    if (line.starts_with("M")) {
      // An "M" line is M, first number, last number, format. A comma inside the format makes a
      // fifth piece, and the line is skipped.
      if (SplitText(line, ',', pieces) != 4)
        continue;
      const int from = ScreenInt(pieces[1]);
      const int to = ScreenInt(pieces[2]);
      const std::string_view format = StripSpace(InnerText(pieces[3]));
      std::string text;
      if (!FormatOneInt(format, from, text))
        continue; // not a format of one integer: the line is ignored
      // Caps the run at kMaxRows captions: from 5 to 20000 ends at 5 + 10000 - 1 = 10004. The
      // 64-bit type keeps the sum and the loop counter from overflowing near the top of int.
      const int64_t last = std::min<int64_t>(to, int64_t{from} + kMaxRows - 1);
      if (last >= from)
        section.m_rowCaptions.reserve(section.m_rowCaptions.size() +
                                      static_cast<size_t>(last - from + 1));
      for (int64_t n = from; n <= last; ++n) {
        FormatOneInt(format, n, text);
        section.m_rowCaptions.push_back(text);
      }
    } else if (line.starts_with("S")) {
      if (SplitText(line, ',', pieces) != 2)
        continue;
      section.m_rowCaptions.emplace_back(InnerText(pieces[1]));
    }
  }
}

// Empty pieces count too: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
// The callers compare the count to test the shape of a line. The pieces are views into text.
int CScreenDefs::SplitText(std::string_view text, char sep, std::vector<std::string_view>& out) {
  out.clear();
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return static_cast<int>(out.size());
}

std::string CScreenDefs::ConvertLineBreak(std::string_view text) {
  const size_t at = text.find("<__CR__>");
  if (at == std::string_view::npos)
    return std::string(text);
  std::string out;
  out.reserve(text.size() - 7);
  out.append(text.substr(0, at));
  out.push_back('\n');
  out.append(text.substr(at + 8));
  return out;
}

void CScreenDefs::ParseOptions(std::string_view line, CScreenItem& item) {
  static const struct {
    const char* word;
    uint32_t bit;
  } kOptions[] = {
      {"num1", OPT_NUM1},           {"num2", OPT_NUM2},           {"num3", OPT_NUM3},
      {"num4", OPT_NUM4},           {"flexno", OPT_FLEXNO},       {"mark01", OPT_MARK01 << 0},
      {"mark02", OPT_MARK01 << 1},  {"mark03", OPT_MARK01 << 2},  {"mark04", OPT_MARK01 << 3},
      {"mark05", OPT_MARK01 << 4},  {"mark06", OPT_MARK01 << 5},  {"mark07", OPT_MARK01 << 6},
      {"mark08", OPT_MARK01 << 7},  {"mark09", OPT_MARK01 << 8},  {"mark10", OPT_MARK01 << 9},
      {"mark11", OPT_MARK01 << 10}, {"mark12", OPT_MARK01 << 11},
  };
  // The words are searched for anywhere in the line and the table order decides: with "num1" and
  // "mark01" on one line only OPT_NUM1 is set. Further lines add their bits.
  for (const auto& o : kOptions) {
    if (line.find(o.word) != std::string_view::npos) {
      item.m_options |= o.bit;
      break; // one option per line
    }
  }
  if (line.find("minmax") == std::string_view::npos)
    return;
  const size_t open = line.find("minmax[");
  if (open == std::string_view::npos)
    return;
  const size_t dash = line.find('-', open + 7);
  if (dash == std::string_view::npos)
    return;
  const uint32_t lo = static_cast<uint32_t>(ScreenInt(line.substr(open + 7)));
  const uint32_t hi = static_cast<uint32_t>(ScreenInt(line.substr(dash + 1)));
  // The lower bound is in the low half, the upper one in the high half: 1 and 20 give 0x00140001.
  // The lower bound has to fit in 16 bits, or it would mix with the upper one.
  item.m_minMax = lo | (hi << 16);
}

// The rule is the one character before the first '=' and the number after it: "<charlimit A=5>"
// gives 'A' and 5. A later line replaces the rule.
void CScreenDefs::ParseCharLimit(std::string_view line, CScreenItem& item) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos || eq == 0)
    return; // no rule on this line
  item.m_charLimitChar = line[eq - 1];
  item.m_charLimit = ScreenInt(line.substr(eq + 1));
}

// Rows are appended, so several lines add up and duplicates stay. "=3,5>" gives rows 3 and 5, and
// so does "=3-5>": a dash is no range. With "all=" the other numbers of the line are not looked
// at.
void CScreenDefs::ParseRowList(std::string_view line, CRowList& list, bool allowAll) {
  if (allowAll) {
    const size_t all = line.find("all=");
    if (all != std::string_view::npos) {
      const int n = std::min(ScreenInt(line.substr(all + 4)), kMaxRows);
      if (n > 0)
        list.reserve(list.size() + static_cast<size_t>(n));
      for (int r = 0; r < n; ++r)
        list.push_back(r);
      return;
    }
  }
  // Every run of digits that another byte follows is one row; a run that ends the line is not
  // taken, nor one beyond the range of a row number.
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] < '0' || line[i] > '9') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
      ++i;
    if (i == line.size())
      break;
    std::string_view run = line.substr(start, i - start);
    while (run.size() > 1 && run.front() == '0')
      run.remove_prefix(1);
    int64_t v = 0;
    // At most 11 digits are summed, which an int64_t holds; 2147483648 or a run of more than 10
    // digits is then dropped.
    for (char c : run.substr(0, 11))
      v = v * 10 + (c - '0');
    if (run.size() <= 10 && v <= INT32_MAX)
      list.push_back(static_cast<int32_t>(v));
  }
}

void CScreenDefs::ParseReloadAll(std::string_view line, CScreenItem& item) {
  // "loadrows=" contains "rows=" as well and the first hit counts, so the row number has to stand
  // before the load rows on the line.
  const size_t rows = line.find("rows=");
  if (rows != std::string_view::npos)
    item.m_reloadAllRows = ScreenInt(line.substr(rows + 5));
  const size_t load = line.find("loadrows=");
  if (load != std::string_view::npos)
    ParseRowList(line.substr(load + 9), item.m_reloadLoadRows, false);
}

void CScreenDefs::ParseMixedReloadAll(std::string_view line, int& row,
                                      std::vector<std::string>& keys) {
  const size_t rows = line.find("rows=");
  if (rows == std::string_view::npos)
    return;
  row = ScreenInt(line.substr(rows + 5));
  const size_t key = line.find("key=");
  if (key == std::string_view::npos)
    return;
  std::string_view rest = line.substr(key + 4);
  size_t start = 0;
  // A key ends at ',' or '>', so "key=A, B>" gives "A" and "B"; empty keys are left out and text
  // after the last of these marks is not taken.
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != ',' && rest[i] != '>')
      continue;
    if (i > start)
      keys.emplace_back(StripSpace(rest.substr(start, i - start)));
    start = i + 1;
  }
}

bool CScreenDefs::ParseValueLine(std::string_view line, bool numbered, CComboChoiceList& list) {
  // Kept between calls: value lines are the most frequent lines of a description.
  thread_local std::vector<std::string_view> pieces;
  thread_local std::vector<std::string_view> parts;
  if (!numbered) {
    if (SplitText(line, ',', pieces) != 2 || SplitText(pieces[1], '=', parts) != 2)
      return false;
    list.push_back({ConvertLineBreak(InnerText(parts[0])), ScreenInt(parts[1])});
    return true;
  }
  // "M,1,3,format=10" gives three choices, formatted with 1, 2 and 3 and with the values 11, 12
  // and 13.
  if (SplitText(line, ',', pieces) != 4 || SplitText(pieces[3], '=', parts) != 2)
    return false;
  const int from = ScreenInt(pieces[1]);
  const int to = ScreenInt(pieces[2]);
  const std::string_view format = InnerText(parts[0]);
  const int base = ScreenInt(parts[1]);
  std::string text;
  if (!FormatOneInt(format, from, text))
    return false; // not a format of one integer
  const int64_t last = std::min<int64_t>(to, int64_t{from} + kMaxRows - 1);
  if (last >= from)
    list.reserve(list.size() + static_cast<size_t>(last - from + 1));
  for (int64_t n = from; n <= last; ++n) {
    FormatOneInt(format, n, text);
    // The sum is made in 64 bits and narrowed through uint32_t, so a large base wraps round
    // instead of overflowing an int.
    list.push_back({ConvertLineBreak(text), static_cast<int>(static_cast<uint32_t>(n + base))});
  }
  return true;
}
