// Whole-table checks and stores of an imported speed-dial or CLIP/COLP table, and whether a port
// row of the system-data grid may be chosen.
//
// The checks empty the faulty cells of the imported columns so that the form can show them. The
// stores validate every row again with the same rules before they write anything: a table with a
// faulty row is refused as a whole, the working image keeps the old table, and the caller learns
// the first faulty row.

#include "fieldmap/DigitCodec.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/PortTables.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/PbxCharset.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

using Column = std::vector<std::string>;

constexpr int kSpdDialItem = 1;
constexpr int kSpdNameItem = 2;
constexpr int kNumHandItem = 153;
constexpr int kClipColpItem = 146;
constexpr int kNumberBytes = 16;
constexpr std::size_t kMaxNumber = 32;
constexpr int kLimitedRows = 500;
constexpr int kSystemRows = 700;
constexpr int kRowsPerPort = 7;
constexpr int kClipRecordBytes = 18;
constexpr int kJackRows = 84;
constexpr int kIsdnRows = 14;

// Digit type of CheckDigits: speed-dial numbers, CLIP/COLP numbers.
constexpr uint16_t kSpdDigits = 5;
constexpr uint16_t kClipDigits = 4;

bool PacksInto16(const std::string& number) {
  uint8_t packed[kNumberBytes];
  return PackDigits(static_cast<uint16_t>(number.size()), number, kNumberBytes, packed) == 0;
}

// A number cell: at most 32 characters of the digit type that pack into 16 bytes. The packing
// is only tried while nothing else of the row was found faulty.
bool NumberFaulty(const std::string& number, uint16_t type, bool rowFaulty) {
  if (number.size() > kMaxNumber)
    return true;
  if (number.empty())
    return false;
  if (CheckDigits(type, static_cast<uint16_t>(number.size()), number) != 0)
    return true;
  return !rowFaulty && !PacksInto16(number);
}

bool HandlingFaulty(const std::string& text) {
  if (text.empty())
    return false;
  const long long v = conv::TextValue(text.c_str());
  return v < 1 || v > 60;
}

bool NameFaulty(const std::string& name, int row) {
  if (name.size() > static_cast<std::size_t>(conv::kNameBytes))
    return true;
  if (name.empty())
    return false;
  if (row >= kLimitedRows)
    return true;
  for (char c : name)
    if (!IsPbxChar(c))
      return true;
  return false;
}

// The faulty cells of speed-dial row i.
struct SpdFaults {
  bool name = false, number = false, day = false, night = false;
  bool Any() const { return name || number || day || night; }
};

SpdFaults CheckSpdRow(const Column& names, const Column& numbers, const Column& days,
                      const Column& nights, int i) {
  SpdFaults f;
  f.name = NameFaulty(names[i], i);
  f.number = NumberFaulty(numbers[i], kSpdDigits, f.name);
  f.day = HandlingFaulty(days[i]);
  f.night = HandlingFaulty(nights[i]);
  return f;
}

bool SpdSizesValid(const Column& names, const Column& numbers, const Column& days,
                   const Column& nights, int rows) {
  if (rows != kLimitedRows && rows != kSystemRows)
    return false;
  const auto n = static_cast<std::size_t>(rows);
  return names.size() == n && numbers.size() == n && days.size() == n && nights.size() == n;
}

// The faulty cells of CLIP/COLP row r: the four numbers, and the row kind when kinds are given.
struct ClipFaults {
  bool kind = false;
  bool number[4] = {};
  bool Any() const { return kind || number[0] || number[1] || number[2] || number[3]; }
};

ClipFaults CheckClipRow(const Column* kinds, const Column* const cols[4], int r) {
  ClipFaults f;
  char kind = 0;
  if (kinds) {
    const std::string& k = (*kinds)[r];
    f.kind = k.size() != 1 || k[0] < '0' || k[0] > '6';
    kind = f.kind ? 0 : k[0];
  }
  for (int c = 0; c < 4; ++c) {
    const std::string& number = (*cols[c])[r];
    if (number.size() > kMaxNumber) {
      f.number[c] = true;
    } else if (!number.empty()) {
      // Every number is tested, whatever was refused before it in the row: one left untested
      // would make the store refuse the whole table.
      if (c < 2 && (kind == '5' || kind == '6'))
        f.number[c] = true;
      else
        f.number[c] = CheckDigits(kClipDigits, static_cast<uint16_t>(number.size()), number) != 0 ||
                      !PacksInto16(number);
    }
  }
  return f;
}

int ClipRows(bool jackTable) {
  return jackTable ? kJackRows : kIsdnRows;
}

// Physical index of table row r: port r / 7 of the jack table (screen ports 0-11) or of the ISDN
// table (screen ports 12 and 13).
int ClipPhysIndex(bool jackTable, int r) {
  uint16_t phys = 0;
  GetPortPhysIndex(r / kRowsPerPort + (jackTable ? 0 : 12), &phys);
  return phys;
}

} // namespace

