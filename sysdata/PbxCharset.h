#pragma once
// The exchange's 8-bit character set. It agrees with the PC's text (Windows-1252) below 126;
// 32 accented letters and symbols have other codes, and a character found on neither side of
// that table becomes '.'. A text must be converted exactly once in each direction.

// Converts n bytes from the exchange set to PC text (n below 1: nothing). No terminator is
// written; src and dst may be the same buffer.
void PbxToPcChars(const char* src, char* dst, int n);
// Converts n bytes of PC text to the exchange set; as PbxToPcChars.
void PcToPbxChars(const char* src, char* dst, int n);
// 1 when the PC character can be stored in the exchange's set (below 126, or one of the 32
// table characters), else 0.
int IsPbxChar(char c);
// The 32 PC-side characters of the table, in table order (a grid's character table).
const unsigned char* PbxPcCharTable();
constexpr int kPbxPcCharCount = 32;
