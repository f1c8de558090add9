/*
 * Turns a CLIP/COLP table into text lines and back. Both directions use the same mapping from page
 * to port field, so an exported line finds its port again on import. Export walks pages and
 * entries and reads the numbers through the mapper. Import first collects the parsed lines in flat
 * vectors, one slot per page and entry, without touching the working image. Store, called after
 * the last line, has the mapper check and write them together; faulty lines and refused entries
 * share one count.
 */
#include "forms/extension/ClipColpText.h"

#include "fieldmap/FieldMapper.h"
#include "fieldmap/PortTables.h"
#include "screens/model/ScreenText.h"
#include "screens/model/TxtFile.h"

namespace {

const char* const kJackFields[] = {"1-1", "1-2", "2-1", "2-2", "3-1", "3-2",
                                   "4-1", "4-2", "5-1", "6-1", "7-1", "8-1"};
constexpr int kJackPorts = 12;
constexpr int kIsdnPorts = 2;
constexpr int kFirstIsdnPort = 12; // the screen port of ISDN extension port 2
constexpr int kNumberBuffer = 64;

} // namespace

int ClipColpPorts(ClipColpTable table) {
  return table == ClipColpTable::Jack ? kJackPorts : kIsdnPorts;
}

std::string ClipColpPortField(ClipColpTable table, int page) {
  if (page < 0 || page >= ClipColpPorts(table))
    return {};
  // Jack page 2 gives "2-1"; ISDN page 0 gives "2" and page 1 gives "3".
  return table == ClipColpTable::Jack ? kJackFields[page] : std::to_string(page + 2);
}

int ClipColpPhysIndex(ClipColpTable table, int page) {
  uint16_t phys = 0;
  // ISDN ports follow the twelve jack ports in the screen numbering: ISDN page 1 asks for screen
  // port 13.
  GetPortPhysIndex(page + (table == ClipColpTable::Jack ? 0 : kFirstIsdnPort), &phys);
  return phys;
}

int ClipColpExportLines(CFieldMapper& mapper, const CSysData& image, ClipColpTable table,
                        std::vector<std::string>& lines, int& unreadable) {
  lines.clear();
  unreadable = 0;
  for (int page = 0; page < ClipColpPorts(table); ++page) {
    const int phys = ClipColpPhysIndex(table, page);
    for (int e = 0; e < kClipColpEntries; ++e) {
      std::string line;
      if (AppendCsvField(line, ClipColpPortField(table, page), true) != 0)
        return 2;
      line.push_back(ListSeparator());
      line += std::to_string(e);
      bool faulty = false;
      for (int n = 0; n < kClipColpNumbers; ++n) {
        char buffer[kNumberBuffer] = {};
        std::string number;
        // The numbers of an entry lie side by side: entry 6, number 3 is index 4 x 6 + 3 = 27.
        if (mapper.GetClipColp(image, phys, kClipColpNumbers * e + n, buffer) == 0)
          number = buffer;
        else
          faulty = true; // written as an empty field, so that the entry keeps its line
        if (AppendCsvField(line, number, false) != 0)
          return 2;
      }
      unreadable += faulty ? 1 : 0;
      lines.push_back(std::move(line));
    }
  }
  return 0;
}

CClipColpImport::CClipColpImport(ClipColpTable table)
    : m_table(table), m_index(static_cast<size_t>(ClipColpPorts(table) * kClipColpEntries)),
      m_given(m_index.size(), 0) {
  for (std::vector<std::string>& column : m_numbers)
    column.resize(m_index.size());
}

int CClipColpImport::PageOf(std::string_view field) const {
  for (int page = 0; page < ClipColpPorts(m_table); ++page)
    if (field == ClipColpPortField(m_table, page))
      return page;
  return -1;
}

int CClipColpImport::AddLine(std::string_view line) {
  if (line.empty())
    return 0; // an empty line is no entry and no fault
  const std::string_view text = StripSpace(line);
  std::vector<CsvFieldSpan> fields;
  int count = 0;
  SplitCsvFields(text, fields, count);
  // The port and index fields are compared as they were split: a blank beside the separator
  // makes the line faulty.
  auto raw = [&fields](int i) {
    return fields[i].start ? std::string_view(fields[i].start, fields[i].length)
                           : std::string_view();
  };
  const int page = count >= 2 ? PageOf(raw(0)) : -1;
  const std::string_view index = count >= 2 ? raw(1) : std::string_view();
  if (page < 0 || index.size() != 1 || index[0] < '0' || index[0] > '6') {
    ++m_faulty;
    return 0;
  }
  // Jack port "2-1" is page 2, so its entry 3 lands in slot 2 x 7 + 3 = 17.
  const size_t k = static_cast<size_t>(page * kClipColpEntries + (index[0] - '0'));
  // Filled before the members are touched, so a failure in mid-line leaves the slot as it was.
  // Numbers the line lacks stay empty, and fields after the sixth are ignored.
  std::string values[kClipColpNumbers];
  for (int n = 0; n < kClipColpNumbers && n + 2 < count; ++n) {
    std::string value;
    if (CsvFieldText(fields[n + 2], value) != 0)
      return 2;
    values[n] = std::string(StripSpace(value));
  }
  // A later line for the same port and index replaces all four numbers, even with empty ones.
  m_index[k] = std::string(index);
  for (int n = 0; n < kClipColpNumbers; ++n)
    m_numbers[n][k] = std::move(values[n]);
  m_given[k] = 1;
  return 0;
}

int CClipColpImport::Store(CFieldMapper& mapper) {
  const bool jack = m_table == ClipColpTable::Jack;
  // Has to come before the store, because it empties refused numbers in the very vectors stored
  // next.
  const int refused = mapper.CheckClipColp(m_index, m_numbers[0], m_numbers[1], m_numbers[2],
                                           m_numbers[3], jack, m_given);
  if (refused > 0)
    m_faulty += refused;
  if (mapper.StoreClipColp(m_numbers[0], m_numbers[1], m_numbers[2], m_numbers[3], jack) != 1)
    return -1; // nothing stored
  return m_faulty;
}
