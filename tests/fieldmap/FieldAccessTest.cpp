// Access by dictionary name: the cases the accessors must get right, and refused calls.

#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Stores and reads system data through its dictionary names and checks the results against the raw
// bytes of the items. GoogleTest builds a fresh fixture for each test, so a test starts with its
// own CSysData and sees no writes of another. Tests plant little-endian words or bytes through
// Item() and read them with the Get calls, or write with the Set calls and look at the bytes.
// Refused calls are checked by the result 0, by sentinels left in the caller's variables and by
// comparing the whole data area with a copy.
class FieldAccessTest : public ::testing::Test {
protected:
  uint8_t* Item(int id) { return d->GetItem(id)->m_data; }
  std::unique_ptr<CSysData> d = std::make_unique<CSysData>();
};

TEST_F(FieldAccessTest, BitFieldsAreZeroExtended) {
  // With every bit of the word set, a sign-extending read would give -1 for both fields instead of
  // 15 and 1.
  zb::SetLe16(Item(21) + 6, 0xFFFF);
  int v = -1;
  ASSERT_EQ(d->GetValue("adb_sysopt.m_language", 0, &v), 1);
  EXPECT_EQ(v, 15);
  ASSERT_EQ(d->GetValue("adb_sysopt.m_hotelap", 0, &v), 1);
  EXPECT_EQ(v, 1);
  // A record without a dimension: every i reaches the same word.
  for (int i : {1, 5, 1000}) {
    v = -1;
    ASSERT_EQ(d->GetValue("adb_sysopt.m_language", i, &v), 1);
    EXPECT_EQ(v, 15);
  }
  // The field fills bits 11-14: 0xFFFF with them cleared is 0x87FF, and 3 shifted left by 11 is
  // 0x1800, together 0x9FFF. Index 7 reaches the same word as index 0.
  ASSERT_EQ(d->SetValue("adb_sysopt.m_language", 7, 3), 1);
  EXPECT_EQ(zb::GetLe16(Item(21) + 6), 0x9FFF);
}

TEST_F(FieldAccessTest, SetKeepsTheLowBitsAndOtherBits) {
  zb::SetLe16(Item(3) + 2 * 5, 0x0ABC);
  // Only four bits fit, so 0x1F is cut to 0xF and lands in bits 12-15, while the low 0xABC stays.
  ASSERT_EQ(d->SetValue("adb_phystn[D_MAX_EXTPHY].m_stnptr", 5, 0x1F), 1);
  EXPECT_EQ(zb::GetLe16(Item(3) + 2 * 5), 0xFABC);
  // Item 7: ".m_msgflx" is bits 12-15 of word 0; bits 0-11 carry no name and never change.
  zb::SetLe16(Item(7) + 18 * 8, 0x0123);
  // The value is wider than the field: its low four bits give the F of 0xF123, and the later 0
  // clears just those bits again.
  ASSERT_EQ(d->SetValue("adb_sysmsg[DDB_SZSYSMSG].m_msgflx", 8, 0xFFFF), 1);
  EXPECT_EQ(zb::GetLe16(Item(7) + 18 * 8), 0xF123);
  ASSERT_EQ(d->SetValue("adb_sysmsg[DDB_SZSYSMSG].m_msgflx", 8, 0), 1);
  EXPECT_EQ(zb::GetLe16(Item(7) + 18 * 8), 0x0123);
}

TEST_F(FieldAccessTest, ThirtyTwoBitFieldsKeepTheirPattern) {
  // The top bit is set, so the value is negative as an int; the casts compare the bit pattern and
  // not the sign. Element 31 is the last one, since index 32 is refused for this dimension.
  ASSERT_EQ(d->SetValue("adb_chglmt[D_MAX_EXTPHY]", 31, static_cast<int>(0x89ABCDEFu)), 1);
  EXPECT_EQ(zb::GetLe32(Item(46) + 31 * 4), 0x89ABCDEFu);
  int v = 0;
  ASSERT_EQ(d->GetValue("adb_chglmt[D_MAX_EXTPHY]", 31, &v), 1);
  EXPECT_EQ(static_cast<uint32_t>(v), 0x89ABCDEFu);
}

