// The field mapper's dispatch against a recording fake converter family: which converter each key
// reaches with which index arguments, the result map, bounds, "not built" entries and the
// field-error report.

#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/KeyDispatch.h"
#include "sysdata/SysData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

// One converter call as a fake saw it. The id starts at Conv::Count, the value the tests use for
// no converter. A get call leaves text empty, and a set call leaves readImage null, because a set
// converter is handed no image parameter.
struct Call {
  Conv conv = Conv::Count;
  KeySide side = KS_GET;
  int a = 0;
  int b = 0;
  std::string keyText;
  // Kept apart from readImage because a get converter receives two images: one inside its
  // arguments and one as a parameter, and they need not be the same.
  const CSysData* imageArg = nullptr;  // ConvArgs::image
  const CSysData* readImage = nullptr; // the image a get converter reads
  std::string text;                    // the text a set converter received
};

// What the fake converters saw, and what they answer.
struct Recorder {
  // Calls are appended in order and pile up until a test clears them, so a test that loops over
  // cases has to clear the list before it counts.
  std::vector<Call> calls;
  int code = 0;
  std::string getText = "ok"; // written by every get converter (without a terminator)
};
// Converters are plain function pointers without a context argument, so the fakes reach the
// recorder through this global. They use it unchecked: it must be set before a mapper with fake
// converters is called.
Recorder* g_rec = nullptr;

// A registry in which every converter pair is a recording fake. The converter id is not passed to
// a converter, so each id gets its own instantiation.
template <std::size_t I>
int FakeGet(CFieldMapper&, const CSysData& img, const ConvArgs& a, char* t) {
  // The id comes from the template argument, so the record tells which registry slot the mapper
  // picked and not what the mapper claims to have called.
  g_rec->calls.push_back({static_cast<Conv>(I), KS_GET, a.a, a.b, a.keyText, a.image, &img, ""});
  // Copies the bare characters without a terminator, so the text read back ends correctly only if
  // the mapper supplies a zeroed buffer. The answer must not be longer than kCellTextSize.
  std::memcpy(t, g_rec->getText.data(), g_rec->getText.size());
  return g_rec->code;
}
// The set side takes no image parameter, hence the null readImage. The text is copied into the
// record, so it can be compared after the mapper has returned.
template <std::size_t I> int FakeSet(CFieldMapper&, const ConvArgs& a, const char* text) {
  g_rec->calls.push_back(
      {static_cast<Conv>(I), KS_SET, a.a, a.b, a.keyText, a.image, nullptr, text});
  return g_rec->code;
}
// The fold expression expands to one Bind call per index, and each takes the addresses of its own
// FakeGet and FakeSet instantiation. Binding one shared function would lose the id.
template <std::size_t... I> void BindAll(CConverterRegistry& r, std::index_sequence<I...>) {
  (r.Bind(static_cast<Conv>(I), &FakeGet<I>, &FakeSet<I>), ...);
}
// The registry is built on first use and then shared. The static gives it a lasting address, which
// mappers can hold as a pointer and which BuiltRegistryIsTheDefault compares.
const CConverterRegistry& FakeRegistry() {
  static const CConverterRegistry r = [] {
    CConverterRegistry x;
    // The sequence runs from 0 to kConvCount - 1, so a new converter id gets its fake without a
    // change here.
    BindAll(x, std::make_index_sequence<kConvCount>{});
    return x;
  }();
  return r;
}

// The fakes never touch the images; the tests only follow which one each call receives.
CSysData g_committed;
CSysData g_working;
// The two images are told apart by address alone, so it does not matter that their contents are
// equal.
CSysData* const kCommitted = &g_committed;
CSysData* const kWorking = &g_working;

// Gives each test a fresh recorder and a mapper that has both images and the fake registry, so a
// refused key can only be the dispatch's own answer.
class MapperTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come before any mapper call, since the fakes write through this pointer.
    g_rec = &rec;
    mapper.Init(kCommitted, kWorking);
    mapper.SetConverters(&FakeRegistry());
  }
  // The recorder is a member of the fixture and dies with it, so the global must not keep pointing
  // at it.
  void TearDown() override { g_rec = nullptr; }

  Recorder rec;
  CFieldMapper mapper;
};

// A key and row with the expected outcome. For a refused key, conv is Conv::Count, result holds
// the message number, and a and b are not compared.
struct Case {
  const char* key;
  int row;
  Conv conv; // Conv::Count: no converter is called
  int a;
  int b;
  // Holds what the mapper returns, a message number such as 20099, and not the converter's own
  // code 99.
  int result = 0;
  const char* keyText = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << '"' << c.key << "\" row " << c.row;
}

class SetDispatch : public MapperTest, public ::testing::WithParamInterface<Case> {};
class GetDispatch : public MapperTest, public ::testing::WithParamInterface<Case> {};

