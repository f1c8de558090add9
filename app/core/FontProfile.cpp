/*
 * Loads one font description from the profile, reading the height first because it decides whether
 * the other fields are read.
 */
#include "app/core/FontProfile.h"

#include "platform/core/Profile.h"

void ReadFontProfile(const std::string& section, CLogFont& font) {
  const zb::Profile& p = zb::profile();
  font.lfHeight = p.getInt(section, "Height", 0);
  // The height is already overwritten here, while the caller's weight, flags and face stay as they
  // were.
  if (font.lfHeight == 0)
    return;
  font.lfWeight = p.getInt(section, "Weight", 0);
  font.lfItalic = static_cast<unsigned char>(p.getInt(section, "Italic", 0));
  font.lfUnderline = static_cast<unsigned char>(p.getInt(section, "Underline", 0));
  font.lfPitchAndFamily = static_cast<unsigned char>(p.getInt(section, "PitchAndFamily", 0));
  font.lfCharSet = static_cast<unsigned char>(p.getInt(section, "CharSet", 1));
  font.lfFaceName = p.getString(section, "FaceName", "System").substr(0, CLogFont::kFaceNameMax);
}