int CFieldMapper::CheckSpeedDials(Column& names, Column& numbers, const Column& /*unused*/,
                                  Column& days, Column& nights, int rows) {
  if (!SpdSizesValid(names, numbers, days, nights, rows))
    return -1;
  int faultyRows = 0;
  for (int i = 0; i < rows; ++i) {
    const SpdFaults f = CheckSpdRow(names, numbers, days, nights, i);
    if (f.name)
      names[i].clear();
    if (f.number)
      numbers[i].clear();
    if (f.day)
      days[i].clear();
    if (f.night)
      nights[i].clear();
    faultyRows += f.Any() ? 1 : 0;
  }
  return faultyRows;
}

int CFieldMapper::StoreSpeedDials(const Column& names, const Column& numbers,
                                  const Column& /*unused*/, const Column& days,
                                  const Column& nights, int rows, int* faultyRow) {
  if (faultyRow)
    *faultyRow = -1;
  if (!SpdSizesValid(names, numbers, days, nights, rows))
    return 0;
  for (int i = 0; i < rows; ++i) {
    if (CheckSpdRow(names, numbers, days, nights, i).Any() ||
        !m_pWorkData->ElementData(kSpdDialItem, i) || !m_pWorkData->ElementData(kSpdNameItem, i) ||
        !m_pWorkData->ElementData(kNumHandItem, i)) {
      if (faultyRow)
        *faultyRow = i;
      return 0;
    }
  }
  for (int i = 0; i < rows; ++i) {
    conv::SetNameText(*m_pWorkData, kSpdNameItem, i, names[i].c_str());
    uint8_t* dial = m_pWorkData->ElementData(kSpdDialItem, i);
    uint8_t packed[kNumberBytes];
    std::memset(packed, 0xFF, sizeof packed);
    if (!numbers[i].empty())
      PackDigits(static_cast<uint16_t>(numbers[i].size()), numbers[i], kNumberBytes, packed);
    dial[1] = static_cast<uint8_t>(numbers[i].size());
    std::memcpy(dial + 2, packed, sizeof packed);
    const unsigned day = days[i].empty() ? 0 : conv::TextValue(days[i].c_str()) & 127;
    const unsigned night = nights[i].empty() ? 0 : conv::TextValue(nights[i].c_str()) & 127;
    conv::WriteWordBits(*m_pWorkData, kNumHandItem, i, 0, 0x7F, 7, day);
    conv::WriteWordBits(*m_pWorkData, kNumHandItem, i, 0, 0x7F, 0, night);
  }
  return 1;
}

int CFieldMapper::CheckClipColp(Column& kinds, Column& first, Column& second, Column& third,
                                Column& fourth, bool jackTable, const std::vector<int>& markers) {
  const auto n = static_cast<std::size_t>(ClipRows(jackTable));
  Column* cols[4] = {&first, &second, &third, &fourth};
  if (kinds.size() != n || markers.size() != n)
    return -1;
  for (Column* c : cols)
    if (c->size() != n)
      return -1;
  int faultyRows = 0;
  for (std::size_t r = 0; r < n; ++r) {
    const ClipFaults f = CheckClipRow(&kinds, cols, static_cast<int>(r));
    if (f.kind)
      kinds[r].clear();
    for (int c = 0; c < 4; ++c)
      if (f.number[c])
        (*cols[c])[r].clear();
    faultyRows += f.Any() && markers[r] == 1 ? 1 : 0;
  }
  return faultyRows;
}

int CFieldMapper::StoreClipColp(const Column& first, const Column& second, const Column& third,
                                const Column& fourth, bool jackTable, int* faultyRow) {
  if (faultyRow)
    *faultyRow = -1;
  const int rows = ClipRows(jackTable);
  const Column* const cols[4] = {&first, &second, &third, &fourth};
  for (const Column* c : cols)
    if (c->size() != static_cast<std::size_t>(rows))
      return 0;
  for (int r = 0; r < rows; ++r) {
    if (CheckClipRow(nullptr, cols, r).Any() ||
        !m_pWorkData->ElementData(kClipColpItem, ClipPhysIndex(jackTable, r))) {
      if (faultyRow)
        *faultyRow = r;
      return 0;
    }
  }
  for (int r = 0; r < rows; ++r) {
    uint8_t* el = m_pWorkData->ElementData(kClipColpItem, ClipPhysIndex(jackTable, r));
    for (int c = 0; c < 4; ++c) {
      const std::string& number = (*cols[c])[r];
      uint8_t* rec = el + (4 * (r % kRowsPerPort) + c) * kClipRecordBytes;
      std::memset(rec + 2, 0xFF, kNumberBytes);
      if (!number.empty())
        PackDigits(static_cast<uint16_t>(number.size()), number, kNumberBytes, rec + 2);
      rec[1] = static_cast<uint8_t>(number.size());
    }
  }
  return 1;
}

int CFieldMapper::IsPortSelectable(int port) const {
  uint16_t phys = 0;
  if (GetPortPhysIndex(port, &phys) != 0)
    return 0;
  for (int op = 0; op < 4; ++op)
    if (conv::IsOperatorStation(*m_pSysData, op, phys))
      return conv::OperatorDndBarred(*m_pSysData) ? 0 : 1;
  return 1;
}
