#pragma once
// The one program-wide image of the exchange's program memory: a buffer of 0x280000 bytes
// indexed by exchange address (0xFF where nothing was read, as erased flash), the blocks a file
// filled, the 16-bit sum the exchange checks after a download, the 16-character version text at
// 0x27C000 and the cutting of the image into write requests of at most 1000 bytes.
//
// theRomImage is a static object: a file read in one update dialog stays for the next.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t kRomSize = 0x280000;
// The lowest address a download sends; records below it are dropped on reading.
constexpr uint32_t kRomSendStart = 0x010000;
constexpr uint32_t kRomVersionAddress = 0x27C000;
constexpr uint32_t kRomVersionChars = 16;
constexpr uint16_t kRomMaxChunk = 1000;

// One contiguous run of image bytes that a file supplied. Its bytes live in the image buffer.
class CRomImageBlock {
public:
  CRomImageBlock(uint8_t* buffer, uint32_t start) : m_buffer(buffer), m_start(start) {}

  // Copies the bytes to the buffer at start + length onwards, adds each to the sum and the count
  // to the length. The caller keeps the block inside the buffer.
  void Append(uint32_t count, const uint8_t* bytes);

  uint32_t End() const { return m_start + m_length; }

  uint8_t* m_buffer;
  uint32_t m_start;
  uint16_t m_sum = 0;
  uint32_t m_length = 0;
};

class CRomImage {
public:
  CRomImage();
  virtual ~CRomImage();
  CRomImage(const CRomImage&) = delete;
  CRomImage& operator=(const CRomImage&) = delete;

  // Empties the blocks, the counts, the sum and the version and fills the buffer with 0xFF.
  void Clear();
  // Stores the bytes at their addresses, extending the first block they continue (directly or
  // after a gap of one byte, which counts as 0xFF) or starting a new one. False, and nothing
  // stored, when the bytes would run past the end of the buffer.
  bool AddData(uint32_t address, uint32_t count, const uint8_t* bytes);
  // Address order, total length, image sum and version.
  void Finish();
  // Puts the chunk cursor on the first block in address order; an image without blocks then
  // gives no chunk.
  void StartChunks();
  // The next chunk (at most 1000 bytes, never across two blocks): 1, or 0 when all are done.
  int NextChunk(uint16_t& length, uint32_t& address, const uint8_t*& bytes);

  const std::string& GetVersion() const { return m_version; }
  void SetVersion(const std::string& v) { m_version = v; }
  uint16_t GetImageSum() const { return m_imageSum; }
  uint32_t GetTotalLength() const { return m_totalLength; }
  uint32_t GetSentCount() const { return m_sent; }
  size_t BlockCount() const { return m_fileOrder.size(); }
  const std::vector<const CRomImageBlock*> BlocksInAddressOrder() const {
    return {m_addressOrder.begin(), m_addressOrder.end()};
  }
  const uint8_t* Buffer() const { return m_buffer.data(); }

private:
  bool Covered(uint32_t address) const;

  std::vector<uint8_t> m_buffer;
  std::vector<std::unique_ptr<CRomImageBlock>> m_fileOrder;
  std::list<CRomImageBlock*> m_addressOrder;
  std::list<CRomImageBlock*>::iterator m_cursor;
  uint32_t m_blockEnd = 0;
  uint32_t m_next = 0;
  bool m_chunking = false;
  uint32_t m_sent = 0;
  uint32_t m_totalLength = 0;
  uint16_t m_imageSum = 0;
  std::string m_version;
};

// The program's one software image.
extern CRomImage theRomImage;
