#pragma once
// The model and language whose folder the program ships (data/<model>/<language>).

inline constexpr const char* kModel = "QM-ZB470NE(G)";
inline constexpr const char* kLanguage = "English";
