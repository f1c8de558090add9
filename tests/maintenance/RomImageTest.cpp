// The software image, the S-record reader and writer, and the version text.
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SRecordWriter.h"
#include "maintenance/SoftVersion.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/RomFileBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using zbtest::Bytes;
using zbtest::RomFileBuilder;
using zbtest::TextBytes;

// Covers the path of a software file from text to chunks and back: CRomSoftReader fills a
// CRomImage from S-record lines, the image joins the bytes into blocks, NextChunk cuts these into
// pieces, and CSRecordWriter turns a memory image into text. Files come mostly from
// RomFileBuilder, whose own buffer gives the expected sum. ReaderFixture runs a whole read and
// catches the message boxes. An image is used in the order Clear, AddData, Finish, StartChunks,
// then NextChunk until it returns false. Version texts are tested alone and also as the place
// where a failed file check shows.
const std::string kVersion = "Q101ZB470  /1.05";

struct Span {
  uint32_t start;
  uint32_t length;
  bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << std::hex << "{0x" << s.start << ", " << std::dec << s.length << "}";
}

// Marked is a version whose number reads x.xx because the file's check line is missing or does not
// match. Empty is expected when the sixteen bytes were not all supplied or the read stopped.
enum class Version { Valid, Marked, Empty };

struct ReadCase {
  const char* name;
  // Made when the case runs: an image is megabytes, too much to build for every case at the
  // start of every test process.
  RomFileBuilder (*file)();
  bool withCheck = true;
  int checkOffset = 0;
  int message = 0; // the message box shown, 0 none
  std::vector<Span> blocks;
  Version version = Version::Empty;
  uint32_t probe = 0; // an address whose byte is checked, 0 none
  uint8_t probeValue = 0;
};

// Record returns a reference to the parameter, which is gone once the call ends, so the builder is
// returned by value. A line that a case appends comes after the version record.
RomFileBuilder WithVersion(RomFileBuilder b) {
  return b.Record(kRomVersionAddress, TextBytes(kVersion));
}

