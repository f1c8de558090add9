// The system data file: layout of a saved file, loading it back, refusing damaged files, and
// saving without losing the old file.

#include "sysdata/SysDataFile.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "sysdata/SysData.h"
#include "tests/sysdata/DmaTestUtil.h"
#include "tests/support/WithoutSuperuser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using zbtest::WithoutSuperuser;

// Changes the characters to unsigned bytes, so that values from 0x80 compare as positive numbers.
std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Each test starts from a successful save of image, whose bytes are kept in saved as the base for
// damaged variants. The load target, other, is filled from a different seed, so a load that does
// nothing cannot pass as a success.
class SysDataFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    FillRandom(image->m_dataArea, 1);
    FillRandom(other->m_dataArea, 2);
    path = folder.file("saved.DMA");
    CSysDataFile f(image.get());
    ASSERT_EQ(f.Save(path), 1);
    saved = TempFolder::read(path);
  }
  // Loads bytes into other; the result of Load.
  int LoadBytes(const std::string& bytes) {
    const std::string p = folder.write("test.DMA", bytes);
    CSysDataFile f(other.get());
    return f.Load(p);
  }
  // A refused file must do three things: return 0, leave the whole image as it was, and show
  // exactly one message, text 30001 with the Stop icon. The messages are cleared first because one
  // test calls this many times.
  void ExpectRefused(const std::string& bytes, const char* what) {
    SCOPED_TRACE(what);
    folder.bridge.texts.clear();
    const auto before = other->m_dataArea;
    EXPECT_EQ(LoadBytes(bytes), 0);
    EXPECT_EQ(other->m_dataArea, before);
    ASSERT_EQ(folder.bridge.texts.size(), 1u);
    EXPECT_EQ(folder.bridge.texts[0], GetMessageText(30001));
    EXPECT_EQ(folder.bridge.icons[0], MsgIcon::Stop);
  }

  DmaFolder folder;
  std::unique_ptr<CSysData> image = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> other = std::make_unique<CSysData>();
  std::string path;
  std::string saved;
};

TEST_F(SysDataFileTest, SavedFileLayout) {
  // The size is the sum of the parts: two headers of 128 bytes, directory 1 with 4 + 256 x 16 =
  // 4100, directory 2 with 4 + 64 x 16 = 1028, and 124970 bytes of data.
  ASSERT_EQ(saved.size(), 130354u);
  const auto f = Bytes(saved);
  const uint8_t* h1 = f.data();
  EXPECT_EQ(saved.substr(0, 20), "SYSDAT  ZB470   0200");
  // Two stamps of 14 digits follow each other at 0x14 and 0x22, and a fresh save gives both the
  // same value.
  const std::string stamp = saved.substr(0x14, 14);
  EXPECT_EQ(saved.substr(0x22, 14), stamp);
  EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
  EXPECT_EQ(zb::GetLe32(h1 + 0x30), 128u);
  EXPECT_EQ(zb::GetLe32(h1 + 0x34), 5384u);
  // This is the distance from header 2 at byte 128 to the data at 5384.
  EXPECT_EQ(zb::GetLe32(h1 + 0x38), 5256u);
  EXPECT_EQ(zb::GetLe32(h1 + 0x3C), 124970u);
  EXPECT_EQ(std::vector<uint8_t>(h1 + 0x40, h1 + 0x80), std::vector<uint8_t>(64, 0));

  const uint8_t* h2 = f.data() + 128;
  // Counted from header 2 at byte 128, the value 128 leads to directory 1 at 256, and 4228 leads
  // to directory 2 at 4356.
  EXPECT_EQ(zb::GetLe32(h2 + 0x00), 128u);
  EXPECT_EQ(zb::GetLe32(h2 + 0x04), 0u);
  EXPECT_EQ(zb::GetLe32(h2 + 0x08), 4228u);
  EXPECT_EQ(zb::GetLe32(h2 + 0x0C), 124970u);
  EXPECT_EQ(h2[0x40], 0x44);
  EXPECT_EQ(std::vector<uint8_t>(h2 + 0x10, h2 + 0x40), std::vector<uint8_t>(48, 0));
  EXPECT_EQ(std::vector<uint8_t>(h2 + 0x41, h2 + 0x80), std::vector<uint8_t>(63, 0));

  // Directory 1: 197 entries in ascending id, offsets back to back, then zero entries.
  EXPECT_EQ(zb::GetLe16(f.data() + 256), 256);
  EXPECT_EQ(zb::GetLe16(f.data() + 258), 197);
  const auto ids = image->ItemIds();
  uint32_t offset = 0;
  for (size_t n = 0; n < ids.size(); ++n) {
    // The entries begin behind the 4-byte head of the directory. Each takes 16 bytes: id, element
    // size and count as words, a 4-byte offset into the data area, and six zero bytes.
    const uint8_t* e = f.data() + 260 + 16 * n;
    const CSysItemInfo* it = image->GetItem(ids[n]);
    ASSERT_EQ(zb::GetLe16(e), ids[n]);
    EXPECT_EQ(zb::GetLe16(e + 2), it->m_size);
    EXPECT_EQ(zb::GetLe16(e + 4), it->m_count);
    EXPECT_EQ(zb::GetLe32(e + 6), offset);
    EXPECT_EQ(std::vector<uint8_t>(e + 10, e + 16), std::vector<uint8_t>(6, 0));
    // The block holds the item as it lies in the image.
    EXPECT_TRUE(std::equal(it->m_data, it->m_data + it->Bytes(), f.data() + 5384 + offset))
        << ids[n];
    offset += static_cast<uint32_t>(it->Bytes());
  }
  const uint8_t* first = f.data() + 260;
  const uint8_t* last = f.data() + 260 + 16 * 196;
  EXPECT_EQ(
      std::vector<uint16_t>({zb::GetLe16(first), zb::GetLe16(first + 2), zb::GetLe16(first + 4)}),
      (std::vector<uint16_t>{1, 18, 700}));
  EXPECT_EQ(zb::GetLe32(first + 6), 0u);
  EXPECT_EQ(
      std::vector<uint16_t>({zb::GetLe16(last), zb::GetLe16(last + 2), zb::GetLe16(last + 4)}),
      (std::vector<uint16_t>{241, 12, 8}));
  // The last block holds 8 elements of 12 bytes, so 124874 + 96 ends exactly at the data size of
  // 124970.
  EXPECT_EQ(zb::GetLe32(last + 6), 124874u);
  EXPECT_TRUE(
      std::all_of(f.begin() + 260 + 16 * 197, f.begin() + 4356, [](uint8_t b) { return b == 0; }));
  // Directory 2: capacity 64, empty.
  EXPECT_EQ(zb::GetLe16(f.data() + 4356), 64);
  EXPECT_EQ(zb::GetLe16(f.data() + 4358), 0);
  EXPECT_TRUE(std::all_of(f.begin() + 4360, f.begin() + 5384, [](uint8_t b) { return b == 0; }));
}

