// The copy lists of the screens, the parts of items and the key lists that the copies between
// the working and the committed image move.

#include "sysdata/ScreenCopy.h"

namespace {

// Copy ids, item, element ranges (last -1: none), then the 16-bit words copied as (byte offset,
// mask); no words means whole elements.
constexpr PartCopyDef kParts[] = {
    {{1003, 7003}, 3, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2003, 6003}, 3, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1004, 0}, 4, {{5, 36}, {0, -1}}, false, 0, {}},
    {{2004, 0}, 4, {{0, 4}, {37, 37}}, false, 0, {}},
    {{1005, 7005}, 5, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2005, 6005}, 5, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1009, 0}, 9, {{0, 14}, {0, -1}}, false, 0, {}},
    {{2009, 0}, 9, {{15, 42}, {0, -1}}, false, 0, {}},
    {{1020, 0},
     20,
     {{0, 0}, {0, -1}},
     false,
     4,
     {{0, 0xFFFF}, {2, 0xFFFF}, {10, 0xFFFF}, {12, 0xFFFF}}},
    {{2020, 0}, 20, {{0, 0}, {0, -1}}, false, 1, {{8, 0xFFFF}}},
    {{3020, 0}, 20, {{0, 0}, {0, -1}}, false, 2, {{4, 0x000F}, {6, 0xFFFF}}},
    {{1021, 0}, 21, {{0, 0}, {0, -1}}, false, 2, {{0, 0x0040}, {2, 0x00E0}}},
    {{2021, 0},
     21,
     {{0, 0}, {0, -1}},
     false,
     4,
     {{0, 0x0029}, {2, 0xFF00}, {6, 0x7800}, {16, 0x8000}}},
    {{3021, 0}, 21, {{0, 0}, {0, -1}}, false, 3, {{0, 0x4C04}, {2, 0x0003}, {4, 0xFCF0}}},
    {{4021, 0}, 21, {{0, 0}, {0, -1}}, false, 1, {{0, 0x8000}}},
    {{1026, 0}, 26, {{0, 2}, {0, -1}}, false, 0, {}},
    {{2026, 0}, 26, {{3, 3}, {0, -1}}, false, 0, {}},
    {{1027, 0}, 27, {{0, 2}, {0, -1}}, false, 0, {}},
    {{2027, 0}, 27, {{3, 3}, {0, -1}}, false, 0, {}},
    {{1032, 0}, 32, {{0, 0}, {0, -1}}, true, 1, {{0, 0x003F}}},
    {{2032, 0}, 32, {{0, 0}, {0, -1}}, true, 1, {{0, 0x00C0}}},
    {{1036, 0}, 36, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2036, 0}, 36, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1043, 0}, 43, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2043, 0}, 43, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1045, 0}, 45, {{0, 0}, {0, -1}}, true, 1, {{0, 0x003F}}},
    {{2045, 0}, 45, {{0, 0}, {0, -1}}, true, 1, {{0, 0x00C0}}},
    {{1046, 7046}, 46, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2046, 6046}, 46, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1049, 0}, 49, {{0, 5}, {0, -1}}, false, 0, {}},
    {{2049, 0}, 49, {{6, 7}, {0, -1}}, false, 0, {}},
    {{1062, 0}, 62, {{0, 7}, {0, -1}}, false, 1, {{0, 0x001F}}},
    {{2062, 0}, 62, {{0, 7}, {0, -1}}, false, 1, {{0, 0xFFE0}}},
    {{1069, 0}, 69, {{16, 21}, {0, -1}}, false, 1, {{0, 0x7707}}},
    {{3069, 0}, 69, {{0, 15}, {0, -1}}, false, 1, {{0, 0x7707}}},
    {{2069, 7069}, 69, {{16, 21}, {0, -1}}, false, 1, {{0, 0x0010}}},
    {{4069, 6069}, 69, {{0, 15}, {0, -1}}, false, 1, {{0, 0x0010}}},
    {{1081, 0}, 81, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2081, 0}, 81, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1082, 0}, 82, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2082, 0}, 82, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1084, 0}, 84, {{0, 2}, {0, -1}}, false, 1, {{0, 0xFFCF}}},
    {{2084, 0}, 84, {{0, 2}, {0, -1}}, false, 2, {{0, 0x0020}, {6, 0xC000}}},
    {{3084, 0}, 84, {{0, 2}, {0, -1}}, false, 1, {{6, 0x003E}}},
    {{2130, 6130}, 130, {{0, 0}, {0, -1}}, false, 1, {{0, 0xFFFF}}},
    {{1130, 7130}, 130, {{0, 0}, {0, -1}}, false, 1, {{2, 0xFFFF}}},
    {{2146, 0}, 146, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1146, 0}, 146, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2147, 0}, 147, {{0, 0}, {0, -1}}, false, 1, {{0, 0xFFFF}}},
    {{1147, 0}, 147, {{0, 0}, {0, -1}}, false, 1, {{2, 0xFFFF}}},
    {{2148, 0}, 148, {{0, 0}, {0, -1}}, false, 1, {{0, 0xFFFF}}},
    {{1148, 0}, 148, {{0, 0}, {0, -1}}, false, 1, {{2, 0xFFFF}}},
    {{2149, 0}, 149, {{0, 0}, {0, -1}}, false, 1, {{0, 0xFFFF}}},
    {{1149, 0}, 149, {{0, 0}, {0, -1}}, false, 1, {{2, 0xFFFF}}},
    {{2154, 6154}, 154, {{0, 15}, {0, -1}}, false, 0, {}},
    {{1154, 7154}, 154, {{16, 21}, {0, -1}}, false, 0, {}},
    {{2155, 0}, 155, {{0, 1}, {0, -1}}, false, 0, {}},
    {{1155, 0}, 155, {{2, 2}, {0, -1}}, false, 0, {}},
    {{2156, 6156}, 156, {{0, 31}, {0, -1}}, false, 0, {}},
    {{1156, 7156}, 156, {{16, 27}, {0, -1}}, false, 0, {}},
    {{2160, 6160}, 160, {{0, 15}, {0, -1}}, false, 1, {{0, 0x0030}}},
    {{1160, 8160}, 160, {{16, 21}, {0, -1}}, false, 1, {{0, 0x0030}}},
    {{3160, 0}, 160, {{0, 15}, {0, -1}}, false, 1, {{0, 0x0800}}},
    {{4160, 9160}, 160, {{0, 15}, {0, -1}}, false, 2, {{0, 0x4009}, {2, 0xE002}}},
    {{5160, 7160}, 160, {{0, 15}, {0, -1}}, false, 2, {{0, 0xB5C0}, {2, 0x0F18}}},
    {{2169, 6169}, 169, {{0, 0}, {0, -1}}, false, 1, {{0, 0xFFFF}}},
    {{1169, 7169}, 169, {{0, 0}, {0, -1}}, false, 1, {{2, 0xFFFF}}},
    {{2170, 6170}, 170, {{0, 0}, {0, -1}}, false, 1, {{0, 0xFFFF}}},
    {{1170, 7170}, 170, {{0, 0}, {0, -1}}, false, 1, {{2, 0xFFFF}}},
    {{1206, 0}, 206, {{0, 5}, {0, -1}}, false, 0, {}},
    {{2206, 0}, 206, {{6, 7}, {0, -1}}, false, 0, {}},
};

