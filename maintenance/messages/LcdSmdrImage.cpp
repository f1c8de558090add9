/*
 * Maps the message image, one flat array of bytes, to grid rows and back, and reads and writes it
 * as a .LLN file. Fixed records are located by RecordField and converted between the exchange's
 * characters and the PC's; packed tables are decoded into rows as a whole and encoded again as a
 * whole. LcdSmdrFillDefinition and LcdSmdrStoreDefinition are the two directions for a table in
 * one language, and both choose the path by the table's layout. The functions work on the image
 * passed to them, and the .LLN functions accept only a file of exactly the image's size.
 */
#include "maintenance/messages/LcdSmdrImage.h"

#include "maintenance/GridDefinition.h"
#include "shell/TextFile.h"
#include "sysdata/PbxCharset.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

uint8_t theLcdSmdrImage[kLcdSmdrImageSize];
int theLcdSmdrDefaultsSet = 0;
int theLcdSmdrLoaded = 0;

namespace {

// The head in front of the characters of an LCD_HEADED record. RecordField steps over it, so
// storing a text leaves it as it is.
constexpr int kHeadBytes = 2;

const LcdSmdrTableDef& Def(int table) {
  return theLcdSmdrTableDefs[table];
}

// The first message of a named table and the number of languages of its blocks.
const LcdSmdrMessageDef& Message(int table, int row) {
  return theLcdSmdrMessages[static_cast<size_t>(Def(table).first + row)];
}

// Where record r of table t in language l starts (its characters, behind any head), and how many
// characters it holds.
struct Field {
  uint32_t at;
  int chars;
};

// There are three ways to an offset. The first tables have a descriptor for each language and
// records 16 bytes apart, so row 3 starts 48 bytes behind the descriptor's offset. Named messages
// keep their languages side by side, each width bytes, of which the last is not offered as text.
// The others step by stride for each language and recordBytes for each row. Packed tables have no
// fixed records and must not come here.
Field RecordField(int table, int language, int row) {
  const LcdSmdrTableDef& d = Def(table);
  const auto l = static_cast<uint32_t>(language);
  const auto r = static_cast<uint32_t>(row);
  if (table < kLcdSmdrDescTables) {
    const LcdSmdrTableDesc& desc = theLcdSmdrTableDescs[kLcdSmdrDescTables * l + table];
    return {desc.offset + r * 16, d.chars};
  }
  if (d.layout == LCD_NAMED) {
    const LcdSmdrMessageDef& m = Message(table, row);
    return {m.offset + l * m.width, static_cast<int>(m.width) - 1};
  }
  const uint32_t head = d.layout == LCD_HEADED ? kHeadBytes : 0;
  return {d.offset + l * d.stride + r * static_cast<uint32_t>(d.recordBytes) + head, d.chars};
}

std::string ToPc(const uint8_t* bytes, int n) {
  std::string text(static_cast<size_t>(n), ' ');
  PbxToPcChars(reinterpret_cast<const char*>(bytes), text.data(), n);
  return text;
}

void TrimRight(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  // A text of blanks only has no last character to keep, so it is erased from 0 and becomes empty.
  text.erase(end == std::string::npos ? 0 : end + 1);
}

// The text a record shows: its characters up to the first zero byte (the exchange pads some
// texts with zeros rather than blanks), without trailing blanks.
std::string RecordText(const uint8_t* image, const Field& f) {
  const uint8_t* at = image + f.at;
  const uint8_t* end = std::find(at, at + f.chars, uint8_t{0});
  std::string text = ToPc(at, static_cast<int>(end - at));
  TrimRight(text);
  return text;
}

// The text padded with blanks or cut to n characters, in the exchange's set.
std::string ToPbx(std::string text, int n) {
  text.resize(static_cast<size_t>(n), ' ');
  // Converted in place, one character for one, so the length set above still fits the record.
  PcToPbxChars(text.data(), text.data(), n);
  return text;
}

std::string RowCaption(int row) {
  char caption[16];
  std::snprintf(caption, sizeof caption, "%4d", row);
  return caption;
}

void PrepareDefinition(int table, CGridDefinition& def) {
  def.RemoveAll();
  def.AddColumn("No.", Def(table).widthNo);
  def.AddColumn("command", Def(table).widthText);
  def.SetCharTable(kPbxPcCharCount, PbxPcCharTable());
}

void AddEntryRow(CGridDefinition& def, int row, const std::string& caption, const std::string& text,
                 int chars) {
  def.AddRow(caption, row);
  def.AddItem(row, 0, text, GRID_ENTRY, chars, -1, nullptr, -1, nullptr);
}

} // namespace

