/*
 * Turns memory bytes into S-record text, either block by block or as a whole image. Blocks gather
 * in a 16-byte row that persists between calls; a full row becomes a data line unless it is
 * erased, and Flush has to push out the last short row before the count line is taken. The header,
 * data, count and end records go through one helper that adds the checksum, while the closing sum
 * line is written without one.
 */
#include "maintenance/SRecordWriter.h"

#include "maintenance/RomImage.h"

#include <algorithm>
#include <cstdio>

namespace {

void Hex(std::string& out, uint32_t v, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i)
    out.push_back(kDigits[(v >> (4 * i)) & 0xF]);
}

// Count byte, address bytes and data bytes, each as two digits, then the record checksum.
std::string Record(const char* type, const uint8_t* fields, size_t count) {
  std::string line = type;
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) {
    Hex(line, fields[i], 2);
    sum += fields[i];
  }
  // Ones' complement of the low sum byte: the header's fields add up to 0xE4, so its line ends in
  // 1B.
  Hex(line, 0xFF - (sum & 0xFF), 2);
  return line;
}

} // namespace

std::string CSRecordWriter::HeaderLine() {
  static const uint8_t kFields[] = {0x06, 0x00, 0x00, 'H', 'D', 'R'};
  return Record("S0", kFields, sizeof kFields) + "\r\n";
}

std::string CSRecordWriter::DataRecord(uint32_t address, const uint8_t* bytes, size_t count) {
  // The count byte also covers three address bytes and the checksum, so 251 data bytes are the
  // limit; 16 give 0x14.
  count = std::min<size_t>(count, 255 - 4);
  uint8_t fields[255];
  fields[0] = static_cast<uint8_t>(count + 4);
  fields[1] = static_cast<uint8_t>(address >> 16);
  fields[2] = static_cast<uint8_t>(address >> 8);
  fields[3] = static_cast<uint8_t>(address);
  std::copy(bytes, bytes + count, fields + 4);
  return Record("S2", fields, count + 4);
}

void CSRecordWriter::EmitRow(std::string& out) {
  if (m_rowFill == 0)
    return;
  bool erased = std::all_of(m_row, m_row + m_rowFill, [](uint8_t b) { return b == 0xFF; });
  if (!erased) {
    out += DataRecord(m_rowAddress, m_row, m_rowFill);
    out += "\r\n";
    ++m_lines;
  }
  // Advances even when an erased row was left out, so that the bytes that follow still get their
  // true address.
  m_rowAddress += static_cast<uint32_t>(m_rowFill);
  m_rowFill = 0;
}

void CSRecordWriter::WriteBlock(uint32_t address, const uint8_t* bytes, size_t count,
                                std::string& out) {
  // A gap closes the open row short: with 4 bytes held from 0x100, a block at 0x104 continues the
  // row, one at 0x110 does not.
  if (m_rowFill > 0 && address != m_rowAddress + m_rowFill)
    EmitRow(out);
  if (m_rowFill == 0)
    m_rowAddress = address;
  for (size_t i = 0; i < count; ++i) {
    m_row[m_rowFill++] = bytes[i];
    if (m_rowFill == sizeof m_row)
      EmitRow(out);
  }
}

void CSRecordWriter::Flush(std::string& out) {
  EmitRow(out);
}

std::string CSRecordWriter::CountLine() const {
  // 0x1234 data lines give 0x0123.
  uint16_t n = static_cast<uint16_t>(m_lines >> 4);
  const uint8_t fields[] = {0x03, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
  return Record("S5", fields, sizeof fields) + "\r\n";
}

std::string CSRecordWriter::EndLine() {
  static const uint8_t kFields[] = {0x04, 0x00, 0x00, 0x00};
  return Record("S8", kFields, sizeof kFields) + "\r\n";
}

std::string CSRecordWriter::CheckLine(uint16_t imageSum) {
  std::string line = "CK";
  Hex(line, imageSum, 4);
  return line + "\r\n";
}

std::string CSRecordWriter::WriteImage(const uint8_t* buffer) {
  CSRecordWriter w;
  std::string out = HeaderLine();
  out.reserve(kRomSize / 16 * 46);
  w.WriteBlock(0, buffer, kRomSize, out);
  w.Flush(out);
  out += w.CountLine();
  out += EndLine();
  out += CheckLine(RomWindowSum(buffer));
  return out;
}

uint16_t RomWindowSum(const uint8_t* buffer) {
  uint32_t sum = 0;
  for (uint32_t a = kRomSendStart; a < kRomSize; ++a)
    sum += buffer[a];
  return static_cast<uint16_t>(sum);
}
