/*
 * Turns CAPI messages into little-endian bytes and back. The Make functions chain calls on a
 * CapiWriter, which appends fields strictly in call order and fills in the total length in Finish.
 * DecodeCapiMessage goes the other way: it checks the stated length, then the minimum for the
 * command, and only then reads parameters at fixed offsets. Nothing here keeps state between calls
 * or talks to the CAPI library.
 */
#include "link/CapiMessage.h"

#include "sysdata/ByteOrder.h"

#include <cstdint>

// The length starts as a zero word that Finish overwrites. The command goes out as two single
// bytes, high first, because Word would swap them: 0x0280 must appear as 02 80.
CapiWriter::CapiWriter(uint16_t applId, uint16_t command, uint16_t number) {
  m_bytes.reserve(64);
  Word(0).Word(applId).Byte(static_cast<uint8_t>(command >> 8)).Byte(static_cast<uint8_t>(command));
  Word(number);
}

CapiWriter& CapiWriter::Byte(uint8_t v) {
  m_bytes.push_back(v);
  return *this;
}

CapiWriter& CapiWriter::Word(uint16_t v) {
  size_t at = m_bytes.size();
  m_bytes.resize(at + 2);
  zb::SetLe16(m_bytes.data() + at, v);
  return *this;
}

CapiWriter& CapiWriter::Dword(uint32_t v) {
  size_t at = m_bytes.size();
  m_bytes.resize(at + 4);
  zb::SetLe32(m_bytes.data() + at, v);
  return *this;
}

CapiWriter& CapiWriter::Qword(uint64_t v) {
  Dword(static_cast<uint32_t>(v));
  return Dword(static_cast<uint32_t>(v >> 32));
}

// 0xFF is the escape mark, so 254 bytes is the longest structure with a one-byte prefix (FE); 255
// bytes get the prefix FF FF 00.
CapiWriter& CapiWriter::Struct(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 255) {
    Byte(static_cast<uint8_t>(bytes.size()));
  } else {
    Byte(0xFF);
    Word(static_cast<uint16_t>(bytes.size()));
  }
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

// Call it once and last: the buffer is moved out to the caller.
std::vector<uint8_t> CapiWriter::Finish() {
  zb::SetLe16(m_bytes.data(), static_cast<uint16_t>(m_bytes.size()));
  return std::move(m_bytes);
}

namespace {

// The length a message of this kind needs for the fields that are read from it.
size_t NeededLength(uint16_t command) {
  switch (command) {
  case CAPI_CONNECT_CONF:
  case CAPI_CONNECT_B3_CONF:
  case CAPI_DISCONNECT_CONF:
  case CAPI_DISCONNECT_B3_CONF:
  case CAPI_DISCONNECT_IND:
  case CAPI_DISCONNECT_B3_IND:
    return 14;
  case CAPI_DATA_B3_RESP:
    return 14; // header, NCCI, data handle
  case CAPI_DATA_B3_CONF:
    return 16;
  case CAPI_DATA_B3_IND:
  case CAPI_DATA_B3_REQ:
    // Header 8, NCCI 4, 32-bit pointer 4, then length, handle and flags of 2 each; the 64-bit
    // pointer after them is optional.
    return 22;
  default:
    return 12;
  }
}

} // namespace