// Both ids of a row have the same effect: 1076, used by screen 11, and 6076, used by screen 58,
// each move item 76 with its 192 key words. Item 80 has one id only, so its second is 0.
constexpr KeyListCopyDef kKeyLists[] = {
    {{1076, 6076}, 76, 192}, {{1077, 6077}, 77, 384}, {{1078, 6078}, 78, 528},
    {{1079, 6079}, 79, 128}, {{1080, 0}, 80, 32},
};

// An id from 1000 up is looked up as part x 1000 + item: 1032 is part 1 of item 32, the bits
// 0x003F of its first word. Ids below 1000 have no row in either table and are plain item numbers,
// like 137 in the next list.
constexpr int kScreen1[] = {1032, 1084};
constexpr int kScreen2[] = {1049, 1027, 1026, 1045, 1206, 3084, 137};
// Shorter than the refresh list by items 3 and 8, so committing screen 4 leaves those two alone.
// Item 3 is committed in parts by screens 5 and 9, item 8 by screen 33.
constexpr int kCommit4[] = {88, 140, 142, 144, 25};
constexpr int kScreen4[] = {3, 8, 88, 140, 142, 144, 25};
// Apart from 2084, these parts cover elements 16 to 21 of their items; screen 9 has the parts for
// elements 0 to 15 of the same items. Neither screen's commit therefore carries along the other's
// edits.
constexpr int kScreen5[] = {1003, 1005, 1069, 1046, 1081, 1082, 1043, 2084};
constexpr int kScreen6[] = {1146};
// 2069 copies only bit 0x0010 of item 69's elements 16 to 21, while 1069 on screen 5 copies the
// bits 0x7707 of the same words. The masks must stay disjoint for the two screens to commit
// independently.
constexpr int kScreen8[] = {1130, 1160, 1169, 1170, 2069, 1154, 1156};
constexpr int kScreen9[] = {2003, 2005, 41,   22, 3069, 28,  2046, 2081, 2082, 2043, 37,  2155,
                            33,   34,   3160, 54, 1080, 174, 42,   2147, 2148, 2149, 2036};
