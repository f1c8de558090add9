// The names of the line errors and the configuration block of a line (Configure Line).

#include "platform/core/SerialPort.h"
#include "platform/modem/ModemDevice.h"
#include "platform/modem/ModemLines.h"
#include "platform/modem/ModemTypes.h"

#include <algorithm>
#include <cctype>

namespace zb::modem {

// Turns a line error code into its constant's name and stores a line's configuration as text of
// six newline-ended fields. ToBytes writes the fields in a fixed order and FromBytes reads them
// back by position, so a change to one needs the same change to the other. FromBytes is also the
// validity check: CModemLines::SetDevConfig sends a configuration through both and keeps what
// comes out.
std::string LineErrorName(int32_t error) {
  switch (error) {
  case LINEERR_ALLOCATED:
    return "LINEERR_ALLOCATED";
  case LINEERR_BADDEVICEID:
    return "LINEERR_BADDEVICEID";
  case LINEERR_INVALLINEHANDLE:
    return "LINEERR_INVALLINEHANDLE";
  case LINEERR_INVALCALLHANDLE:
    return "LINEERR_INVALCALLHANDLE";
  case LINEERR_INVALADDRESS:
    return "LINEERR_INVALADDRESS";
  case LINEERR_OPERATIONFAILED:
    return "LINEERR_OPERATIONFAILED";
  case LINEERR_INVALCALLSTATE:
    return "LINEERR_INVALCALLSTATE";
  case LINEERR_INCOMPATIBLEAPIVERSION:
    return "LINEERR_INCOMPATIBLEAPIVERSION";
  case LINEERR_NOMODEMANSWER:
    return "LINEERR_NOMODEMANSWER";
  case LINEERR_INVALPARAM:
    return "LINEERR_INVALPARAM";
  case LINEERR_UNINITIALIZED:
    return "LINEERR_UNINITIALIZED";
  case LINEERR_CALLUNAVAIL:
    return "LINEERR_CALLUNAVAIL";
  case LINEERR_DIALDIALTONE:
    return "LINEERR_DIALDIALTONE";
  default:
    return "unknown modem line error " + std::to_string(error);
  }
}

// The init string goes in unescaped. One that held a newline would add a seventh field, which
// FromBytes refuses by its count.
std::vector<uint8_t> DevConfig::ToBytes() const {
  const std::string s = "ZBMODEM1\n" + std::to_string(speed) + "\n" + (hardwareFlow ? "1" : "0") +
                        "\n" + init + "\n" + (waitDialTone ? "1" : "0") + "\n" +
                        std::to_string(setupLimitS) + "\n";
  return std::vector<uint8_t>(s.begin(), s.end());
}

// *out is written only after every field has passed, so the caller's configuration is unchanged
// when this returns false.
bool DevConfig::FromBytes(const std::vector<uint8_t>& bytes, DevConfig* out) {
  std::vector<std::string> fields;
  std::string field;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(static_cast<char>(b));
    }
  }
  // A field left over here means that the last line lacked its newline, so text cut off in its
  // last field is refused.
  if (!field.empty() || fields.size() != 6 || fields[0] != "ZBMODEM1")
    return false;
  auto number = [](const std::string& s, int* v) {
    // At most seven digits keep std::stoi within an int, and a sign fails the digit test, so "-5"
    // is refused.
    if (s.empty() || s.size() > 7 || !std::all_of(s.begin(), s.end(), ::isdigit))
      return false;
    *v = std::stoi(s);
    return true;
  };
  DevConfig c;
  if (!number(fields[1], &c.speed) || !SerialPort::IsSpeedSettable(c.speed) || c.speed < 300)
    return false;
  if (fields[2] != "0" && fields[2] != "1")
    return false;
  c.hardwareFlow = fields[2] == "1";
  if (!IsValidInitString(fields[3]))
    return false;
  c.init = fields[3];
  if (fields[4] != "0" && fields[4] != "1")
    return false;
  c.waitDialTone = fields[4] == "1";
  if (!number(fields[5], &c.setupLimitS) || c.setupLimitS < kMinSetupLimitS ||
      c.setupLimitS > kMaxSetupLimitS)
    return false;
  *out = c;
  return true;
}

} // namespace zb::modem
