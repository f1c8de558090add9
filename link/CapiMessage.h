#pragma once
// COMMON-ISDN-API 2.0 messages as the standard lays them out: an 8-byte header (total length,
// application id, command, subcommand, message number) and the parameters, every number
// little-endian, every structure a length byte and its bytes. Only the messages of one outgoing
// data call are built and read here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Command (high byte) and subcommand (low byte) of a message.
enum : uint16_t {
  CAPI_CONNECT_REQ = 0x0280,
  CAPI_CONNECT_CONF = 0x0281,
  CAPI_CONNECT_ACTIVE_IND = 0x0382,
  CAPI_CONNECT_ACTIVE_RESP = 0x0383,
  CAPI_DISCONNECT_REQ = 0x0480,
  CAPI_DISCONNECT_CONF = 0x0481,
  CAPI_DISCONNECT_IND = 0x0482,
  CAPI_DISCONNECT_RESP = 0x0483,
  CAPI_CONNECT_B3_REQ = 0x8280,
  CAPI_CONNECT_B3_CONF = 0x8281,
  CAPI_CONNECT_B3_ACTIVE_IND = 0x8382,
  CAPI_CONNECT_B3_ACTIVE_RESP = 0x8383,
  CAPI_DISCONNECT_B3_REQ = 0x8480,
  CAPI_DISCONNECT_B3_CONF = 0x8481,
  CAPI_DISCONNECT_B3_IND = 0x8482,
  CAPI_DISCONNECT_B3_RESP = 0x8483,
  CAPI_DATA_B3_REQ = 0x8680,
  CAPI_DATA_B3_CONF = 0x8681,
  CAPI_DATA_B3_IND = 0x8682,
  CAPI_DATA_B3_RESP = 0x8683
};

// CAPI's own result codes that the client and the simulated controller use.
enum : unsigned {
  CAPI_NO_ERROR = 0,
  CAPI_REG_NOT_INSTALLED = 0x1009,
  CAPI_ILLEGAL_APPL_ID = 0x1101,
  CAPI_SEND_QUEUE_FULL = 0x1103,
  CAPI_RECEIVE_QUEUE_EMPTY = 0x1104
};

// Lengths of the fixed-size messages.
enum : uint16_t { CAPI_HEADER_LEN = 8, CAPI_DATA_B3_LEN = 30 };

// Builds one message: header first, then the parameters in order; Finish() sets the length.
class CapiWriter {
public:
  CapiWriter(uint16_t applId, uint16_t command, uint16_t number);
  CapiWriter& Byte(uint8_t v);
  CapiWriter& Word(uint16_t v);
  CapiWriter& Dword(uint32_t v);
  CapiWriter& Qword(uint64_t v);
  // A structure: its length byte (0xFF and a word for 255 bytes or more) and its bytes.
  CapiWriter& Struct(const std::vector<uint8_t>& bytes);
  CapiWriter& Empty() { return Byte(0); }
  std::vector<uint8_t> Finish();

private:
  std::vector<uint8_t> m_bytes;
};

// A message as the client keeps it: the header, the first parameter (controller, PLCI or NCCI)
// and the fields of the kinds it reads. A message shorter than its kind needs is kept with
// command 0, a kind no one waits for.
struct CapiMessage {
  uint16_t length = 0;
  uint16_t applId = 0;
  uint16_t command = 0;
  uint16_t number = 0;
  uint32_t address = 0;
  // The Info of a confirmation, the reason of a disconnect indication.
  uint16_t info = 0;
  // DATA_B3_CONF and DATA_B3_IND.
  uint16_t dataHandle = 0;
  // DATA_B3_IND and DATA_B3_REQ.
  uint16_t dataLength = 0;
  uint16_t flags = 0;
  uint64_t dataPointer = 0;
  // The bytes of a DATA_B3_IND, copied from where the library keeps them.
  std::vector<uint8_t> data;
};

// Reads a message of size bytes (at least its stated length must be there); false when the
// bytes are not a message (shorter than a header or than their stated length).
bool DecodeCapiMessage(const uint8_t* bytes, size_t size, CapiMessage* out);

// The requests and responses of the client.
std::vector<uint8_t> MakeConnectReq(uint16_t applId, uint32_t controller,
                                    const std::string& number);
// A response that carries only the PLCI or NCCI (CONNECT_ACTIVE_RESP, CONNECT_B3_ACTIVE_RESP,
// DISCONNECT_B3_RESP, DISCONNECT_RESP).
std::vector<uint8_t> MakePlainResp(uint16_t applId, uint16_t command, uint16_t number,
                                   uint32_t address);
// A request with the PLCI or NCCI and one empty structure (CONNECT_B3_REQ and DISCONNECT_B3_REQ
// with an empty NCPI, DISCONNECT_REQ with empty additional info).
std::vector<uint8_t> MakeEmptyStructReq(uint16_t applId, uint16_t command, uint32_t address);
std::vector<uint8_t> MakeDataB3Req(uint16_t applId, uint16_t number, uint32_t ncci,
                                   const uint8_t* data, uint16_t length, uint16_t handle);
std::vector<uint8_t> MakeDataB3Resp(uint16_t applId, uint16_t number, uint32_t ncci,
                                    uint16_t handle);
