/*
 * Reads the language file and convert.txt into one table, finds sections by name or index, and
 * writes each file's share back. Loading puts the language-file sections at the front, notes their
 * count in m_nLngFileSections and appends the convert.txt sections behind them. That count is the
 * border the two formatters work from, and m_nLngSections ends the used part. Before it formats, a
 * writer checks the sections of its share against the reader's own rules, so a text that would
 * read back differently stops the write.
 */
#include "shell/LngTable.h"

#include "shell/AppPaths.h"
#include "shell/TextFile.h"
#include "platform/core/FileNoCase.h"
#include "platform/core/Trace.h"

#include <vector>

namespace {

constexpr const char* kBlankTab = " \t";

// Splits off the next blank- or TAB-delimited token starting at pos (leading blanks and TABs
// skipped). pos moves past the one blank or TAB that ended the token (or to the end).
std::optional<std::string> nextToken(const std::string& line, size_t& pos) {
  const size_t start = line.find_first_not_of(kBlankTab, pos);
  if (start == std::string::npos) {
    pos = line.size();
    return std::nullopt;
  }
  const size_t end = line.find_first_of(kBlankTab, start);
  if (end == std::string::npos) {
    pos = line.size();
    return line.substr(start);
  }
  // Only the one delimiter is passed over: for a line of BEGIN, a TAB, MAIN, a blank and "T", pos
  // is 6 after the first token and 11 after the second, where the quoted title begins.
  pos = end + 1;
  return line.substr(start, end - start);
}

bool hasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

bool startsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Reads the language file into sections; false when it cannot be opened or read.
bool readLanguageFile(const std::string& path, std::vector<CLngSection>& sections) {
  CTextLineReader reader;
  if (!reader.Open(path))
    return false;
  std::string line;
  CLngSection* open = nullptr;
  while (reader.ReadLine(line)) {
    const size_t cut = line.find_first_of("\r\n");
    if (cut != std::string::npos)
      line.erase(cut);
    // The '#' counts only in the first column; after a blank or TAB it is an ordinary first
    // character of a key.
    if (line.empty() || line[0] == '#')
      continue;
    size_t pos = 0;
    const std::optional<std::string> token = nextToken(line, pos);
    if (!token)
      continue;
    if (!open) {
      if (!zb::equalsNoCase(*token, "BEGIN"))
        continue;
      const std::optional<std::string> name = nextToken(line, pos);
      if (!name)
        continue;
      sections.emplace_back();
      // The pointer into the vector holds because nothing is added while a section is open.
      open = &sections.back();
      open->Init(*name);
      if (const std::optional<std::string> title = LngQuoteRule(line.substr(pos)))
        open->SetTitle(*title);
    } else if (zb::equalsNoCase(*token, "END")) {
      open = nullptr;
    } else {
      // Inside a section BEGIN is a key like any other; a key without text gets an empty value.
      open->AddPair(*token, LngQuoteRule(line.substr(pos)).value_or(std::string()));
    }
  }
  return !reader.Failed();
}

// Why a language-file section cannot be written so that it reads back the same.
int languageFault(const CLngSection& s, int& pair) {
  pair = -1;
  // The reader takes the name as one token ending at a blank or TAB, so a name with either would
  // come back cut short.
  if (s.m_strName.empty() || s.m_strName.find_first_of(" \t\r\n") != std::string::npos)
    return TEXT_WRITE_NOT_KEPT;
  if (s.m_strTitle.find('"') != std::string::npos)
    return TEXT_WRITE_QUOTE;
  if (hasLineBreak(s.m_strTitle))
    return TEXT_WRITE_NOT_KEPT;
  for (int i = 0; i < s.m_nPairs; ++i) {
    pair = i;
    const std::string& key = s.m_keys[static_cast<size_t>(i)];
    const std::string& value = s.m_values[static_cast<size_t>(i)];
    if (value.find('"') != std::string::npos)
      return TEXT_WRITE_QUOTE;
    if (key.empty() || key.find_first_of(" \t\r\n") != std::string::npos ||
        key != TrimWhiteSpace(key) || zb::equalsNoCase(key, "END") || hasLineBreak(value))
      return TEXT_WRITE_NOT_KEPT;
  }
  pair = -1;
  return TEXT_WRITE_OK;
}

// Why a convert.txt section cannot be written so that it reads back the same.
int convertFault(const CLngSection& s, int& pair) {
  pair = -1;
  // The format has no place for a title. The '@' shields leading white space from the trimming, so
  // only a name with trailing white space fails the comparison.
  if (!s.m_strTitle.empty() || hasLineBreak(s.m_strName) ||
      s.m_strName != TrimWhiteSpace("@" + s.m_strName).substr(1))
    return TEXT_WRITE_NOT_KEPT;
  for (int i = 0; i < s.m_nPairs; ++i) {
    pair = i;
    const std::string& key = s.m_keys[static_cast<size_t>(i)];
    const std::string& value = s.m_values[static_cast<size_t>(i)];
    // The first '=' of a line splits it: key a=b with value c would read back as key a with value
    // b=c. A key that begins like a header or comment would change what the line is.
    if (key != TrimWhiteSpace(key) || key.find('=') != std::string::npos || hasLineBreak(key) ||
        startsWith(key, "@") || startsWith(key, "//") || startsWith(key, "#") ||
        startsWith(key, "/*"))
      return TEXT_WRITE_NOT_KEPT;
    // An empty value reads back as its key, so it is kept only under an empty key.
    if (hasLineBreak(value) || (value.empty() && !key.empty()))
      return TEXT_WRITE_NOT_KEPT;
    // Only trailing white space is refused here, since the '=' in front protects leading blanks.
    if (!value.empty() && TrimWhiteSpace("=" + value) != "=" + value)
      return TEXT_WRITE_NOT_KEPT;
  }
  pair = -1;
  return TEXT_WRITE_OK;
}

// The first section in [from, to) that faultOf refuses, reported through fault.
int checkSections(const std::deque<CLngSection>& sections, int from, int to,
                  int (*faultOf)(const CLngSection&, int&), CLngWriteFault* fault) {
  for (int i = from; i < to; ++i) {
    int pair = -1;
    if (const int bad = faultOf(sections[static_cast<size_t>(i)], pair)) {
      if (fault)
        *fault = {i, pair};
      return bad;
    }
  }
  return TEXT_WRITE_OK;
}

int writeFormatted(int formatResult, const std::string& content, const std::string& path) {
  if (formatResult != TEXT_WRITE_OK)
    return formatResult;
  return WriteTextFileReplacing(path, TempPathFor(path), content);
}

} // namespace