// In the cases that stop on a bad line a good version record comes first, and still no block is
// expected: a failed read leaves the image empty, not half filled.
std::vector<ReadCase> ReadCases() {
  std::vector<ReadCase> v;
  // The first record ends at 0x01000F and the second starts at 0x010011. The one address between
  // them is filled with 0xFF and the block runs on: 16 + 1 + 16 = 33 bytes.
  v.push_back(
      {.name = "OneByteGapJoinsTwoRecordsWithAnFFByte",
       .file =
           [] {
             return RomFileBuilder().Record(0x010000, Bytes(16, 1)).Record(0x010011, Bytes(16, 1));
           },
       .blocks = {{0x010000, 33}},
       .version = Version::Empty,
       .probe = 0x010010,
       .probeValue = 0xFF});
  // Here 0x010010 and 0x010011 are both missing, one more than is bridged, so the two records stay
  // apart.
  v.push_back(
      {.name = "TwoByteGapStartsASecondBlock",
       .file =
           [] {
             return RomFileBuilder().Record(0x010000, Bytes(16, 1)).Record(0x010012, Bytes(16, 1));
           },
       .blocks = {{0x010000, 16}, {0x010012, 16}},
       .version = Version::Empty});
  // The window runs from 0x010000 to 0x27FFFF. The first record ends one byte before it, the
  // second starts one byte after it, and the third fills its last 16 bytes, the final one being 7
  // + 15 = 22.
  v.push_back({.name = "RecordsOutsideTheWindowAreIgnored",
               .file =
                   [] {
                     return RomFileBuilder()
                         .Record(0x00FFF0, Bytes(16, 1))
                         .Record(0x280000, Bytes(16, 1))
                         .Record(0x27FFF0, Bytes(16, 7));
                   },
               .blocks = {{0x27FFF0, 16}},
               .version = Version::Empty,
               .probe = 0x27FFFF,
               .probeValue = 7 + 15});
  // The count 0x14 promises 20 bytes, but only five follow it.
  v.push_back({.name = "FourteenCharacterLineStops",
               .file = [] { return WithVersion(RomFileBuilder()).Line("S21401000041AA"); },
               .message = 30201,
               .blocks = {}});
  v.push_back({.name = "NonHexDataDigitStops",
               .file =
                   [] {
                     return WithVersion(RomFileBuilder())
                         .Line("S2140100000G0102030405060708090A0B0C0D0E0F00");
                   },
               .message = 30201,
               .blocks = {}});
  v.push_back({.name = "NonHexAddressDigitStops",
               .file =
                   [] {
                     return WithVersion(RomFileBuilder())
                         .Line("S21401Z0000001020304050607080900010203040500");
                   },
               .message = 30201,
               .blocks = {}});
  v.push_back({.name = "NonHexCountDigitStops",
               .file =
                   [] {
                     return WithVersion(RomFileBuilder())
                         .Line("S2X40100000001020304050607080900010203040500");
                   },
               .message = 30201,
               .blocks = {}});
  // Unlike a record at 0x280000, which is skipped, this one starts inside the window and its last
  // eight bytes fall outside, up to 0x280007. That is an error; the record is not cut short.
  v.push_back({.name = "RecordRunningPastTheImageStops",
               .file = [] { return WithVersion(RomFileBuilder()).Record(0x27FFF8, Bytes(16, 1)); },
               .message = 30201,
               .blocks = {}});
  // A file without a single data record is no software file, whatever else it holds.
  v.push_back(
      {.name = "TextWithoutRecordsIsABadFile",
       .file =
           [] { return RomFileBuilder().Line("These are the release notes.").Line("S0030000FC"); },
       .withCheck = false,
       .message = 30201,
       .blocks = {}});
  v.push_back(
      {.name = "RecordsOnlyOutsideTheWindowAreABadFile",
       .file =
           [] {
             return RomFileBuilder().Record(0x00FFF0, Bytes(16, 1)).Record(0x280000, Bytes(16, 1));
           },
       .message = 30201,
       .blocks = {}});
  v.push_back({.name = "ACheckLineAloneIsABadFile",
               .file = [] { return RomFileBuilder(); },
               .message = 30201,
               .blocks = {}});
  // SpoilLastChecksum changes one digit of the line but not the builder's buffer, so the CK sum
  // still fits and the version stays valid. The sum over the whole content decides, not the one in
  // the record.
  v.push_back({.name = "WrongRecordChecksumIsAccepted",
               .file =
                   [] {
                     return WithVersion(
                         RomFileBuilder().Record(0x020000, Bytes(16, 9)).SpoilLastChecksum());
                   },
               .blocks = {{0x020000, 16}, {kRomVersionAddress, 16}},
               .version = Version::Valid,
               .probe = 0x020000,
               .probeValue = 9});
  // The content is loaded and no box appears; a sum that is off by one shows in the version text
  // alone.
  v.push_back({.name = "CheckOffByOneMarksTheVersion",
               .file = [] { return WithVersion(RomFileBuilder()); },
               .checkOffset = 1,
               .blocks = {{kRomVersionAddress, 16}},
               .version = Version::Marked});
  v.push_back({.name = "FileWithoutCheckMarksTheVersion",
               .file = [] { return WithVersion(RomFileBuilder()); },
               .withCheck = false,
               .blocks = {{kRomVersionAddress, 16}},
               .version = Version::Marked});
  // The first 16 bytes fill 0x27BFF0 to 0x27BFFF, so the version begins at 0x27C000, in the middle
  // of a block of 32. It has to be looked up by address, not at a block's start.
  v.push_back({.name = "VersionInsideABlockThatStartsEarlierIsTaken",
               .file =
                   [] {
                     return RomFileBuilder().Run(0x27BFF0, [] {
                       auto b = Bytes(16, 0x30);
                       auto t = TextBytes(kVersion);
                       b.insert(b.end(), t.begin(), t.end());
                       return b;
                     }());
                   },
               .blocks = {{0x27BFF0, 32}},
               .version = Version::Valid});
  // Eight of the sixteen version bytes are there, and a part is treated like none.
  v.push_back({.name = "VersionOnlyPartlySuppliedIsNotTaken",
               .file = [] { return RomFileBuilder().Record(kRomVersionAddress, Bytes(8, '1')); },
               .blocks = {{kRomVersionAddress, 8}},
               .version = Version::Empty});
  v.push_back({.name = "RecordOfMoreThan24BytesIsReadLikeAnyOther",
               .file = [] { return WithVersion(RomFileBuilder().Record(0x010000, Bytes(40, 3))); },
               .blocks = {{0x010000, 40}, {kRomVersionAddress, 16}},
               .version = Version::Valid,
               .probe = 0x010027,
               .probeValue = 3 + 39});
  v.push_back({.name = "LowerCaseDigitsAreRead",
               .file =
                   [] {
                     return WithVersion(
                         RomFileBuilder().Line("s2140100000a0b0c0d0e0f101112131415161718191a00"));
                   },
               .withCheck = false,
               .blocks = {{kRomVersionAddress, 16}},
               .version = Version::Marked});
  return v;
}

