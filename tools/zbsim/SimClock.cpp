/*
 * Keeps eight clock bytes that a read sends back and a write replaces whole. CSimClock takes no
 * lock itself, so the CZbSim methods hold m_mutex around each access.
 */
#include "tools/zbsim/SimClock.h"

#include "tools/zbsim/ZbSim.h"

namespace {
constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kStatusBadRequest = 2;
} // namespace

std::vector<uint8_t> CSimClock::Answer(const std::vector<uint8_t>& frame) {
  const uint8_t command = frame[3];
  // Four bytes precede the parameters and the checksum follows them, so a valid write is 13 bytes
  // long; a refused one changes neither clock nor count.
  const size_t params = frame.size() - 5;
  if (command == 3)
    return CZbSim::MakeFrame(kAnswerKind, 3, 0,
                             std::vector<uint8_t>(m_clock.begin(), m_clock.end()));
  if (params != m_clock.size())
    return CZbSim::MakeFrame(0x80, 0, kStatusBadRequest, {});
  std::copy(frame.begin() + 4, frame.begin() + 4 + static_cast<long>(m_clock.size()),
            m_clock.begin());
  ++m_writes;
  return CZbSim::MakeFrame(kAnswerKind, 2, 0, {});
}

CSimClock::Bytes CZbSim::ClockBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_clock.Get();
}

void CZbSim::SetClockBytes(const CSimClock::Bytes& clock) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clock.Set(clock);
}

int CZbSim::ClockWrites() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_clock.Writes();
}
