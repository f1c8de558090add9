#pragma once
// The simulated exchange's voice-message unit: command 31 (u8 area 0 or 1) answers the area
// number, the u32 address and the u32 length of that information area (the areas lie in the
// data memory, which commands 6 and 22 reach); command 26 clears all outgoing messages and
// answers clearStatus (0: cleared; the flag falls only then). Tests set the areas, the status
// and, with answerArea, an area number that every command 31 answer carries.

#include "link/LinkTypes.h"

#include <cstdint>
#include <vector>

class CSimVoiceMessages {
public:
  struct Area {
    uint32_t address = 0;
    uint32_t length = 0;
  };
  // The commands this unit serves (its row in CZbSim::Units()).
  static constexpr uint8_t kCommands[] = {CMD_CLEAR_OUTGOING_MESSAGES, CMD_VOICE_MESSAGE_TABLE};
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);

  Area areas[2];
  int answerArea = -1; // >= 0: the area number of every command 31 answer
  uint8_t clearStatus = 0;
  bool outgoingMessages = true;
  int clears = 0;   // command 26 requests received
  int areaAsks = 0; // command 31 requests received
};
