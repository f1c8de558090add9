// The "General" pages of the grid and the tab control: their identities and their entries.

#include "platform/component/ComponentRegistry.h"
#include "platform/component/ControlClassIds.h"
#include "platform/component/PropertyPage.h"

#include <iterator>

namespace zb {

namespace {

// Short names that keep the rows of the tables below readable.
constexpr PageFieldKind NUM = PageFieldKind::Number;
constexpr PageFieldKind CHK = PageFieldKind::Check;

// In the order of exchange with the control.
const PageField kGridFields[] = {
    {203, "Cols", "Cols", NUM, false, 0, 0},
    {205, "AllowBigSelection", "AllowBigSelection", CHK, false, 0, 0},
    {206, "WordWrap", "WordWrap", CHK, false, 0, 0},
    {204, "FixedCols", "FixedCols", NUM, false, 0, 0},
    {202, "FixedRows", "FixedRows", NUM, false, 0, 0},
    {211, "AllowUserResizing", "AllowUserResizing", NUM, true, 0, 3},
    {209, "FocusRect", "FocusRect", NUM, true, 0, 2},
    {201, "Rows", "Rows", NUM, false, 0, 0},
    {208, "ScrollBars", "ScrollBars", NUM, true, 0, 3},
    {210, "SelectionMode", "SelectionMode", NUM, true, 0, 2},
};
// Field ids in display order, two to a row: 201 and 203 share the first row, the check boxes 205
// and 206 the last. An id left out here gets no widget, and the page then neither reads nor writes
// that property.
const int kGridLayout[] = {201, 203, 202, 204, 208, 209, 210, 211, 205, 206};

// With the range flag false the two zeros are not used as limits; only the range of the property's
// type applies.
const PageField kTabFields[] = {
    {201, "Tabs", "Tabs", NUM, false, 0, 0},
};
const int kTabLayout[] = {201};

} // namespace

const PropertyPageInfo& ZevGridPropPageInfo() {
  // Built once, on the first call. The pages keep pointers into the field table, so the tables
  // must have static storage.
  static const PropertyPageInfo info = {
      kZevGridPageClassId,
      "ZEVGRID.ZevGridPropPage.1",
      "ZevGrid Property Page",
      "General",
      200,
      kGridFields,
      static_cast<int>(std::size(kGridFields)),
      kGridLayout,
      static_cast<int>(std::size(kGridLayout)),
  };
  return info;
}

const PropertyPageInfo& ZevTabPropPageInfo() {
  static const PropertyPageInfo info = {
      kZevTabPageClassId,
      "ZEVTAB.ZevTabPropPage.1",
      "ZevTab Property Page",
      "General",
      200,
      kTabFields,
      static_cast<int>(std::size(kTabFields)),
      kTabLayout,
      static_cast<int>(std::size(kTabLayout)),
  };
  return info;
}

// The argument may be in either case and without braces, but the stored ids are compared as they
// stand, so they must already be in normalised form.
const PropertyPageInfo* FindPropertyPage(const std::string& pageClassId) {
  const std::string id = NormalizeClassId(pageClassId);
  for (const PropertyPageInfo* info : {&ZevGridPropPageInfo(), &ZevTabPropPageInfo()})
    if (id == info->classId)
      return info;
  return nullptr;
}

} // namespace zb
