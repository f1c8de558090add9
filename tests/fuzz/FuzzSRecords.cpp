// The S-record reader of the software update on arbitrary bytes as a program file. Promises:
// reading ends after at most one call per hundred lines (and one more), the progress stays
// within 0 to 1000; an image that was read to its end, written again as S-records block by
// block, reads back to the same bytes and the same version text.

#include "FuzzSupport.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SRecordWriter.h"
#include "shell/UiBridge.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Counts the message boxes (a refused record shows one).
class CountingBridge final : public IUiBridge {
public:
  int MessageBox(const std::string&, MsgIcon, int) override {
    ++boxes;
    return ID_OK;
  }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
  int boxes = 0;
};

CountingBridge g_bridge;

// Reads the file at path into image; true when it was read to its end without a message.
bool ReadFile(const std::string& path, size_t lines, CRomImage& image) {
  CRomSoftReader reader;
  reader.SetFileName(path);
  ZB_FUZZ_CHECK(reader.Open(&image) == 1);
  image.Clear();
  g_bridge.boxes = 0;
  int progress = 0;
  size_t calls = 0;
  for (;;) {
    ++calls;
    const int more = reader.ReadLines(progress);
    ZB_FUZZ_CHECK(progress >= 0 && progress <= 1000);
    if (more == 0)
      break;
    ZB_FUZZ_CHECK(calls <= lines / CRomSoftReader::kLinesPerCall + 1);
  }
  return progress == 1000 && g_bridge.boxes == 0;
}

// The blocks of image as S-records, with the header, count and end lines.
std::string Rewritten(const CRomImage& image) {
  CSRecordWriter writer;
  std::string out = CSRecordWriter::HeaderLine();
  for (const CRomImageBlock* block : image.BlocksInAddressOrder())
    writer.WriteBlock(block->m_start, image.Buffer() + block->m_start, block->m_length, out);
  writer.Flush(out);
  out += writer.CountLine();
  out += CSRecordWriter::EndLine();
  out += CSRecordWriter::CheckLine(image.GetImageSum());
  return out;
}

// The version without the mark of a sum that did not match ("x.xx" in place of its last four
// characters): the rewritten file's check line need not match as the original's did.
std::string VersionText(const CRomImage& image) {
  std::string v = image.GetVersion();
  if (v.size() >= 4 && v.compare(v.size() - 4, 4, "x.xx") == 0)
    v.resize(v.size() - 4);
  return v.substr(0, 12);
}

std::unique_ptr<CRomImage> g_first, g_second;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({"Message.txt"});
  SetUiBridge(&g_bridge);
  g_first = std::make_unique<CRomImage>();
  g_second = std::make_unique<CRomImage>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i)
    lines += data[i] == '\n' ? 1 : 0;
  const std::string path = zbfuzz::WriteFile("soft.mot", data, size);
  if (!ReadFile(path, lines, *g_first))
    return 0;
  for (const CRomImageBlock* block : g_first->BlocksInAddressOrder()) {
    ZB_FUZZ_CHECK(block->m_start >= kRomSendStart);
    ZB_FUZZ_CHECK(block->End() <= kRomSize);
  }
  const std::string again = Rewritten(*g_first);
  size_t againLines = 1;
  for (char c : again)
    againLines += c == '\n' ? 1 : 0;
  const std::string path2 = zbfuzz::WriteFile("again.mot", again.data(), again.size());
  ZB_FUZZ_CHECK(ReadFile(path2, againLines, *g_second));
  ZB_FUZZ_CHECK(std::memcmp(g_first->Buffer() + kRomSendStart, g_second->Buffer() + kRomSendStart,
                            kRomSize - kRomSendStart) == 0);
  ZB_FUZZ_CHECK(VersionText(*g_first) == VersionText(*g_second));
  return 0;
}