// The short tables exist only in the first languages: table 20 is offered in language 9, table 21
// in language 2 but not in 3.
bool LcdSmdrOffersTable(int table, int language) {
  return table >= 0 && table < kLcdSmdrTables && language >= 0 && language < kLcdSmdrLanguages &&
         (table < kLcdSmdrFirstShortTable || language < kLcdSmdrShortLanguages);
}

int LcdSmdrRowCount(const uint8_t* image, int table, int language) {
  if (!LcdSmdrOffersTable(table, language))
    return 0;
  if (table < kLcdSmdrDescTables)
    return static_cast<int>(
        theLcdSmdrTableDescs[static_cast<size_t>(kLcdSmdrDescTables * language + table)].records);
  // A packed table has no fixed number of rows; it follows from the stored text and changes with
  // it.
  if (Def(table).layout == LCD_PACKED)
    return static_cast<int>(LcdSmdrDecodePacked(image, language, Def(table).first).size());
  return Def(table).rows;
}

void LcdSmdrFillDefinition(const uint8_t* image, int table, int language, CGridDefinition& def) {
  // Done before the check, so a table that its language does not offer shows the columns without
  // rows, not the rows of the table before.
  PrepareDefinition(table, def);
  if (!LcdSmdrOffersTable(table, language))
    return;
  const LcdSmdrTableDef& d = Def(table);
  if (d.layout == LCD_PACKED) {
    const auto rows = LcdSmdrDecodePacked(image, language, d.first);
    for (size_t r = 0; r < rows.size(); ++r)
      AddEntryRow(def, static_cast<int>(r), RowCaption(static_cast<int>(r)), rows[r],
                  kLcdSmdrPackedRowChars);
    return;
  }
  const int rows = LcdSmdrRowCount(image, table, language);
  for (int r = 0; r < rows; ++r) {
    const Field f = RecordField(table, language, r);
    const std::string text = RecordText(image, f);
    const std::string caption = d.layout == LCD_NAMED ? Message(table, r).name : RowCaption(r);
    AddEntryRow(def, r, caption, text, f.chars);
  }
}

void LcdSmdrStoreDefinition(uint8_t* image, int table, int language, CGridDefinition& def) {
  if (!LcdSmdrOffersTable(table, language))
    return;
  const LcdSmdrTableDef& d = Def(table);
  if (d.layout == LCD_PACKED) {
    std::vector<std::string> rows;
    std::string text;
    // The grid decides how many rows are stored: the loop ends at the first row without an item.
    for (int r = 0; def.GetItemText(r, 0, text); ++r)
      rows.push_back(text);
    LcdSmdrStorePacked(image, language, d.first, rows);
    return;
  }
  const int rows = LcdSmdrRowCount(image, table, language);
  std::string text;
  for (int r = 0; r < rows && def.GetItemText(r, 0, text); ++r) {
    const Field f = RecordField(table, language, r);
    // A row as its record shows it leaves the record as it is: its padding (zeros too) and any
    // byte without a character stay.
    if (text == RecordText(image, f))
      continue;
    const std::string bytes = ToPbx(text, f.chars);
    std::copy(bytes.begin(), bytes.end(), image + f.at);
  }
}

// The length word is stored high byte first, so 01 2C states 300 bytes; it is capped at the slot
// size so that a wrong length cannot read beyond the slot. A byte below 0x20 stands for that many
// blanks: 'A', 03, 'B' becomes "A   B". The expanded text is then cut into rows of equal length,
// so a run of blanks may reach across a row's end.
std::vector<std::string> LcdSmdrDecodePacked(const uint8_t* image, int language, int entry) {
  const uint32_t word = LcdSmdrLengthWordOffset(language, entry);
  const int stated = image[word] << 8 | image[word + 1];
  const int count = std::min(stated, LcdSmdrSlotSize(entry));
  const uint8_t* slot = image + LcdSmdrSlotOffset(language, entry);
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (slot[i] < 0x20)
      text.append(slot[i], ' ');
    else
      text += ToPc(slot + i, 1);
  }
  std::vector<std::string> rows;
  for (size_t at = 0; at < text.size(); at += kLcdSmdrPackedRowChars) {
    std::string row = text.substr(at, kLcdSmdrPackedRowChars);
    TrimRight(row);
    rows.push_back(row);
  }
  return rows;
}

