/*
 * Turns the lines of a program list into a map of entries and searches a table of cells for a
 * keyword. ReadProgramList feeds the lines in order to a CProgramListReader: a title line sets the
 * screen and whether its items are taken, and the item lines after it are filed under that screen.
 * ProgramListCommand checks titles against kTitles. An item found on several screens gets numbered
 * labels, which keeps the map's keys apart. The search is separate: FindProgramListRow tests cells
 * with ProgramListCellMatches, which also looks inside number ranges.
 */
#include "proglist/ProgramList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Every screen title the list knows and the form command of its screen; several titles (pages,
// consoles, sub-tables of one form) share a command.
const std::vector<ProgramListTitle> kTitles = {
    {"LIMT System", 1231},
    {"LIMT System Speed Dial", 1232},
    {"LIMT System Speed Dial2", 1232},
    {"LIMT System Speed Dial3", 1232},
    {"LIMT System Speed Dial4", 1232},
    {"LIMT System Speed Dial5", 1232},
    {"LIMT Quick Dial", 1233},
    {"LIMT Absent Message", 1234},
    {"LIMT DISA User Code", 1235},
    {"LIMT Extention Feature Selection", 1236},
    {"LIMT Station", 1236},
    {"LIMT Operator", 1237},
    {"LIMT Operator System", 1237},
    {"LIMT Isdn Ext Feature P3", 1238},
    {"LIMT Isdn Ext Feature Selection", 1238},
    {"LIMT Isdn Ext.", 1238},
    {"LIMT Hunting Group Feature", 1239},
    {"LIMT Dss Console", 1240},
    {"LIMT Dss Console 2", 1240},
    {"LIMT Dss Console 2 Co", 1240},
    {"LIMT Dss Console 2 Pf", 1240},
    {"LIMT Dss Console 3", 1240},
    {"LIMT Dss Console 3 Co", 1240},
    {"LIMT Dss Console 3 Pf", 1240},
    {"LIMT Dss Console 4", 1240},
    {"LIMT Dss Console 4 Co", 1240},
    {"LIMT Dss Console 4 Pf", 1240},
    {"LIMT Dss Console Co", 1240},
    {"LIMT Dss Console Pf", 1240},
    {"LIMT Settings", 1241},
    {"LIMT Flexible Co Button", 1242},
    {"LIMT Flexible Co Button 2", 1242},
    {"LIMT Flexible Co Button 3", 1242},
    {"LIMT Flexible Co Button 4", 1242},
    {"LIMT Flexible Co Button 5", 1242},
    {"LIMT Flexible Co Button 6", 1242},
    {"LIMT Flexible Co Button 7", 1242},
    {"LIMT Flexible Co Button 8", 1242},
    {"LIMT Flexible Pf Button", 1243},
    {"LIMT Flexible Pf Button 2", 1243},
    {"LIMT Flexible Pf Button 3", 1243},
    {"LIMT Flexible Pf Button 4", 1243},
    {"LIMT Flexible Pf Button 5", 1243},
    {"LIMT Flexible Pf Button 6", 1243},
    {"LIMT Flexible Pf Button 7", 1243},
    {"LIMT Flexible Pf Button 8", 1243},
    {"LIMT Flexible Pf Station", 1243},
    {"LIMT Flexible Pf Station 2", 1243},
    {"LIMT Flexible Pf Station 3", 1243},
    {"LIMT Flexible Pf Station 4", 1243},
    {"System Miscellaneous", 1301},
    {"System Speed Dial Page0", 1302},
    {"System Speed Dial Page1", 1302},
    {"System Speed Dial Page2", 1302},
    {"System Speed Dial Page3", 1302},
    {"System Speed Dial Page4", 1302},
    {"System Speed Dial Page5", 1302},
    {"System Speed Dial Page6", 1302},
    {"System Emergency Dial", 1303},
    {"System Quick Dial", 1304},
    {"System Absent Messages", 1305},
    {"System Class Of Service", 1306},
    {"System Charge Settings", 1307},
    {"System Account Code", 1308},
    {"System Day/Night", 1309},
    {"System Timers", 1310},
    {"System Flexible Number", 1311},
    {"System UCD Time Table", 1312},
    {"System Resources", 1313},
    {"System Resources DISA User Codes", 1313},
    {"System Additional Function", 1314},
    {"Isdn Port", 1401},
    {"CO ISDN Port Settings", 1402},
    {"Isdn Co Trg", 1402},
    {"CO ISDN Call Handling Table", 1403},
    {"Ext. ISDN Port Settings", 1404},
    {"Ext. ISDN Voice Message", 1404},
    {"Ext. ISDN CLIP/COLP Number", 1405},
    {"Ext. ISDN CLIP/COLP Number Port3", 1405},
    {"Ext. ISDN ISDN Ext Feature", 1406},
    {"Ext. ISDN ISDN Ext Feature CLIP/COLP Selection", 1406},
    {"Ext. Jack Extension Settings Page1", 1501},
    {"Ext. Jack Extension Settings Page2", 1501},
    {"Ext. Jack CLIP/COLP Number", 1502},
    {"Ext. Jack CLIP/COLP Number 1-2", 1502},
    {"Ext. Jack CLIP/COLP Number 2-1", 1502},
    {"Ext. Jack CLIP/COLP Number 2-2", 1502},
    {"Ext. Jack CLIP/COLP Number 3-1", 1502},
    {"Ext. Jack CLIP/COLP Number 3-2", 1502},
    {"Ext. Jack CLIP/COLP Number 4-1", 1502},
    {"Ext. Jack CLIP/COLP Number 4-2", 1502},
    {"Ext. Jack CLIP/COLP Number 5-1", 1502},
    {"Ext. Jack CLIP/COLP Number 6-1", 1502},
    {"Ext. Jack CLIP/COLP Number 7-1", 1502},
    {"Ext. Jack CLIP/COLP Number 8-1", 1502},
    {"Floating", 1503},
    {"VoiceMailSys", 1504},
    {"VoiceMailVm", 1504},
    {"Phantom", 1505},
    {"QuickSetup Configuration", 1505},
    {"QuickSetup HandlingTable", 1505},
    {"Dss Console Co", 1506},
    {"Dss Console Dss", 1506},
    {"Dss Console Dss2", 1506},
    {"Dss Console Dss2 Co", 1506},
    {"Dss Console Dss2 Pf", 1506},
    {"Dss Console Dss3", 1506},
    {"Dss Console Dss3 Co", 1506},
    {"Dss Console Dss3 Pf", 1506},
    {"Dss Console Dss4", 1506},
    {"Dss Console Dss4 Co", 1506},
    {"Dss Console Dss4 Pf", 1506},
    {"Dss Console Pf", 1506},
    {"Ext. Jack Flexible Co Button", 1507},
    {"Ext. Jack Flexible Co Button 2", 1507},
    {"Ext. Jack Flexible Co Button 3", 1507},
    {"Ext. Jack Flexible Co Button 4", 1507},
    {"Ext. Jack Flexible Co Button 5", 1507},
    {"Ext. Jack Flexible Co Button 6", 1507},
    {"Ext. Jack Flexible Co Button 7", 1507},
    {"Ext. Jack Flexible Co Button 8", 1507},
    {"Ext. Jack Flexible Pf Button", 1508},
    {"Ext. Jack Flexible Pf Button Jack2-1", 1508},
    {"Ext. Jack Flexible Pf Button Jack3-1", 1508},
    {"Ext. Jack Flexible Pf Button Jack4-1", 1508},
    {"Ext. Jack Flexible Pf Button Jack5-1", 1508},
    {"Ext. Jack Flexible Pf Button Jack6-1", 1508},
    {"Ext. Jack Flexible Pf Button Jack7-1", 1508},
    {"Ext. Jack Flexible Pf Button Jack8-1", 1508},
    {"Ext. Jack Flexible Pf Station", 1508},
    {"Ext. Jack Flexible Pf Station Jack2-2", 1508},
    {"Ext. Jack Flexible Pf Station Jack3-2", 1508},
    {"Ext. Jack Flexible Pf Station Jack4-2", 1508},
    {"Ext. Jack PT Set", 1509},
    {"Ext. Jack Operator Feature Jack", 1510},
    {"Ext. Jack Operator Feature System", 1510},
    {"Ext. Jack Extension Feature", 1511},
    {"Ext. Jack Extension Feature CLIP/COLP Selection", 1511},
    {"Hunting Group Extension Assignment", 1601},
    {"Hunting Group Group Settings", 1602},
    {"Hunting Group Hunting Feature", 1603},
    {"Ars Mode", 1701},
    {"Ars Modify", 1701},
    {"Ars Time", 1701},
    {"Ars Leading Digit", 1702},
    {"Ars Routing Plans", 1703},
    {"Trs Deny", 1704},
    {"Trs Exception", 1705},
    {"Lcr Common Tbl Item", 1801},
    {"Lcr Common Tbl Sys", 1801},
    {"Lcr Carrier Tbl", 1802},
    {"Lcr Lead Digits table1", 1803},
    {"Lcr Lead Digits table2", 1803},
    {"Lcr Lead Digits table3", 1803},
    {"Lcr Lead Digits table4", 1803},
    {"Lcr Lead Digits table5", 1803},
    {"Lcr Lead Digits table6", 1803},
    {"Lcr Lead Digits table7", 1803},
    {"Lcr Lead Digits table8", 1803},
    {"Lcr Time Fee1", 1804},
    {"Lcr Time Fee2", 1804},
    {"Lcr Time Fee3", 1804},
    {"Lcr Time Fee4", 1804},
    {"Lcr Time Fee5", 1804},
    {"Lcr Time Fee6", 1804},
    {"Lcr Time Fee7", 1804},
    {"Lcr Time Fee8", 1804},
    {"Lcr Excp Digit", 1805},
    {"Analog Co", 1901},
    {"Analog Ext", 1902},
};

