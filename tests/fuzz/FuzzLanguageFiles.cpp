// The language file and convert.txt on arbitrary bytes (the input split in two). Promise: what
// the writers accept reads back as the same table.

#include "FuzzSupport.h"
#include "shell/LngTable.h"
#include "shell/TextFile.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

std::string Dump(const CLngTable& table) {
  std::string out;
  for (int i = 0; i < table.GetLngSectionCount(); ++i) {
    const CLngSection* s = table.GetLngSection(i);
    out += "[" + s->m_strName + "|" + s->m_strTitle + "]\n";
    for (int p = 0; p < s->m_nPairs; ++p)
      out += s->m_keys[p] + "=" + s->m_values[p] + "\n";
  }
  return out + std::to_string(table.GetLngFileSectionCount());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string lng = in.ConsumeRandomLengthString(size);
  const std::string convert = in.ConsumeRemainingBytesAsString();
  const std::string lngPath = zbfuzz::WriteFile("M/L/L.LNG", lng.data(), lng.size());
  const std::string convertPath =
      zbfuzz::WriteFile("M/L/convert.txt", convert.data(), convert.size());
  CLngTable table;
  if (table.LoadLanguageFile(lngPath) != 0)
    return 0;
  const std::string before = Dump(table);
  // A refused write leaves its file as it was, so the table reads back the same either way.
  const int lngWritten = table.WriteLanguageFile(lngPath);
  const int convertWritten = table.WriteConvertFile(convertPath);
  if (lngWritten != TEXT_WRITE_OK && convertWritten != TEXT_WRITE_OK)
    return 0;
  CLngTable reread;
  ZB_FUZZ_CHECK(reread.LoadLanguageFile(lngPath) == 0);
  ZB_FUZZ_CHECK(Dump(reread) == before);
  return 0;
}
