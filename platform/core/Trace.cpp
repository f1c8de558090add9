/*
 * Writes trace lines to standard error; an atomic flag, first set from the environment, tells
 * callers whether to trace, and traceWrite itself does not test it.
 */
#include "platform/core/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace zb {
namespace {

int initialState() {
  const char* env = std::getenv("ZB470PC_TRACE");
  // Unset, empty and "0" mean off; any other text means on.
  return env && std::strcmp(env, "0") != 0 && *env ? 1 : 0;
}

std::atomic<int>& state() {
  static std::atomic<int> s{initialState()};
  return s;
}

std::mutex& traceMutex() {
  static std::mutex m;
  return m;
}

} // namespace

bool traceEnabled() { return state().load(std::memory_order_relaxed) != 0; }

void setTraceEnabled(bool on) { state().store(on ? 1 : 0); }

void traceWrite(const char* file, int line, const char* format, ...) {
  const char* base = std::strrchr(file, '/');
  base = base ? base + 1 : file;
  // Held until the newline is out, so lines of several threads do not mix.
  std::lock_guard<std::mutex> lock(traceMutex());
  std::fprintf(stderr, "%s(%d): ", base, line);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

} // namespace zb