// Shared check for both directions: either no call at all, or exactly one call with the expected
// side, id, indexes and key text. The side catches a key that is dispatched to the wrong half of a
// converter pair.
void ExpectCall(const Recorder& rec, const Case& c, KeySide side) {
  if (c.conv == Conv::Count) {
    // The streamed part is evaluated only when the expectation fails, and then the list is not
    // empty, so front() is valid there.
    EXPECT_TRUE(rec.calls.empty()) << ConvName(rec.calls.front().conv);
    return;
  }
  // A failed ASSERT leaves only this helper, not the calling test. It protects the front() below
  // from an empty list.
  ASSERT_EQ(rec.calls.size(), 1u);
  const Call& call = rec.calls.front();
  EXPECT_EQ(call.side, side);
  // Compares names instead of ids so that a failure prints something readable.
  EXPECT_STREQ(ConvName(call.conv), ConvName(c.conv));
  EXPECT_EQ(call.a, c.a);
  EXPECT_EQ(call.b, c.b);
  EXPECT_EQ(call.keyText, c.keyText);
}

} // namespace

// Keys of the write path and the converter, arguments and result each reaches.
TEST_P(SetDispatch, ReachesTheRightConverter) {
  const Case& c = GetParam();
  EXPECT_EQ(mapper.SetText(c.key, c.row, "12"), c.result);
  ExpectCall(rec, c, KS_SET);
  // Refused keys record no call, so there is no text to look at.
  if (!rec.calls.empty()) {
    EXPECT_EQ(rec.calls.front().text, "12");
  }
}

