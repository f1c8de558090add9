#pragma once
// The main of a benchmark that talks to the simulated exchange: it runs on a profile of its own
// (COM1, the CAPI library), never the user's, with the lock files of its devices in a folder of
// its own, and removes both at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline int RunBenchmarksOnOwnProfile(const char* name, int argc, char** argv) {
  std::string profile =
      "/tmp/zb470pc-" + std::string(name) + "-bench-" + std::to_string(::getpid()) + ".ini";
  ::setenv("ZB470PC_PROFILE", profile.c_str(), 1);
  const std::string locks =
      "/tmp/zb470pc-" + std::string(name) + "-bench-locks-" + std::to_string(::getpid());
  std::filesystem::create_directories(locks);
  ::setenv("ZB470PC_LOCK_DIR", locks.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(profile.c_str());
  std::error_code ec;
  std::filesystem::remove_all(locks, ec);
  return 0;
}
