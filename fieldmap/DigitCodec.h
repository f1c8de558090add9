#pragma once
// Dial digits as the exchange stores them: 4-bit codes, four to a 16-bit word (little-endian in
// the image), the first digit in bits 12-15. Code 0 'P' (pause), 1-9 '1'-'9', 10 '0', 11 '*',
// 12 '#', 13 'F' (flash), 14 '-', 15 'S'. Spare nibbles after the last digit are 0xF; the count
// and not the spare nibbles tells where a number ends.
//
// Result codes: 0 success, 5 a character without a code or not allowed, 99 a count above the
// function's limit. A failed pack leaves its destination unchanged.

#include <cstdint>
#include <string_view>

// The character of a digit code (its low four bits).
void DigitToChar(uint16_t code, char* dest);
// The code of a character: 'P'/'p', '1'-'9', '0', '*', '#', 'F'/'f'/'H'/'h', '-', 'S'/'s'.
// Returns 0, or 5 (dest unchanged).
int CharToDigit(char c, uint16_t* code);

// Writes exactly count characters (no terminator) from the packed words. 99 when count is above
// 50 (nothing written). The packed field holds at least (count + 3) / 4 words.
int UnpackDigits(uint16_t count, const uint8_t* packed, char* dest);
// Packs the first count characters of text into byteCount bytes of dest: spare nibbles 0xF,
// words after the number 0xFFFF. 5 for a character without a code, 99 for count of 200 or more
// or byteCount above 100; dest unchanged then.
int PackDigits(uint16_t count, std::string_view text, uint16_t byteCount, uint8_t* dest);
// Checks the first count characters for a field type: 4 (CLIP/COLP number) allows the digits
// '0'-'9'; 5 (speed-dial number) also '*', '#', '-', 'P', 'p', 'F', 'f', 'S', 's'. 0 or 5.
int CheckDigits(uint16_t type, uint16_t count, std::string_view text);

// Split-digit field for at most limit (<= 15) digits, (limit / 4) * 2 + 2 bytes wide: word 0
// holds the count in bits 12-15 and the first three digits, words 1 on the rest.
// Unpacking: count 0 writes an empty text (one terminator); otherwise the digits without a
// terminator. A stored count above limit is not read from the field: 99, nothing written.
int UnpackSplitDigits(const uint8_t* field, char* dest, uint16_t limit = 15);
// Packs at most limit digits of text (up to its terminator). 99 when limit is above 15, 5 for a
// character without a code (dest unchanged).
int PackSplitDigits(uint16_t limit, std::string_view text, uint8_t* dest);
