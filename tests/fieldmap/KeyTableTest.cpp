// The key table of the field mapper: totals by direction and kind, order, families.

#include "fieldmap/KeyTable.h"
#include "fieldmap/ConverterIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Pins the contents and order of the key table that the field mapper searches, separately for the
// read and the write direction. Literals() filters the table by direction and keeps its order, so
// the tests can check positions as well as membership. Counts, group boundaries and selected
// literals are written out here, so adding, removing or moving a key usually means changing
// several of these expectations together. The last test ties the entries to the converters and
// their families.
std::vector<std::string> Literals(KeySide side) {
  std::vector<std::string> out;
  for (const KeyTest& t : KeyTable())
    if (t.Serves(side))
      out.emplace_back(t.literal);
  return out;
}

} // namespace

TEST(KeyTable, WriteDirectionHolds659Tests) {
  // 582 + 57 + 20 = 659; the ISDN tests of the nested families are counted apart and belong to the
  // read direction's checks below.
  const KeyTableCounts n = CountKeyTests(KS_SET);
  EXPECT_EQ(n.exact, 582);
  EXPECT_EQ(n.prefix, 57);
  EXPECT_EQ(n.contains, 20);
  EXPECT_EQ(n.Total(), 659);
}

TEST(KeyTable, ReadDirectionHolds596Exact57Prefix23SubstringTests) {
  const KeyTableCounts n = CountKeyTests(KS_GET);
  EXPECT_EQ(n.exact, 596);
  EXPECT_EQ(n.prefix, 57);
  // The three nested families also test their key for "ISDN".
  EXPECT_EQ(n.nestedIsdn, 3);
  // The 23 is made of 20 substring entries and the 3 nested tests.
  EXPECT_EQ(n.contains + n.nestedIsdn, 23);
  // The read direction knows 14 keys that have no write path.
  EXPECT_EQ(n.Total() - CountKeyTests(KS_SET).Total(), 14);
}

TEST(KeyTable, ReadOnlyKeysServeOnlyTheGetSide) {
  std::set<std::string> getOnly;
  for (const KeyTest& t : KeyTable())
    if (t.sides == KS_GET)
      getOnly.insert(t.literal);
  std::set<std::string> expected{"disp.ucdtimtblno.day", "disp.ucdtimtblno.night", "dsscon1"};
  for (int k = 1; k <= 12; ++k)
    expected.insert("huntstn" + std::to_string(k) + ".fea");
  EXPECT_EQ(getOnly, expected);
}

TEST(KeyTable, ChainStartsAndEndsAsListed) {
  const auto set = Literals(KS_SET);
  // Stops the test on a wrong size, so the fixed position 14 below is never read from a shorter
  // list.
  ASSERT_EQ(set.size(), 659u);
  EXPECT_EQ(set.front(), "spddial1");
  // The 14 speed-dial keys take positions 0 to 13, so the next group opens at 14.
  EXPECT_EQ(set[14], "phystn_JACK");
  EXPECT_EQ(set.back(), "authcod.port4");
  const auto get = Literals(KS_GET);
  EXPECT_EQ(get.front(), "spddial1");
  EXPECT_EQ(get.back(), "authcod.port4");
}

// Groups of the read dispatch: first key, last key and size, in dispatch order.
TEST(KeyTable, ReadDispatchGroupsInOrder) {
  struct Group {
    const char* first;
    const char* last;
    int size;
  };
  // The sizes add up to the 673 read entries. A new read key has to raise the size of its group,
  // and a key added at a group's edge also changes the first or last name.
  const Group groups[] = {
      {"spddial1", "spdname7", 14},
      {"phystn_JACK", "fltstn", 4},
      {"stnname_JACK", "sysmsg", 8},
      {"flxno", "flxno", 1},
      {"daynig.timenb.day", "acctcod", 16},
      {"trsdeny2", "arslead8", 18},
      {"arsplan.trgpr", "arsplan.modpr", 2},
      {"arsmodf.add", "arsmodf.add", 1},
      {"systime.trnscal", "sysopt.doorco3", 17},
      {"mapstn_JACK", "mapstn_JACK", 1},
      {"intrcpt.irna", "intrcpt.dial", 2},
      {"lvrtime.pause", "Analog_behind_", 9},
      {"exgmap_JACK ", "disacod.usercod", 3},
      {"disacod.dscosno", "Analog_trkdat.tonede", 12},
      {"rmtpswd", "rmtpswd", 1},
      {"tammap", "vmstdt.vmsvc", 15},
      {"extasgn_JACK", "dptcode_ISDN", 4},
      {"qikdial", "Analog_extrngco", 3},
      {"chglmt_JACK", "opeinf.huplvl", 4},
      {"trkname", "Analog_trkname", 2},
      {"vminf.extno", "tamrec_JACK", 3},
      {"emerdil", "disa1dial9", 11},
      {"adb_sysadd.m_padsw", "adb_trgadd.1trgrsv", 18},
      {"extdat.selcos", "extdat_scosno_ISDN", 5},
      {"huntfwd", "dsspair4", 9},
      {"ecokey.type1", "dpfkey.inf1.pftr4", 252},
      {"vmscd", "isdnstart.tonesvc", 19},
      {"comsnday_1-1", "comsnday_8-1", 12},
      {"ptmstn", "ptmstn", 1},
      {"huntinf.day", "huntstn12.fea", 27},
      {"qikstn", "dphnfwdnt3", 7},
      {"ahndnum.day", "Analog_autpnum", 3},
      {"ucdtimtblno.day", "ucdtimtblno.night", 2},
      {"disp.ucdtimtblno.day", "disp.ucdtimtblno.night", 2},
      {"ucdtimtblA", "ucdactv12", 17},
      {"extrngex", "extrngex_ISDN", 2},
      {"corscday", "dayactpat.busy", 5},
      {"iclipcolp CLIP Business", "clipcolp ", 5},
      {"voicesday_JACK", "vorsel_JACK", 3},
      {"ptmname", "ptmname", 1},
      {"numhand.type1", "numhand.nig7", 21},
      {"buspri.m_buspri", "extbear", 3},
      {"extprg.datamod_JACK", "extprg.worddsp", 16},
      {"fwddnd.type", "fwddnd.isdndnd", 9},
      {"alrmtm.hour", "arvdisp", 20},
      {"chginf.currunit", "chgrate.user3", 6},
      {"btfcod", "lcrlead8-", 10},
      {"timfee.m_hour1-", "timfee.m_shilling8-", 32},
      {"lcrexcp1", "lcrtrg", 11},
      {"authcod.port1", "authcod.port4", 4},
  };
  const auto get = Literals(KS_GET);
  std::size_t pos = 0;
  // pos is the start of the current group: the first covers 0 to 13, the second starts at 14 and
  // its size 4 puts "fltstn" at 17. A wrong size therefore shifts all later groups too.
  for (const Group& g : groups) {
    // Must come before the lookups, since get[pos + g.size - 1] would otherwise read past the end
    // when the table is too short.
    ASSERT_LE(pos + g.size, get.size()) << g.first;
    EXPECT_EQ(get[pos], g.first);
    EXPECT_EQ(get[pos + g.size - 1], g.last);
    pos += g.size;
  }
  // Groups that match but leave keys over at the end of the table fail here.
  EXPECT_EQ(pos, get.size());
}