// Takes off a carriage return too, which would otherwise keep a title from a CRLF file from
// equalling its table entry.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                        s.back() == '\n' || s.back() == '\v' || s.back() == '\f'))
    s.pop_back();
  return s;
}

// Changes A to Z only, so bytes of 0x80 and up stay as they are whatever the locale.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Two blanks, a dash and the number: "[1]" with 2 gives "[1]  -2".
std::string Suffixed(const std::string& label, int n) {
  return label + "  -" + std::to_string(n);
}

// The number at text[at...]: blanks and a sign, then digits up to the first other character
// (no digits: 0). False when it does not fit an int.
bool ReadNumber(const std::string& text, size_t at, int& value) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    negative = text[at++] == '-';
  long long v = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    v = v * 10 + (text[at] - '0');
    // Leaves early, so that a long run of digits cannot overflow v. INT_MAX + 1 still passes,
    // because with a minus sign it is INT_MIN, a valid int.
    if (v > static_cast<long long>(INT_MAX) + 1)
      return false;
  }
  if (negative)
    v = -v;
  // Catches 2147483648 without a minus sign, which the loop lets through. On failure value keeps
  // what it held.
  if (v < INT_MIN || v > INT_MAX)
    return false;
  value = static_cast<int>(v);
  return true;
}

} // namespace