std::optional<std::string> LngQuoteRule(const std::string& rest) {
  // For "Title" the first part is Title and nothing follows the closing quote, so it is returned;
  // for abc "def" the first part is abc with its blank, and def wins as the second.
  size_t pos = rest.find_first_not_of('"');
  if (pos == std::string::npos)
    return std::nullopt;
  size_t end = rest.find('"', pos);
  std::string first = rest.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  if (end == std::string::npos)
    return first;
  pos = rest.find_first_not_of('"', end);
  if (pos == std::string::npos)
    return first;
  end = rest.find('"', pos);
  return rest.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

CLngTable::CLngTable() : m_lngSections(kInitialEntries) {}

CLngSection& CLngTable::Entry(int index) {
  // Adding at the end of a deque leaves references to its elements valid. A reused entry still
  // holds its former section, so callers overwrite it or call Init.
  while (static_cast<int>(m_lngSections.size()) <= index)
    m_lngSections.emplace_back();
  return m_lngSections[static_cast<size_t>(index)];
}

int CLngTable::LoadLanguageFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string resolved =
      slash == std::string::npos
          ? zb::findFileNoCase(".", path)
          : zb::findFileNoCase(path.substr(0, slash), path.substr(slash + 1));
  // Read into a local list first, so a file that fails midway leaves the table untouched.
  std::vector<CLngSection> sections;
  if (!readLanguageFile(resolved, sections)) {
    ZB_TRACE("language file %s cannot be read", resolved.c_str());
    return -1;
  }
  m_nLngSections = 0;
  for (CLngSection& s : sections)
    Entry(m_nLngSections++) = std::move(s);
  // Must be set before convert.txt is appended, which raises m_nLngSections further.
  m_nLngFileSections = m_nLngSections;
  LoadConvertFile();
  return 0;
}

void CLngTable::LoadConvertFile() {
  const CAppPaths& paths = AppPaths();
  if (!zb::fileExistsNoCase(paths.ModelLanguageFolder(), "convert.txt"))
    return;
  ReadConvertFile(paths.FolderFile("convert.txt"));
}

