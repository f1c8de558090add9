// Frames and request packets of the exchange protocol.
// messages: 30502 31001-31005 31007-31019
#include "link/PbxFrame.h"

#include "shell/UiBridge.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "link/LinkTypes.h"

void CPbxFrame::PutByte(uint8_t v) {
  m_bytes.push_back(v);
}

void CPbxFrame::PutWord(uint16_t v) {
  // High byte first: 0x1234 is stored as 0x12, 0x34.
  m_bytes.push_back(static_cast<uint8_t>(v >> 8));
  m_bytes.push_back(static_cast<uint8_t>(v));
}

void CPbxFrame::PutDword(uint32_t v) {
  PutWord(static_cast<uint16_t>(v >> 16));
  PutWord(static_cast<uint16_t>(v));
}

void CPbxFrame::Append(size_t count, const uint8_t* bytes) {
  // With a count of 0 the pointer is not touched, so it may be null.
  if (count)
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

void CPbxFrame::GetByte(uint8_t& v) {
  if (m_cursor < m_bytes.size()) {
    v = m_bytes[m_cursor++];
  } else {
    v = 0;
    // Also pulls back a cursor that was set beyond the end.
    m_cursor = static_cast<uint32_t>(m_bytes.size());
  }
}

void CPbxFrame::GetWord(uint16_t& v) {
  uint8_t hi, lo;
  // The two reads must stay in this order, since each moves the cursor. If only one byte is left
  // it becomes the high byte: 0x12 alone reads as 0x1200.
  GetByte(hi);
  GetByte(lo);
  v = static_cast<uint16_t>(hi << 8 | lo);
}

void CPbxFrame::GetDword(uint32_t& v) {
  uint16_t hi, lo;
  GetWord(hi);
  GetWord(lo);
  v = static_cast<uint32_t>(hi) << 16 | lo;
}

void CPbxFrame::Clear() {
  m_bytes.clear();
  m_cursor = 0;
  m_length = 0;
  m_kind = m_command = m_status = 0;
  m_dataLength = 0;
  m_damaged = false;
  m_malformed = false;
  m_passedOver.clear();
  m_madeUp = false;
}

// The length counts everything after itself: kind, command, status, data and checksum. For 00 04
// 80 00 07 87 it is 4, the sum 80 + 00 + 07 gives the checksum 87, and the data length is 4 - 4 =
// 0.
void CPbxFrame::ParseHeader() {
  // Kept because GetWord() moves the cursor, while the checks below index from the start of the
  // frame.
  size_t start = m_cursor;
  bool damaged = Remaining() < 2;
  GetWord(m_length);
  size_t body = start + 2; // first byte after the length field
  if (m_length < 4) {
    damaged = true;
  } else if (m_bytes.size() < body + m_length) {
    // Tested before the sum, which would otherwise index past the buffer.
    damaged = true; // fewer than L bytes follow
  } else {
    unsigned sum = 0;
    // Adds up kind through the last data byte and leaves out the checksum; only the low 8 bits are
    // compared.
    for (size_t i = body; i < body + m_length - 1; ++i)
      sum += m_bytes[i];
    if (static_cast<uint8_t>(sum) != m_bytes[body + m_length - 1])
      damaged = true;
  }
  // Read even from a damaged frame, where missing bytes come out as 0. The status is then replaced
  // below, so the received one is lost.
  GetByte(m_kind);
  GetByte(m_command);
  GetByte(m_status);
  m_dataLength = m_length >= 4 ? static_cast<uint16_t>(m_length - 4) : 0;
  m_damaged = damaged;
  if (damaged)
    m_status = STATUS_DAMAGED;
}

bool CPbxFrame::IsErrorAnswer() const {
  return m_kind == KIND_ERROR && m_command == ERROR_ANSWER;
}
bool CPbxFrame::IsErrorNotice() const {
  return m_kind == KIND_ERROR && m_command == ERROR_NOTICE;
}

int CPbxFrame::StatusMessage(uint8_t status) {
  switch (status) {
  case 0:
    return 31018;
  case 1:
    return 31019;
  case 2:
    return 31003;
  case 3:
    return 31004;
  case 4:
    return 31005;
  case 5:
    return 30502;
  case 6:
    return 31007;
  case 7:
    return 31008;
  case 18:
    return 31009;
  case 128:
    return 31010;
  case 129:
    return 31011;
  case 130:
    return 31012;
  case 131:
    return 31013;
  case 132:
    return 31014;
  case 133:
    return 31015;
  case 144:
    return 31016;
  default:
    return 0;
  }
}

std::string CPbxFrame::GetErrorText(int code) const {
  // These two results mean that no usable reply came, so the frame's own fields are not consulted.
  if (code == LINK_NO_REPLY)
    return GetMessageText(31001);
  if (code == LINK_LOST)
    return GetMessageText(31002);
  std::string text;
  if (m_kind == KIND_ERROR)
    text = GetMessageText(31017) + ": ";
  // A status without a number adds nothing: an error frame then yields just the prefix, any other
  // frame an empty string.
  if (int id = StatusMessage(m_status))
    text += GetMessageText(id);
  return text;
}

void ShowErrorNotice(const CPbxFrame& frame) {
  UiBridge().SetStatusText(frame.GetErrorText(0));
}

namespace {
// Builds raw bytes only. The cursor is at 0 and the header fields are still unset, so
// ParseHeader() must run before IsErrorAnswer() can recognise the frame.
CPbxFrame MakeErrorFrame(uint8_t status) {
  CPbxFrame f;
  f.PutWord(4);
  f.PutByte(KIND_ERROR);
  f.PutByte(ERROR_ANSWER);
  f.PutByte(status);
  // The sum is cut to 8 bits: status 144 gives 0x80 + 0x00 + 0x90 = 0x110, stored as 0x10.
  f.PutByte(static_cast<uint8_t>(int{KIND_ERROR} + int{ERROR_ANSWER} + status));
  f.m_madeUp = true;
  return f;
}
} // namespace

CPbxFrame MakeCallEndedFrame() {
  return MakeErrorFrame(LINK_ERROR_ANSWER);
}

CPbxFrame MakeLineLostFrame(bool directConnection) {
  return MakeErrorFrame(directConnection ? LINK_ERROR_ANSWER : LINK_LOST);
}
