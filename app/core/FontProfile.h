#pragma once
// A font description as the profile keeps it (section "Font" for the main frame): height,
// weight, italic and underline flags, pitch and family, character set and face name.

#include <string>

struct CLogFont {
  int lfHeight = 0;
  int lfWeight = 0;
  int lfItalic = 0;
  int lfUnderline = 0;
  int lfPitchAndFamily = 0;
  int lfCharSet = 0;
  std::string lfFaceName; // at most kFaceNameMax characters
  static constexpr size_t kFaceNameMax = 31;
};

// Reads "Height" (default 0); only when it is not 0 also "Weight" (0), "Italic" (0),
// "Underline" (0), "PitchAndFamily" (0), "CharSet" (1) and "FaceName" ("System", cut to 31
// characters). Fields not read keep their values.
void ReadFontProfile(const std::string& section, CLogFont& font);