TEST(KeyTable, PrefixAndSubstringLiteralsAreTheListedOnes) {
  std::vector<std::string> prefix, contains;
  for (const KeyTest& t : KeyTable()) {
    if (t.kind == MatchKind::Prefix)
      prefix.emplace_back(t.literal);
    if (t.kind == MatchKind::Contains)
      contains.emplace_back(t.literal);
  }
  // Both lists are indexed up to their last entry below, so a wrong size has to end the test
  // first.
  ASSERT_EQ(prefix.size(), 57u);
  EXPECT_EQ(prefix[0], "arsplan.trgpr");
  EXPECT_EQ(prefix[4], "Analog_behind_");
  // The trailing space is part of the literal, here and in "clipcolp ".
  EXPECT_EQ(prefix[5], "exgmap_JACK ");
  EXPECT_EQ(prefix[15], "clipcolp ");
  EXPECT_EQ(prefix[16], "itemcod");
  EXPECT_EQ(prefix[17], "lcrlead1-");
  // Positions 25 to 56 are 32 entries, the same number as the "timfee" group of the read dispatch.
  EXPECT_EQ(prefix[25], "timfee.m_hour1-");
  EXPECT_EQ(prefix[56], "timfee.m_shilling8-");
  ASSERT_EQ(contains.size(), 20u);
  EXPECT_EQ(contains[0], "adb_sysadd.m_padsw");
  EXPECT_EQ(contains[16], "adb_trgadd.1trgrsv");
  EXPECT_EQ(contains[17], "extdat.selcos");
  EXPECT_EQ(contains[18], "buspri.m_buspri");
  EXPECT_EQ(contains[19], "ibuspri");
}

// Every literal serves a direction at most once; the only literal with an entry per direction is
// "dsscon1", whose get side passes the row and whose set side passes field 0.
TEST(KeyTable, LiteralsAreUniquePerDirection) {
  for (KeySide side : {KS_GET, KS_SET}) {
    const auto lits = Literals(side);
    // The set drops repeats, so its size equals the list's only when no literal occurs twice.
    const std::set<std::string> unique(lits.begin(), lits.end());
    EXPECT_EQ(unique.size(), lits.size());
  }
}

TEST(KeyTable, EveryEntryNamesAConverterOfAFamily) {
  std::set<ConvFamily> families;
  for (const KeyTest& t : KeyTable()) {
    // The converter number is checked before it goes to FamilyOf, and the family number before it
    // enters the set.
    ASSERT_LT(static_cast<std::size_t>(t.conv), kConvCount) << t.literal;
    const ConvFamily f = FamilyOf(t.conv);
    ASSERT_LT(static_cast<std::size_t>(f), kConvFamilyCount) << t.literal;
    families.insert(f);
  }
  // Every collected family is below kConvFamilyCount, so reaching that count means each family has
  // at least one key. A new family without a table entry fails here.
  EXPECT_EQ(families.size(), kConvFamilyCount);
  EXPECT_STREQ(ConvName(Conv::SpdDial), "SpdDial");
  EXPECT_STREQ(FamilyName(FamilyOf(Conv::LcrLead)), "LcrNumbers");
  EXPECT_STREQ(FamilyName(FamilyOf(Conv::HuntMember)), "HuntGroups");
}
