#pragma once
// Dialling locations, the country table and the translation of a number into the digits the
// modem dials.
//
// A canonical number is "+CC (area) number" or "+CC number"; it is dialled by the current
// location's rules: the same country and area: the number; the same country: the trunk prefix,
// the area code and the number; another country: the international prefix, the country code, the
// area code and the number. The outside-line access code of the location (local, or long
// distance for the two latter) goes before. A number that does not begin with '+' is dialled as
// typed.
//
// What reaches the modem is only digits, '*', '#', 'A' to 'D' and the dial modifiers
// ", ! W w @ $ ?"; blanks, '-', '.', '/' and parentheses are dropped; any other character (a line
// break, ';', a letter) makes the number untranslatable (LINEERR_INVALADDRESS), so that nothing
// the user typed can become a modem command.
//
// Locations live in profile section "Dialing Locations": "Count", "Current" (a location's
// number), and for each n from 1: "Name<n>", "Country<n>" (the country's calling code),
// "Area<n>", "Local<n>", "LongDistance<n>", "Pulse<n>" (1: pulse dialling). Without locations
// there is one, "My Location", in the country of the system locale.

#include <cstdint>
#include <string>
#include <vector>

namespace zb::modem {

struct Country {
  const char* iso;   // two letters
  const char* name;  // English
  uint32_t code;     // calling code; also the country's identifier here
  const char* trunk; // trunk prefix ("0", "1", "" where there is none)
  const char* intl;  // international prefix
};
// The table, in order of the names.
const std::vector<Country>& Countries();
const Country* FindCountry(uint32_t code);
const Country* FindCountryIso(const std::string& iso);
// The country of the system locale (LC_ALL, LC_MESSAGES, LANG: "de_DE.UTF-8" gives DE); the
// United States when it names none the table has.
const Country& LocaleCountry();

struct Location {
  std::string name;
  uint32_t country = 1;
  std::string area;
  std::string localAccess;
  std::string longDistanceAccess;
  bool pulse = false;
  bool operator==(const Location&) const = default;
};

struct Locations {
  std::vector<Location> list;
  size_t current = 0; // index into list
};
Locations ReadLocations();
void WriteLocations(const Locations& locations);

struct Translated {
  std::string dialable;    // what the modem dials (modifiers kept)
  std::string displayable; // the same without the access code's pauses, for messages
  bool pulse = false;
};
// Translates number at location: 0, or LINEERR_INVALADDRESS.
int32_t TranslateNumber(const std::string& number, const Location& location, Translated* out);
// The dialled characters of text, blanks and separators dropped: false when a character is
// neither dialled nor a separator.
bool CleanDialString(const std::string& text, std::string* out);

} // namespace zb::modem
