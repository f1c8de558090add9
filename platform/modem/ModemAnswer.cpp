/*
 * Cuts the modem's bytes into lines and turns the answers to a dial command into call states.
 * BeginDial arms the parser, Feed collects bytes across calls and passes each finished line to
 * ClassifyAnswer, and the first final state disarms it. A held "CONNECT" survives between calls of
 * Feed until the next byte or Flush releases it.
 */
#include "platform/modem/ModemAnswer.h"

namespace zb::modem {

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

AnswerState Disconnected(uint32_t mode) {
  return {LINECALLSTATE_DISCONNECTED, mode, true, false};
}

} // namespace

bool IsOkAnswer(const std::string& line) {
  return line == "OK";
}

bool IsCallEndedAnswer(const std::string& line) {
  return line == "NO CARRIER";
}

// Leaves *out untouched when it returns false. partial matters only for "OK".
bool ClassifyAnswer(const std::string& line, bool partial, AnswerState* out) {
  if (line.empty() || StartsWith(line, "AT") || StartsWith(line, "at") || line == "RING" ||
      StartsWith(line, "CARRIER") || StartsWith(line, "PROTOCOL") ||
      StartsWith(line, "COMPRESSION") || StartsWith(line, "+"))
    return false;
  if (StartsWith(line, "CONNECT"))
    *out = {LINECALLSTATE_CONNECTED, 0, true, false};
  else if (line == "RINGING")
    *out = {LINECALLSTATE_RINGBACK, 0, false, false};
  else if (line == "BUSY")
    *out = {LINECALLSTATE_BUSY, 0, true, false};
  else if (line == "NO DIALTONE" || line == "NO DIAL TONE")
    *out = Disconnected(LINEDISCONNECTMODE_NODIALTONE);
  else if (line == "NO ANSWER" || line == "NO CARRIER")
    *out = Disconnected(LINEDISCONNECTMODE_NOANSWER);
  else if (line == "ERROR")
    *out = Disconnected(LINEDISCONNECTMODE_BADADDRESS);
  else if (IsOkAnswer(line) && partial)
    *out = {LINECALLSTATE_DIALING, 0, true, true};
  else
    *out = Disconnected(LINEDISCONNECTMODE_UNKNOWN);
  return true;
}

void CModemAnswerParser::BeginDial(bool partial) {
  m_awaiting = true;
  m_partial = partial;
  m_held = false;
  m_line.clear();
}

void CModemAnswerParser::Flush(std::vector<AnswerState>* out) {
  if (m_held)
    out->push_back(m_heldState);
  m_held = false;
}

void CModemAnswerParser::Feed(const uint8_t* bytes, size_t count, std::vector<AnswerState>* out) {
  for (size_t i = 0; i < count; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (m_held) {
      // The byte after the carriage return of "CONNECT": its line feed is taken with it.
      Flush(out);
      if (c == '\n')
        continue;
    }
    if (c != '\r' && c != '\n') {
      if (m_line.size() < kMaxLine)
        m_line.push_back(c);
      continue;
    }
    std::string line;
    // Empties m_line even when no answer is awaited, so old text cannot run into a later answer.
    line.swap(m_line);
    if (!m_awaiting)
      continue;
    AnswerState state;
    if (!ClassifyAnswer(line, m_partial, &state))
      continue;
    if (state.final)
      m_awaiting = false;
    // A "CONNECT" ended by a line feed has nothing more to wait for and is reported at once.
    if (state.state == LINECALLSTATE_CONNECTED && c == '\r') {
      m_held = true;
      m_heldState = state;
      continue;
    }
    out->push_back(state);
  }
}

} // namespace zb::modem