// Key numbers mostly select a block and the row an entry in it. spddial3 row 5 gives (3 - 1) * 100
// + 5 = 205, ecokey location3 row 5 gives 2 * 24 + 5 = 53, and ddsskey fwdhtg4 row 1 gives 3 * 66
// + 1 = 199. The number after a dash counts from 0: lcrlead2-3 row 4 gives b = 3 * 80 + 4 = 244,
// and lcrlead1- row 7 has no such number and gives 7.
INSTANTIATE_TEST_SUITE_P(
    Keys, SetDispatch,
    ::testing::Values(
        // pages of 100 entries
        Case{"spddial1", 5, Conv::SpdDial, 5, 0}, Case{"spddial3", 5, Conv::SpdDial, 205, 0},
        Case{"numhand.day7", 99, Conv::NumHandDay, 699, 0},
        // mapped and offset rows
        Case{"fltstn", 0, Conv::FloatStationNo, 0, 0},
        Case{"fltstn", 1, Conv::FloatStationNo, 2, 0},
        Case{"fltstn", 2, Conv::FloatStationNo, 37, 0},
        Case{"fltstn", 3, Conv::FloatStationNo, 3, 0},
        Case{"fltstn.htg", 0, Conv::FloatStationNo, 5, 0},
        Case{"phystn_ISDN", 1, Conv::IsdnStationNo, 19, 0},
        Case{"daynig.hour.nig", 3, Conv::SwitchHour, 8, 0},
        Case{"ARSdaynig.timenbC", 2, Conv::SwitchOn, 25, 0},
        Case{"trsexcp4", 3, Conv::TrsExceptCode, 2, 6},
        Case{"opeinf.huplvl", 0, Conv::HangupLevel, 12, 0},
        Case{"ecokey.inf1.location3", 5, Conv::CoKeyInfo, 53, 26},
        Case{"ddsskey.inf1.fwdhtg4", 1, Conv::DssKeyInfo, 199, 40},
        Case{"dpfkey.type2", 3, Conv::DssPfKeyType, 19, 0},
        Case{"epfkey.spd3_2", 4, Conv::PfKeySpeedDial, 5, 4},
        Case{"epfname4", 9, Conv::EpfName, 3, 9}, Case{"comsnday_5-1", 2, Conv::DdiMsnPort, 2, 8},
        Case{"huntstn12", 4, Conv::HuntMember, 4, 11},
        Case{"authcod.port3", 2, Conv::AuthCode, 3, 4},
        // port lookups
        Case{"stnname_JACK", 9, Conv::StationName, 10, 0},
        Case{"stnname_JACK", 13, Conv::StationName, 20, 0},
        Case{"stnname_JACK", 14, Conv::Count, 0, 0, 20099},
        Case{"stnname_JACK", -1, Conv::Count, 0, 0, 20099},
        Case{"stnname_ISDN", 0, Conv::StationName, 18, 0},
        Case{"stnname_ISDN", 1, Conv::StationName, 20, 0},
        Case{"stnname_ISDN", 2, Conv::Count, 0, 0, 20099},
        Case{"phystn_JACK", 14, Conv::Count, 0, 0, 20099}, Case{"callog", 13, Conv::CallLog, 10, 0},
        Case{"extprg.paramod", 1, Conv::ExtPrgParamod, 0, 0},
        Case{"extprg.stlock_ISDN", 1, Conv::ExtPrgStlock, 20, 0},
        Case{"fwddnd.inf1.conoans", 11, Conv::FwdInfo, 14, 7},
        // nested substring families
        Case{"extdat.selcos_ISDN", 1, Conv::SelCos, 20, 0},
        Case{"extdat.selcos", 1, Conv::SelCos, 1, 0},
        Case{"adb_extdat.selcos.m_cos", 2, Conv::SelCos, 2, 0},
        Case{"adb_buspri.m_buspri07", 3, Conv::BusPriority, 3, 0, 0, "07"},
        Case{"adb_ibuspri_ISDN.m_clipp2", 0, Conv::IsdnBusPriority, 18, 0, 0, "m_clipp2"},
        Case{"adb_ibuspri.m_colpp3", 1, Conv::IsdnBusPriority, 1, 0, 0, "m_colpp3"},
        // a key holding both literals belongs to the earlier one
        Case{"ibuspri.buspri.m_buspri12", 0, Conv::BusPriority, 0, 0, 0, "12"},
        // the key's last two characters
        Case{"adb_cosadd.dummyCOS3B07", 9, Conv::CosAddBit, 7, 2},
        Case{"adb_cosadd.dummyCOS3BX7", 9, Conv::CosAddBit, 0, 2},
        Case{"adb_trgadd.dummyA07B09", 0, Conv::TrgAddBit, 9, 7},
        Case{"adb_trgadd.1trgrsv05", 0, Conv::TrgRsv1Bit, 5, 0},
        Case{"adb_trgadd.trgrsv05", 0, Conv::TrgRsvBit, 5, 0},
        Case{"adb_sysadd.m_padsw23", 0, Conv::PadSwitch, 23, 0},
        Case{"adb_sysadd.dummy1", 4, Conv::SysAddDummy1, 4, 0},
        // an earlier substring entry shadows later prefix entries
        Case{"clipcolp extdat.selcos", 0, Conv::SelCos, 0, 0},
        Case{"lcrlead1-adb_sysadd.m_padsw07", 3, Conv::PadSwitch, 7, 0},
        // prefix keys and their numbers
        Case{"lcrlead2-3", 4, Conv::LcrLead, 2, 244}, Case{"lcrlead1-", 7, Conv::LcrLead, 1, 7},
        Case{"timfee.m_min5-2", 1, Conv::TimeFeeMinute, 5, 57},
        Case{"timfee.m_shilling8-7", 27, Conv::TimeFeeShilling, 8, 223},
        Case{"Analog_behind_2", 9, Conv::DialBehind, 3, 1},
        Case{"Analog_lvrtime.hktime4", 0, Conv::LeverHookTime, 4, 0},
        Case{"Analog_lvrtime.pause", 6, Conv::LeverPause, 3, 0},
        Case{"Analog_trkdat.pps", 5, Conv::TrunkPps, 0, 0},
        Case{"arsplan.modpr3", 31, Conv::ArsPlanModify, 31, 3},
        Case{"exgmap_JACK 8", 2, Conv::ExtGroupMap, 2, 8},
        Case{"dphnnig_JACK 3", 13, Conv::DoorPhoneNight, 13, 3},
        Case{"itemcod12", 0, Conv::ItemCode, 12, 0},
        Case{"clipcolp ISDN3 COLP Private", 2, Conv::ClipColp, 20, 11},
        Case{"clipcolp JACK2-1 COLP Private", 3, Conv::ClipColp, 2, 15},
        Case{"clipcolp JACK9-1 CLIP Business", 0, Conv::Count, 0, 0, 20099},
        Case{"clipcolp JACK1-1 CLAP Business", 0, Conv::Count, 0, 0, 20099},
        // fixed indexes
        Case{"disa1dial0", 6, Conv::DisaDial, 6, 0}, Case{"disa1dial4", 6, Conv::DisaDial, 4, 0},
        Case{"dsscon1", 5, Conv::DssConsole, 0, 0}, Case{"dsspair2", 5, Conv::DssConsole, 3, 0},
        Case{"vmstdt.ans", 3, Conv::VmStationDigits, 4, 0},
        Case{"Analog_trkname", 0, Conv::TrunkName, 3, 0},
        Case{"Analog_chgrate", 2, Conv::ChargeRate, 6, 0},
        // keys without a write entry
        Case{"huntstn1.fea", 0, Conv::Count, 0, 0, 20099},
        Case{"disp.ucdtimtblno.day", 0, Conv::Count, 0, 0, 20099},
        Case{"disp.ucdtimtblno.night", 0, Conv::Count, 0, 0, 20099},
        Case{"Spddial1", 0, Conv::Count, 0, 0, 20099},
        Case{"spddial1 ", 0, Conv::Count, 0, 0, 20099}, Case{"", 0, Conv::Count, 0, 0, 20099},
        Case{"lcrlead", 0, Conv::Count, 0, 0, 20099}));

// The read direction: same arithmetic, its own entries and the exceptions it has.
TEST_P(GetDispatch, ReachesTheRightConverter) {
  const Case& c = GetParam();
  std::string text;
  // The text is not compared here; the buffer handling has its own test below.
  EXPECT_EQ(mapper.GetText(c.key, c.row, text), c.result);
  ExpectCall(rec, c, KS_GET);
}