TEST_F(FieldAccessTest, ArrayMembers) {
  const char* name = "adb_spdname[DDB_SZSPDDIAL].m_asc[16]";
  std::memcpy(Item(2) + 16 * 4, "ABCDEFGHIJKLMNOP", 16);
  int v = -1;
  // A member with its own dimension needs a second index or a byte copy; the one-index call
  // returns 0 and leaves v at -1.
  EXPECT_EQ(d->GetValue(name, 4, &v), 0); // not a value field
  EXPECT_EQ(v, -1);
  // The copy brings 16 characters without a terminator, so the zeroed 17th byte ends the string
  // for the comparison.
  char buf[17] = {};
  ASSERT_EQ(d->GetBytes(name, 4, buf), 1);
  EXPECT_STREQ(buf, "ABCDEFGHIJKLMNOP");
  ASSERT_EQ(d->GetValue2(name, 4, 3, &v), 1);
  EXPECT_EQ(v, 'D');

  // A member of 16-bit words: the byte copy moves its first n bytes, the first four words.
  uint8_t* dial = Item(1) + 18 * 2 + 2;
  for (int n = 0; n < 16; ++n)
    dial[n] = static_cast<uint8_t>(0x10 + n);
  // One byte more than the copy should move: raw[8] must keep 0xEE, which shows that n counts
  // bytes here and not words.
  uint8_t raw[9];
  std::memset(raw, 0xEE, sizeof raw);
  ASSERT_EQ(d->GetBytes("adb_spddial[DDB_SZSPDDIAL].m_dial[8]", 2, raw), 1);
  EXPECT_EQ(raw[0], 0x10);
  EXPECT_EQ(raw[7], 0x17);
  EXPECT_EQ(raw[8], 0xEE);
  // Word 7 is made of bytes 14 and 15 of the member, 0x1E and 0x1F, low byte first, hence 0x1F1E.
  ASSERT_EQ(d->GetValue2("adb_spddial[DDB_SZSPDDIAL].m_dial[8]", 2, 7, &v), 1);
  EXPECT_EQ(v, 0x1F1E);
}

TEST_F(FieldAccessTest, SubRecordMembers) {
  uint8_t ds[25];
  std::memset(ds, 0xEE, sizeof ds);
  // An element has 172 bytes: two bytes, then five sub-records of 34. Element 1, sub-record 2 puts
  // the 24 bytes at 172 + 2 + 68 + 10 = 252, and they run to the end of that sub-record.
  std::memset(Item(136) + 172 * 1 + 2 + 34 * 2 + 10, 0x41, 24);
  ASSERT_EQ(d->GetBytes2("adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]", 1, 2, ds), 1);
  EXPECT_EQ(ds[0], 0x41);
  EXPECT_EQ(ds[23], 0x41);
  EXPECT_EQ(ds[24], 0xEE);

  // Eight bytes of ".m_clip[40].m_dial[8]" stay inside one 18-byte sub-record.
  const char* clip = "adb_clipcolp[D_MAX_CLIPCOLP].m_clip[40].m_dial[8]";
  const uint8_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Both indices are the last allowed ones, as 22 and 40 are refused. The sub-record starts at 720
  // * 21 + 18 * 39 = 15822, and the eight bytes go behind its first two.
  ASSERT_EQ(d->SetBytes2(clip, 21, 39, in), 1);
  const uint8_t* sub = Item(146) + 720 * 21 + 18 * 39;
  EXPECT_EQ(std::memcmp(sub + 2, in, 8), 0);
  EXPECT_EQ(sub + 18, Item(146) + 720 * 22); // the last sub-record ends the item

  // ".m_log[5].m_acrdc" of sub-record 4 of element 7 is byte 7 * 172 + 4 * 34 + 9 = 1349.
  ASSERT_EQ(d->SetValue2("adb_clg[D_MAX_EXTPORT].m_log[5].m_acrdc", 7, 4, 0xA7), 1);
  EXPECT_EQ(Item(136)[1349], 0xA7);
  int v = 0;
  // The member holds bytes, so 0x1C5 is stored as 0xC5. The place is 7 * 172 + 4 * 34 + 8 = 1348,
  // right before the byte written above.
  ASSERT_EQ(d->SetValue3("adb_clg[D_MAX_EXTPORT].m_log[5].m_ac[5]", 7, 4, 4, 0x1C5), 1);
  EXPECT_EQ(Item(136)[7 * 172 + 4 * 34 + 4 + 4], 0xC5);
  ASSERT_EQ(d->GetValue3("adb_clg[D_MAX_EXTPORT].m_log[5].m_ac[5]", 7, 4, 4, &v), 1);
  EXPECT_EQ(v, 0xC5);
}

