#pragma once
// The memory reads (command 6) and writes (command 22) that the simulated exchange received, as
// (command, length, address), in order.

#include "tools/zbsim/ZbSim.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace zbtest {

inline std::vector<std::tuple<int, int, uint32_t>> MemoryBlocks(const CZbSim& sim) {
  std::vector<std::tuple<int, int, uint32_t>> v;
  for (const auto& r : sim.Requests())
    if (r.size() >= 10 && (r[3] == 6 || r[3] == 22))
      v.emplace_back(r[3], r[4] << 8 | r[5],
                     uint32_t{r[6]} << 24 | uint32_t{r[7]} << 16 | uint32_t{r[8]} << 8 | r[9]);
  return v;
}

} // namespace zbtest
