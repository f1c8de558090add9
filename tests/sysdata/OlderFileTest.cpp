// Version "0100" system data files: read through the older layouts after the model's defaults.

#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataQ071.h"
#include "sysdata/SysDataQ101.h"
#include "tests/sysdata/DmaTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how system data files of version "0100" are loaded into a current image. OlderFile packs
// the items of an older image into file bytes, and CSysDataFile then reads them over the defaults
// it finds in the test folder. The defaults, the target and the older image are filled from
// different seeds, so a wrong byte shows which of them it came from. SaveDefaults has to run
// before Load wherever the conversion is to succeed. The refusal tests compare the target's whole
// data area with a copy taken before the load.
std::vector<uint8_t> ItemBytes(const CSysDataImage& img, int id) {
  const CSysItemInfo* it = img.GetItem(id);
  return std::vector<uint8_t>(it->m_data, it->m_data + it->Bytes());
}

// A "0100" file of the older image's items in ascending id.
std::string OlderFile(const CSysDataOlder& old, uint32_t dataBytes) {
  // The offset of an entry is the size of the data gathered before it, so the items lie back to
  // back and the pad bytes of the image's storage do not reach the file. The caller passes
  // dataBytes apart from the data, which lets a test declare a total that fits no layout.
  std::vector<DmaEntry> entries;
  std::vector<uint8_t> data;
  for (int id : old.ItemIds()) {
    const CSysItemInfo* it = old.GetItem(id);
    entries.push_back({static_cast<uint16_t>(id), static_cast<uint16_t>(it->m_size),
                       static_cast<uint16_t>(it->m_count), static_cast<uint32_t>(data.size())});
    const auto b = ItemBytes(old, id);
    data.insert(data.end(), b.begin(), b.end());
  }
  return MakeDma("0100", entries, data, dataBytes);
}

class OlderFileTest : public ::testing::TestWithParam<OlderLayout> {
protected:
  void SetUp() override {
    FillRandom(defaults->m_dataArea, 21);
    FillRandom(target->m_dataArea, 22);
    old = MakeOlderImage(GetParam());
    FillRandom(old->m_storage, 23);
  }
  void SaveDefaults() {
    CSysDataFile f(defaults.get());
    ASSERT_EQ(f.Save(folder.file("DEFAULT.DMA")), 1); // found without regard to case
  }
  int Load(const std::string& bytes) {
    CSysDataFile f(target.get());
    return f.Load(folder.write("old.DMA", bytes));
  }

  DmaFolder folder;
  std::unique_ptr<CSysData> defaults = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> target = std::make_unique<CSysData>();
  std::unique_ptr<CSysDataOlder> old;
};

TEST_P(OlderFileTest, ConvertsOverTheModelDefaults) {
  SaveDefaults();
  // The storage may be larger than the file's data because of pad bytes, for Q101 93436 against
  // 93432.
  ASSERT_EQ(old->m_storage.size() >= OlderDataBytes(GetParam()), true);
  // What the file must give: the defaults, then every older item converted into them.
  auto want = std::make_unique<CSysData>();
  // The bytes are copied in place because the items' m_data pointers point into this buffer.
  std::copy(defaults->m_dataArea.begin(), defaults->m_dataArea.end(), want->m_dataArea.begin());
  for (int id : old->ItemIds())
    old->ConvertItemTo(want.get(), id, old->GetItem(id));

  ASSERT_EQ(Load(OlderFile(*old, static_cast<uint32_t>(OlderDataBytes(GetParam())))), 1);
  EXPECT_EQ(ImageItems(*target), ImageItems(*want));
  EXPECT_TRUE(folder.bridge.texts.empty());
  // Items the layout lacks hold the defaults; trunk ports 7 and 8 too where it has six.
  for (int id : {137, 156})
    EXPECT_EQ(ItemBytes(*target, id), ItemBytes(*defaults, id)) << id;
  const auto trk = ItemBytes(*target, 35);
  const auto trkDefault = ItemBytes(*defaults, 35);
  const auto trkOld = ItemBytes(*old, 35);
  EXPECT_TRUE(std::equal(trkOld.begin(), trkOld.end(), trk.begin()));
  // With six ports this compares the last 32 of 128 bytes. Q101 has eight ports, so there the
  // range is empty.
  EXPECT_TRUE(
      std::equal(trk.begin() + trkOld.size(), trk.end(), trkDefault.begin() + trkOld.size()));
}

