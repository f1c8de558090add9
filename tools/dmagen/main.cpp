// dmagen: writes the model's default system data file from its description.
//   dmagen <description> <output .dma>
// The shipped file is made with
//   build/bin/dmagen tools/dmagen/defaults.txt "data/QM-ZB470NE(G)/English/default.dma"

#include "tools/dmagen/DmaGen.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dmagen <description> <output .dma>\n");
    return 2;
  }
  std::string error;
  if (GenerateDefaultDma(argv[1], argv[2], &error) != 0) {
    std::fprintf(stderr, "dmagen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
