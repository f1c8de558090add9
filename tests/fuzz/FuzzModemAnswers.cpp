// The modem-answer parser on arbitrary bytes, as a modem would send them in answer to dial
// commands: the first byte's bits say which dial commands are partial parts; the rest, split at
// 0xFF, is what the modem answers to each. Only the call states of the answer table come out,
// each dial command gets at most one final state, a final state ends its command's answers,
// nothing comes out while no dial command awaits an answer, and where the answer is cut does
// not change what comes out.

#include "FuzzSupport.h"
#include "platform/modem/ModemAnswer.h"

#include <vector>

using namespace zb::modem;

namespace {

bool InTable(const AnswerState& s) {
  switch (s.state) {
  case LINECALLSTATE_CONNECTED:
  case LINECALLSTATE_BUSY:
    return s.final && s.mode == 0 && !s.dialOffered;
  case LINECALLSTATE_RINGBACK:
    return !s.final && s.mode == 0 && !s.dialOffered;
  case LINECALLSTATE_DIALING:
    return s.final && s.dialOffered;
  case LINECALLSTATE_DISCONNECTED:
    return s.final && !s.dialOffered &&
           (s.mode == LINEDISCONNECTMODE_NODIALTONE || s.mode == LINEDISCONNECTMODE_NOANSWER ||
            s.mode == LINEDISCONNECTMODE_BADADDRESS || s.mode == LINEDISCONNECTMODE_UNKNOWN);
  default:
    return false;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const uint8_t partialBits = data[0];
  CModemAnswerParser parser;
  // Before any dial command nothing counts.
  std::vector<AnswerState> before;
  parser.Feed(data, size, &before);
  ZB_FUZZ_CHECK(before.empty());
  size_t at = 1;
  for (int command = 0; at <= size; ++command) {
    size_t end = at;
    while (end < size && data[end] != 0xFF)
      ++end;
    const bool partial = (partialBits >> (command % 8)) & 1;
    parser.BeginDial(partial);
    std::vector<AnswerState> states;
    // Fed in two pieces: a line may be cut anywhere, also between the carriage return and the
    // line feed of "CONNECT", which is held until its line feed, or until the wait for it ends.
    const size_t mid = at + (end - at) / 2;
    parser.Feed(data + at, mid - at, &states);
    parser.Feed(data + mid, end - mid, &states);
    parser.Flush(&states);
    // The same answer in one piece gives the same states.
    CModemAnswerParser whole;
    whole.BeginDial(partial);
    std::vector<AnswerState> wholeStates;
    whole.Feed(data + at, end - at, &wholeStates);
    whole.Flush(&wholeStates);
    ZB_FUZZ_CHECK(wholeStates == states);
    int finals = 0;
    for (size_t i = 0; i < states.size(); ++i) {
      ZB_FUZZ_CHECK(InTable(states[i]));
      ZB_FUZZ_CHECK(!states[i].dialOffered || partial);
      if (states[i].final) {
        ++finals;
        ZB_FUZZ_CHECK(i + 1 == states.size());
      }
    }
    ZB_FUZZ_CHECK(finals <= 1);
    ZB_FUZZ_CHECK(parser.Awaiting() == (finals == 0));
    at = end + 1;
  }
  return 0;
}
