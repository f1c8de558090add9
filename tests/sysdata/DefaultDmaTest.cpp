// The model's default system data: the generator's description and the shipped default.dma.

#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "tests/support/TempFolder.h"
#include "tools/dmagen/DmaGen.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using zbtest::TempFolder;

namespace {

TEST(DefaultDmaTest, ShippedFileIsWhatTheGeneratorMakes) {
  TempFolder tmp;
  std::string error;
  const std::string made = tmp.file("default.dma");
  ASSERT_EQ(
      GenerateDefaultDma(std::string(ZB_SOURCE_DIR) + "/tools/dmagen/defaults.txt", made, &error),
      0)
      << error;
  std::string shipped =
      TempFolder::read(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/default.dma");
  std::string generated = TempFolder::read(made);
  // A file that cannot be read comes back empty, so the size checks have to stop the test here:
  // replace at 0x14 throws std::out_of_range on a string shorter than that.
  ASSERT_EQ(shipped.size(), 130354u) << "regenerate it with tools/dmagen";
  ASSERT_EQ(generated.size(), shipped.size());
  // Only the save's time stamps may differ.
  shipped.replace(0x14, 28, 28, '0');
  generated.replace(0x14, 28, 28, '0');
  // A mismatch reported through EXPECT_TRUE prints only the hint, not two strings of 130354 bytes.
  EXPECT_TRUE(shipped == generated) << "regenerate it with tools/dmagen";

  // And it loads as the model's defaults.
  auto image = std::make_unique<CSysData>();
  CSysDataFile f(image.get());
  ASSERT_EQ(f.Load(made), 1);
  uint16_t w = 0;
  ASSERT_TRUE(image->ReadWord(77, 383, 0, &w));
  EXPECT_EQ(w, 0x0BFF);
  ASSERT_TRUE(image->ReadWord(1, 699, 16, &w));
  EXPECT_EQ(w, 0xFFFF);
}

TEST(DefaultDmaTest, DescriptionRules) {
  auto image = std::make_unique<CSysData>();
  std::string error;
  // A rule is item, byte offset, then hex bytes, where FF*16 repeats one byte. With no element
  // list it applies across the item, so elements 0 and 31 are both read back; 34 12 reads as
  // 0x1234 because the low byte lies first.
  EXPECT_EQ(
      ApplyDefaults("# comment\n\n3 0 34 12  # trailing comment\n1 2 FF*16\n", *image, &error), 0)
      << error;
  uint16_t w = 0;
  for (int e : {0, 31}) {
    ASSERT_TRUE(image->ReadWord(3, e, 0, &w));
    EXPECT_EQ(w, 0x1234);
  }
  const uint8_t* spd = image->ElementData(1, 699);
  EXPECT_EQ(spd[1], 0);
  EXPECT_TRUE(std::all_of(spd + 2, spd + 18, [](uint8_t b) { return b == 0xFF; }));

  // Rules for listed elements only.
  EXPECT_EQ(ApplyDefaults("8 0 FF 0F\n8:0,2-3 0 FF 12\n", *image, &error), 0) << error;
  // The second rule overwrites the first only where it lists elements: 0, 2 and 3 hold FF 12, read
  // as 0x12FF, while 1, 4 and 99 keep 0x0FFF.
  for (const auto& [e, want] : std::vector<std::pair<int, uint16_t>>{
           {0, 0x12FF}, {1, 0x0FFF}, {2, 0x12FF}, {3, 0x12FF}, {4, 0x0FFF}, {99, 0x0FFF}}) {
    ASSERT_TRUE(image->ReadWord(8, e, 0, &w));
    EXPECT_EQ(w, want) << "element " << e;
  }

  struct Bad {
    const char* text;
    int line;
  };
  // The number is the expected return value, the failing line counted from 1; the first text has a
  // good rule before the bad one, so it gives 2. FF*17 from offset 2 needs 19 bytes, one more than
  // an element of item 1 holds.
  const Bad bad[] = {{"3 0 34\n11 0 00\n", 2}, // no item 11
                     {"3 1 34 12\n", 1},       // beyond the 2-byte element
                     {"3 0 3\n", 1},           // not a byte
                     {"3 0 GG\n", 1},
                     {"3 0 FF*\n", 1},
                     {"3\n", 1},
                     {"3 0\n", 1},
                     {"x 0 00\n", 1},
                     {"1 2 FF*17\n", 1},
                     {"3:32 0 00\n", 1}, // item 3 has elements 0 to 31
                     {"3:5-4 0 00\n", 1},
                     {"3: 0 00\n", 1},
                     {"3:1, 0 00\n", 1},
                     {"3:a 0 00\n", 1}};
  for (const Bad& b : bad) {
    error.clear();
    EXPECT_EQ(ApplyDefaults(b.text, *image, &error), b.line) << b.text;
    EXPECT_FALSE(error.empty()) << b.text;
  }
}

} // namespace
