#pragma once
// The progress frames an exchange sends while it copies software (kind 0x40, command byte 0):
// u16 blocks done and u16 blocks in all, big-endian, then the checksum. The software copy and
// the PBX to PBX copy show them as a percentage.

#include <cstdint>

class CPbxFrame;

// done × 100 ÷ total, 100 for a done count above the total, and -1 when there is no total (0).
int CopyPercent(uint16_t done, uint16_t total);

// The percentage a progress frame tells (its header parsed, the cursor on its data), or -1 when
// it tells none: damaged, shorter than its data and checksum, fewer than four data bytes, or a
// total of 0. The cursor is left anywhere inside the frame.
int CopyProgressPercent(CPbxFrame& frame);
