/*
 * Builds the requests of the three reading steps, keeps what their answers tell, and looks up two
 * memory addresses by software version. Step 1 has to be answered before the others are requested,
 * since m_active decides the bytes sent in steps 2 and 3. An answer that fails its checks replaces
 * the earlier value with 0 or an empty string.
 */
#include "maintenance/software/SoftwareSystems.h"

#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/RomImage.h"
#include "maintenance/SoftVersion.h"

#include <climits>
#include <cstring>

namespace {

// One row of an address table: software whose code is one of codes (nullptr: any code) and whose
// version in hundredths lies in [from, to) keeps the byte at address. The first row that
// matches counts.
struct AddressRow {
  const char* codes;
  int from, to;
  uint32_t address;
};

constexpr int kOne = 100;

const AddressRow kSettingByte[] = {
    {nullptr, kOne, INT_MAX, 0x8185DB},
    {"Q101 Q151 Q161", 0, kOne, 0x8184C3},
    {nullptr, 0, kOne, 0x81827D},
};

// Row order matters, as the rows without codes also cover the listed ones. Q301 at 27 hundredths
// takes 0x849400, at 28 it takes 0x849452, and at 100 the first row gives 0x801F00.
const AddressRow kDefaultClear[] = {
    {nullptr, kOne, INT_MAX, 0x801F00},    {"Q091", 0, kOne, 0x850D28},
    {"Q101 Q151 Q161", 0, kOne, 0x83E600}, {"Q071 Q081", 0, kOne, 0x849452},
    {"Q301", 28, kOne, 0x849452},          {"Q301", 0, 28, 0x849400},
    {nullptr, 0, kOne, 0x801F00},
};

template <size_t N> uint32_t Lookup(const AddressRow (&table)[N], const std::string& version) {
  const std::string code = version.substr(0, 4);
  const int hundredths = CSoftVersion::Hundredths(version);
  for (const AddressRow& row : table) {
    if (hundredths < row.from || hundredths >= row.to)
      continue;
    // The length is tested because strstr finds an empty string in any list.
    if (row.codes && (code.size() != 4 || !std::strstr(row.codes, code.c_str())))
      continue;
    return row.address;
  }
  return table[N - 1].address;
}

// An answer taken whole: not damaged, status 0, its data and checksum all there.
bool Sound(const CPbxFrame& frame) {
  // The 1 is the checksum byte: a 16-character version needs 17 bytes remaining.
  return !frame.IsDamaged() && frame.m_status == 0 &&
         frame.Remaining() >= size_t{frame.m_dataLength} + 1;
}

} // namespace

uint32_t CSoftwareSystems::SettingByteAddress(const std::string& version) {
  return Lookup(kSettingByte, version);
}

uint32_t CSoftwareSystems::DefaultClearAddress(const std::string& version) {
  return Lookup(kDefaultClear, version);
}

std::unique_ptr<CPbxPacket> CSoftwareSystems::Request(int step, uint8_t address) const {
  auto packet = std::make_unique<CPbxPacket>(AnswerCommand(step), address);
  // The byte means active (1) or standby (2), not a system number, yet m_active fits for system 0:
  // when it is 2, system 0 is the standby one and 2 asks for it. Step 3 then sends 1.
  if (step == 2)
    packet->PutByte(static_cast<uint8_t>(m_active));
  else if (step == 3)
    packet->PutByte(static_cast<uint8_t>(m_active == 1 ? 2 : 1));
  packet->Finish();
  return packet;
}

uint8_t CSoftwareSystems::AnswerCommand(int step) {
  return step == 1 ? CMD_READ_ACTIVE_SYSTEM : CMD_READ_VERSION;
}

void CSoftwareSystems::TakeAnswer(int step, CPbxFrame& frame) {
  if (step == 1) {
    uint8_t active = 0;
    // Sound also passes an answer without data, where the next byte would be the checksum.
    if (Sound(frame) && frame.m_dataLength >= 1)
      frame.GetByte(active);
    m_active = active == 1 || active == 2 ? active : 0;
    return;
  }
  m_version[step == 2 ? 0 : 1] = VersionAnswer(frame);
}

std::string CSoftwareSystems::VersionAnswer(const CPbxFrame& frame) {
  if (!Sound(frame) || frame.m_dataLength != kRomVersionChars)
    return {};
  return std::string(reinterpret_cast<const char*>(frame.Data() + frame.m_cursor),
                     kRomVersionChars);
}

bool CSoftwareSystems::BothValid() const {
  return m_active != 0 && CSoftVersion(m_version[0]).IsValid() &&
         CSoftVersion(m_version[1]).IsValid();
}

void CSoftwareSystems::Clear() {
  m_active = 0;
  m_version[0].clear();
  m_version[1].clear();
}
