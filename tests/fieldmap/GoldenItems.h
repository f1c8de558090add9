#pragma once
// Item numbers of the system data that more than one golden table of the converters presets.

namespace golden {

inline constexpr int kOpExt = 6;  // the operators' and the manager's ports
inline constexpr int kVmStn = 53; // the bit map of the stations that are voice-mail ports

} // namespace golden