TEST_F(SysDataFileTest, LoadGivesBackTheSavedImage) {
  CSysDataFile f(other.get());
  ASSERT_EQ(f.Load(path), 1);
  EXPECT_EQ(ImageItems(*other), ImageItems(*image));
  EXPECT_EQ(f.m_fileError, 0);
  EXPECT_TRUE(folder.bridge.texts.empty());
  // Header 1 takes the file's stamps.
  EXPECT_EQ(std::string(f.m_header.begin() + 0x14, f.m_header.begin() + 0x30),
            saved.substr(0x14, 28));

  // A second save of the same image differs only in the stamps.
  CSysDataFile again(other.get());
  const std::string path2 = folder.file("again.DMA");
  ASSERT_EQ(again.Save(path2), 1);
  std::string second = TempFolder::read(path2);
  ASSERT_EQ(second.size(), saved.size());
  // The 28 bytes of both stamps are taken from the first file, since the second save may fall in
  // another second.
  second.replace(0x14, 28, saved.substr(0x14, 28));
  EXPECT_EQ(second, saved);
}

// The eight characters of model text at byte 8 are free to differ. The model code in header 2 is
// not, as the test of damaged files shows.
TEST_F(SysDataFileTest, OtherModelTextLoads) {
  std::string bytes = saved;
  bytes.replace(8, 8, "OTHER   ");
  EXPECT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(ImageItems(*other), ImageItems(*image));
}

// Bytes 258 and 259 hold the entry count of directory 1. With a count of 0 the load still succeeds
// and takes over the header, but no item is written.
TEST_F(SysDataFileTest, DirectoryWithoutEntriesLoadsAndChangesNothing) {
  std::string bytes = saved;
  bytes[258] = 0;
  bytes[259] = 0;
  const auto before = other->m_dataArea;
  const std::string p = folder.write("empty.DMA", bytes);
  CSysDataFile f(other.get());
  EXPECT_EQ(f.Load(p), 1);
  EXPECT_EQ(other->m_dataArea, before);
  EXPECT_EQ(std::string(f.m_header.begin() + 0x14, f.m_header.begin() + 0x22),
            saved.substr(0x14, 14));
}

