#pragma once
// The writer side of the program's S-record files: the header line, "S214" data lines of 16
// bytes for ascending addresses (a line of sixteen 0xFF bytes is left out and not counted), the
// "S503" count line holding the number of data lines shifted right by four, the end line and the
// program's own "CK" line with the image sum. Lines end with CR LF. The PBX to PC upload feeds
// it block by block as the memory arrives.

#include <cstdint>
#include <string>

class CSRecordWriter {
public:
  static std::string HeaderLine();
  // The data lines of count bytes that start at address, appended to out. Bytes continue the
  // row of 16 that the previous call left open when they follow it; a row is written once it is
  // full (or at Flush).
  void WriteBlock(uint32_t address, const uint8_t* bytes, size_t count, std::string& out);
  // Writes a row left open as a shorter record.
  void Flush(std::string& out);
  std::string CountLine() const;
  static std::string EndLine();
  static std::string CheckLine(uint16_t imageSum);
  int DataLines() const { return m_lines; }

  // One data record of up to 255 - 4 bytes (without line end), with its record checksum.
  static std::string DataRecord(uint32_t address, const uint8_t* bytes, size_t count);

  // A whole file of a full image buffer (kRomSize bytes) from address 0: header, data, count,
  // end and "CK" with the sum of 0x010000 to 0x27FFFF.
  static std::string WriteImage(const uint8_t* buffer);

private:
  void EmitRow(std::string& out);

  uint8_t m_row[16] = {};
  uint32_t m_rowAddress = 0;
  size_t m_rowFill = 0;
  int m_lines = 0;
};

// The 16-bit sum of the bytes at 0x010000 to 0x27FFFF of a full image buffer: what the exchange
// reports after a download.
uint16_t RomWindowSum(const uint8_t* buffer);
