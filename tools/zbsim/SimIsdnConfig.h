#pragma once
// The simulated exchange's ISDN automatic configuration (command 23): the request names ports
// (u8 port, u8 length, the digits); the answer holds one 7-byte record per requested port, in
// request order, from a table per port that tests set (by default a success: point-to-multipoint,
// layer 1 permanent, layer 2 call, TEI automatic). Tests may instead set the records answered as
// they stand. A request that is cut short gets an error answer.

#include "link/LinkTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CSimIsdnConfig {
public:
  using Record = std::array<uint8_t, 7>;

  // The commands this unit serves (its row in CZbSim::Units()).
  static constexpr uint8_t kCommands[] = {CMD_ISDN_AUTOCONFIG};
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);

  void SetPortRecord(int port, const Record& record) { m_table[port] = record; }
  // Answered as they stand to every request from now on; empty: the table's again.
  void SetAnswerRecords(const std::vector<Record>& records) { m_fixed = records; }
  // The dial numbers of the last request, by port.
  const std::map<int, std::string>& Numbers() const { return m_numbers; }

private:
  std::map<int, Record> m_table;
  std::vector<Record> m_fixed;
  std::map<int, std::string> m_numbers;
};
