#pragma once
// Helpers shared by the converters of the per-extension settings: the alarm-time word and the
// three-digit codes of the lock and answering-machine fields.

#include <cstdint>

constexpr int kAlarmTimeItem = 165;

// An alarm-time word holds a time unless its hour bits 8-13 and minute bits 0-6 are all zero.
inline bool HasAlarmTime(uint16_t w) {
  return (w & 0x3F7F) != 0;
}

// The three digit codes of bits 8-11, 4-7 and 0-3 as dial characters; an empty text when bits
// 8-11 are 0xF. Always 0.
int ThreeDigitCodeText(uint16_t w, char* text);
// The packed code (12 bits) of exactly three dial characters: 99 for more than three, 5 for
// fewer or for a character without a digit code. An empty text is left to the caller.
int PackThreeDigitCode(const char* text, uint16_t* code);