constexpr int kScreen10[] = {2146};
constexpr int kScreen11[] = {1076};
constexpr int kScreen12[] = {1077, 167};
// Elements 0 to 15 of item 160 are divided among four screens by bit masks. In word 0, screen 13
// has 0x4009, screen 14 has 0x0030, screen 15 has 0xB5C0 and screen 9 has 0x0800. No bit appears
// twice, so a bit moved to another screen must leave its old mask.
constexpr int kScreen13[] = {4160, 166, 168};
constexpr int kScreen14[] = {2160, 1021, 128, 4069, 172, 173};
constexpr int kScreen15[] = {163, 5160, 2130, 165, 171, 2169, 2170, 2154, 2156};
constexpr int kScreen16[] = {93};
constexpr int kScreen17[] = {29, 92, 1004, 91, 123};
constexpr int kScreen18[] = {129, 72};
// 2004 is the one part with two element ranges, 0 to 4 and 37; elements 5 to 36 of item 4 belong
// to screen 17 through 1004.
constexpr int kScreen19[] = {2004};
constexpr int kScreen20[] = {90, 151};
constexpr int kScreen21[] = {73, 1078, 1079};
constexpr int kScreen22[] = {53, 52, 39, 40};
// Item 21 is divided here as well: 2021 on this screen, 1021 on screen 14, 3021 on screen 35 and
// 4021 on screen 37 each copy different bits. Item 20 is split by words in the same way among
// screens 23, 29 and 35.
constexpr int kScreen23[] = {6, 2021, 10, 1020, 50, 47, 192, 95, 96};
constexpr int kScreen24[] = {2, 1, 153};
constexpr int kScreen25[] = {59};
constexpr int kScreen26[] = {44, 94};
constexpr int kScreen27[] = {7};
// 1062 takes the low five bits (0x001F) of item 62's words and 2062 on screen 36 the other eleven
// (0xFFE0), so the two screens together cover the whole word.
constexpr int kScreen28[] = {30, 1062};
constexpr int kScreen29[] = {201, 2020};
constexpr int kScreen30[] = {12};
constexpr int kScreen31[] = {1009};
constexpr int kScreen32[] = {19};
constexpr int kScreen33[] = {8};
constexpr int kScreen34[] = {124};
constexpr int kScreen35[] = {3020, 3021, 65, 31, 60, 150};
constexpr int kScreen36[] = {61, 63, 2062};
constexpr int kScreen37[] = {4021, 2009, 18};
constexpr int kScreen38[] = {16};
constexpr int kScreen39[] = {17};
constexpr int kScreen40[] = {13};
constexpr int kScreen41[] = {14};
// Item 21 is moved whole, so a commit from this screen also carries the bits that screens 14, 23,
// 35 and 37 copy separately.
constexpr int kScreen42[] = {21, 212, 213};
constexpr int kScreen43[] = {231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241};
constexpr int kScreen44[] = {214, 215, 216, 217, 218, 219, 220, 221};
constexpr int kScreen45[] = {222, 223, 224, 225, 226, 227, 228, 229};
constexpr int kScreen46[] = {230};
// The first six ids complete parts used by screens 1 and 2. For item 49, for example, screen 2
// copies elements 0 to 5 and this list 6 and 7; for item 32, screen 1 copies the bits 0x003F and
// this list 0x00C0.
constexpr int kScreen47[] = {2032, 2049, 2027, 2026, 2045, 2206, 35, 113};
constexpr int kScreen48[] = {114};
constexpr int kScreen49[] = {1, 2, 153};
constexpr int kScreen50[] = {44};
constexpr int kScreen51[] = {7};
constexpr int kScreen52[] = {6, 201, 206, 95, 96};
constexpr int kScreen53[] = {31};
constexpr int kScreen54[] = {73, 6078, 6079};
// The same as screen 14 under second ids, except that item 21 is copied whole and not just as part
// 1021.
constexpr int kScreen55[] = {6160, 21, 128, 6069, 172, 173};
// Joins three parts of screen 9 (items 3, 5 and 46, elements 0 to 15) with the complete list of
// screen 15, using the second ids of the rows. 7160 is the second id of 5160, because 6160 already
// belongs to 2160.
constexpr int kScreen56[] = {6003, 6005, 6046, 163, 7160, 6130, 165, 171, 6169, 6170, 6154, 6156};
// The counterpart for the higher elements: three parts of screen 5, then the list of screen 8. The
// leading digit alone does not tell the effect: 8160 equals 1160, whereas 7160 equals 5160.
constexpr int kScreen57[] = {7003, 7005, 7046, 7130, 8160, 7169, 7170, 7069, 7154, 7156};
constexpr int kScreen58[] = {6076};
constexpr int kScreen59[] = {6077, 167};
constexpr int kScreen60[] = {9160, 166, 168};
constexpr int kScreen61[] = {129, 72};