bool DecodeCapiMessage(const uint8_t* bytes, size_t size, CapiMessage* out) {
  *out = CapiMessage();
  if (size < CAPI_HEADER_LEN)
    return false;
  uint16_t length = zb::GetLe16(bytes);
  // Bytes beyond the stated length are ignored, and a stated length beyond the buffer is refused,
  // so later checks need only look at length.
  if (length < CAPI_HEADER_LEN || length > size)
    return false;
  out->length = length;
  out->applId = zb::GetLe16(bytes + 2);
  out->command = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  out->number = zb::GetLe16(bytes + 6);
  // Still a success: the header fields stay, but address and the rest keep their zero defaults.
  if (length < NeededLength(out->command)) {
    out->command = 0;
    return true;
  }
  const uint8_t* p = bytes + CAPI_HEADER_LEN;
  out->address = zb::GetLe32(p);
  switch (out->command) {
  case CAPI_DATA_B3_CONF:
    out->dataHandle = zb::GetLe16(p + 4);
    out->info = zb::GetLe16(p + 6);
    break;
  case CAPI_DATA_B3_RESP:
    out->dataHandle = zb::GetLe16(p + 4);
    break;
  case CAPI_DATA_B3_IND:
  case CAPI_DATA_B3_REQ:
    out->dataPointer = zb::GetLe32(p + 4);
    out->dataLength = zb::GetLe16(p + 8);
    out->dataHandle = zb::GetLe16(p + 10);
    out->flags = zb::GetLe16(p + 12);
    // The 64-bit data pointer follows the flags in a message of the full length.
    if (length >= CAPI_DATA_B3_LEN)
      out->dataPointer = zb::GetLe32(p + 14) | static_cast<uint64_t>(zb::GetLe32(p + 18)) << 32;
    break;
  default:
    // DATA_B3_RESP also needs 14 bytes, but its own case above keeps its handle from being read as
    // info.
    if (NeededLength(out->command) == 14)
      out->info = zb::GetLe16(p + 4);
    break;
  }
  return true;
}

std::vector<uint8_t> MakeConnectReq(uint16_t applId, uint32_t controller,
                                    const std::string& number) {
  std::vector<uint8_t> called;
  called.reserve(number.size() + 1);
  called.push_back(0x81);
  for (char c : number)
    called.push_back(static_cast<uint8_t>(c));
  // B protocol: B1, B2 and B3 protocol 0; B2 configuration: address A 3, address B 1, modulo
  // mode 8, window size 7, empty XID; empty B1, B3 and global configuration.
  std::vector<uint8_t> bProtocol{0, 0, 0, 0, 0, 0, 0, 5, 3, 1, 8, 7, 0, 0, 0};
  CapiWriter w(applId, CAPI_CONNECT_REQ, 0);
  w.Dword(controller).Word(2).Struct(called);
  w.Empty().Empty().Empty(); // calling party number, called and calling party subaddress
  // Struct puts the outer length 15 in front; inside, the 5 counts the B2 configuration bytes 3,
  // 1, 8, 7, 0.
  w.Struct(bProtocol);
  w.Empty().Empty().Empty().Empty(); // BC, LLC, HLC, additional info
  return w.Finish();
}

std::vector<uint8_t> MakePlainResp(uint16_t applId, uint16_t command, uint16_t number,
                                   uint32_t address) {
  return CapiWriter(applId, command, number).Dword(address).Finish();
}

std::vector<uint8_t> MakeEmptyStructReq(uint16_t applId, uint16_t command, uint32_t address) {
  return CapiWriter(applId, command, 0).Dword(address).Empty().Finish();
}

// The message carries only the address of the data, so the caller must keep the buffer intact
// until the block is confirmed.
std::vector<uint8_t> MakeDataB3Req(uint16_t applId, uint16_t number, uint32_t ncci,
                                   const uint8_t* data, uint16_t length, uint16_t handle) {
  uint64_t pointer = reinterpret_cast<uintptr_t>(data);
  // The 32-bit data field carries the pointer only where pointers have 32 bits.
  uint32_t pointer32 = sizeof(void*) == 4 ? static_cast<uint32_t>(pointer) : 0;
  CapiWriter w(applId, CAPI_DATA_B3_REQ, number);
  w.Dword(ncci).Dword(pointer32).Word(length).Word(handle).Word(0);
  // Written even when zero, so the message always has the full 30 bytes (22 + 8).
  w.Qword(sizeof(void*) == 4 ? 0 : pointer);
  return w.Finish();
}

std::vector<uint8_t> MakeDataB3Resp(uint16_t applId, uint16_t number, uint32_t ncci,
                                    uint16_t handle) {
  return CapiWriter(applId, CAPI_DATA_B3_RESP, number).Dword(ncci).Word(handle).Finish();
}
