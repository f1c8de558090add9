// The SMDR output of the simulated exchange: call records printed on the serial line as text.
#include "tools/zbsim/ZbSim.h"

#include <fstream>

void CZbSim::PrintSmdrLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::vector<uint8_t> bytes(line.begin(), line.end());
    bytes.push_back(0x0D);
    bytes.push_back(0x0A);
    WriteLine(bytes);
  }
}

std::vector<std::string> ReadSmdrLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