class ReaderFixture {
public:
  ReaderFixture() {
    SetUiBridge(&ui);
    host.Install();
  }
  // The bridge is detached in the destructor's body, while ui still exists; later the pointer
  // given to SetUiBridge would name a dead object.
  ~ReaderFixture() {
    TestHost::Uninstall();
    SetUiBridge(nullptr);
  }
  // Writes text as a file and reads it through; the calls of ReadLines made.
  int Read(const std::string& text, CRomImage& image, std::vector<int>* progress = nullptr) {
    std::string path = dir.file("soft.s");
    zbtest::writeFile(path, text);
    reader.SetFileName(path);
    EXPECT_EQ(reader.Open(&image), 1);
    image.Clear();
    int calls = 0, p = -1;
    // ReadLines returns false on the call that finishes the read. The loop does not count that
    // call or record its progress, so both are made up after it.
    while (reader.ReadLines(p)) {
      ++calls;
      if (progress)
        progress->push_back(p);
    }
    if (progress)
      progress->push_back(p);
    return calls + 1;
  }

  BoxBridge ui;
  TestHost host;
  zbtest::TempFolder dir;
  CRomSoftReader reader;
};

class ReadFileTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFileTest, Reads) {
  const ReadCase& c = GetParam();
  const RomFileBuilder file = c.file();
  ReaderFixture f;
  CRomImage image;
  f.Read(file.Text(c.withCheck, c.checkOffset), image);
  if (c.message) {
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0], f.dir.file("soft.s") + "\n<" + std::to_string(c.message) + ">")
        << "the message names the file";
    EXPECT_EQ(f.ui.icons[0], MsgIcon::Exclamation);
  } else {
    EXPECT_TRUE(f.ui.boxes.empty());
  }
  std::vector<Span> blocks;
  for (const CRomImageBlock* b : image.BlocksInAddressOrder())
    blocks.push_back({b->m_start, b->m_length});
  EXPECT_EQ(blocks, c.blocks);
  const std::string& v = image.GetVersion();
  switch (c.version) {
  case Version::Valid:
    EXPECT_EQ(v, kVersion);
    EXPECT_TRUE(CSoftVersion(v).IsValid());
    break;
  case Version::Marked:
    // The guard keeps size() - 4 from wrapping round on a shorter text, where substr would throw
    // instead of the check failing with the text shown.
    EXPECT_EQ(v.substr(v.size() >= 4 ? v.size() - 4 : 0), "x.xx") << v;
    EXPECT_FALSE(CSoftVersion(v).IsValid());
    break;
  case Version::Empty:
    EXPECT_EQ(v, "");
    break;
  }
  if (!c.message && c.withCheck && c.checkOffset == 0) {
    EXPECT_EQ(image.GetImageSum(), file.Sum()) << "the image sum is the window's sum";
  }
  if (c.probe) {
    EXPECT_EQ(image.Buffer()[c.probe], c.probeValue);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFileTest, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RomSoftReaderTest, AFileThatCannotBeOpenedShows10223AndForgetsTheName) {
  ReaderFixture f;
  CRomImage image;
  f.reader.SetFileName(f.dir.file("missing.s"));
  EXPECT_EQ(f.reader.Open(&image), 0);
  EXPECT_EQ(f.reader.GetFileName(), "");
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0], "<10223>");
  EXPECT_EQ(f.ui.icons[0], MsgIcon::Information);
}

TEST(RomSoftReaderTest, AHundredLinesACallWithRisingProgressAndBareLineFeeds) {
  ReaderFixture f;
  CRomImage image;
  RomFileBuilder b;
  b.Run(0x010000, Bytes(16 * 450, 5));
  std::string text = b.Text();
  std::string lf;
  for (char c : text)
    if (c != '\r')
      lf += c;
  std::vector<int> progress;
  // With the CK line the file has 453 lines. At a hundred a call, four calls take 400 and the
  // fifth the other 53. After the first call about 100/453 of the file is done, some 220 on the
  // scale to 1000, which lies between the limits of 0 and 300 below.
  int calls = f.Read(lf, image, &progress);
  // 452 lines before "CK" (header, 450 records, end): five calls of 100 and the last.
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0);
  EXPECT_LT(progress.front(), 300);
  EXPECT_EQ(progress.back(), 1000);
  EXPECT_EQ(image.GetTotalLength(), 16u * 450);
  EXPECT_EQ(image.GetImageSum(), b.Sum());
}