const std::vector<ProgramListTitle>& ProgramListTitles() {
  return kTitles;
}

int ProgramListCommand(const std::string& title) {
  // Built once, at the first call. emplace keeps the first command should a title stand in the
  // table twice.
  static const std::map<std::string, int> byTitle = [] {
    std::map<std::string, int> m;
    for (const ProgramListTitle& t : kTitles)
      m.emplace(t.title, t.command);
    return m;
  }();
  auto it = byTitle.find(title);
  // 0 means an unknown title; no entry of the table uses it as a command, and AddLine relies on
  // that.
  return it == byTitle.end() ? 0 : it->second;
}

void CProgramListReader::AddLine(std::string line) {
  // Only the first pair is reduced to a single '&': "A && B && C" becomes "A & B && C".
  if (const size_t amp = line.find("&&"); amp != std::string::npos)
    line.erase(amp, 1);
  line = TrimRight(std::move(line));
  if (!line.empty() && line[0] == '@') {
    const bool limited = line.rfind("@LIMT", 0) == 0;
    // Level 1 takes the titles that start with "@LIMT", level 2 those that hold it nowhere; any
    // other level takes none. The choice holds for all item lines up to the next title.
    m_include =
        (limited && m_level == 1) || (line.find("@LIMT") == std::string::npos && m_level == 2);
    m_title = line.substr(1);
    // A title without a command has no form to lead to, so its items are skipped as well.
    if (ProgramListCommand(m_title) == 0)
      m_include = false;
    m_itemNo = 0;
    return;
  }
  if (!m_include || line.empty() || (line[0] != '[' && line[0] != '('))
    return;
  // The blank belongs to the token, so the brackets inside a range do not split it: "[1]-[8] Name"
  // gives the label "[1]-[8]" and the text "Name". Without the token the whole line is the label
  // and the text stays empty.
  const char* token = line[0] == '[' ? "] " : ") ";
  // Counted before the checks for repeats, so the number is the item's place on its screen even
  // when earlier lines were dropped.
  ++m_itemNo;
  std::string label = line, text;
  if (const size_t close = line.find(token); close != std::string::npos) {
    label = line.substr(0, close + 1);
    text = line.substr(close + 2);
  }
  const std::string key = label + text;
  auto count = m_itemCounts.find(key);
  if (count == m_itemCounts.end()) {
    m_itemCounts[key] = {m_title, 1};
    m_entries[key] = {m_title, label, text, m_itemNo};
    return;
  }
  // A repeat on the screen that filed the item last is dropped. Only that latest screen is
  // remembered: an item on screen A, then B, then under A's title again counts as a third
  // occurrence.
  if (count->second.screenTitle == m_title)
    return;
  // The second screen makes the first entry ambiguous, so that one is filed anew with suffix 1.
  // "[1] Name" on two screens leaves the keys "[1]  -1Name" and "[1]  -2Name", and "[1]Name" is
  // gone from the entries. The count stays under the plain key, so a third screen gets suffix 3
  // and finds nothing to move.
  if (count->second.occurrences == 1) {
    auto first = m_entries.find(key);
    if (first != m_entries.end()) {
      // Copied before the erase, which ends the life of the element that first points to.
      ProgramListEntry moved = first->second;
      m_entries.erase(first);
      // The entry filed under the key may split it into label and text otherwise than this
      // line ("[1] a" and "[1]a"): it keeps its own label, suffixed, and its own text.
      moved.label = Suffixed(moved.label, 1);
      m_entries[moved.label + moved.itemText] = moved;
    }
  }
  // Raised before the entry is made, because its suffix is the new count.
  count->second = {m_title, count->second.occurrences + 1};
  ProgramListEntry entry{m_title, Suffixed(label, count->second.occurrences), text, m_itemNo};
  m_entries[entry.label + text] = entry;
}

