/*
 * Answers commands 26 and 31 from a state object that tests replace or copy whole under the same
 * lock the dispatcher holds while answering.
 */
#include "tools/zbsim/SimVoiceMessages.h"

#include "tools/zbsim/ZbSim.h"

namespace {
constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kStatusBadRequest = 2;

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(v >> shift));
}
} // namespace

std::vector<uint8_t> CSimVoiceMessages::Answer(const std::vector<uint8_t>& frame) {
  const uint8_t command = frame[3];
  // Length (2), kind, command and checksum take 5 bytes, so a 6-byte frame has one parameter; Run
  // passes no shorter frame.
  const size_t params = frame.size() - 5;
  if (command == 26) {
    ++clears;
    if (clearStatus == 0)
      outgoingMessages = false;
    return CZbSim::MakeFrame(kAnswerKind, 26, clearStatus, {});
  }
  ++areaAsks;
  // The count is tested first: without a parameter, frame[4] is the checksum.
  if (params != 1 || frame[4] > 1)
    return CZbSim::MakeFrame(kAnswerKind, 31, kStatusBadRequest, {});
  const Area& area = areas[frame[4]];
  // The override changes only the number; address and length stay those of the area asked for.
  std::vector<uint8_t> data{answerArea >= 0 ? static_cast<uint8_t>(answerArea) : frame[4]};
  PutBe32(data, area.address);
  PutBe32(data, area.length);
  return CZbSim::MakeFrame(kAnswerKind, 31, 0, data);
}

void CZbSim::SetVoiceMessages(const CSimVoiceMessages& voice) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Replaces the counters too.
  m_voice = voice;
}

CSimVoiceMessages CZbSim::VoiceMessages() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_voice;
}
