#pragma once
// Small S-record fixture files for the tests: records added one by one (each also written into
// a plain buffer of the whole image, 0xFF where nothing was added), then the file text with the
// "CK" line of that buffer's sum, optionally off by some amount or left out.

#include "maintenance/RomImage.h"
#include "maintenance/SRecordWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zbtest {

inline std::vector<uint8_t> Bytes(size_t count, uint8_t first, uint8_t step = 1) {
  std::vector<uint8_t> v(count);
  for (size_t i = 0; i < count; ++i)
    v[i] = static_cast<uint8_t>(first + i * step);
  return v;
}

inline std::vector<uint8_t> TextBytes(const std::string& text) {
  return {text.begin(), text.end()};
}

class RomFileBuilder {
public:
  RomFileBuilder() : m_buffer(kRomSize, 0xFF) {}

  // A record at address with the bytes (records of more than 16 bytes as one line).
  RomFileBuilder& Record(uint32_t address, const std::vector<uint8_t>& bytes) {
    m_lines += CSRecordWriter::DataRecord(address, bytes.data(), bytes.size()) + "\r\n";
    if (address >= kRomSendStart)
      for (size_t i = 0; i < bytes.size() && address + i < kRomSize; ++i)
        m_buffer[address + i] = bytes[i];
    return *this;
  }
  // Records of 16 bytes covering the bytes from address.
  RomFileBuilder& Run(uint32_t address, const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size(); at += 16) {
      size_t n = std::min<size_t>(16, bytes.size() - at);
      Record(address + static_cast<uint32_t>(at),
             std::vector<uint8_t>(bytes.begin() + static_cast<long>(at),
                                  bytes.begin() + static_cast<long>(at + n)));
    }
    return *this;
  }
  // Spoils the record checksum of the last line added.
  RomFileBuilder& SpoilLastChecksum() {
    char& c = m_lines[m_lines.size() - 3];
    c = c == '0' ? '1' : '0';
    return *this;
  }
  RomFileBuilder& Line(const std::string& line) {
    m_lines += line + "\r\n";
    return *this;
  }
  // The sum the exchange would report for this content.
  uint16_t Sum() const { return RomWindowSum(m_buffer.data()); }
  std::string Text(bool withCheck = true, int checkOffset = 0) const {
    std::string text = CSRecordWriter::HeaderLine() + m_lines + CSRecordWriter::EndLine();
    if (withCheck)
      text += CSRecordWriter::CheckLine(static_cast<uint16_t>(Sum() + checkOffset));
    return text;
  }
  const std::vector<uint8_t>& Buffer() const { return m_buffer; }

private:
  std::vector<uint8_t> m_buffer;
  std::string m_lines;
};

} // namespace zbtest