// The reverse of LcdSmdrDecodePacked. Each row is padded to full width first, or the rows after it
// would shift when decoded. Runs start anew with each row, and a single blank is stored as 1.
std::vector<uint8_t> LcdSmdrEncodePacked(const std::vector<std::string>& rows, int limit) {
  std::vector<uint8_t> out;
  for (const std::string& text : rows) {
    const std::string chars = ToPbx(text, kLcdSmdrPackedRowChars);
    std::vector<uint8_t> row;
    bool inRun = false;
    for (char c : chars) {
      if (c == ' ' && inRun) {
        ++row.back();
      } else if (c == ' ') {
        row.push_back(1);
        inRun = true;
      } else {
        row.push_back(static_cast<uint8_t>(c));
        inRun = false;
      }
    }
    // Only whole rows are stored, and the first that does not fit ends the text. With a limit of
    // 20, rows of 12, 9 and 1 bytes leave just the first, since 12 + 9 is 21 and the third is not
    // tried.
    if (out.size() + row.size() > static_cast<size_t>(limit))
      break;
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

void LcdSmdrStorePacked(uint8_t* image, int language, int entry,
                        const std::vector<std::string>& rows) {
  const std::vector<uint8_t> bytes = LcdSmdrEncodePacked(rows, LcdSmdrSlotSize(entry));
  const uint32_t slot = LcdSmdrSlotOffset(language, entry);
  std::copy(bytes.begin(), bytes.end(), image + slot);
  for (int l = 0; l < kLcdSmdrLanguages; ++l) {
    // Languages can share one slot while each has its own length word. All words that belong to
    // this slot get the new length, or the other languages would decode the new bytes with the old
    // one.
    if (LcdSmdrSlotOffset(l, entry) != slot)
      continue;
    const uint32_t word = LcdSmdrLengthWordOffset(l, entry);
    image[word] = static_cast<uint8_t>(bytes.size() >> 8);
    image[word + 1] = static_cast<uint8_t>(bytes.size());
  }
}

void LcdSmdrDefaultFill(uint8_t* image) {
  constexpr int kBlankRows = 10;
  for (int l = 0; l < kLcdSmdrLanguages; ++l) {
    for (int e = 1; e < kLcdSmdrPackedEntries; ++e) {
      uint8_t* slot = image + LcdSmdrSlotOffset(l, e);
      // One byte makes a whole blank row, so ten bytes and the length 00 0A decode to ten empty
      // rows. The zero behind them is outside the stated length.
      std::fill(slot, slot + kBlankRows, uint8_t{kLcdSmdrPackedRowChars});
      slot[kBlankRows] = 0;
      const uint32_t word = LcdSmdrLengthWordOffset(l, e);
      image[word] = 0;
      image[word + 1] = kBlankRows;
    }
  }
}

// Takes what follows the last dot, in either case: "a.lln" and "a.LLN" pass, "a.lln.bak" and a
// name without a dot do not.
bool HasLlnExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos)
    return false;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext == "LLN";
}

int ReadLlnBytes(const std::string& path, const std::vector<uint8_t>& bytes, uint8_t* image) {
  // Both checks come before the copy, so a refused file leaves the image untouched.
  if (!HasLlnExtension(path) || bytes.size() != kLcdSmdrImageSize)
    return kLcdSmdrFileMessage;
  std::copy(bytes.begin(), bytes.end(), image);
  return 0;
}

int ReadLlnFile(const std::string& path, uint8_t* image) {
  if (!HasLlnExtension(path))
    return kLcdSmdrFileMessage;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return kLcdSmdrFileMessage;
  // One byte more than an image tells a file that is too long.
  std::vector<uint8_t> bytes(kLcdSmdrImageSize + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file of the right size ends before the buffer is full, which sets the end and fail flags;
  // only bad() means a read error here. The size is judged afterwards from the count read.
  if (in.bad())
    return kLcdSmdrFileMessage;
  bytes.resize(static_cast<size_t>(in.gcount()));
  return ReadLlnBytes(path, bytes, image);
}

int WriteLlnFile(const std::string& path, const uint8_t* image) {
  // The length is given explicitly because the image contains zero bytes, at which a plain C
  // string would end.
  const std::string content(reinterpret_cast<const char*>(image), kLcdSmdrImageSize);
  return WriteTextFileReplacing(path, TempPathFor(path), content) == TEXT_WRITE_OK
             ? 0
             : kLcdSmdrFileMessage;
}