// Some keys differ from the write side. phystn_JACK row 14 answers 20001 here but 20099 on write,
// dsscon1 follows the row instead of going to index 0, and huntstn3.fea has an entry only here.
// The key with a leading "x." shows that a substring literal may stand anywhere, while "spddial3 "
// shows that an exact literal allows no trailing blank.
INSTANTIATE_TEST_SUITE_P(
    Keys, GetDispatch,
    ::testing::Values(
        Case{"spddial3", 5, Conv::SpdDial, 205, 0}, Case{"spddial3 ", 5, Conv::Count, 0, 0, 20099},
        Case{"lcrlead4-7", 3, Conv::LcrLead, 4, 563}, Case{"lcrlead4-", 3, Conv::LcrLead, 4, 3},
        Case{"x.adb_cosadd.dummyCOS3B12", 0, Conv::CosAddBit, 12, 2},
        Case{"stnname_JACK", 14, Conv::Count, 0, 0, 20099},
        Case{"phystn_JACK", 14, Conv::Count, 0, 0, 20001},
        Case{"phystn_JACK", 11, Conv::JackStationNo, 14, 0},
        Case{"dsscon1", 3, Conv::DssConsole, 3, 0}, Case{"dsscon2", 3, Conv::DssConsole, 2, 0},
        Case{"huntstn3.fea", 4, Conv::HuntMember, 4, 2},
        Case{"disp.ucdtimtblno.night", 5, Conv::CoRingUcdTableNight, 5, 0},
        Case{"extprg.stlock_ISDN", 1, Conv::ExtPrgStlock, 20, 0},
        Case{"clipcolp ISDN3 CLIP Business", 0, Conv::ClipColp, 20, 0},
        Case{"tamcod", 9, Conv::TamCode, 5, 0}));

// Every entry's own literal (with a number after a prefix literal, two digits after a substring
// literal) reaches that entry's converter in each direction the entry serves: no entry is shadowed
// by an earlier one.
TEST_F(MapperTest, EveryEntryIsReachedByItsOwnKey) {
  // Counts entry and direction pairs, so that a table that lost entries cannot pass just because
  // the loop had less to do.
  int reached = 0;
  for (const KeyTest& t : KeyTable()) {
    std::string key = t.literal;
    // A clipcolp key needs a complete port, kind and type to parse, while the other prefix entries
    // accept the plain number 1. Together with row 0 this keeps the indexes inside their tables,
    // so a refusal here means a dispatch error.
    if (t.kind == MatchKind::Prefix)
      key += t.source == ArgSource::ClipColp ? "JACK1-1 CLIP Business" : "1";
    if (t.kind == MatchKind::Contains)
      key += "01";
    for (KeySide side : {KS_GET, KS_SET}) {
      // An entry that serves one direction only would be refused in the other, which is correct
      // and not what this test looks for.
      if (!t.Serves(side))
        continue;
      // Without this the count of one call per key would already fail on the second round.
      rec.calls.clear();
      std::string text;
      const int result =
          side == KS_GET ? mapper.GetText(key, 0, text) : mapper.SetText(key, 0, "1");
      EXPECT_EQ(result, 0) << key;
      // Has to be an ASSERT, because the lines below index the first call.
      ASSERT_EQ(rec.calls.size(), 1u) << key;
      EXPECT_EQ(rec.calls[0].side, side) << key;
      EXPECT_EQ(rec.calls[0].conv, t.conv) << key << " reached " << ConvName(rec.calls[0].conv);
      ++reached;
    }
  }
  // The read entries plus the write entries. 659 is the size of the write side, which
  // UnboundEntriesAnswer99AndAreListed checks as well. Adding or removing a key entry means
  // changing these numbers too.
  EXPECT_EQ(reached, 673 + 659);
}

// Both keys go to the hunt member table, but the ".fea" key is read-only and must show the image
// given first to Init, while the editable key shows the working one. Mixing them up would show
// edits too early or hide them.
TEST_F(MapperTest, ReadOnlyMemberKeysReadTheCommittedImage) {
  std::string text;
  ASSERT_EQ(mapper.GetText("huntstn3.fea", 0, text), 0);
  ASSERT_EQ(mapper.GetText("huntstn3", 0, text), 0);
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0].readImage, kCommitted);
  EXPECT_EQ(rec.calls[1].readImage, kWorking);
}

// For chgrate and Analog_chgrate the image in the arguments is the committed one, for the
// chgrate.user keys the working one. The user keys also ignore the row: row 5 gives index 0, 2 and
// 4 for user1, user2 and user3.
TEST_F(MapperTest, ChargeRatesGetTheImageOfTheirDecimalPlaces) {
  struct {
    const char* key;
    int row;
    int index;
    const CSysData* image;
  } cases[] = {{"chgrate", 1, 2, kCommitted},
               {"Analog_chgrate", 5, 6, kCommitted},
               {"chgrate.user1", 5, 0, kWorking},
               {"chgrate.user2", 5, 2, kWorking},
               {"chgrate.user3", 5, 4, kWorking}};
  for (const auto& c : cases) {
    rec.calls.clear();
    std::string text;
    ASSERT_EQ(mapper.SetText(c.key, c.row, "1.5"), 0) << c.key;
    ASSERT_EQ(mapper.GetText(c.key, c.row, text), 0) << c.key;
    // One set and one get per key, so the loop below checks that both directions receive the same
    // index and image.
    ASSERT_EQ(rec.calls.size(), 2u);
    for (const Call& call : rec.calls) {
      EXPECT_EQ(call.a, c.index) << c.key;
      EXPECT_EQ(call.imageArg, c.image) << c.key;
    }
  }
}