std::map<std::string, ProgramListEntry> ReadProgramList(const std::vector<std::string>& lines,
                                                        int accessLevel) {
  CProgramListReader reader(accessLevel);
  for (const std::string& line : lines)
    reader.AddLine(line);
  // A member of a local object is not moved on return by itself; without std::move the whole map
  // would be copied.
  return std::move(reader.m_entries);
}

bool ReadProgramListRange(const std::string& cell, int& a, int& b) {
  if (cell.find("]-[") == std::string::npos)
    return false;
  const size_t open = cell.find('[');
  const size_t dashOpen = cell.find("-[");
  // In "[3]-[12]" the first number starts after the first '[' and the second after "-[", giving 3
  // and 12; each ends at its ']'. When the second does not fit an int, a has already been written,
  // so both count only on true.
  return open != std::string::npos && dashOpen != std::string::npos &&
         ReadNumber(cell, open + 1, a) && ReadNumber(cell, dashOpen + 2, b);
}

std::string ProgramListRangeExpansion(const std::string& cell) {
  int a = 0, b = 0;
  std::string out;
  // No range, or one that runs backwards such as "[5]-[3]", expands to an empty text.
  if (!ReadProgramListRange(cell, a, b) || a > b)
    return out;
  // Caps the expansion at kMaxRangeNumbers numbers, however wide the range. long long keeps a plus
  // the cap from overflowing and lets n step past a last of INT_MAX, where an int loop could not
  // end properly.
  const long long last = std::min<long long>(b, static_cast<long long>(a) + kMaxRangeNumbers - 1);
  for (long long n = a; n <= last; ++n)
    out += "[" + std::to_string(n) + "]";
  return out;
}

bool ProgramListCellMatches(const std::string& cell, const std::string& keyword) {
  const std::string key = LowerAscii(keyword);
  const std::string text = LowerAscii(cell);
  // An empty keyword is found at position 0 of every text, so it matches any cell.
  if (text.find(key) != std::string::npos)
    return true;
  // Finds numbers that the range covers but does not spell out: "[3]-[5]" becomes "[3][4][5]", so
  // the keyword "4" or "[4]" matches. The brackets also let "[4]" tell 4 from 14.
  return text.find("]-[") != std::string::npos &&
         ProgramListRangeExpansion(text).find(key) != std::string::npos;
}

int FindProgramListRow(const std::function<std::string(int row, int col)>& cell, int last,
                       int start, const std::string& keyword) {
  auto matches = [&](int row) {
    // A row matches by either of its first two columns; cell is asked anew for each test, and for
    // column 1 only when column 0 did not match.
    return ProgramListCellMatches(cell(row, 0), keyword) ||
           ProgramListCellMatches(cell(row, 1), keyword);
  };
  for (int row = start; row <= last; ++row)
    if (matches(row))
      return row;
  // Wraps round to row 1, leaving out row 0, to find a match before start. With start 5 and the
  // only match in row 2, the first loop finds nothing and this one returns 2. A start past last
  // comes straight here, and with last below 1 the result is -1.
  for (int row = 1; row <= last; ++row)
    if (matches(row))
      return row;
  return -1;
}
