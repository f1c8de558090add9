/*
 * Builds a request in three steps: the constructor fixes address and command, the Put methods
 * collect parameters, and Finish() completes length and checksum. Serialise() only copies these
 * fields out, so it must come after Finish().
 */
#include "link/PbxPacket.h"

#include "shell/LinkHost.h"
#include "shell/FrameState.h"
#include "link/LinkTypes.h"

CPbxPacket::CPbxPacket(uint8_t command, uint8_t address) : m_address(address), m_command(command) {
  ILinkHost& host = LinkHost();
  // The frame state is consulted only when there is a main window; otherwise the caller's address
  // stands.
  if (host.HasMainWindow() &&
      (FrameState().m_connKind == CONN_DIRECT || FrameState().m_connRequested == CONN_DIRECT))
    m_address = ADDR_DIRECT;
}

void CPbxPacket::PutByte(uint8_t v) {
  m_params.push_back(v);
}

void CPbxPacket::PutWord(uint16_t v) {
  m_params.push_back(static_cast<uint8_t>(v >> 8));
  m_params.push_back(static_cast<uint8_t>(v));
}

void CPbxPacket::PutDword(uint32_t v) {
  PutWord(static_cast<uint16_t>(v >> 16));
  PutWord(static_cast<uint16_t>(v));
}

int CPbxPacket::Finish() {
  unsigned sum = m_address + m_command;
  for (uint8_t b : m_params)
    sum += b;
  m_checksum = static_cast<uint8_t>(sum);
  int n = static_cast<int>(m_params.size());
  // Starts from 3 for address, command and checksum, so two parameter bytes give 5. A second call
  // would add the count again: finish a packet once.
  m_length = static_cast<uint16_t>(m_length + n);
  return n;
}

std::vector<uint8_t> CPbxPacket::Serialise() const {
  std::vector<uint8_t> out;
  out.reserve(m_params.size() + 5);
  out.push_back(static_cast<uint8_t>(m_length >> 8));
  out.push_back(static_cast<uint8_t>(m_length));
  out.push_back(m_address);
  out.push_back(m_command);
  out.insert(out.end(), m_params.begin(), m_params.end());
  out.push_back(m_checksum);
  return out;
}