TEST_P(OlderFileTest, WithoutDefaultsTheFileIsRefusedAndTheImageKept) {
  // The items the older layout lacks would otherwise keep the previous data set's values.
  const auto before = target->m_dataArea;
  // The file object is kept here instead of calling Load, since its error fields are read
  // afterwards.
  CSysDataFile f(target.get());
  const std::string path =
      folder.write("old.DMA", OlderFile(*old, static_cast<uint32_t>(OlderDataBytes(GetParam()))));
  EXPECT_EQ(f.Load(path), 0);
  EXPECT_TRUE(target->m_dataArea == before);
  // The error is the default data's, not the user's file's (which was found and read).
  EXPECT_EQ(f.m_fileError, FILE_ERR_NOT_FOUND);
  EXPECT_EQ(f.m_errorPath, AppPaths().FolderFile("default.dma"));
  EXPECT_NE(f.m_errorPath, path);
}

TEST_P(OlderFileTest, UnknownDataSizeIsRefusedBeforeTheDefaultsAreTaken) {
  SaveDefaults();
  const auto before = target->m_dataArea;
  // The entries and data still fit the layout, so the declared total alone causes the refusal. The
  // defaults are in place, which rules out a missing default file as the reason.
  EXPECT_EQ(Load(OlderFile(*old, 124970)), 0);
  EXPECT_EQ(target->m_dataArea, before);
  ASSERT_EQ(folder.bridge.texts.size(), 1u);
  EXPECT_EQ(folder.bridge.texts[0], GetMessageText(30001));
}

TEST_P(OlderFileTest, BlockOfAnotherSizeThanTheLayoutsIsRefused) {
  SaveDefaults();
  std::string bytes = OlderFile(*old, static_cast<uint32_t>(OlderDataBytes(GetParam())));
  // Entry of item 35 with the current layout's count of 8 trunk ports.
  const int entry = [&] {
    const auto ids = old->ItemIds();
    return static_cast<int>(std::find(ids.begin(), ids.end(), 35) - ids.begin());
  }();
  const bool six = old->GetItem(35)->m_count == 6;
  // The entry table starts at byte 260, each entry takes 16 bytes and the count follows the 16-bit
  // id and size, hence + 4. Writing the low byte is enough for 6 or 8. A six-port layout gets 8
  // and Q101 gets 6, so the count is wrong in each case.
  bytes[260 + 16 * entry + 4] = six ? 8 : 6;
  const auto before = target->m_dataArea;
  EXPECT_EQ(Load(bytes), 0);
  EXPECT_EQ(target->m_dataArea, before);
}

INSTANTIATE_TEST_SUITE_P(Layouts, OlderFileTest,
                         ::testing::Values(OlderLayout::Q101, OlderLayout::Q091,
                                           OlderLayout::Q071));

TEST(OlderFileRulesTest, Q071FileNeverExchangesTheLanguage) {
  DmaFolder folder;
  CSysDataQ071 old;
  // Puts language 1 into bits 11-14 of the word at bytes 6-7.
  zb::SetLe16(old.GetItem(21)->m_data + 6, 1 << 11);
  auto defaults = std::make_unique<CSysData>();
  ASSERT_EQ(CSysDataFile(defaults.get()).Save(folder.file("default.dma")), 1);
  auto target = std::make_unique<CSysData>();
  CSysDataFile f(target.get());
  ASSERT_EQ(f.Load(folder.write("q071.DMA", OlderFile(old, 92842))), 1);
  uint16_t w = 0;
  ASSERT_TRUE(target->ReadWord(21, 0, 6, &w));
  // An exchange of languages 1 and 2 would have given 2 here.
  EXPECT_EQ((w >> 11) & 0xF, 1);
}

TEST(OlderFileRulesTest, DefaultDataInAnOlderLayoutIsRefusedNotFollowed) {
  DmaFolder folder;
  CSysDataQ101 old;
  FillRandom(old.m_storage, 4);
  const std::string file = OlderFile(old, 93432);
  folder.write("default.dma", file); // would name itself again
  auto target = std::make_unique<CSysData>();
  CSysDataFile f(target.get());
  const auto before = target->m_dataArea;
  // Converting needs defaults in the current layout, so a default file that would itself need
  // defaults ends the load.
  ASSERT_EQ(f.Load(folder.write("q101.DMA", file)), 0);
  EXPECT_TRUE(target->m_dataArea == before);
  ASSERT_EQ(folder.bridge.texts.size(), 1u);
  EXPECT_EQ(folder.bridge.texts[0], GetMessageText(30001));
}

} // namespace
