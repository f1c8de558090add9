// Opening the program list on a generated systemdata.txt of 170 screens (every title of the list)
// with 5,000 item lines: reading the file, filling and sorting the grid and measuring its column
// widths, offscreen. Aim: well under half a second; the counter goal_ratio is the time of one
// opening divided by 0.5 s.

#include "proglist/ProgramList.h"
#include "proglist/ui/ViewProgramList.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "program_list_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// 170 screens of about 30 item lines each, every fifth text shared with the screen before.
std::string Generate(int lines) {
  const auto& titles = ProgramListTitles();
  std::string out;
  const int perScreen = lines / static_cast<int>(titles.size()) + 1;
  int written = 0;
  for (const ProgramListTitle& t : titles) {
    out += "@" + std::string(t.title) + "\r\n";
    for (int i = 1; i <= perScreen && written < lines; ++i, ++written) {
      const int text = i % 5 == 0 ? i : written;
      out += "[" + std::to_string(i) + "] Setting " + std::to_string(text) +
             ": what the item does, with its range 0 to " + std::to_string(i * 7) + ".\r\n";
    }
  }
  return out;
}

void BM_OpenProgramList(benchmark::State& state) {
  App();
  DllRegisterServer();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zb-proglist-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "M" / "L");
  std::ofstream(dir / "M" / "L" / "systemdata.txt", std::ios::binary)
      << Generate(static_cast<int>(state.range(0)));
  AppPaths().Set(dir.string(), "M", "L");
  FrameState().m_accessLevel = LEVEL_FULL;
  double seconds = 0;
  int rows = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CViewProgramList view(nullptr, {});
    view.resize(760, 520);
    view.OnInitialUpdate();
    rows = view.m_grid.GetDataRowCount();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["rows"] = rows;
  state.counters["goal_ratio"] = seconds / static_cast<double>(state.iterations()) / 0.5;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenProgramList)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  const std::string profile =
      "/tmp/zb470pc-program-list-bench-" + std::to_string(::getpid()) + ".ini";
  ::setenv("ZB470PC_PROFILE", profile.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(profile.c_str());
  return 0;
}