// --- Chunks ---

struct ChunkCase {
  const char* name;
  std::vector<Span> records; // blocks added in this order
  std::vector<Span> chunks;  // (address, length)
};

class ChunkTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkTest, CutsBlocksInAddressOrder) {
  CRomImage image;
  image.Clear();
  for (const Span& r : GetParam().records) {
    auto bytes = Bytes(r.length, 1);
    image.AddData(r.start, r.length, bytes.data());
  }
  image.Finish();
  image.StartChunks();
  std::vector<Span> chunks;
  uint16_t length;
  uint32_t address;
  const uint8_t* bytes;
  uint32_t total = 0;
  while (image.NextChunk(length, address, bytes)) {
    chunks.push_back({address, length});
    // A chunk is a pointer into the image's own buffer, not a copy, so its bytes hold only while
    // the image is left alone.
    EXPECT_EQ(bytes, image.Buffer() + address);
    total += length;
    EXPECT_EQ(image.GetSentCount(), total);
  }
  EXPECT_EQ(chunks, GetParam().chunks);
  EXPECT_EQ(image.GetTotalLength(), total);
}

// A block of 2500 bytes gives chunks at 0x010000, 0x0103E8 and 0x0107D0, the last with the 500
// left over. That short chunk is not topped up from the next block, as the bytes in between were
// not supplied. Blocks added high address first still come out low first.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ChunkTest,
    ::testing::Values(
        ChunkCase{"BlocksOf2500And1000",
                  {{0x010000, 2500}, {0x020000, 1000}},
                  {{0x010000, 1000}, {0x0103E8, 1000}, {0x0107D0, 500}, {0x020000, 1000}}},
        ChunkCase{"ReadHighFirstIsSentLowFirst",
                  {{0x030000, 16}, {0x010000, 16}},
                  {{0x010000, 16}, {0x030000, 16}}},
        ChunkCase{"NoBlocksNoChunk", {}, {}},
        ChunkCase{"WholeWindowIn2556Writes",
                  {{0x010000, 0x270000}},
                  [] {
                    std::vector<Span> v;
                    for (uint32_t a = 0x010000; a < kRomSize; a += 1000)
                      v.push_back({a, std::min<uint32_t>(1000, kRomSize - a)});
                    return v;
                  }()}),
    [](const auto& info) { return std::string(info.param.name); });

// 0x270000 is 2555904 bytes, which makes 2555 chunks of 1000 and one of 904.
TEST(ChunkTest, TheWholeWindowEndsWithAChunkOf904) {
  std::vector<uint8_t> all(0x270000, 0x11);
  CRomImage image;
  image.Clear();
  image.AddData(0x010000, 0x270000, all.data());
  image.Finish();
  image.StartChunks();
  uint16_t length = 0, last = 0;
  uint32_t address;
  const uint8_t* bytes;
  int n = 0;
  while (image.NextChunk(length, address, bytes)) {
    ++n;
    last = length;
  }
  EXPECT_EQ(n, 2556);
  EXPECT_EQ(last, 904);
}

TEST(RomImageTest, AddDataPastTheEndStoresNothing) {
  CRomImage image;
  image.Clear();
  auto bytes = Bytes(16, 1);
  // Sixteen bytes from eight before the end would overrun by eight, and not even the first eight
  // are kept. Starting sixteen before the end fits exactly.
  EXPECT_FALSE(image.AddData(kRomSize - 8, 16, bytes.data()));
  EXPECT_EQ(image.BlockCount(), 0u);
  EXPECT_TRUE(image.AddData(kRomSize - 16, 16, bytes.data()));
}

// --- Writer ---

struct LineCase {
  const char* name;
  std::string line;
  std::string expected;
};

class WriterLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(WriterLineTest, Golden) {
  EXPECT_EQ(GetParam().line, GetParam().expected);
}

