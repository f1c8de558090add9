/*
 * Moves cell values between screen items and the working image. RouteOf picks the way from the
 * item's type, and the read and write functions switch on it: flag bits go through a shared word,
 * mapper items through the document's mapper calls, and dictionary items straight to CSysData by
 * name. An item without a document reads as empty or 0 and refuses writes. Text and number access
 * differ: the text functions also try two-dimensional fields, while the number functions use the
 * row alone.
 */
#include "screens/model/ItemRoutes.h"

#include "screens/model/ColumnFunc.h"
#include "screens/model/ScreenDocument.h"
#include "screens/model/ScreenText.h"
#include "sysdata/SysData.h"

#include <algorithm>
#include <vector>

// The type decides alone; m_dbName is not looked at. The exact text "bit1" has to be tested before
// the general non-empty case, or flag items would be sent to the mapper.
ItemRoute RouteOf(const CScreenItem& item) {
  if (item.m_type == "bit1")
    return ItemRoute::FlagBit;
  if (!item.m_type.empty())
    return ItemRoute::Mapper;
  return ItemRoute::Dictionary;
}

namespace {

bool ReadFlagWord(const CSysData& data, const std::string& name, int row, int& word) {
  word = 0;
  // Division truncates toward zero, so row -1 would land in word 0 with a remainder of -1, and
  // shifting by a negative count is undefined.
  if (row < 0)
    return false;
  return data.GetValue2(name, 0, row / 16, &word) != 0 || data.GetValue(name, row / 16, &word) != 0;
}

// A byte buffer that holds text and reaches at least the size of the named byte field, zero
// filled, so that a byte write never reads beyond the text.
std::vector<char> FieldBuffer(const CSysData& data, const std::string& name,
                              const std::string& text) {
  size_t size = 1000;
  if (const CSysFieldInfo* f = data.FindField(name))
    size = std::max<size_t>(size, static_cast<size_t>(f->m_memberCount) *
                                      std::max<size_t>(f->m_memberWidth, 1));
  // The extra byte leaves a terminating zero even when the text fills the whole size: a text of
  // 1200 characters for a small field gives 1201 bytes.
  std::vector<char> buf(std::max(size, text.size()) + 1, 0);
  std::copy(text.begin(), text.end(), buf.begin());
  return buf;
}

// Stops at the first zero byte, or at the end of the buffer if there is none, so it never runs
// past the buffer.
std::string BufferText(const std::vector<char>& buf) {
  return std::string(buf.data(), std::find(buf.begin(), buf.end(), '\0') - buf.begin());
}

} // namespace

bool ReadFlagBit(const CSysData& data, const std::string& name, int row, int& bit) {
  int word = 0;
  bit = 0;
  if (!ReadFlagWord(data, name, row, word))
    return false;
  // Row 37 reads word 2 (37 / 16) and shifts it right by 5 (37 % 16).
  bit = (word >> (row % 16)) & 1;
  return true;
}

bool WriteFlagBit(CSysData& data, const std::string& name, int row, bool on) {
  int word = 0;
  if (!ReadFlagWord(data, name, row, word))
    return false;
  const int mask = 1 << (row % 16);
  // The word holds the flags of 16 rows, so it is read, changed in one bit and written back whole.
  // For row 18 the mask is 4: a word of 9 becomes 13 when set, and 13 becomes 9 when cleared.
  word = on ? (word | mask) : (word & ~mask);
  return data.SetValue2(name, 0, row / 16, word) != 0 || data.SetValue(name, row / 16, word) != 0;
}

std::string EditRead(CScreenItem& item, int row, int col, int& error) {
  error = 0;
  IScreenDocument* doc = item.GetDocument();
  if (doc == nullptr)
    return std::string();
  switch (RouteOf(item)) {
  case ItemRoute::FlagBit:
    return std::string(); // edit items do not show flag bits
  case ItemRoute::Mapper: {
    std::string text;
    error = doc->MapperGetText(item.m_type, row, text);
    return error == 0 ? text : std::string();
  }
  case ItemRoute::Dictionary:
    break;
  }
  const CSysData& data = doc->WorkData();
  std::vector<char> buf = FieldBuffer(data, item.m_dbName, std::string());
  // Byte fields are tried before numbers, and within each kind the row-only form before the row
  // and column form. The first call that succeeds decides the text; when all four fail, the text
  // is empty and error stays 0.
  if (data.GetBytes(item.m_dbName, row, buf.data()))
    return BufferText(buf);
  if (data.GetBytes2(item.m_dbName, row, col, buf.data()))
    return BufferText(buf);
  int value = 0;
  if (data.GetValue(item.m_dbName, row, &value) || data.GetValue2(item.m_dbName, row, col, &value))
    return std::to_string(value);
  return std::string();
}

