/*
 * Turns a typed or canonical phone number into the digits to dial from a given location, and keeps
 * the list of locations in the profile. TranslateNumber passes the location's access codes and the
 * number through CleanDialString, then picks the prefixes from the country table. ReadLocations
 * returns at least one location and a current index inside the list, so its callers can index
 * without a check. The profile counts locations from 1, the list from 0.
 */
#include "platform/modem/Dialing.h"

#include "platform/core/Profile.h"
#include "platform/modem/ModemTypes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zb::modem {

namespace {

const char kSection[] = "Dialing Locations";

bool IsDialled(char c) {
  // The cast is needed because isdigit is undefined for a negative char, which a non-ASCII byte
  // can be.
  if (std::isdigit(static_cast<unsigned char>(c)))
    return true;
  switch (c) {
  case '*':
  case '#':
  case 'A':
  case 'B':
  case 'C':
  case 'D':
  case ',':
  case '!':
  case 'W':
  case 'w':
  case '@':
  case '$':
  case '?':
    return true;
  default:
    return false;
  }
}

bool IsSeparator(char c) {
  return c == ' ' || c == '-' || c == '.' || c == '/' || c == '(' || c == ')';
}

// True for an empty string, which lets a number without an area code pass in TranslateNumber.
bool AllDigits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Key(const char* name, size_t n) {
  return name + std::to_string(n);
}

} // namespace

const std::vector<Country>& Countries() {
  // Calling codes serve as keys for FindCountry. They are unique here except 1, which Canada and
  // the United States share.
  static const std::vector<Country> kCountries = {
      {"AR", "Argentina", 54, "0", "00"},      {"AU", "Australia", 61, "0", "0011"},
      {"AT", "Austria", 43, "0", "00"},        {"BE", "Belgium", 32, "0", "00"},
      {"BR", "Brazil", 55, "0", "00"},         {"CA", "Canada", 1, "1", "011"},
      {"CN", "China", 86, "0", "00"},          {"CZ", "Czech Republic", 420, "", "00"},
      {"DK", "Denmark", 45, "", "00"},         {"FI", "Finland", 358, "0", "00"},
      {"FR", "France", 33, "0", "00"},         {"DE", "Germany", 49, "0", "00"},
      {"GR", "Greece", 30, "", "00"},          {"HK", "Hong Kong", 852, "", "001"},
      {"HU", "Hungary", 36, "06", "00"},       {"IN", "India", 91, "0", "00"},
      {"IE", "Ireland", 353, "0", "00"},       {"IL", "Israel", 972, "0", "00"},
      {"IT", "Italy", 39, "", "00"},           {"JP", "Japan", 81, "0", "010"},
      {"KR", "Korea (South)", 82, "0", "001"}, {"MY", "Malaysia", 60, "0", "00"},
      {"MX", "Mexico", 52, "", "00"},          {"NL", "Netherlands", 31, "0", "00"},
      {"NZ", "New Zealand", 64, "0", "00"},    {"NO", "Norway", 47, "", "00"},
      {"PL", "Poland", 48, "", "00"},          {"PT", "Portugal", 351, "", "00"},
      {"SG", "Singapore", 65, "", "000"},      {"ZA", "South Africa", 27, "0", "00"},
      {"ES", "Spain", 34, "", "00"},           {"SE", "Sweden", 46, "0", "00"},
      {"CH", "Switzerland", 41, "0", "00"},    {"TW", "Taiwan", 886, "0", "002"},
      {"TH", "Thailand", 66, "0", "001"},      {"TR", "Turkey", 90, "0", "00"},
      {"GB", "United Kingdom", 44, "0", "00"}, {"US", "United States of America", 1, "1", "011"},
  };
  return kCountries;
}

const Country* FindCountry(uint32_t code) {
  // The United States answer for calling code 1 before Canada.
  if (code == 1)
    return FindCountryIso("US");
  for (const Country& c : Countries())
    if (c.code == code)
      return &c;
  return nullptr;
}

const Country* FindCountryIso(const std::string& iso) {
  for (const Country& c : Countries())
    if (iso == c.iso)
      return &c;
  return nullptr;
}

const Country& LocaleCountry() {
  // The first variable that is set and not empty decides, even when it names no known country:
  // LC_ALL=C with LANG=de_DE gives the United States.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v)
      continue;
    std::string s(v);
    size_t us = s.find('_');
    // Two characters must follow the underscore: in "de_DE.UTF-8" it is at 2, and the two from 3
    // on are "DE".
    if (us != std::string::npos && s.size() >= us + 3)
      if (const Country* c = FindCountryIso(s.substr(us + 1, 2)))
        return *c;
    break;
  }
  // The dereference relies on the "US" entry staying in the table.
  return *FindCountryIso("US");
}

