#pragma once
// Developer trace: one line per call to standard error, with the source file and line.
// Off unless ZB470PC_TRACE=1 is set or the program switches it on from its profile.
// Never trace payload bytes, passwords or other secrets.

namespace zb {

bool traceEnabled();
void setTraceEnabled(bool on);
void traceWrite(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace zb

#define ZB_TRACE(...)                                                                              \
  do {                                                                                             \
    if (::zb::traceEnabled())                                                                      \
      ::zb::traceWrite(__FILE__, __LINE__, __VA_ARGS__);                                           \
  } while (0)
