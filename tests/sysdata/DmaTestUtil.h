#pragma once
// Helpers of the system data file tests: a model/language folder of their own with the shipped
// messages, a bridge that records message boxes, and hand-made .DMA files.

#include "shell/AppPaths.h"
#include "shell/UiBridge.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"
#include "sysdata/SysItemInfo.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using zbtest::TempFolder;

class RecordingBridge : public IUiBridge {
public:
  int MessageBox(const std::string& text, MsgIcon icon, int) override {
    texts.push_back(text);
    icons.push_back(icon);
    return ID_OK;
  }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
  std::vector<std::string> texts;
  std::vector<MsgIcon> icons;
};

// One directory entry of a hand-made file.
struct DmaEntry {
  uint16_t id, size, count;
  uint32_t offset;
};

// A file as the format lays it out: headers, directory 1 of capacity entries, an empty
// directory 2, then data. dataBytes goes to header 1 at 0x3C.
inline std::string MakeDma(const char* version, const std::vector<DmaEntry>& entries,
                           const std::vector<uint8_t>& data, uint32_t dataBytes,
                           uint16_t capacity = 256) {
  const size_t dir1 = 4 + 16 * static_cast<size_t>(capacity);
  std::vector<uint8_t> f(256 + dir1 + 4 + 64 * 16, 0);
  std::memcpy(f.data(), "SYSDAT  ZB470   ", 16);
  std::memcpy(f.data() + 0x10, version, 4);
  std::memcpy(f.data() + 0x14, "2001020304050620010203040506", 28);
  zb::SetLe32(f.data() + 0x30, 128);
  zb::SetLe32(f.data() + 0x34, static_cast<uint32_t>(f.size()));
  zb::SetLe32(f.data() + 0x3C, dataBytes);
  zb::SetLe32(f.data() + 128, 128);
  f[128 + 0x40] = 0x44;
  zb::SetLe16(f.data() + 256, capacity);
  zb::SetLe16(f.data() + 258, static_cast<uint16_t>(entries.size()));
  for (size_t n = 0; n < entries.size(); ++n) {
    uint8_t* e = f.data() + 260 + 16 * n;
    zb::SetLe16(e, entries[n].id);
    zb::SetLe16(e + 2, entries[n].size);
    zb::SetLe16(e + 4, entries[n].count);
    zb::SetLe32(e + 6, entries[n].offset);
  }
  zb::SetLe16(f.data() + 256 + dir1, 64);
  f.insert(f.end(), data.begin(), data.end());
  return std::string(f.begin(), f.end());
}

// The items of an image in ascending id, without the pad bytes that belong to no item.
inline std::vector<uint8_t> ImageItems(const CSysData& d) {
  std::vector<uint8_t> out;
  for (int id : d.ItemIds()) {
    const CSysItemInfo* it = d.GetItem(id);
    out.insert(out.end(), it->m_data, it->m_data + it->Bytes());
  }
  return out;
}

inline void FillRandom(std::vector<uint8_t>& v, unsigned seed) {
  std::mt19937 rng(seed);
  for (uint8_t& b : v)
    b = static_cast<uint8_t>(rng());
}

// A model/language folder "M/L" in a scratch folder, with the shipped Message.txt, and a
// recording bridge installed for the test's life.
class DmaFolder {
public:
  DmaFolder() {
    const std::string shipped =
        TempFolder::read(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/Message.txt");
    tmp.write("M/L/Message.txt", shipped);
    AppPaths().Set(tmp.path(), "M", "L");
    SetUiBridge(&bridge);
  }
  ~DmaFolder() { SetUiBridge(nullptr); }
  std::string file(const std::string& name) const { return tmp.file("M/L/" + name); }
  std::string write(const std::string& name, const std::string& bytes) const {
    return tmp.write("M/L/" + name, bytes);
  }

  TempFolder tmp;
  RecordingBridge bridge;
};
