/*
 * Serves the alarm logs and the trace memory as slices of three byte vectors. Answer picks the
 * slice from command and parameters, and whatever fits no case ends in the error frame. The
 * vectors must keep their full sizes, because the slices are cut without a check against them.
 */
#include "tools/zbsim/SimLogs.h"

#include "tools/zbsim/ZbSim.h"

#include <random>

namespace {
constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kStatusBadRequest = 2;
} // namespace

CSimLogs::CSimLogs() : major(kMajorBytes, 0), minor(kMinorBytes, 0) {
  SeedTrace(1);
}

void CSimLogs::SeedTrace(uint32_t seed) {
  trace.assign(kTraceBlock * kTraceBlocks, 0);
  std::mt19937 gen(seed);
  // Keeps the low byte of each number; the standard fixes this generator's sequence, so a seed
  // gives the same trace everywhere.
  for (uint8_t& b : trace)
    b = static_cast<uint8_t>(gen());
}

std::vector<uint8_t> CSimLogs::Answer(const std::vector<uint8_t>& frame) {
  const uint8_t command = frame[3];
  const size_t params = frame.size() - 5;
  const uint8_t* p = frame.data() + 4;
  auto part = [&](const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    return CZbSim::MakeFrame(kAnswerKind, command, 0,
                             std::vector<uint8_t>(bytes.begin() + static_cast<long>(from),
                                                  bytes.begin() + static_cast<long>(from + count)));
  };
  if (command == 27 && params == 1 && p[0] <= 1)
    return p[0] == 0 ? part(major, 0, kMajorFirstHalf)
                     : part(major, kMajorFirstHalf, kMajorBytes - kMajorFirstHalf);
  if (command == 28 && params == 0)
    return part(minor, 0, kMinorBytes);
  if (command == 29 && params == 2) {
    // The block number is sent high byte first: 1 and 2 mean block 258, which is answered if it is
    // below kTraceBlocks.
    const size_t block = size_t{p[0]} << 8 | p[1];
    if (block < kTraceBlocks)
      return part(trace, block * kTraceBlock, kTraceBlock);
  }
  return CZbSim::MakeFrame(0x80, 0, kStatusBadRequest, {});
}

void CZbSim::SetMajorAlarmLog(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_logs.major = bytes;
  // Cuts a long log or fills a short one with zeros, which keeps the size that Answer relies on.
  m_logs.major.resize(CSimLogs::kMajorBytes);
}

void CZbSim::SetMinorAlarmLog(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_logs.minor = bytes;
  m_logs.minor.resize(CSimLogs::kMinorBytes);
}

void CZbSim::SeedTrace(uint32_t seed) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_logs.SeedTrace(seed);
}

std::vector<uint8_t> CZbSim::TraceMemory() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_logs.trace;
}