TEST_F(SysDataFileTest, DamagedFilesAreRefusedAndTheImageStays) {
  // The replacement has the length of what it covers, so each variant differs from the valid file
  // in one field and all later offsets still hold.
  auto patched = [&](size_t at, const std::string& with) {
    std::string b = saved;
    b.replace(at, with.size(), with);
    return b;
  };
  auto le16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  // Entry n of directory 1 begins at 260 + 16 n; item 3 is entry 2 (32 x 2 bytes).
  ExpectRefused(patched(0, "SYSDATA "), "kind");
  ExpectRefused(patched(0x10, "0300"), "version");
  ExpectRefused(patched(0x30, std::string(1, char(127))), "header size");
  ExpectRefused(patched(128 + 0x40, std::string(1, char(0x45))), "model code");
  ExpectRefused(saved.substr(0, 200), "shorter than the headers");
  ExpectRefused(std::string(), "empty file");
  // Directory 1 has room for 256 entries, so 257 is the smallest count that must be refused.
  ExpectRefused(patched(258, le16(257)), "count beyond capacity");
  ExpectRefused(saved.substr(0, 1000), "directory cut short");
  ExpectRefused(saved.substr(0, saved.size() - 1), "last block cut short");
  // Entry 2 begins at 292; its element size is at +2 and its count at +4. A known item must match
  // the image in both.
  ExpectRefused(patched(260 + 32 + 2, le16(4)), "known id with another element size");
  ExpectRefused(patched(260 + 32 + 4, le16(33)), "known id with another element count");
  // The offset becomes 0x0001FFFF, that is 131071, which lies behind the 124970 bytes of data.
  ExpectRefused(patched(260 + 16 * 196 + 6, std::string("\xFF\xFF\x01\x00", 4)),
                "block beyond the end");
  ExpectRefused(patched(0x34, std::string("\xFF\xFF\xFF\x7F", 4)), "data area beyond the end");
}

TEST_F(SysDataFileTest, BlocksAreReadAtTheirDirectoryOffsetsAndUnknownIdsPassedOver) {
  // Items 10 (one word) and 3 (32 words), with an unknown id 11 of odd size listed first and
  // the blocks in the data area in another order than the directory's.
  std::vector<uint8_t> item3(64), item10 = {0x34, 0x12};
  FillRandom(item3, 9);
  std::vector<uint8_t> data(7, 0xEE); // unknown block
  data.insert(data.end(), item10.begin(), item10.end());
  data.insert(data.end(), item3.begin(), item3.end());
  // Each entry is {id, element size, count, offset}. The unknown block fills bytes 0 to 6, item 10
  // lies at 7 and item 3 at 9, so a reader that took the blocks in directory order would mix them
  // up.
  const std::string bytes = MakeDma("0200", {{11, 7, 1, 0}, {3, 2, 32, 9}, {10, 2, 1, 7}}, data,
                                    static_cast<uint32_t>(data.size()));
  // The expected image is the old one with just the two listed items replaced. Comparing the whole
  // area shows that the unknown block went nowhere and that unlisted items kept their data.
  auto want = std::make_unique<CSysData>();
  std::copy(other->m_dataArea.begin(), other->m_dataArea.end(), want->m_dataArea.begin());
  std::copy(item3.begin(), item3.end(), want->ElementData(3, 0));
  std::copy(item10.begin(), item10.end(), want->ElementData(10, 0));
  ASSERT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(other->m_dataArea, want->m_dataArea);
  EXPECT_TRUE(folder.bridge.texts.empty());
}

TEST_F(SysDataFileTest, FilesThatCannotBeOpenedReportTheirCause) {
  struct Case {
    std::string path;
    int cause;
  };
  std::filesystem::create_directories(folder.file("folder.DMA"));
  // The last path uses a regular file as if it were a folder, which must be reported as a bad path
  // and not as a missing file.
  const Case cases[] = {{folder.file("missing.DMA"), FILE_ERR_NOT_FOUND},
                        {folder.file("folder.DMA"), FILE_ERR_ACCESS_DENIED},
                        {folder.file("saved.DMA/x"), FILE_ERR_BAD_PATH}};
  for (const Case& c : cases) {
    const auto before = other->m_dataArea;
    CSysDataFile f(other.get());
    EXPECT_EQ(f.Load(c.path), 0) << c.path;
    EXPECT_EQ(f.m_fileError, c.cause) << c.path;
    EXPECT_EQ(other->m_dataArea, before);
  }
  // A file that cannot be opened is reported through m_fileError alone; the message belongs to
  // files that open but are damaged.
  EXPECT_TRUE(folder.bridge.texts.empty());
}

