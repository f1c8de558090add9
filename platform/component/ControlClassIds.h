#pragma once
// The class ids of the grid (ZEVGRID) and tab (ZEVTAB) controls and of their property pages:
// the control libraries register them, the dialog templates and forms create the controls by
// them, the property pages are found by them.

namespace zb {

inline constexpr const char* kZevGridClassId = "{74212949-6366-11D4-AA46-00005A423437}";
inline constexpr const char* kZevGridPageClassId = "{7421294A-6366-11D4-AA46-00005A423437}";
inline constexpr const char* kZevTabClassId = "{5ED3051A-7FC8-11D4-AA74-00005A423437}";
inline constexpr const char* kZevTabPageClassId = "{5ED3051B-7FC8-11D4-AA74-00005A423437}";

} // namespace zb