// Most codes are added to 20000, so 130 becomes 20130. Code 0 stays 0, code 2 becomes 21001, and
// codes 3 to 6 share 21002. Code 7 is listed because it is the first one after that group to
// follow the plain rule again.
TEST_F(MapperTest, ResultMapTurnsCodesIntoMessageNumbers) {
  const struct {
    int code;
    int message;
  } cases[] = {{0, 0},     {1, 20001}, {2, 21001},  {3, 21002},   {4, 21002},   {5, 21002},
               {6, 21002}, {7, 20007}, {99, 20099}, {130, 20130}, {171, 20171}, {999, 20999}};
  for (const auto& c : cases) {
    // Checks the function alone first, then both mapper directions with the same code, so a
    // direction that returned the raw code would be noticed.
    EXPECT_EQ(MapFieldResult(c.code), c.message) << c.code;
    rec.code = c.code;
    std::string text;
    EXPECT_EQ(mapper.SetText("sysmsg", 0, "x"), c.message) << c.code;
    EXPECT_EQ(mapper.GetText("sysmsg", 0, text), c.message) << c.code;
  }
}

// Starts from a stale text to show that the previous content is replaced and not appended to.
TEST_F(MapperTest, GetTextTakesWhatTheConverterWroteIntoAZeroedBuffer) {
  std::string text = "stale";
  rec.getText = "0123*#"; // written without a terminator
  EXPECT_EQ(mapper.GetText("spddial1", 0, text), 0);
  EXPECT_EQ(text, "0123*#");
  // a failing converter leaves what it wrote
  rec.getText = "12";
  rec.code = 1;
  // The text is replaced even though the call fails, so a caller must look at the result and not
  // at whether the text is empty.
  EXPECT_EQ(mapper.GetText("spddial1", 0, text), 20001);
  EXPECT_EQ(text, "12");
  // a converter that fills the whole buffer still gives a terminated text
  rec.code = 0;
  // Exactly as many characters as the buffer has, which leaves no zero at the end. The mapper has
  // to give up the last character to terminate the text, hence kCellTextSize - 1 below.
  rec.getText.assign(kCellTextSize, '7');
  EXPECT_EQ(mapper.GetText("spddial1", 0, text), 0);
  EXPECT_EQ(text.size(), kCellTextSize - 1);
  // a key without an entry calls nothing and gives an empty text
  rec.calls.clear();
  // An unknown key clears the text, so the "7" characters of the previous call cannot be taken for
  // this key's value.
  EXPECT_EQ(mapper.GetText("nosuchkey", 0, text), 20099);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(rec.calls.empty());
}

// Blanks at both ends and the empty text reach the converter as they are. The mapper itself must
// not trim or refuse them; what they mean is left to each converter.
TEST_F(MapperTest, SetTextHandsTheTextOnUntrimmed) {
  EXPECT_EQ(mapper.SetText("spdname1", 0, " A b "), 0);
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].text, " A b ");
  EXPECT_EQ(mapper.SetText("spdname1", 0, ""), 0);
  EXPECT_EQ(rec.calls[1].text, "");
}

// Rows and key numbers come from the screen description file: every index they produce is checked
// against the table it addresses before a converter is called.
TEST_F(MapperTest, IndexesOutsideTheirTableAnswer99WithoutACall) {
  // Many cases sit exactly one past the end. spddial7 row 100 gives 6 * 100 + 100 = 700, where 699
  // is the last index, and lcrlead8-8 row 0 and lcrlead1-7 row 80 both give 640. The huge row and
  // the huge key number must not wrap around into a valid index during the arithmetic.
  const struct {
    const char* key;
    int row;
  } cases[] = {
      {"spddial7", 100},
      {"spddial1", -1},
      {"numhand.type1", 700},
      {"ecokey.type8", 24},
      {"ddsskey.type4", 330},
      {"dpfkey.inf1.pftr4", 80},
      {"sysmsg", 9},
      {"flxno", 100},
      {"daynig.min.nig", 21},
      {"ARSdaynig.hourD", 7},
      {"trsdeny2", 20},
      {"arslead8", 50},
      {"arsplan.trgpr1", 32},
      {"arsplan.modpr2", -1},
      {"lcrlead8-8", 0},
      {"lcrlead1-7", 80},
      {"timfee.m_hour1-8", 0},
      {"timfee.m_pound3-", 224},
      {"lcrexcp1", 80},
      {"Analog_behind_0", 0},
      {"Analog_behind_5", 0},
      {"Analog_trkdat.cpc8", 0},
      {"Analog_trkdat.rev-1", 0},
      {"adb_cosadd.dummyCOS1B-1", 0},
      {"adb_sysadd.m_padsw32", 0},
      {"clipcolp JACK1-1 CLIP Business", 10},
      {"clipcolp JACK1-1 CLIP Business", -1},
      {"iclipcolp COLP Private", 3},
      {"chgrate", 4},
      {"epfname1", 10},
      {"huntstn1.fea", 32},
      {"spddial1", 2147483647},
      {"lcrlead1-99999999999999", 0},
      {"fltstn", 38},
      {"phystn_ISDN", 14},
      {"vorsel_JACK", 12},
      {"epfkey.spd1_2", 12},
      {"rmtpswd", 14},
      {"dptcode_ISDN", 2},

      {"loglock", 12},
      {"tamcod", 13},
      {"authcod.port1", 8},
      {"authcod.port4", -1},
      {"comsnday_1-1", 62},
      {"dayactpat.busy", 62},
  };
  for (const auto& c : cases) {
    std::string text;
    // A key that lacks an entry in one direction answers 20099 as well, so read-only keys such as
    // huntstn1.fea can stay in the same list.
    EXPECT_EQ(mapper.SetText(c.key, c.row, "1"), 20099) << c.key << " row " << c.row;
    EXPECT_EQ(mapper.GetText(c.key, c.row, text), 20099) << c.key << " row " << c.row;
  }
  // One check after the loop is enough, because nothing clears the recorder: a call from any case
  // would still be there.
  EXPECT_TRUE(rec.calls.empty());
}

