// The extension lists that combo cells offer: rows "number:name" (or "number:VMn" for a
// voice-mail port) of the stations that exist in the committed image.

#include "fieldmap/ExtNumbers.h"
#include "fieldmap/FieldMapper.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

constexpr int kVmStationItem = 53; // adb_vmstn: word 0 one bit per voice-mail jack
constexpr int kVmRecords = 6;
constexpr int kVmJackOff = 3; // m_vmportno of an item 52 record
constexpr std::size_t kMaxNumber = 4;
constexpr std::size_t kMaxName = 16;
constexpr int kJackStations[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14};
constexpr int kIsdnStations[] = {18, 20};
constexpr int kFirstHuntPilot = 5;
constexpr int kLastHuntPilot = 36;
constexpr int kPhantoms = 16;

// A converter's text when it succeeded with 1 to max characters, else an empty text.
template <class Get> std::string TextOf(Get get, std::size_t max) {
  char text[kCellTextSize] = {};
  if (get(text) != 0)
    return {};
  const std::size_t n = std::strlen(text);
  return n >= 1 && n <= max ? std::string(text, n) : std::string();
}

// Appends "number:name" when the number has 1 to 4 characters; a name that cannot be shown
// leaves the row ending with ':'.
template <class GetNo, class GetName>
void AddRow(std::vector<std::string>& list, GetNo getNo, GetName getName) {
  const std::string number = TextOf(getNo, kMaxNumber);
  if (number.empty())
    return;
  list.push_back(number + ":" + TextOf(getName, kMaxName));
}

bool OnVoiceMailJack(const CSysData& image, int phys) {
  uint16_t mask = 0;
  image.ReadWord(kVmStationItem, 0, 0, &mask);
  return (mask >> (phys / 2)) & 1;
}

} // namespace

void CFieldMapper::AddStationRows(std::vector<std::string>& list, bool withIsdn) {
  const CSysData& img = *m_pSysData;
  auto add = [&](int phys, bool isdn) {
    if (OnVoiceMailJack(img, phys))
      return;
    AddRow(
        list,
        [&](char* t) {
          return isdn ? GetIsdnStationNo(img, phys, t) : GetJackStationNo(img, phys, t);
        },
        [&](char* t) { return GetStationName(img, phys, t); });
  };
  for (int phys : kJackStations)
    add(phys, false);
  if (withIsdn)
    for (int phys : kIsdnStations)
      add(phys, true);
  ListVmExtensions(list);
}

int CFieldMapper::ListDssExtensions(std::vector<std::string>& list) {
  AddStationRows(list, true);
  return 0;
}

int CFieldMapper::ListHurryExtensions(std::vector<std::string>& list) {
  AddStationRows(list, false);
  return 0;
}

int CFieldMapper::ListVmExtensions(std::vector<std::string>& list) {
  const CSysData& img = *m_pSysData;
  for (int record = 0; record < kVmRecords; ++record) {
    uint8_t jack = 0xFF;
    if (!img.ReadByte(kVmInfoItem, record, kVmJackOff, &jack) || jack == 0xFF)
      continue;
    const std::string number =
        TextOf([&](char* t) { return GetVmExtNo(img, record, t); }, kMaxNumber);
    if (!number.empty())
      list.push_back(number + ":VM" + static_cast<char>('1' + record));
  }
  return 0;
}

int CFieldMapper::ListPhantomExtensions(std::vector<std::string>& list) {
  const CSysData& img = *m_pSysData;
  for (int station = 0; station < kPhantoms; ++station)
    AddRow(
        list, [&](char* t) { return GetPhantomNumber(img, station, t); },
        [&](char* t) { return GetPhantomName(img, station, t); });
  return 0;
}

int CFieldMapper::ListFloatingExtensions(std::vector<std::string>& list) {
  const CSysData& img = *m_pSysData;
  for (int entry = kFirstHuntPilot; entry <= kLastHuntPilot; ++entry)
    AddRow(
        list, [&](char* t) { return GetFloatStationNo(img, entry, t); },
        [&](char* t) { return GetHuntName(img, entry - kFirstHuntPilot, t); });
  return 0;
}
