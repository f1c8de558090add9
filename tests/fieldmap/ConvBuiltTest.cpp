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

// Walks both dispatch tables: every family is built, so no entry of either table is left
// without its converter.
TEST(ConverterFamilies, NoEntryOfEitherTableIsLeftUnbuilt) {
  for (KeySide side : {KS_GET, KS_SET})
    for (const KeyTest* t : NotBuiltEntries(side))
      ADD_FAILURE() << '"' << t->literal << "\" " << ConvName(t->conv);
}

} // namespace
