#pragma once
// The simulated exchange's model and country: command 32 answers two bytes, the model code and
// the country code (by default model 15 and country 0x0F, the shipped "QM-ZB470NE(G)"); command
// 33 stores the country code and the language code of its two parameter bytes (no answer).

#include "link/LinkTypes.h"

#include <cstdint>
#include <vector>

class CSimCountry {
public:
  // The commands this unit serves (its row in CZbSim::Units()).
  static constexpr uint8_t kCommands[] = {CMD_READ_MODEL_COUNTRY, CMD_WRITE_COUNTRY_LANGUAGE};
  // The answer to a command 32 frame; empty for command 33 (no answer).
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);

  uint8_t model = 15;
  uint8_t country = 0x0F;
  int language = -1; // none written yet
  int writes = 0;
};
