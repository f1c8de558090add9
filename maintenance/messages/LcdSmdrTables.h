#pragma once
// The layout of the exchange's LCD/SMDR message area (278,136 bytes, up to ten languages) as the
// message editor divides it: the catalogue of 33 tables (tab caption, record layout, characters,
// rows, where language 0's records start and how far apart the languages lie, the two column
// widths), the descriptors of tables 0 to 5 (index 6 x language + table), the eleven packed
// entries with their shared slots and length words, and the 566 named messages with the
// starts of their block runs. All compiled in.
//
// Recipe for a table row: plain records are their characters; headed records keep two bytes in
// front that the editor never shows; packed tables are one packed entry per language; named
// tables are a range of the named-message list, one row a message.

#include <array>
#include <cstdint>

constexpr uint32_t kLcdSmdrImageSize = 278136; // 0x43E78
constexpr int kLcdSmdrLanguages = 10;
constexpr int kLcdSmdrTables = 33;
// Tables 21 to 32 are offered in languages 0 to 2 only.
constexpr int kLcdSmdrFirstShortTable = 21;
constexpr int kLcdSmdrShortLanguages = 3;

enum LcdSmdrLayout { LCD_PLAIN, LCD_HEADED, LCD_PACKED, LCD_NAMED };

struct LcdSmdrTableDef {
  const char* caption;
  LcdSmdrLayout layout;
  int chars;       // characters of a record (packed: of a row; named: the message's width - 1)
  int recordBytes; // bytes of a record (plain and headed)
  int rows;        // records per language (tables 0 to 5: see LcdSmdrTableDesc; named: count)
  uint32_t offset; // language 0's first record (plain and headed tables 6 to 19, 21 to 30)
  uint32_t stride; // bytes from one language's block to the next
  int first;       // packed: the entry; named: the first message
  int widthNo;     // column "No."
  int widthText;   // column "command"
};
extern const LcdSmdrTableDef theLcdSmdrTableDefs[kLcdSmdrTables];

// Tables 0 to 5: index 6 x language + table.
struct LcdSmdrTableDesc {
  uint32_t offset;
  uint32_t records;
};
constexpr int kLcdSmdrTableDescs = 60;
constexpr int kLcdSmdrDescTables = 6;
extern const std::array<LcdSmdrTableDesc, kLcdSmdrTableDescs> theLcdSmdrTableDescs;
// Where each of tables 0 to 5 starts, and where table 5 ends.
extern const uint32_t theLcdSmdrDescStarts[kLcdSmdrDescTables + 1];

// Packed texts: eleven entries per language, each a slot and a big-endian length word.
constexpr int kLcdSmdrPackedEntries = 11;
constexpr int kLcdSmdrSlotBytes = 144;
constexpr int kLcdSmdrEntry0Bytes = 6;
constexpr int kLcdSmdrPackedRowChars = 24;
constexpr uint32_t kLcdSmdrSlotsStart = 0x2BD10;
constexpr uint32_t kLcdSmdrSlotsEnd = 0x2ED76;
constexpr uint32_t kLcdSmdrLengthWords = 0x2ED76;
uint32_t LcdSmdrSlotOffset(int language, int entry);
int LcdSmdrSlotSize(int entry);
uint32_t LcdSmdrLengthWordOffset(int language, int entry);

// Named messages: the name (at most 23 characters), the block's offset and the field width w.
// Language l's field lies at offset + l x w; a block holds ten languages (messages 0 to 511) or
// five (the others, rounded up to an even size).
struct LcdSmdrMessageDef {
  char name[24];
  uint32_t offset;
  uint32_t width;
};
constexpr int kLcdSmdrMessages = 566;
constexpr int kLcdSmdrTenLanguageMessages = 512;
extern const std::array<LcdSmdrMessageDef, kLcdSmdrMessages> theLcdSmdrMessages;
// The bytes of message i's block.
uint32_t LcdSmdrMessageBlockBytes(int i);

// One row of the image map: a range and whether a table covers it.
struct LcdSmdrMapRange {
  uint32_t offset;
  uint32_t bytes;
  bool tables;
};
extern const LcdSmdrMapRange theLcdSmdrMap[];
extern const int theLcdSmdrMapRanges;
