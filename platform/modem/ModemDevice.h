#pragma once
// A modem on its serial device, in command mode: the check of an init string, writing command
// lines and reading the modem's answers, its escape guard time, and the ending of a call.
//
// An init string is "AT" followed by setting commands only: basic commands that set a mode
// (E, V, Q, X, L, M, ...), "&x", "\x" and "%x" commands, S-registers set ("S7=60") or read
// ("S12?"), and extended parameters set or read ("+MS=V34", "+IFC?"), blanks between them. A
// string that holds a command that acts is refused whole: D (dial), A (answer), H (hang up),
// O (go online), Z (reset), an extended command that is executed rather than set, or anything
// the modem would not take as a command.
//
// Ending a call (EndCall), where the call may stand in data mode: silence for longer than the
// modem's guard time, "+++", the modem's "OK" after its guard time, then "ATH" and its "OK".
// When the escape is not answered, "ATH" is tried all the same (the modem may have left data
// mode by itself), and where the device has modem lines DTR is dropped and the carrier watched.
// The call counts as ended on "OK" to "ATH", on "NO CARRIER", on the carrier going or when the
// device hung up; without any of them it may still stand. All waits go through the program's clock
// (zb::clock()).

#include "platform/core/Clock.h"

#include <string>

namespace zb::modem {

bool IsValidInitString(const std::string& init);
constexpr size_t kMaxInitChars = 60;

// Milliseconds of real time until due on the program's clock (0 when due has passed).
int RealMsUntil(Clock::TimePoint due);
Clock::TimePoint After(int ms);

// Writes text whole; false when the line is gone or the write did not finish within a second.
bool WriteAll(int fd, const std::string& text);
// Drops what the modem sent so far.
void Drain(int fd);

enum class Answer { None, Ok, Error, NoCarrier };
// Reads answer lines until "OK", "ERROR" or "NO CARRIER" (any other final answer counts as
// ERROR), or until due passes (None). *value, when given, receives the last other line (the
// answer to a query).
Answer WaitForAnswer(int fd, Clock::TimePoint due, std::string* value = nullptr);

// The modem's escape guard time in ms: S12 (50ths of a second) read with "ATS12?", or one
// second when the modem does not tell.
int QueryGuardMs(int fd);
constexpr int kDefaultGuardMs = 1000;
// The silence before "+++" and the wait for the escape's "OK" beyond the guard time.
constexpr int kGuardMarginMs = 500;

bool HasModemLines(int fd);
// The device hung up or failed (a pseudo-terminal whose other end closed).
bool DeviceGone(int fd);
// The carrier (DCD); true where the device has no modem lines.
bool CarrierOn(int fd);
void SetDtr(int fd, bool on);

// Ends the call on the device (see above): true when the modem confirmed it.
bool EndCall(int fd, bool modemLines, int guardMs);
// How long EndCall waits for "OK" to "ATH", and for the carrier after DTR was dropped.
constexpr int kOkWaitMs = 3000;
constexpr int kDtrWaitMs = 2000;

} // namespace zb::modem