// No row of these bytes is all 0xFF, so none is left out as erased and the writer counts all the
// rows asked for.
std::string CountLineOf(int dataLines) {
  CSRecordWriter w;
  std::string out;
  auto bytes = Bytes(16 * static_cast<size_t>(dataLines), 0);
  w.WriteBlock(0, bytes.data(), bytes.size(), out);
  return w.CountLine();
}

// A record's last byte is 0xFF less the low byte of the sum of the bytes after the type: for
// S5030002FA, 0x03 + 0x00 + 0x02 = 0x05 and 0xFF - 0x05 = 0xFA. DataRecord leaves out the line end
// that the other lines carry. The count line does not hold the plain number of data lines: 40 give
// 2 and 15 give 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, WriterLineTest,
    ::testing::Values(
        LineCase{"Header", CSRecordWriter::HeaderLine(), "S00600004844521B\r\n"},
        LineCase{"End", CSRecordWriter::EndLine(), "S804000000FB\r\n"},
        LineCase{"Check", CSRecordWriter::CheckLine(0x0A1F), "CK0A1F\r\n"},
        // 0x14 + 0x01 = 0x15; 0xFF - 0x15 = 0xEA.
        LineCase{"DataOfZeros",
                 CSRecordWriter::DataRecord(0x010000, std::vector<uint8_t>(16, 0).data(), 16),
                 "S21401000000000000000000000000000000000000EA"},
        // 0x14 + 0x27 + 0xC0 + 16 x 0x41 (0x410) = 0x50B; 0xFF - 0x0B = 0xF4.
        LineCase{"DataAtTheVersion",
                 CSRecordWriter::DataRecord(0x27C000, std::vector<uint8_t>(16, 0x41).data(), 16),
                 "S21427C00041414141414141414141414141414141F4"},
        LineCase{"CountOf40LinesIs2", CountLineOf(40), "S5030002FA\r\n"},
        LineCase{"CountOf15LinesIs0", CountLineOf(15), "S5030000FC\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SRecordWriterTest, ErasedLinesAreLeftOutAndNotCounted) {
  CSRecordWriter w;
  std::string out;
  // Byte 40 lies in the row of bytes 32 to 47, so the one line written starts at 0x010020. The
  // first piece stops four bytes into the second row, and the writer has to keep those until the
  // next call.
  std::vector<uint8_t> block(64, 0xFF);
  block[40] = 0x12; // the third row
  // Fed in two pieces that split a row.
  w.WriteBlock(0x010000, block.data(), 20, out);
  w.WriteBlock(0x010014, block.data() + 20, 44, out);
  w.Flush(out);
  EXPECT_EQ(w.DataLines(), 1);
  EXPECT_EQ(out.substr(0, 10), "S214010020");
  EXPECT_EQ(out.size(), 46u);
}

TEST(SRecordWriterTest, RoundTripOfARandomImage) {
  std::vector<uint8_t> buffer(kRomSize);
  std::mt19937 rng(29);
  for (auto& b : buffer)
    b = static_cast<uint8_t>(rng());
  // Some erased rows and a version.
  std::fill(buffer.begin() + 0x100000, buffer.begin() + 0x100400, 0xFF);
  std::copy(kVersion.begin(), kVersion.end(), buffer.begin() + kRomVersionAddress);
  std::string text = CSRecordWriter::WriteImage(buffer.data());

  ReaderFixture f;
  CRomImage image;
  f.Read(text, image);
  EXPECT_TRUE(f.ui.boxes.empty());
  // The erased rows are not in the text, so they match only because the image holds 0xFF where no
  // record wrote. Addresses below kRomSendStart are outside the window and not compared.
  EXPECT_TRUE(
      std::equal(buffer.begin() + kRomSendStart, buffer.end(), image.Buffer() + kRomSendStart));
  EXPECT_EQ(image.GetImageSum(), RomWindowSum(buffer.data()));
  EXPECT_EQ(text.substr(text.size() - 8), CSRecordWriter::CheckLine(image.GetImageSum()));
  EXPECT_EQ(image.GetVersion(), kVersion);
  EXPECT_TRUE(CSoftVersion(image.GetVersion()).IsValid());
}

// --- Version texts ---

struct ValidCase {
  const char* name;
  std::string text;
  bool valid;
};

class SoftVersionValidTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(SoftVersionValidTest, IsValid) {
  EXPECT_EQ(CSoftVersion(GetParam().text).IsValid(), GetParam().valid);
}

// A valid text has 16 characters: any eleven, a slash, a digit, a point and two digits. The
// invalid ones break one of these rules at a time; x.xx fails on its digits, which is how a file
// with a failed check is told apart.
INSTANTIATE_TEST_SUITE_P(Texts, SoftVersionValidTest,
                         ::testing::Values(ValidCase{"Sixteen", "Q101ZB470  /1.05", true},
                                           ValidCase{"AnyFirstElevenCharacters",
                                                     "\x01?? xyz !!!/1.05", true},
                                           ValidCase{"Fifteen", "Q101ZB470 /1.05", false},
                                           ValidCase{"Seventeen", "Q101ZB470   /1.05", false},
                                           ValidCase{"Marked", "Q101ZB470  /x.xx", false},
                                           ValidCase{"NoSlash", "Q101ZB470   1.05", false},
                                           ValidCase{"CommaForPoint", "Q101ZB470  /1,05", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CompareCase {
  const char* name;
  std::string self;
  std::string other;
  int difference;
};

class SoftVersionCompareTest : public ::testing::TestWithParam<CompareCase> {};

// Compare gives the other version minus this one in hundredths, so a positive result means the
// other is later: 110 - 105 = 5.
TEST_P(SoftVersionCompareTest, Compare) {
  EXPECT_EQ(CSoftVersion(GetParam().self).Compare(GetParam().other), GetParam().difference);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SoftVersionCompareTest,
    ::testing::Values(
        CompareCase{"Later", "Q101ZB470  /1.05", "Q101ZB470  /1.10", 5},
        CompareCase{"Earlier", "Q101ZB470  /1.10", "Q101ZB470  /1.05", -5},
        CompareCase{"Same", "Q101ZB470  /1.05", "Q101ZB470  /1.05", 0},
        CompareCase{"ExactHundredths", "Q101ZB470  /1.14", "Q101ZB470  /1.15", 1},
        // Numbers whose doubles lie just below and just above.
        CompareCase{"OneHundredthAbove112", "Q101ZB470  /1.12", "Q101ZB470  /1.13", 1},
        CompareCase{"OneHundredthAbove028", "Q101ZB470  /0.28", "Q101ZB470  /0.29", 1},
        CompareCase{"MissingDigitCountsZero", "Q101ZB470  /1.00", "Q101ZB470  /1.5 ", 50},
        CompareCase{"NoNumberCountsZero", "Q101ZB470  /1.00", "", -100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftVersionTest, EveryNumberReadsInExactHundredths) {
  // Runs from 0.00 to 9.99, as the format has room for one digit before the point; 507 becomes
  // 5.07.
  for (int n = 0; n < 1000; ++n) {
    char text[32];
    std::snprintf(text, sizeof text, "Q101ZB470  /%d.%02d", n / 100, n % 100);
    EXPECT_EQ(CSoftVersion::Hundredths(text), n) << text;
  }
}

struct OneOrLaterCase {
  const char* name;
  std::string text;
  bool oneOrLater;
};

class SoftVersionOneTest : public ::testing::TestWithParam<OneOrLaterCase> {};

TEST_P(SoftVersionOneTest, IsOneOrLater) {
  EXPECT_EQ(CSoftVersion(GetParam().text).IsOneOrLater(), GetParam().oneOrLater);
}

INSTANTIATE_TEST_SUITE_P(Numbers, SoftVersionOneTest,
                         ::testing::Values(OneOrLaterCase{"Below", "Q101ZB470  /0.99", false},
                                           OneOrLaterCase{"One", "Q101ZB470  /1.00", true},
                                           OneOrLaterCase{"Later", "Q101ZB470  /2.15", true},
                                           OneOrLaterCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A run of no bytes (a reader at the end of its input gives one with no buffer) adds nothing.
TEST(RomImageTest, ARunOfNoBytesAddsNothing) {
  CRomImage image;
  image.Clear();
  const uint8_t one = 0x42;
  EXPECT_TRUE(image.AddData(0x010000, 1, &one));
  // The address is right behind the block just added, where a run with bytes would make it longer.
  // With a length of 0 the null pointer must not be read, and the block keeps its length of 1.
  image.AddData(0x010001, 0, nullptr);
  image.Finish();
  ASSERT_EQ(image.BlockCount(), 1u);
  EXPECT_EQ(image.BlocksInAddressOrder().front()->m_length, 1u);
}
