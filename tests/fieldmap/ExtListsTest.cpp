// The extension lists of combo cells, built from the committed image.

#include "tests/support/NumberImages.h"
#include "fieldmap/FieldMapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;
// One bit per jack: bit j stands for physical indices 2j and 2j + 1.
constexpr int kVmStationMask = 53;

class ExtLists : public ::testing::Test {
protected:
  ExtLists() {
    m.Init(committed.get(), working.get());
    CSysData& d = *committed;
    numtest::ClearNumbers(d);
    // Entry 0 supplies the leading 2 of the station numbers and entry 1 the 5 of 590; the stations
    // store only their own digits.
    numtest::SetEntry(d, 0, "2");
    numtest::SetEntry(d, 1, "5");
    numtest::SetStation(d, kPhysStationItem, 0, 0, "01"); // 201
    numtest::SetStation(d, kPhysStationItem, 2, 0, "03"); // 203
    numtest::SetStation(d, kPhysStationItem, 3, 0, "04"); // 204
    // Voice-mail record 2 on jack 1 with the number 590.
    d.WriteWord(kVmInfoItem, 2, 0, numtest::StationWord(1, "90"));
    d.WriteByte(kVmInfoItem, 2, 3, 1);
    // Names are written through a mapper whose working image is the committed one.
    CFieldMapper names;
    // SetStationName writes to the mapper's working image. Passing the committed image there puts
    // the name where the lists look for it.
    names.Init(committed.get(), committed.get());
    names.SetStationName(0, "Reception");
  }

  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> working = std::make_unique<CSysData>();
  // Holds plain pointers to the images. Declared after them, it is destroyed before them.
  CFieldMapper m;
};

TEST_F(ExtLists, StationsWithTheirNamesThenVoiceMailPorts) {
  List dss;
  EXPECT_EQ(m.ListDssExtensions(dss), 0);
  // A station without a name keeps its colon. Voice-mail record 2 shows as VM3, counted from 1.
  EXPECT_EQ(dss, (List{"201:Reception", "203:", "204:", "590:VM3"}));
  List vm;
  EXPECT_EQ(m.ListVmExtensions(vm), 0);
  EXPECT_EQ(vm, (List{"590:VM3"}));
}

TEST_F(ExtLists, StationsOnAVoiceMailJackAreLeftOut) {
  // 203 and 204 drop out, while 590 stays because it comes from the voice-mail record.
  committed->WriteWord(kVmStationMask, 0, 0, 0x0002); // jack 1: physical indices 2 and 3
  List hurry;
  m.ListHurryExtensions(hurry);
  EXPECT_EQ(hurry, (List{"201:Reception", "590:VM3"}));
}

TEST_F(ExtLists, OnlyCommittedNumbersAreListed) {
  numtest::SetStation(*working, kPhysStationItem, 4, 0, "05");
  List hurry;
  m.ListHurryExtensions(hurry);
  // 205 exists only in the working image and must not appear.
  EXPECT_EQ(hurry, (List{"201:Reception", "203:", "204:", "590:VM3"}));
  List phantoms, floating;
  m.ListPhantomExtensions(phantoms);
  m.ListFloatingExtensions(floating);
  EXPECT_TRUE(phantoms.empty());
  EXPECT_TRUE(floating.empty());
}

} // namespace
