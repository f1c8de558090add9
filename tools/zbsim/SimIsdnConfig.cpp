/*
 * Walks the port entries of a request, notes each dial number and collects one record per port,
 * from the table or a default. Records fixed by a test then replace the whole collection. The
 * CZbSim methods set the records and read the numbers under the simulator's lock.
 */
#include "tools/zbsim/SimIsdnConfig.h"

#include "tools/zbsim/ZbSim.h"

namespace {
constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kStatusBadRequest = 2;
} // namespace

std::vector<uint8_t> CSimIsdnConfig::Answer(const std::vector<uint8_t>& frame) {
  // Parameters lie between address and command (bytes 2, 3) and the checksum.
  const size_t end = frame.size() - 1;
  std::vector<uint8_t> data;
  m_numbers.clear();
  for (size_t at = 4; at < end;) {
    // The first test keeps the read of the length byte inside the parameters. An entry with 3
    // digits takes 5 bytes; numbers noted before a cut-short entry stay in m_numbers.
    if (at + 2 > end || at + 2 + frame[at + 1] > end)
      return CZbSim::MakeFrame(0x80, 0, kStatusBadRequest, {});
    const int port = frame[at];
    const size_t length = frame[at + 1];
    m_numbers[port] = std::string(frame.begin() + static_cast<long>(at + 2),
                                  frame.begin() + static_cast<long>(at + 2 + length));
    at += 2 + length;
    auto it = m_table.find(port);
    const Record record =
        it != m_table.end() ? it->second : Record{0, static_cast<uint8_t>(port), 1, 1, 0, 1, 0};
    data.insert(data.end(), record.begin(), record.end());
  }
  // Replaced after the walk, so the numbers are still noted and a malformed request still gets its
  // error.
  if (!m_fixed.empty()) {
    data.clear();
    for (const Record& r : m_fixed)
      data.insert(data.end(), r.begin(), r.end());
  }
  return CZbSim::MakeFrame(kAnswerKind, 23, 0, data);
}

void CZbSim::SetIsdnPortRecord(int port, const CSimIsdnConfig::Record& record) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_isdnConfig.SetPortRecord(port, record);
}

void CZbSim::SetIsdnAnswerRecords(const std::vector<CSimIsdnConfig::Record>& records) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_isdnConfig.SetAnswerRecords(records);
}

std::map<int, std::string> CZbSim::IsdnDialNumbers() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_isdnConfig.Numbers();
}
