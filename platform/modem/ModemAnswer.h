#pragma once
// The modem's answers to a dial command, as call states. The parser takes the bytes the modem
// sends in command mode, cuts them into lines and turns each line into at most one state:
//
//   "CONNECT ..."                 CONNECTED (final)
//   "RINGING"                     RINGBACK
//   "BUSY"                        BUSY (final)
//   "NO DIALTONE", "NO DIAL TONE" DISCONNECTED, NODIALTONE (final)
//   "NO ANSWER", "NO CARRIER"     DISCONNECTED, NOANSWER (final)
//   "ERROR"                       DISCONNECTED, BADADDRESS (final)
//   "OK" to a partial part        DIALING, dialling offered again (final for the part)
//   "OK" to a whole number        DISCONNECTED, UNKNOWN (final: the modem did not dial)
//   echo ("AT..."), "RING", "CARRIER ...", "PROTOCOL: ...", "COMPRESSION: ...", "+...",
//   empty lines                   nothing
//   any other line                DISCONNECTED, UNKNOWN (final)
//
// Each dial command gets at most one final state: after it the parser ignores every line until
// the next BeginDial. A "CONNECT" line ended by a carriage return is held until the line feed
// that follows it, which is taken with it (the call's data begin after it), or until Flush.

#include "platform/modem/ModemTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zb::modem {

struct AnswerState {
  uint32_t state = 0; // a CallState
  uint32_t mode = 0;  // the DisconnectMode of DISCONNECTED
  bool final = false;
  bool dialOffered = false; // a partial part was dialled: the next part may follow
  bool operator==(const AnswerState&) const = default;
};

// One line's state; false for a line that says nothing.
bool ClassifyAnswer(const std::string& line, bool partial, AnswerState* out);

class CModemAnswerParser {
public:
  // A dial command went out (partial: its part ends with ';').
  void BeginDial(bool partial);
  // No dial command is awaiting an answer: lines are dropped.
  void EndDial() { m_awaiting = false; }
  bool Awaiting() const { return m_awaiting; }
  // Appends the states of the complete lines in bytes.
  void Feed(const uint8_t* bytes, size_t count, std::vector<AnswerState>* out);
  // A "CONNECT" waits for its line feed.
  bool HoldsConnect() const { return m_held; }
  // Appends the held "CONNECT" (its line feed did not come).
  void Flush(std::vector<AnswerState>* out);

  static constexpr size_t kMaxLine = 256; // a longer line is cut

private:
  std::string m_line;
  bool m_awaiting = false;
  bool m_partial = false;
  bool m_held = false;
  AnswerState m_heldState;
};

// Whether a line is the modem's "OK" (for the init string and the hang-up).
bool IsOkAnswer(const std::string& line);
// Whether a line is the modem's word that a call ended ("NO CARRIER").
bool IsCallEndedAnswer(const std::string& line);

} // namespace zb::modem
