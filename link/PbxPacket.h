#pragma once
// One request to the exchange: length, address, command, big-endian parameters, checksum.

#include <cstdint>
#include <vector>

class CPbxPacket {
public:
  // The address becomes ADDR_DIRECT while the current or the requested connection kind is
  // CONN_DIRECT.
  CPbxPacket(uint8_t command, uint8_t address);
  virtual ~CPbxPacket() = default;

  void PutByte(uint8_t v);
  void PutWord(uint16_t v);
  void PutDword(uint32_t v);
  // Computes the checksum, adds the parameter count to the length; returns the parameter count.
  int Finish();
  // The packet as it goes on the line: length (big-endian), address, command, parameters,
  // checksum.
  std::vector<uint8_t> Serialise() const;

  uint16_t m_length = 3;
  uint8_t m_address;
  uint8_t m_command;
  uint8_t m_checksum = 0;
  std::vector<uint8_t> m_params;
};
