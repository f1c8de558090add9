// Loading the screen description: a generated test.dat of about 1, 2.5 and 5 MB, read with and
// without a progress window (aim: 5 MB well under a second, time linear in the size).

#include "shell/LoadProgress.h"
#include "screens/model/ScreenDefs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One section of the shapes the shipped description uses: a header of every item kind and a
// block of row captions.
std::string Section(int n) {
  // Only the section name depends on n, so the sections have distinct names and otherwise
  // identical bodies, which lets the load time be compared across sizes.
  std::string s = "<Section Screen " + std::to_string(n) + ">\r\n<header>\r\n<fixedcols=1>\r\n";
  s += "<staticitem>\r\n=No.\r\n<fixstring=->\r\n</staticitem>\r\n";
  for (int c = 0; c < 4; ++c) {
    s += "<edititem>\r\n\t<db adb_spdname[DDB_SZSPDDIAL].m_asc[16]\">\r\n\tSTR\r\n"
         "\t=Name<__CR__>" +
         std::to_string(c) +
         "\r\n\t<opt num2 minmax[0-255]>\r\n"
         "\t<maxlimit=16 addchar=->\r\n\t<disablerows 1,5,9,13>\r\n\t<graycolor all=8>\r\n"
         "\t<reloadall rows=4 loadrows=1,2>\r\n</edititem>\r\n";
  }
  s += "<comboitem>\r\n<type=Class of Service\">\r\n=Class\r\n";
  for (int v = 0; v < 8; ++v)
    s += "S,\"Class" + std::to_string(v) + "\"=" + std::to_string(v) + "\r\n";
  s += "D,\"Hidden\"=9\r\nM,1,16,\"COS %02d\"=-1\r\n</comboitem>\r\n";
  s += "<mixeditem>\r\n=Value\r\n<mixeditemno=1>\r\n<selcomborows=3>\r\n"
       "<mixededit>\r\n<key=KeyA>\r\n<db adb_opext[DDB_SZOPEXT]\">\r\n</mixededit>\r\n"
       "<mixedcombo>\r\n<key=KeyB>\r\nS,\"Low\"=1\r\nS,\"High\"=2\r\n</mixedcombo>\r\n"
       "</mixeditem>\r\n<checkitem>\r\n<type=bit1\">\r\n<db adb_exghnt.m_exghnt[8]\">\r\n"
       "=On\r\n<nopaste all=4>\r\n</checkitem>\r\n</header>\r\n<item>\r\nM,1,64,\"%03d\"\r\n"
       "S,\"Total\"\r\n</item>\r\n</Section>\r\n";
  return s;
}

// The path of a generated description of about bytes bytes.
std::string Generated(size_t bytes) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zb-screens-bench-" + std::to_string(bytes) + ".dat"))
                               .string();
  // A file from an earlier run is used again when it is at least as large as asked, so after a
  // change to Section the old file must be deleted from the temporary folder before the new shape
  // is measured. A shorter file is written afresh.
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) >= bytes)
    return path;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  size_t written = 0;
  // Whole sections are written until the size is reached, so the file never ends inside a section
  // and overshoots the target by less than one section.
  for (int n = 0; written < bytes; ++n) {
    const std::string s = Section(n);
    out << s;
    written += s.size();
  }
  // Leaving the function destroys out, which flushes and closes the file before the caller
  // measures or loads it.
  return path;
}

// Stands in for a progress window without drawing anything: creation succeeds and cancel is never
// reported, so what the variant with progress adds is the cost of the loader's own calls.
class NullProgress : public IProgressWindow {
public:
  bool Create(bool) override { return true; }
  void SetTitle(const std::string&) override {}
  void SetStatus(const std::string&) override {}
  void SetRange(int, int) override {}
  int SetPos(int pos) override { return pos; }
  bool CheckCancelButton() override { return false; }
  void DestroyWindow() override {}
};

void Load(benchmark::State& state, bool withProgress) {
  // The argument is in KiB: 5120 becomes 5,242,880 bytes. The file is generated before the loop,
  // so writing it is not timed.
  const size_t bytes = static_cast<size_t>(state.range(0)) * 1024;
  const std::string path = Generated(bytes);
  NullProgress progress;
  size_t sections = 0;
  for (auto _ : state) {
    // A fresh object for each pass keeps sections from piling up; its construction and destruction
    // are part of the measured time.
    CScreenDefs defs;
    defs.m_progress = withProgress ? &progress : nullptr;
    defs.LoadFile(path);
    sections = defs.m_sections.size();
    benchmark::DoNotOptimize(sections);
  }
  state.counters["sections"] = static_cast<double>(sections);
  // Takes the size on disk, since the file may be larger than the bytes asked for.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  state.SetComplexityN(state.range(0));
}

void BM_LoadScreenDefs(benchmark::State& state) {
  Load(state, false);
}

void BM_LoadScreenDefsWithProgress(benchmark::State& state) {
  Load(state, true);
}

} // namespace

// The three sizes are the points of the linear fit, whose coefficient is time per KiB because Load
// passes the argument unscaled as N.
BENCHMARK(BM_LoadScreenDefs)
    ->Arg(1024)
    ->Arg(2560)
    ->Arg(5120)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LoadScreenDefsWithProgress)->Arg(5120)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
