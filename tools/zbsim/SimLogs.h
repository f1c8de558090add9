#pragma once
// The simulated exchange's alarm logs and ISDN trace memory:
//   27 u8 h    the major alarm log (1476 bytes): h 0 answers its first 736 bytes, h 1 the
//              other 740
//   28         the minor alarm log (322 bytes)
//   29 u16 n   block n (0 to 279) of the trace memory, 512 bytes
// Anything else of these commands (another parameter, a block beyond the memory) gets an error
// answer. The logs are zero at start and set by tests as the exchange keeps them (bytes in wire
// order); the trace memory is filled from a seed.

#include "link/LinkTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CSimLogs {
public:
  static constexpr size_t kMajorBytes = 1476;
  static constexpr size_t kMajorFirstHalf = 736;
  static constexpr size_t kMinorBytes = 322;
  static constexpr size_t kTraceBlock = 512;
  static constexpr size_t kTraceBlocks = 280;

  CSimLogs();
  // The commands this unit serves (its row in CZbSim::Units()).
  static constexpr uint8_t kCommands[] = {CMD_READ_MAJOR_ALARMS, CMD_READ_MINOR_ALARMS,
                                          CMD_READ_ISDN_TRACE};
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);

  // Random trace bytes from seed.
  void SeedTrace(uint32_t seed);

  std::vector<uint8_t> major;
  std::vector<uint8_t> minor;
  std::vector<uint8_t> trace;
};