// Keys whose converters look the port up themselves, and answer a refused port with a code of
// their own on the get side, get the row (or the key's number) unchanged.
TEST_F(MapperTest, ConvertersThatLookUpThePortGetTheRowUnchanged) {
  // Row 14 is past the 14 port rows and is still handed on. ISDN rows follow the 12 jack rows, so
  // chglmt_ISDN row 2 becomes 12 + 2 = 14.
  const struct {
    const char* key;
    int row;
    Conv conv;
    int a;
  } cases[] = {{"chglmt_JACK", 14, Conv::ChargeLimit, 14},
               {"chglmt_ISDN", 2, Conv::ChargeLimit, 14},
               {"ntottrk_JACK.CO2", 14, Conv::NightOutTrunk, 14},
               {"itemcod14", 0, Conv::ItemCode, 14}};
  for (const auto& c : cases) {
    rec.calls.clear();
    std::string text;
    // Code 1 on the get side can only come from the converter, since the mapper's own refusal
    // would be 20099.
    rec.code = 1;
    EXPECT_EQ(mapper.GetText(c.key, c.row, text), 20001) << c.key;
    rec.code = 99;
    EXPECT_EQ(mapper.SetText(c.key, c.row, "1"), 20099) << c.key;
    // On the set side 20099 alone would not tell a converter's refusal from the mapper's, so the
    // number of calls is what proves that the converter was reached.
    ASSERT_EQ(rec.calls.size(), 2u) << c.key;
    for (const Call& call : rec.calls) {
      EXPECT_EQ(call.conv, c.conv) << c.key;
      EXPECT_EQ(call.a, c.a) << c.key;
    }
  }
}

// The mapper gets converters but no Init, so the refusal has to come from the missing images. A
// converter called here would be given a reference made from a null pointer.
TEST_F(MapperTest, WithoutImagesNothingIsCalled) {
  CFieldMapper bare;
  bare.SetConverters(&FakeRegistry());
  std::string text;
  EXPECT_EQ(bare.GetText("spddial1", 0, text), 20099);
  EXPECT_EQ(bare.SetText("spddial1", 0, "1"), 20099);
  EXPECT_TRUE(rec.calls.empty());
}

TEST(MapperScratch, StartsZeroed) {
  // The mapper is built in storage filled with 0xAB, so a member that the constructor leaves out
  // keeps a nonzero pattern. An ordinary local object could hold zeros by chance and hide that.
  alignas(CFieldMapper) unsigned char store[sizeof(CFieldMapper)];
  std::memset(store, 0xAB, sizeof store);
  // Written without parentheses or braces, so that the language adds no zeroing of its own before
  // the constructor runs.
  CFieldMapper* m = new (store) CFieldMapper;
  const auto allZero = [](const auto& arr) {
    for (const auto& v : arr)
      if (v != 0)
        return false;
    return true;
  };
  EXPECT_TRUE(allZero(m->m_coKeyMarks));
  EXPECT_TRUE(allZero(m->m_coKeyFlags));
  EXPECT_TRUE(allZero(m->m_pfKeyMarks));
  EXPECT_TRUE(allZero(m->m_dssKeyMarks));
  EXPECT_TRUE(allZero(m->m_dssKeyFlags));
  EXPECT_TRUE(allZero(m->m_dssPfKeyMarks));
  // The plan entries are structs and cannot be compared with 0 by the helper, so their two fields
  // are checked one by one.
  for (const auto& plan : m->m_arsPlans)
    for (const auto& pair : plan) {
      EXPECT_EQ(pair.trunkGroup, 0);
      EXPECT_EQ(pair.modTable, 0);
    }
  EXPECT_EQ(m->m_pSysData, nullptr);
  EXPECT_EQ(m->m_pWorkData, nullptr);
  // Placement new has no matching delete, so the destructor must be called by hand before the
  // storage goes away.
  m->~CFieldMapper();
}