// Holds views of the static arrays above, not copies. Only screen 4 has two different lists; the
// others name one array twice. A row's position in kScreens is its screen number, so an empty row
// must stay in place.
struct ScreenLists {
  std::span<const int> commit;
  std::span<const int> refresh;
};

// Screens 0 to 61; screens 0, 3 and 7 have no list.
const ScreenLists kScreens[kLastScreen + 1] = {
    {},
    {kScreen1, kScreen1},
    {kScreen2, kScreen2},
    {},
    {kCommit4, kScreen4},
    {kScreen5, kScreen5},
    {kScreen6, kScreen6},
    {},
    {kScreen8, kScreen8},
    {kScreen9, kScreen9},
    {kScreen10, kScreen10},
    {kScreen11, kScreen11},
    {kScreen12, kScreen12},
    {kScreen13, kScreen13},
    {kScreen14, kScreen14},
    {kScreen15, kScreen15},
    {kScreen16, kScreen16},
    {kScreen17, kScreen17},
    {kScreen18, kScreen18},
    {kScreen19, kScreen19},
    {kScreen20, kScreen20},
    {kScreen21, kScreen21},
    {kScreen22, kScreen22},
    {kScreen23, kScreen23},
    {kScreen24, kScreen24},
    {kScreen25, kScreen25},
    {kScreen26, kScreen26},
    {kScreen27, kScreen27},
    {kScreen28, kScreen28},
    {kScreen29, kScreen29},
    {kScreen30, kScreen30},
    {kScreen31, kScreen31},
    {kScreen32, kScreen32},
    {kScreen33, kScreen33},
    {kScreen34, kScreen34},
    {kScreen35, kScreen35},
    {kScreen36, kScreen36},
    {kScreen37, kScreen37},
    {kScreen38, kScreen38},
    {kScreen39, kScreen39},
    {kScreen40, kScreen40},
    {kScreen41, kScreen41},
    {kScreen42, kScreen42},
    {kScreen43, kScreen43},
    {kScreen44, kScreen44},
    {kScreen45, kScreen45},
    {kScreen46, kScreen46},
    {kScreen47, kScreen47},
    {kScreen48, kScreen48},
    {kScreen49, kScreen49},
    {kScreen50, kScreen50},
    {kScreen51, kScreen51},
    {kScreen52, kScreen52},
    {kScreen53, kScreen53},
    {kScreen54, kScreen54},
    {kScreen55, kScreen55},
    {kScreen56, kScreen56},
    {kScreen57, kScreen57},
    {kScreen58, kScreen58},
    {kScreen59, kScreen59},
    {kScreen60, kScreen60},
    {kScreen61, kScreen61},
};

} // namespace

// The span refers to constant static data, so it stays valid for the whole run and callers need
// not copy it.
std::span<const PartCopyDef> PartCopyTable() {
  return kParts;
}

std::span<const KeyListCopyDef> KeyListCopyTable() {
  return kKeyLists;
}

// An empty span is the answer both for a screen without a list and for a number out of range, such
// as 62. The same goes for -1: it is not expanded to every item here, so a caller has to handle
// that value itself.
std::span<const int> ScreenCopyList(int screen, bool committing) {
  if (screen < 0 || screen > kLastScreen) {
    return {};
  }
  return committing ? kScreens[screen].commit : kScreens[screen].refresh;
}