TEST_F(SysDataFileTest, SaveThatFailsKeepsTheOldFile) {
  // A read-only folder: no file can be made beside the old one.
  ::chmod(folder.tmp.path().c_str(), 0755);
  // The folders above this one are opened to 0755, so that the save without superuser rights can
  // reach the target. The refusal then comes from the folder itself.
  const std::string dir = folder.file("ro");
  std::filesystem::create_directories(dir);
  ::chmod(folder.file("").c_str(), 0755);
  ::chmod(folder.tmp.file("M").c_str(), 0755);
  const std::string target = dir + "/kept.DMA";
  // The old file has to be written before the folder loses its write permission.
  folder.tmp.write("M/L/ro/kept.DMA", "old contents");
  ::chmod(target.c_str(), 0644);
  ::chmod(dir.c_str(), 0555);
  // Result and cause of a save of the image to target, as one number.
  auto save = [&] {
    CSysDataFile f(image.get());
    // Success without an error gives 100, and a refused save gives the error code alone.
    return f.Save(target) * 100 + f.m_fileError;
  };
  // Permission bits do not hold back a superuser, so the save has to run without those rights for
  // the refusal to happen at all.
  EXPECT_EQ(WithoutSuperuser(save), FILE_ERR_ACCESS_DENIED);
  EXPECT_EQ(TempFolder::read(target), "old contents");
  // One entry in the folder means that the failed save left no second file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  // A read-only file in a writable folder is not replaced either.
  ::chmod(dir.c_str(), 0777);
  ::chmod(target.c_str(), 0444);
  // The folder would now allow the old file to be exchanged for a new one, so its own read-only
  // mode must be what stops the save.
  EXPECT_EQ(WithoutSuperuser(save), FILE_ERR_ACCESS_DENIED);
  EXPECT_EQ(TempFolder::read(target), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_TRUE(folder.bridge.texts.empty());
}

TEST_F(SysDataFileTest, SaveInAFolderWithoutWriteAccessRewritesAWritableFileInPlace) {
  ::chmod(folder.tmp.path().c_str(), 0755);
  const std::string dir = folder.file("ro");
  std::filesystem::create_directories(dir);
  ::chmod(folder.file("").c_str(), 0755);
  ::chmod(folder.tmp.file("M").c_str(), 0755);
  const std::string target = dir + "/open.DMA";
  // The old file has to be the longer one: if the save did not cut it off, 200000 bytes would
  // remain instead of 130354.
  folder.tmp.write("M/L/ro/open.DMA", std::string(200000, 'x')); // longer than a saved file
  ::chmod(target.c_str(), 0666);
  ::chmod(dir.c_str(), 0555);
  auto save = [&] {
    CSysDataFile f(image.get());
    return f.Save(target) * 100 + f.m_fileError;
  };
  EXPECT_EQ(WithoutSuperuser(save), 100);
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(TempFolder::read(target).size(), 130354u);
  CSysDataFile reader(other.get());
  ASSERT_EQ(reader.Load(target), 1);
  EXPECT_EQ(ImageItems(*other), ImageItems(*image));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// Four kinds of link are saved through. In each case the link must keep its text, and the file at
// its end must receive the data.
TEST_F(SysDataFileTest, SaveOverASymbolicLinkReplacesItsTarget) {
  struct Case {
    const char* name;
    // A relative text counts from the folder that holds the link, so "real/rel.DMA" leads into the
    // folder made below.
    std::string linkTo; // what the link holds
    std::string target; // the file it names
  };
  std::filesystem::create_directories(folder.file("real"));
  const Case cases[] = {
      {"absolute", folder.file("real/abs.DMA"), folder.file("real/abs.DMA")},
      {"relative", "real/rel.DMA", folder.file("real/rel.DMA")},
      {"dangling", "real/new.DMA", folder.file("real/new.DMA")},
      {"through another link", "chain.lnk", folder.file("real/end.DMA")},
  };
  std::filesystem::create_symlink("real/end.DMA", folder.file("chain.lnk"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dangling link gets no file beforehand, so the save has to create its target. For the
    // others the root of the temporary folder is cut off the path, because write takes a path
    // below that root.
    if (std::string(c.name) != "dangling")
      folder.tmp.write(c.target.substr(folder.tmp.path().size() + 1), "old contents");
    const std::string link = folder.file(std::string(c.name) + ".DMA");
    std::filesystem::create_symlink(c.linkTo, link);
    CSysDataFile f(image.get());
    ASSERT_EQ(f.Save(link), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), c.linkTo);
    EXPECT_EQ(TempFolder::read(c.target).size(), 130354u) << "its target is written";
  }
}

// The old file has mode 0640, and the file that stands there after the save must have it too. The
// search for names with ".~" then checks that no working file stays beside it.
TEST_F(SysDataFileTest, SaveReplacesAnOldFileAndKeepsItsMode) {
  const std::string target = folder.write("old.DMA", "old contents");
  ::chmod(target.c_str(), 0640);
  CSysDataFile f(image.get());
  ASSERT_EQ(f.Save(target), 1);
  EXPECT_EQ(TempFolder::read(target).size(), 130354u);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing else is left beside it.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.file("")))
    files += e.path().filename().string().find(".~") != std::string::npos;
  EXPECT_EQ(files, 0u);
}

} // namespace