// An entry whose family is not built answers 99 like a refused value, and the listing of the
// entries still marked shows it.
TEST(MapperNotBuilt, UnboundEntriesAnswer99AndAreListed) {
  // With nothing bound, the listing has to hold each key entry of the side asked for, which ties
  // its size to CountKeyTests.
  CConverterRegistry none;
  EXPECT_EQ(NotBuiltEntries(KS_GET, none).size(),
            static_cast<std::size_t>(CountKeyTests(KS_GET).Total()));
  EXPECT_EQ(NotBuiltEntries(KS_SET, none).size(), 659u);

  CConverterRegistry some;
  some.Bind(Conv::SpdDial, &FakeGet<0>, &FakeSet<0>);
  // The null set half must count as not built for writing only. The get listing therefore loses
  // the entries of both families, 14, and the set listing only the 7 of SpdDial.
  some.Bind(Conv::SpdName, &FakeGet<1>, nullptr); // a family that has only its get side so far
  const auto getMarked = NotBuiltEntries(KS_GET, some);
  const auto setMarked = NotBuiltEntries(KS_SET, some);
  EXPECT_EQ(getMarked.size(), static_cast<std::size_t>(CountKeyTests(KS_GET).Total()) - 14);
  EXPECT_EQ(setMarked.size(), 659u - 7);
  for (const KeyTest* t : setMarked)
    EXPECT_NE(t->conv, Conv::SpdDial) << t->literal;
  // With SpdDial gone from the front, the first entry still marked for writing belongs to SpdName.
  EXPECT_EQ(setMarked.front()->conv, Conv::SpdName);

  // This test has no fixture, so it installs its own recorder and has to clear the global before
  // the local one goes out of scope.
  Recorder rec;
  g_rec = &rec;
  CFieldMapper m;
  m.Init(kCommitted, kWorking);
  m.SetConverters(&some);
  std::string text;
  // The key matches an entry and its index is valid; only the missing set half makes it answer
  // 20099. The get half of the same family works two lines below.
  EXPECT_EQ(m.SetText("spdname1", 0, "x"), 20099);
  EXPECT_EQ(m.GetText("sysmsg", 0, text), 20099);
  EXPECT_EQ(m.GetText("spdname1", 0, text), 0);
  EXPECT_EQ(m.SetText("spddial2", 0, "1"), 0);
  // Only the two bound directions reached a fake; the two refusals recorded nothing.
  EXPECT_EQ(rec.calls.size(), 2u);
  g_rec = nullptr;
}

// Whatever families are built, every entry still listed as not built answers 20099 through a mapper
// on the built converters, and writes nothing.
TEST(MapperNotBuilt, ListedEntriesAnswer20099) {
  // Uses its own images instead of the shared ones, because real converters may run against them
  // if the listing is wrong.
  CSysData committed, working;
  // No SetConverters call, so the mapper works with its default, the built converters. Once the
  // listing is empty the loop has nothing to do and the test passes.
  CFieldMapper m;
  m.Init(&committed, &working);
  for (KeySide side : {KS_GET, KS_SET})
    for (const KeyTest* t : NotBuiltEntries(side)) {
      std::string key = t->literal;
      if (t->kind == MatchKind::Prefix)
        key += t->source == ArgSource::ClipColp ? "JACK1-1 CLIP Business" : "1";
      std::string text;
      const int result = side == KS_GET ? m.GetText(key, 0, text) : m.SetText(key, 0, "1");
      EXPECT_EQ(result, 20099) << key;
    }
  // The working image began as a default-constructed one, so comparing it with a new one shows any
  // byte that was written.
  EXPECT_EQ(working.m_dataArea, CSysData().m_dataArea);
}

// Compares addresses, not contents: the mapper must refer to the registry it was given, and a null
// pointer puts the default back instead of leaving it without converters.
TEST(MapperNotBuilt, BuiltRegistryIsTheDefault) {
  CFieldMapper m;
  EXPECT_EQ(&m.Converters(), &BuiltConverters());
  m.SetConverters(&FakeRegistry());
  EXPECT_EQ(&m.Converters(), &FakeRegistry());
  m.SetConverters(nullptr);
  EXPECT_EQ(&m.Converters(), &BuiltConverters());
}

