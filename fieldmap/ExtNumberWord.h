#pragma once
// Helpers shared by the extension-number sources: the fields of a station number word, its
// number text, and typed text as digit codes.

#include <cstdint>
#include <string_view>

class CSysData;

constexpr int kNoOwnDigits = 15;  // own-digit count of a station without a number
constexpr int kCellTextMin = 100; // the zeroed buffer a text function writes into

inline int StnPtr(uint16_t w) {
  return w >> 12;
}
inline int StnLen(uint16_t w) {
  return (w >> 8) & 0xF;
}
inline uint16_t StnOwn1(uint16_t w) {
  return (w >> 4) & 0xF;
}
inline uint16_t StnOwn2(uint16_t w) {
  return w & 0xF;
}

// How a station number word is shown: a jack station needs 1 or 2 own digits; an ISDN station
// may have none (the leading digits alone) and 15 means no number; a floating station needs 1
// or 2 and 15 means no number; a voice-mail record with none has no number.
enum StationKind { kStnJack, kStnIsdn, kStnFloat, kStnVm };

// The number of a station word: the leading digits of its numbering entry and its own digits,
// ended by a NUL (out holds at least 5 bytes). 0, an empty text for no number; 1 for a count or
// numbering entry that cannot be shown; 99 for own digits that cannot be unpacked.
int StationWordText(const CSysData& image, uint16_t w, StationKind kind, char* out);

// The digit codes of text, read up to its first NUL or maxRead characters: at most capacity
// codes are stored, *count is the number of characters read. 5 for a character without a code.
int TextToDigitCodes(std::string_view text, int maxRead, uint16_t* codes, int capacity, int* count);