// Names that are not in the dictionary, or that the accessor does not serve, give 0 and touch
// neither the image nor the caller's value.
TEST_F(FieldAccessTest, NamesThatAreRefused) {
  // Names must match as text: a changed letter case, an added space, the dimension as a number
  // instead of its symbol, or a missing member or member dimension makes the lookup fail.
  const char* names[] = {
      "adb_sysopt.M_language",
      "adb_sysopt.m_language ",
      " adb_sysopt.m_language",
      "adb_spddial[700].m_dial[8]",
      "adb_spddial[DDB_SZSPDDIAL].m_dial",
      "adb_spddial[DDB_SZSPDDIAL]",
      "adb_spdname[DDB_SZSPDDIAL].m_dial[8]", // record and member of two different lines
      "",
  };
  const auto before = d->m_dataArea;
  for (const char* n : names) {
    int v = -7;
    EXPECT_EQ(d->GetValue(n, 0, &v), 0) << n;
    EXPECT_EQ(d->SetValue(n, 0, 1), 0) << n;
    EXPECT_EQ(d->GetValue2(n, 0, 0, &v), 0) << n;
    EXPECT_EQ(d->SetValue2(n, 0, 0, 1), 0) << n;
    EXPECT_EQ(v, -7);
  }
  // Class mismatches.
  uint8_t buf[64];
  std::memset(buf, 0x5A, sizeof buf);
  int v = -7;
  // The call has to fit the shape of the field. A plain field takes one index, an array member or
  // a plain member of a sub-record two, and an array inside a sub-record three; the byte calls
  // take one index less than that for the arrays and do not serve plain fields.
  EXPECT_EQ(d->GetBytes("adb_sysopt.m_language", 0, buf), 0);
  EXPECT_EQ(d->SetBytes("adb_sysopt.m_language", 0, buf), 0);
  EXPECT_EQ(d->GetBytes2("adb_spdname[DDB_SZSPDDIAL].m_asc[16]", 0, 0, buf), 0);
  EXPECT_EQ(d->SetBytes("adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]", 0, buf), 0);
  EXPECT_EQ(d->GetValue("adb_clg[D_MAX_EXTPORT].m_log[5].m_rdc", 0, &v), 0);
  EXPECT_EQ(d->SetValue3("adb_clg[D_MAX_EXTPORT].m_log[5].m_rdc", 0, 0, 0, 1), 0);
  EXPECT_EQ(d->GetValue2("adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]", 0, 0, &v), 0);
  EXPECT_EQ(d->SetValue2("adb_sysopt.m_language", 0, 0, 1), 0);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(buf[0], 0x5A);
  EXPECT_EQ(d->m_dataArea, before);
}

