// Load and save of a system data file (aim: well under a millisecond each).

#include "shell/UiBridge.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

// A scratch folder for the run's files: in the temporary folder, or with inMemory in /dev/shm
// (a memory file system, where flushing the file to the disk costs nothing), which shows the
// program's own part of a save.
struct BenchFolder {
  explicit BenchFolder(bool inMemory = false) {
    const std::filesystem::path base = inMemory && std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zbdma-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      path = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

std::unique_ptr<CSysData> RandomImage() {
  auto image = std::make_unique<CSysData>();
  std::mt19937 rng(7);
  for (uint8_t& b : image->m_dataArea)
    b = static_cast<uint8_t>(rng());
  return image;
}

void BM_SaveDma(benchmark::State& state) {
  BenchFolder folder(state.range(0) != 0);
  auto image = RandomImage();
  const std::string path = folder.path + "/bench.DMA";
  for (auto _ : state) {
    CSysDataFile f(image.get());
    if (f.Save(path) != 1)
      state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * 130354);
}
// Argument 0: a file on the disk; 1: a file in memory.
BENCHMARK(BM_SaveDma)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadDma(benchmark::State& state) {
  BenchFolder folder;
  auto image = RandomImage();
  const std::string path = folder.path + "/bench.DMA";
  CSysDataFile(image.get()).Save(path);
  auto target = std::make_unique<CSysData>();
  for (auto _ : state) {
    CSysDataFile f(target.get());
    if (f.Load(path) != 1)
      state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * 130354);
}
BENCHMARK(BM_LoadDma)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