Locations ReadLocations() {
  const Profile& p = profile();
  Locations out;
  // The clamp bounds the loop when the profile holds a negative or huge count.
  const int count = std::clamp(p.getInt(kSection, "Count", 0), 0, 100);
  for (int n = 1; n <= count; ++n) {
    const size_t i = static_cast<size_t>(n);
    Location l;
    l.name = p.getString(kSection, Key("Name", i), "");
    // A negative value becomes 0, a code the table does not have, so the entry is skipped below.
    l.country = static_cast<uint32_t>(std::max(0, p.getInt(kSection, Key("Country", i), 1)));
    l.area = p.getString(kSection, Key("Area", i), "");
    l.localAccess = p.getString(kSection, Key("Local", i), "");
    l.longDistanceAccess = p.getString(kSection, Key("LongDistance", i), "");
    l.pulse = p.getInt(kSection, Key("Pulse", i), 0) != 0;
    if (l.name.empty() || !FindCountry(l.country))
      continue;
    out.list.push_back(l);
  }
  if (out.list.empty()) {
    Location l;
    l.name = "My Location";
    l.country = LocaleCountry().code;
    out.list.push_back(l);
  }
  // Converts the number from 1 to an index from 0; a value outside the list, such as 3 with two
  // locations, selects the first.
  const int current = p.getInt(kSection, "Current", 1);
  out.current = current >= 1 && static_cast<size_t>(current) <= out.list.size()
                    ? static_cast<size_t>(current - 1)
                    : 0;
  return out;
}

// Entries numbered above the new Count are not removed from the profile, but ReadLocations stops
// at Count and does not see them.
void WriteLocations(const Locations& locations) {
  Profile& p = profile();
  p.writeInt(kSection, "Count", static_cast<int>(locations.list.size()));
  p.writeInt(kSection, "Current", static_cast<int>(locations.current + 1));
  for (size_t i = 0; i < locations.list.size(); ++i) {
    const Location& l = locations.list[i];
    p.writeString(kSection, Key("Name", i + 1), l.name);
    p.writeInt(kSection, Key("Country", i + 1), static_cast<int>(l.country));
    p.writeString(kSection, Key("Area", i + 1), l.area);
    p.writeString(kSection, Key("Local", i + 1), l.localAccess);
    p.writeString(kSection, Key("LongDistance", i + 1), l.longDistanceAccess);
    p.writeInt(kSection, Key("Pulse", i + 1), l.pulse ? 1 : 0);
  }
}

// Sets *out only on success: "(030) 12-34" gives "0301234", while "12;34" returns false and leaves
// *out as it was.
bool CleanDialString(const std::string& text, std::string* out) {
  std::string s;
  for (char c : text) {
    if (IsDialled(c))
      s.push_back(c);
    else if (!IsSeparator(c))
      return false;
  }
  *out = s;
  return true;
}

// Both access codes are checked first, so a bad one fails every number, even one dialled as typed.
// On an error the strings in *out are empty.
int32_t TranslateNumber(const std::string& number, const Location& location, Translated* out) {
  *out = Translated();
  out->pulse = location.pulse;
  std::string local, longDistance;
  if (!CleanDialString(location.localAccess, &local) ||
      !CleanDialString(location.longDistanceAccess, &longDistance))
    return LINEERR_INVALADDRESS;
  if (number.empty() || number[0] != '+') {
    std::string dialled;
    if (!CleanDialString(number, &dialled) || dialled.empty())
      return LINEERR_INVALADDRESS;
    out->dialable = dialled;
    out->displayable = dialled;
    return 0;
  }
  // "+CC (area) number" or "+CC number".
  size_t at = 1;
  // For "+49 (30) 1234" this stops at 3, leaving "49" as the country code and " (30) 1234" as the
  // rest.
  while (at < number.size() && number[at] >= '0' && number[at] <= '9')
    ++at;
  const std::string cc = number.substr(1, at - 1);
  std::string rest = number.substr(at);
  std::string area;
  size_t open = rest.find('(');
  if (open != std::string::npos) {
    size_t close = rest.find(')', open);
    if (close == std::string::npos)
      return LINEERR_INVALADDRESS;
    // Only blanks may stand between the country code and the parenthesis: "+49 30 (12) 34" is
    // refused.
    if (rest.find_first_not_of(' ') != open)
      return LINEERR_INVALADDRESS;
    area = rest.substr(open + 1, close - open - 1);
    rest = rest.substr(close + 1);
  }
  std::string subscriber;
  // These tests must come before stoul, which throws on an empty string; at most four digits also
  // keep the value in range.
  if (cc.empty() || cc.size() > 4 || !AllDigits(area) || !CleanDialString(rest, &subscriber) ||
      subscriber.empty())
    return LINEERR_INVALADDRESS;
  const uint32_t code = static_cast<uint32_t>(std::stoul(cc));
  const Country* here = FindCountry(location.country);
  if (!here)
    return LINEERR_INVALADDRESS;
  std::string digits;
  std::string access;
  // The area codes are compared as text. Without parentheses the area is empty, so "+49 301234" at
  // a location in Germany with area "30" takes the next branch and becomes "0301234".
  if (code == here->code && area == location.area) {
    digits = subscriber;
    access = local;
  } else if (code == here->code) {
    digits = here->trunk + area + subscriber;
    access = longDistance;
  } else {
    // From a United States location "+49 (30) 1234" becomes "011" + "49" + "30" + "1234", after
    // the long-distance access code.
    digits = here->intl + cc + area + subscriber;
    access = longDistance;
  }
  out->dialable = access + digits;
  out->displayable = access + digits;
  return 0;
}

} // namespace zb::modem
