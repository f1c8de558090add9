#pragma once
// The main of a benchmark that talks to the simulated exchange: it runs on a profile of its own
// (COM1, the CAPI library), never the user's, and removes that profile at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline int RunBenchmarksOnOwnProfile(const char* name, int argc, char** argv) {
  std::string profile =
      "/tmp/zb470pc-" + std::string(name) + "-bench-" + std::to_string(::getpid()) + ".ini";
  ::setenv("ZB470PC_PROFILE", profile.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(profile.c_str());
  return 0;
}
