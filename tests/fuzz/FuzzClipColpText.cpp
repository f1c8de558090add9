// The import of a CLIP/COLP number table's text file on arbitrary bytes: the first byte picks
// the list separator, the second the table (jack or ISDN), the rest is the file, imported over
// the shipped default data. Promises: the faulty count never exceeds the lines and entries; the
// table exported after the import, imported again, stores without a fault and exports the same
// lines.

#include "FuzzSupport.h"
#include "fieldmap/FieldMapper.h"
#include "forms/extension/ClipColpText.h"
#include "screens/model/TxtFile.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct State {
  std::vector<uint8_t> shipped;
  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> working = std::make_unique<CSysData>();
  CFieldMapper mapper;
};

State* g_state = nullptr;

std::vector<std::string> Exported(State& s, ClipColpTable table) {
  std::vector<std::string> lines;
  int unreadable = 0;
  ZB_FUZZ_CHECK(ClipColpExportLines(s.mapper, *s.working, table, lines, unreadable) == 0);
  ZB_FUZZ_CHECK(lines.size() == static_cast<size_t>(ClipColpPorts(table) * kClipColpEntries));
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({"Message.txt", "default.dma"});
  g_state = new State;
  CSysDataFile file(g_state->working.get());
  if (file.Load(zbfuzz::ScratchFile("M/L/default.dma")) != 1)
    std::abort();
  g_state->shipped = g_state->working->m_dataArea;
  g_state->committed->m_dataArea = g_state->shipped;
  g_state->mapper.Init(g_state->committed.get(), g_state->working.get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zbfuzz::SeparatorAndFile(data, size, 2, "clipcolp.txt");
  if (path.empty())
    return 0;
  State& s = *g_state;
  const ClipColpTable table = data[1] & 1 ? ClipColpTable::Isdn : ClipColpTable::Jack;
  s.working->m_dataArea = s.shipped;
  std::vector<std::string> lines;
  if (ReadTxtFileLines(path, lines) != 0)
    return 0;
  CClipColpImport first(table);
  for (const std::string& line : lines)
    if (first.AddLine(line) != 0)
      return 0; // no memory: nothing stored
  ZB_FUZZ_CHECK(static_cast<size_t>(first.Faulty()) <= lines.size());
  const int faulty = first.Store(s.mapper);
  ZB_FUZZ_CHECK(faulty >= first.Faulty());
  ZB_FUZZ_CHECK(static_cast<size_t>(faulty) <=
                lines.size() + static_cast<size_t>(ClipColpPorts(table) * kClipColpEntries));

  const std::vector<std::string> exported = Exported(s, table);
  CClipColpImport second(table);
  for (const std::string& line : exported)
    ZB_FUZZ_CHECK(second.AddLine(line) == 0);
  ZB_FUZZ_CHECK(second.Faulty() == 0);
  for (int k = 0; k < ClipColpPorts(table) * kClipColpEntries; ++k)
    ZB_FUZZ_CHECK(second.Given(k));
  ZB_FUZZ_CHECK(second.Store(s.mapper) == 0);
  ZB_FUZZ_CHECK(Exported(s, table) == exported);
  return 0;
}
