/*
 * Collects the bytes of a file as blocks over one buffer and hands them out again as chunks.
 * AddData fills the buffer and the blocks, Finish sorts the blocks by address and works out
 * length, sum and version, and StartChunks followed by repeated NextChunk calls walks the sorted
 * blocks. The sorted list only points at blocks owned by the file-order list, so Finish must run
 * after the last AddData and before StartChunks.
 */
#include "maintenance/RomImage.h"

#include <algorithm>
#include <cstring>

CRomImage theRomImage;

void CRomImageBlock::Append(uint32_t count, const uint8_t* bytes) {
  if (count == 0) // nothing to add (and bytes may be null)
    return;
  std::memcpy(m_buffer + m_start + m_length, bytes, count);
  uint32_t sum = m_sum;
  for (uint32_t i = 0; i < count; ++i)
    sum += bytes[i];
  m_sum = static_cast<uint16_t>(sum);
  m_length += count;
}

CRomImage::CRomImage() : m_buffer(kRomSize, 0xFF) {
  m_cursor = m_addressOrder.end();
}

CRomImage::~CRomImage() = default;

void CRomImage::Clear() {
  // These are plain pointers to the blocks that the next line deletes.
  m_addressOrder.clear();
  m_fileOrder.clear();
  m_cursor = m_addressOrder.end();
  m_chunking = false;
  m_blockEnd = m_next = 0;
  m_sent = m_totalLength = 0;
  m_imageSum = 0;
  m_version.clear();
  std::fill(m_buffer.begin(), m_buffer.end(), 0xFF);
}

bool CRomImage::AddData(uint32_t address, uint32_t count, const uint8_t* bytes) {
  // Subtracting from the size avoids address + count, which could wrap around in 32 bits and pass
  // the test.
  if (address > kRomSize || count > kRomSize - address)
    return false;
  for (auto& block : m_fileOrder) {
    uint32_t end = block->End();
    if (address == end) {
      block->Append(count, bytes);
      return true;
    }
    if (address == end + 1) {
      const uint8_t gap = 0xFF;
      block->Append(1, &gap);
      block->Append(count, bytes);
      return true;
    }
  }
  auto block = std::make_unique<CRomImageBlock>(m_buffer.data(), address);
  block->Append(count, bytes);
  m_fileOrder.push_back(std::move(block));
  return true;
}

bool CRomImage::Covered(uint32_t address) const {
  return std::any_of(m_fileOrder.begin(), m_fileOrder.end(), [address](const auto& b) {
    return address >= b->m_start && address < b->End();
  });
}

void CRomImage::Finish() {
  m_totalLength = 0;
  uint32_t sum = 0;
  m_addressOrder.clear();
  for (auto& block : m_fileOrder) {
    m_totalLength += block->m_length;
    sum += block->m_sum;
    // Blocks with the same start keep their file order, as only a greater start stops the search.
    auto at = std::find_if(m_addressOrder.begin(), m_addressOrder.end(),
                           [&](const CRomImageBlock* b) { return b->m_start > block->m_start; });
    m_addressOrder.insert(at, block.get());
  }
  // Modulo 65536, adding 0xFF01 per byte subtracts 0xFF from each, so bytes of 0xFF, gap fillers
  // included, do not change the sum. For the bytes 10 FF: 0x10F + 2 × 0xFF01 = 0x1FF11, kept as
  // 0xFF11, which is 0x10 - 0xFF.
  sum += 0xFF01u * (m_totalLength & 0xFFFF);
  m_imageSum = static_cast<uint16_t>(sum);
  m_cursor = m_addressOrder.end();
  m_chunking = false;
  // The version is taken when the file supplied all its 16 bytes, whether a block starts at its
  // address or runs across it.
  bool whole = true;
  for (uint32_t i = 0; i < kRomVersionChars && whole; ++i)
    whole = Covered(kRomVersionAddress + i);
  if (whole)
    m_version.assign(reinterpret_cast<const char*>(&m_buffer[kRomVersionAddress]),
                     kRomVersionChars);
}

void CRomImage::StartChunks() {
  m_sent = 0;
  m_chunking = true;
  m_cursor = m_addressOrder.begin();
  if (m_cursor == m_addressOrder.end()) {
    m_next = m_blockEnd = 0;
    return;
  }
  m_next = (*m_cursor)->m_start;
  m_blockEnd = (*m_cursor)->End();
}

int CRomImage::NextChunk(uint16_t& length, uint32_t& address, const uint8_t*& bytes) {
  if (!m_chunking || m_cursor == m_addressOrder.end())
    return 0;
  // A loop, not a single step, so that blocks without bytes are passed over.
  while (m_next >= m_blockEnd) {
    if (++m_cursor == m_addressOrder.end())
      return 0;
    m_next = (*m_cursor)->m_start;
    m_blockEnd = (*m_cursor)->End();
  }
  // A block of 2500 bytes gives chunks of 1000, 1000 and 500.
  length = static_cast<uint16_t>(std::min<uint32_t>(kRomMaxChunk, m_blockEnd - m_next));
  address = m_next;
  bytes = m_buffer.data() + m_next;
  m_next += length;
  m_sent += length;
  return 1;
}