int EditWrite(CScreenItem& item, int row, int col, const std::string& text) {
  IScreenDocument* doc = item.GetDocument();
  if (doc == nullptr)
    return kItemWriteRefused;
  switch (RouteOf(item)) {
  case ItemRoute::FlagBit:
    return kItemWriteRefused;
  case ItemRoute::Mapper:
    return doc->MapperSetText(item.m_type, row, text);
  case ItemRoute::Dictionary:
    break;
  }
  CSysData& data = doc->WorkData();
  const std::vector<char> buf = FieldBuffer(data, item.m_dbName, text);
  if (data.SetBytes(item.m_dbName, row, buf.data()) ||
      data.SetBytes2(item.m_dbName, row, col, buf.data()))
    return 0;
  // Reached when neither byte write took the text, so the field is tried as a number, in the same
  // order as EditRead.
  const int value = TextToInt(text);
  if (data.SetValue(item.m_dbName, row, value) || data.SetValue2(item.m_dbName, row, col, value))
    return 0;
  return kItemWriteRefused;
}

int ReadItemNumber(CScreenItem& item, int row, int& error) {
  error = 0;
  IScreenDocument* doc = item.GetDocument();
  if (doc == nullptr)
    return 0;
  int value = 0;
  switch (RouteOf(item)) {
  case ItemRoute::FlagBit:
    // The return value can be ignored, since ReadFlagBit sets value to 0 on failure. An unreadable
    // flag therefore looks like a cleared one, with error still 0.
    ReadFlagBit(doc->WorkData(), item.m_dbName, row, value);
    return value;
  case ItemRoute::Mapper: {
    std::string text;
    const int result = doc->MapperGetText(item.m_type, row, text);
    if (result != 0) {
      error = result;
      return 0;
    }
    return TextToInt(text);
  }
  case ItemRoute::Dictionary:
    if (!doc->WorkData().GetValue(item.m_dbName, row, &value))
      value = 0;
    return value;
  }
  return 0;
}

// The mapper route stores mapperText and ignores value; the other two store value and ignore
// mapperText. Callers have to pass both in agreement. On the flag route any non-zero value sets
// the bit.
int WriteItemNumber(CScreenItem& item, int row, int value, const std::string& mapperText) {
  IScreenDocument* doc = item.GetDocument();
  if (doc == nullptr)
    return kItemWriteRefused;
  switch (RouteOf(item)) {
  case ItemRoute::FlagBit:
    return WriteFlagBit(doc->WorkData(), item.m_dbName, row, value != 0) ? 0 : kItemWriteRefused;
  case ItemRoute::Mapper:
    return doc->MapperSetText(item.m_type, row, mapperText);
  case ItemRoute::Dictionary:
    return doc->WorkData().SetValue(item.m_dbName, row, value) ? 0 : kItemWriteRefused;
  }
  return kItemWriteRefused;
}

std::string ChoiceLabel(CScreenItem& item, IColumnFunc* cf, const std::string& key) {
  IScreenDocument* doc = item.GetDocument();
  if (doc == nullptr)
    return key;
  // Without a column function the title is empty, and the document looks the key up under that.
  return doc->GetLabel(key, cf ? cf->Title() : std::string());
}

void AppendExtensionList(CScreenItem& item, CComboChoiceList& list) {
  IScreenDocument* doc = item.GetDocument();
  if (doc == nullptr)
    return;
  std::vector<std::string> entries;
  doc->ListExtensions(item.m_format, entries);
  for (std::string& e : entries) {
    // Taken before the push because the entry's text is moved into the list there; reading e after
    // the move would not give a dependable number.
    const int value = TextToInt(e);
    list.push_back({std::move(e), value});
  }
}

int TextToInt(const std::string& text) {
  return ScreenInt(text);
}
