// Which entries of the mapper's read and write dispatch still reach no converter.

#include "fieldmap/ConverterIds.h"
#include "fieldmap/ConverterRegistry.h"
#include "fieldmap/KeyTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Every key of the families built here reaches a converter in both directions.
TEST(ConverterFamiliesIV, NoEntryIsLeftUnbuilt) {
  const ConvFamily built[] = {ConvFamily::Forwarding, ConvFamily::Charges, ConvFamily::LcrNumbers,
                              ConvFamily::LcrTimeFee, ConvFamily::AuthCodes};
  int checked = 0;
  for (KeySide side : {KS_GET, KS_SET})
    for (const KeyTest& t : KeyTable())
      if (t.Serves(side) &&
          std::find(std::begin(built), std::end(built), FamilyOf(t.conv)) != std::end(built)) {
        EXPECT_TRUE(BuiltConverters().IsBuilt(t, side)) << t.literal;
        ++checked;
      }
  EXPECT_GT(checked, 100);
}

// Walks both dispatch tables: the only entries still without a converter are those of the
// families that are still being written. Empty this list as they arrive; with it empty, no entry
// of either table is left unbuilt.
TEST(ConverterFamilies, OnlyTheFamiliesStillBeingWrittenAreUnbuilt) {
  const ConvFamily pending[] = {ConvFamily::DssPairs, ConvFamily::FlexibleKeys,
                                ConvFamily::ExtPortFields, ConvFamily::FeatureFlags,
                                ConvFamily::ExtOtherSettings};
  for (KeySide side : {KS_GET, KS_SET})
    for (const KeyTest* t : NotBuiltEntries(side))
      EXPECT_NE(std::find(std::begin(pending), std::end(pending), FamilyOf(t->conv)),
                std::end(pending))
          << '"' << t->literal << "\" " << ConvName(t->conv);
}

} // namespace