// An index outside its bound gives 0 and writes nothing, even where the place would still lie
// inside the data area.
TEST_F(FieldAccessTest, IndicesOutsideTheirBounds) {
  enum Op { Value, Value2, Value3, Bytes, Bytes2 };
  struct Case {
    Op op;
    const char* name;
    // i picks the record, j the array entry or the sub-record, and k the entry inside a
    // sub-record's array; an op passes on only the indices it takes, and the rest stay 0.
    int i, j, k;
  };
  // Most upper cases use the first index past the end. With k = 24 in ".m_ds[24]" the byte would
  // be 2 + 10 + 24 = 36, the start of sub-record 1, so a check of the area's size alone would let
  // it through. A written dimension of 1 still refuses index 1, unlike a record without a
  // dimension.
  const Case cases[] = {
      {Value, "adb_phystn[D_MAX_EXTPHY].m_extno", 32, 0, 0},
      {Value, "adb_phystn[D_MAX_EXTPHY].m_extno", -1, 0, 0},
      {Value, "adb_mapstn[1]", 1, 0, 0},
      {Value, "adb_authcod8[D_MAX_COPORTA].m_authlen", 8, 0, 0},
      {Value, "adb_chgrate[D_MAX_COPORTA]", 8, 0, 0},
      {Value2, "adb_spddial[DDB_SZSPDDIAL].m_dial[8]", 0, 8, 0},
      {Value2, "adb_spddial[DDB_SZSPDDIAL].m_dial[8]", 0, -1, 0},
      {Value2, "adb_spddial[DDB_SZSPDDIAL].m_dial[8]", 700, 0, 0},
      {Value2, "adb_trgmap[D_MAX_TRGRPNO].m_trgmap[1]", 0, 1, 0},
      {Value2, "adb_huntstn[D_MAX_EXTHUNT].m_num[12].m_physino", 0, 12, 0},
      {Value2, "adb_clipcolp[D_MAX_CLIPCOLP].m_clip[40].m_leng", 22, 0, 0},
      {Value2, "adb_clipcolp[D_MAX_CLIPCOLP].m_clip[40].m_leng", 0, 40, 0},
      {Value3, "adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]", 0, 5, 0},
      {Value3, "adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]", 0, 0, 24},
      {Value3, "adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]", 0, 0, -1},
      {Value3, "adb_clg[D_MAX_EXTPORT].m_log[5].m_ds[24]", 8, 0, 0},
      {Bytes, "adb_epfname[D_MAX_EXTPORT].m_asc[160]", 8, 0, 0},
      {Bytes, "adb_spdname[DDB_SZSPDDIAL].m_asc[16]", -1, 0, 0},
      {Bytes2, "adb_iclipcolp[D_MAX_SOPORT].m_clip[4].m_dial[8]", 3, 0, 0},
      {Bytes2, "adb_iclipcolp[D_MAX_SOPORT].m_clip[4].m_dial[8]", 0, 4, 0},
      {Bytes2, "adb_iclipcolp[D_MAX_SOPORT].m_clip[4].m_dial[8]", 0, -1, 0},
  };
  // The fill differs from what the set calls pass, 0 for values and 0x11 for bytes, so a stray
  // write shows in the final comparison.
  std::fill(d->m_dataArea.begin(), d->m_dataArea.end(), 0x77);
  const auto before = d->m_dataArea;
  for (const Case& c : cases) {
    int v = -7;
    // Larger than the longest member in the table, 160 bytes.
    uint8_t buf[200];
    std::memset(buf, 0x11, sizeof buf);
    // Starting at -1 keeps a call that was never made from passing as a refusal.
    int got = -1, set = -1;
    switch (c.op) {
    case Value:
      got = d->GetValue(c.name, c.i, &v);
      set = d->SetValue(c.name, c.i, 0);
      break;
    case Value2:
      got = d->GetValue2(c.name, c.i, c.j, &v);
      set = d->SetValue2(c.name, c.i, c.j, 0);
      break;
    case Value3:
      got = d->GetValue3(c.name, c.i, c.j, c.k, &v);
      set = d->SetValue3(c.name, c.i, c.j, c.k, 0);
      break;
    case Bytes:
      got = d->GetBytes(c.name, c.i, buf);
      set = d->SetBytes(c.name, c.i, buf);
      break;
    case Bytes2:
      got = d->GetBytes2(c.name, c.i, c.j, buf);
      set = d->SetBytes2(c.name, c.i, c.j, buf);
      break;
    }
    EXPECT_EQ(got, 0) << c.name << " " << c.i << "/" << c.j << "/" << c.k;
    EXPECT_EQ(set, 0) << c.name << " " << c.i << "/" << c.j << "/" << c.k;
    EXPECT_EQ(v, -7) << c.name;
    EXPECT_EQ(buf[0], 0x11) << c.name;
  }
  EXPECT_EQ(d->m_dataArea, before);
}

} // namespace
