#pragma once
// The small pictures the program's grids put into cells: the check boxes of check cells and the
// direction marks of sortable headers, known by the numbers of their bitmaps.

#include "platform/component/Variant.h"

enum GridBitmap {
  BMP_SORT_DOWN = 218,
  BMP_SORT_UP = 219,
  BMP_CHECKED = 224,
  BMP_UNCHECKED = 225,
  BMP_SORT_NONE = 240,
  BMP_CHECKED_GREY = 10018,
  BMP_UNCHECKED_GREY = 10019,
};

// A new picture of that bitmap (an empty reference for an unknown number). Needs the
// application object.
zb::PictureRef MakeGridPicture(int bitmap);
