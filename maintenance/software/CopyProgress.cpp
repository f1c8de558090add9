/*
 * Turns the two block counts of a progress frame into a percentage, or -1 where there is none.
 */
#include "maintenance/software/CopyProgress.h"

#include "link/PbxFrame.h"

int CopyPercent(uint16_t done, uint16_t total) {
  if (total == 0)
    return -1;
  // Rounds down: 2 of 3 blocks give 66.
  return done >= total ? 100 : static_cast<int>(uint32_t{done} * 100 / total);
}

int CopyProgressPercent(CPbxFrame& frame) {
  if (frame.IsDamaged() || frame.m_dataLength < 4 ||
      frame.Remaining() < size_t{frame.m_dataLength} + 1)
    return -1;
  uint16_t done = 0, total = 0;
  frame.GetWord(done);
  frame.GetWord(total);
  return CopyPercent(done, total);
}