void CLngTable::ReadConvertFile(const std::string& path) {
  CTextLineReader reader;
  if (!reader.Open(path)) {
    ZB_TRACE("convert.txt exists but cannot be opened: %s", path.c_str());
    return;
  }
  std::string line;
  CLngSection* current = nullptr;
  while (reader.ReadLine(line)) {
    const std::string text = TrimWhiteSpace(line);
    if (startsWith(text, "@")) {
      current = &Entry(m_nLngSections++);
      current->Init(text.substr(1));
      continue;
    }
    if (startsWith(text, "//") || startsWith(text, "#") || startsWith(text, "/*"))
      continue;
    const size_t eq = text.find('=');
    // Text ahead of the first '@' line has no section to go to and is dropped.
    if (eq == std::string::npos || !current)
      continue;
    const std::string key = text.substr(0, eq);
    const std::string value = text.substr(eq + 1);
    // For OK= the value becomes OK; for OK = Go the key loses its blank in AddPair while the value
    // keeps the one before Go.
    current->AddPair(key, value.empty() ? TrimWhiteSpace(key) : value);
  }
  if (reader.Failed())
    ZB_TRACE("read error in %s; the sections read so far are kept", path.c_str());
}

CLngSection* CLngTable::FindLngSection(const std::string& name) {
  for (int i = 0; i < m_nLngSections; ++i)
    if (m_lngSections[static_cast<size_t>(i)].m_strName == name)
      return &m_lngSections[static_cast<size_t>(i)];
  return nullptr;
}

const CLngSection* CLngTable::FindLngSection(const std::string& name) const {
  return const_cast<CLngTable*>(this)->FindLngSection(name);
}

std::string CLngTable::GetLngSectionValueAt(const std::string& sectionName, int index) const {
  const CLngSection* s = FindLngSection(sectionName);
  return s ? s->GetValueAt(index, std::string()) : std::string();
}

CLngSection* CLngTable::GetLngSection(int index) {
  if (index < 0 || index >= m_nLngSections)
    return nullptr;
  return &m_lngSections[static_cast<size_t>(index)];
}

const CLngSection* CLngTable::GetLngSection(int index) const {
  return const_cast<CLngTable*>(this)->GetLngSection(index);
}

int CLngTable::FormatLanguageFile(std::string& out, CLngWriteFault* fault) const {
  out.clear();
  // out is already empty, so a refusal leaves no partial text.
  if (const int bad = checkSections(m_lngSections, 0, m_nLngFileSections, languageFault, fault))
    return bad;
  for (int i = 0; i < m_nLngFileSections; ++i) {
    const CLngSection& s = m_lngSections[static_cast<size_t>(i)];
    out += "BEGIN\t" + s.m_strName;
    if (!s.m_strTitle.empty())
      out += "\t\"" + s.m_strTitle + '"';
    out += "\r\n";
    // The leading TAB keeps a key that begins with '#' from being read as a comment.
    for (int j = 0; j < s.m_nPairs; ++j)
      out += '\t' + s.m_keys[static_cast<size_t>(j)] + "\t\"" + s.m_values[static_cast<size_t>(j)] +
             "\"\r\n";
    out += "END\r\n\r\n";
  }
  return TEXT_WRITE_OK;
}

int CLngTable::FormatConvertFile(std::string& out, CLngWriteFault* fault) const {
  out.clear();
  // Indexes are those of the whole table: after 10 language-file sections, the first convert.txt
  // section is reported as 10.
  if (const int bad =
          checkSections(m_lngSections, m_nLngFileSections, m_nLngSections, convertFault, fault))
    return bad;
  for (int i = m_nLngFileSections; i < m_nLngSections; ++i) {
    const CLngSection& s = m_lngSections[static_cast<size_t>(i)];
    out += '@' + s.m_strName + "\r\n";
    for (int j = 0; j < s.m_nPairs; ++j)
      out += s.m_keys[static_cast<size_t>(j)] + '=' + s.m_values[static_cast<size_t>(j)] + "\r\n";
    out += "\r\n";
  }
  return TEXT_WRITE_OK;
}

int CLngTable::WriteLanguageFile(const std::string& path, CLngWriteFault* fault) const {
  std::string content;
  const int result = FormatLanguageFile(content, fault);
  return writeFormatted(result, content, path);
}

int CLngTable::WriteConvertFile(const std::string& path, CLngWriteFault* fault) const {
  std::string content;
  const int result = FormatConvertFile(content, fault);
  return writeFormatted(result, content, path);
}
