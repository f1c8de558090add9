// The system data file loader on arbitrary file bytes, both format versions ("0200" and, after
// the model's default data, "0100" through an older layout). Promises: a refused file leaves the
// image byte for byte as it was; a file that loads, saved and loaded again, gives the same items.

#include "FuzzSupport.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "tests/sysdata/DmaTestUtil.h"

#include <memory>
#include <vector>

namespace {

void Pattern(CSysData& d, uint8_t seed) {
  for (size_t i = 0; i < d.m_dataArea.size(); ++i)
    d.m_dataArea[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The model's default data for "0100" files, Message.txt for the refusal's message.
  zbfuzz::UseModelFolder({"Message.txt", "default.dma"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto image = std::make_unique<CSysData>();
  static auto again = std::make_unique<CSysData>();
  Pattern(*image, 1);
  const std::vector<uint8_t> before = image->m_dataArea;
  const std::string path = zbfuzz::WriteFile("in.DMA", data, size);
  CSysDataFile file(image.get());
  if (file.Load(path) != 1) {
    ZB_FUZZ_CHECK(image->m_dataArea == before);
    return 0;
  }
  const std::string savedPath = zbfuzz::ScratchFile("saved.DMA");
  CSysDataFile saver(image.get());
  ZB_FUZZ_CHECK(saver.Save(savedPath) == 1);
  Pattern(*again, 2);
  CSysDataFile reader(again.get());
  ZB_FUZZ_CHECK(reader.Load(savedPath) == 1);
  ZB_FUZZ_CHECK(ImageItems(*again) == ImageItems(*image));
  return 0;
}
