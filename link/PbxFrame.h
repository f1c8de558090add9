#pragma once
// A byte buffer with a read cursor and the parsed header of the frame at the cursor. It serves
// as the serialised form of a packet, as the receive buffer into which whole frames are gathered
// (several may follow one another), and as the made-up error frames of call end and line loss.

#include <cstdint>
#include <string>
#include <vector>

class CPbxFrame {
public:
  CPbxFrame() = default;

  // Append at the end, big-endian.
  void PutByte(uint8_t v);
  void PutWord(uint16_t v);
  void PutDword(uint32_t v);
  void Append(size_t count, const uint8_t* bytes);

  // Read at the cursor, big-endian, and advance. A read past the end of the buffer yields 0 for
  // the missing bytes and leaves the cursor at the end: nothing outside the buffer is read.
  void GetByte(uint8_t& v);
  void GetWord(uint16_t& v);
  void GetDword(uint32_t& v);

  // Parses the frame that starts at the cursor and leaves the cursor on its first data byte. A
  // frame that is cut short, fails its checksum, or has a length below 4 carries status 18 and
  // is marked damaged; a length below 4 never yields a wrapped data length (it gives 0).
  void ParseHeader();

  // The message text for a link result (17, 19) or for this frame's error answer and status.
  std::string GetErrorText(int code) const;
  // The message number for a status byte, 0 when it has none.
  static int StatusMessage(uint8_t status);

  // Waits for one reply on the current link, with the mailbox locked by the caller: 0, 17, 19
  // or 144. Error notices that come before the reply are shown and progress reports handed to
  // the listeners, and both are passed over; the cursor ends on the reply's first data byte.
  int WaitReply();

  size_t Size() const { return m_bytes.size(); }
  // Where the frame whose data the cursor stands on ends: behind its data and its checksum, but
  // not past the buffer. A listener that takes a frame leaves the cursor there.
  size_t DataEnd() const {
    size_t end = size_t{m_cursor} + size_t{m_dataLength} + 1;
    return end < m_bytes.size() ? end : m_bytes.size();
  }
  size_t Remaining() const { return m_cursor < m_bytes.size() ? m_bytes.size() - m_cursor : 0; }
  const uint8_t* Data() const { return m_bytes.data(); }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  void Clear();
  // Whether the frame last parsed is an error answer (kind 0x80, command 0) or notice.
  bool IsErrorAnswer() const;
  bool IsErrorNotice() const;
  bool IsDamaged() const { return m_damaged; }

  std::vector<uint8_t> m_bytes;
  uint32_t m_cursor = 0;
  uint16_t m_length = 0;
  uint8_t m_kind = 0;
  uint8_t m_command = 0;
  uint8_t m_status = 0;
  uint16_t m_dataLength = 0;
  bool m_damaged = false;
  // Set by CCommLink::ReadFrame when it met a frame with an impossible length and dropped what
  // was buffered.
  bool m_malformed = false;
  // WaitReply: the command bytes of the answers that came after the reply in the same read and
  // were passed over.
  std::vector<uint8_t> m_passedOver;
  // The error answer was made up by the program (the line lost, the call ended); the exchange
  // sent none.
  bool m_madeUp = false;
};

// Shows an error notice (kind 0x80, command 1) in the message pane of the status bar: the text
// of 31017, ": " and the text of its status.
void ShowErrorNotice(const CPbxFrame& frame);

// The made-up frames the main frame hands to the listeners.
CPbxFrame MakeCallEndedFrame();
// Status 19, or 144 while the connection kind is CONN_DIRECT.
CPbxFrame MakeLineLostFrame(bool directConnection);