// Skips leading blanks, takes one sign and stops at the first other character, so "12x" gives 12
// and "X7" gives 0. Unlike atoi, large numbers have a defined result: they stop at plus or minus
// 10^12, which is beyond any table yet leaves room for multiplying in 64 bits.
TEST(KeyNumber, ReadsLikeAtoi) {
  const struct {
    const char* text;
    long long value;
  } cases[] = {{"", 0},
               {"7", 7},
               {"12x", 12},
               {" 12", 12},
               {"-3", -3},
               {"+4", 4},
               {"abc", 0},
               {"0", 0},
               {"07", 7},
               {"X7", 0},
               {"99999999999999999999", 1'000'000'000'000LL},
               {"-99999999999999999", -1'000'000'000'000LL}};
  for (const auto& c : cases)
    EXPECT_EQ(ReadKeyNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(PortRows, MapToThePortTable) {
  // Rows 0 to 7 map to themselves. Rows 8 to 11 take only every second index, 8, 10, 12 and 14,
  // and rows 12 and 13 go to 18 and 20.
  const int expected[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 18, 20};
  for (int row = 0; row < 14; ++row) {
    int index = -1;
    EXPECT_EQ(PortIndexOfRow(row, index), 0);
    EXPECT_EQ(index, expected[row]);
  }
  // 65536 would become row 0 and pass if the row were cut to 16 bits, and 65535 would turn into
  // -1. A refusal must also leave the output as it was.
  for (long long row : {-1LL, 14LL, 65535LL, 65536LL}) {
    int index = 123;
    EXPECT_EQ(PortIndexOfRow(row, index), 99) << row;
    EXPECT_EQ(index, 123);
  }
}

// Takes the part of the key after "clipcolp ". JACKn-m gives index 2 * (n - 1) + (m - 1), so
// JACK8-1 gives 14. The slot is row * 4, plus 2 for COLP, plus 1 for Private: row 3 with COLP
// Private gives 12 + 2 + 1 = 15. Case and blanks matter, but text after the type is ignored.
TEST(ClipColpKey, ParsesPortKindAndType) {
  const struct {
    const char* rest;
    int row;
    int result;
    int physIndex;
    int slot;
  } cases[] = {
      {"JACK2-1 COLP Private", 3, 0, 2, 15},
      {"ISDN3 CLIP Business", 0, 0, 20, 0},
      {"ISDN3 COLP Private", 2, 0, 20, 11},
      {"JACK8-1 CLIP Private", 9, 0, 14, 37},
      {"JACK1-2 COLP Business trailing", 1, 0, 1, 6},
      {"JACK9-1 CLIP Business", 0, 99, -1, -1},
      {"JACK1-1 CLIPBusiness", 0, 99, -1, -1},
      {"JACK1-1 CLIP Personal", 0, 99, -1, -1},
      {"", 0, 99, -1, -1},
      {"jack1-1 CLIP Business", 0, 99, -1, -1},
  };
  for (const auto& c : cases) {
    // Both start at -1, so the refused cases show that neither output is set when only a later
    // part of the key fails to parse.
    int phys = -1, slot = -1;
    EXPECT_EQ(CFieldMapper::ParseClipColpKey(c.row, c.rest, phys, slot), c.result) << c.rest;
    EXPECT_EQ(phys, c.physIndex) << c.rest;
    EXPECT_EQ(slot, c.slot) << c.rest;
  }
}

namespace {

// Records every bridge call as a string in one list, so the order between beeps and boxes can be
// compared along with their content.
struct FakeBridge final : IUiBridge {
  std::vector<std::string> events;
  int MessageBox(const std::string& text, MsgIcon icon, int buttons) override {
    events.push_back("box:" + text + ":" + std::to_string(static_cast<int>(icon)) + ":" +
                     std::to_string(buttons));
    return ID_OK;
  }
  void Beep() override { events.push_back("beep"); }
  // Not expected from ShowDataError. It is recorded all the same, as is the status text, so that
  // an unwanted call breaks the final comparison.
  void PostCommand(int) override { events.push_back("post"); }
  void SetStatusText(const std::string&) override { events.push_back("status"); }
};

} // namespace

TEST(ShowDataError, BeepsThenShowsTheMessageWithTheExclamationIcon) {
  namespace fs = std::filesystem;
  // The last two folders match the "M" and "L" passed to Set below, which is why the root is found
  // by going up two levels.
  const fs::path dir = fs::path(ZB_BINARY_DIR) / "test-home" / "ShowDataError" / "M" / "L";
  fs::create_directories(dir);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the first message is looked up.
  std::ofstream(dir / "Message.txt") << "20016 Resources exceeded\r\n20130 Bad number\r\n";
  AppPaths().Set(dir.parent_path().parent_path().string(), "M", "L");

  FakeBridge bridge;
  SetUiBridge(&bridge);
  // Code 130 is looked up as message 20130 and code 16 as 20016. The file lists them the other way
  // round, so the lookup goes by number and not by position.
  ShowDataError(130);
  ShowDataError(16);
  ShowDataError(2); // a number the file does not hold
  // Removing the file between calls shows that it is read for each message and not kept from an
  // earlier call.
  fs::remove(dir / "Message.txt");
  ShowDataError(1); // no message file: an empty text
  // The bridge is a local object, so the global pointer has to be dropped before it is destroyed.
  SetUiBridge(nullptr);
  const std::string excl = std::to_string(static_cast<int>(MsgIcon::Exclamation));
  const std::string ok = std::to_string(MB_OK_ONLY);
  const std::string tail = ":" + excl + ":" + ok;
  // A missing number shows kMessageNotFound while a missing file shows an empty box. In both cases
  // the beep and the box still come.
  const std::vector<std::string> expected{"beep", "box:Bad number" + tail,
                                          "beep", "box:Resources exceeded" + tail,
                                          "beep", std::string("box:") + kMessageNotFound + tail,
                                          "beep", "box:" + tail};
  EXPECT_EQ(bridge.events, expected);
}
