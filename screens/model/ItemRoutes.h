#pragma once
// The three routes from a screen item to its field in the working image, shared by the item
// kinds: one flag bit per row in a word array ("bit1"), the field mapper's key (any other
// non-empty type), or the field dictionary's name (no type).

#include "screens/model/ScreenItem.h"

#include <string>

class CSysData;

enum class ItemRoute { FlagBit, Mapper, Dictionary };

ItemRoute RouteOf(const CScreenItem& item);

// The flag of row in the word array name: bit row % 16 of word row / 16, the word read as the
// two-dimensional field (0, row / 16), else the one-dimensional field row / 16. False when
// neither holds the word (or the row is negative); bit is then 0.
bool ReadFlagBit(const CSysData& data, const std::string& name, int row, int& bit);
// Sets or clears that bit; false when the word cannot be read or written back.
bool WriteFlagBit(CSysData& data, const std::string& name, int row, bool on);

// The edit item's read and write (also the edit-like mixed sub-item's).
std::string EditRead(CScreenItem& item, int row, int col, int& error);
int EditWrite(CScreenItem& item, int row, int col, const std::string& text);

// The stored number of a check or combo cell by the item's route; a mapper failure sets error
// and gives 0, an unknown dictionary name gives 0.
int ReadItemNumber(CScreenItem& item, int row, int& error);
// Stores value by the item's route: 0, the mapper's result, or kItemWriteRefused. The mapper
// receives mapperText.
int WriteItemNumber(CScreenItem& item, int row, int value, const std::string& mapperText);

// The label of a choice key in the language section of the grid's title.
std::string ChoiceLabel(CScreenItem& item, IColumnFunc* cf, const std::string& key);

// Appends the entries of the extension list that item.m_format names to list, each a choice of
// the entry's text and its leading number.
void AppendExtensionList(CScreenItem& item, CComboChoiceList& list);

// The C library's atoi, without its undefined overflow: out-of-range numbers saturate.
int TextToInt(const std::string& text);
