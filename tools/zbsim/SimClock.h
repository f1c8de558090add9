#pragma once
// The simulated exchange's clock: command 3 answers its eight bytes (year - 2000, month, day,
// weekday, hour on a 12-hour dial, minute, second, afternoon flag) and command 2 sets them from
// its eight parameter bytes. The clock stands still; tests set it and read what was written.

#include "link/LinkTypes.h"

#include <array>
#include <cstdint>
#include <vector>

class CSimClock {
public:
  using Bytes = std::array<uint8_t, 8>;

  // The commands this unit serves (its row in CZbSim::Units()).
  static constexpr uint8_t kCommands[] = {CMD_WRITE_CLOCK, CMD_READ_CLOCK};
  // The answer frame to a command 2 or 3 frame (length, address, command, parameters, checksum).
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);

  const Bytes& Get() const { return m_clock; }
  void Set(const Bytes& clock) { m_clock = clock; }
  // Writes received (command 2).
  int Writes() const { return m_writes; }

private:
  // Thursday 17 December 2026, 3:04:05 in the afternoon.
  Bytes m_clock{26, 12, 17, 4, 3, 4, 5, 1};
  int m_writes = 0;
};
