/*
 * Simulates program and data memory as byte vectors and carries out the maintenance commands on
 * them. Answer checks each request's size, then the mode and address where they matter, and
 * changes memory after that. Reads go through Memory, while flash writes, full erases and the sum
 * go through Written, which picks the standby system or, in boot mode, the active one. The CZbSim
 * methods below wrap this under the simulator's lock and pass on the version whenever they change
 * the active system's software.
 */
#include "tools/zbsim/SimFlash.h"

#include "link/LinkTypes.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SRecordWriter.h"
#include "sysdata/ByteOrder.h"
#include "tools/zbsim/ZbSim.h"

#include <algorithm>

namespace {

constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kMaintenanceOn = 'r';

} // namespace

CSimFlash::CSimFlash() {
  // The systems need their full size first, because SetMessageArea copies into them and does not
  // grow them.
  for (auto& s : m_systems)
    s.assign(kRomSize, 0xFF);
  SetMessageArea(1, SeededMessageArea(1));
  SetMessageArea(2, SeededMessageArea(2));
  m_dataMemory.assign(kDataSize, 0);
}

uint8_t* CSimFlash::Memory(uint32_t address, uint32_t count, bool write) {
  auto within = [&](uint32_t base, uint32_t size) {
    // Compares offsets instead of adding address and count, which could wrap at 32 bits. For 2
    // bytes at 0x8FFFFF the offset in data memory is 0xFFFFF, which leaves room for 1, so the
    // range is refused.
    return address >= base && address - base <= size && count <= size - (address - base);
  };
  if (within(kDataBase, kDataSize))
    return m_dataMemory.data() + (address - kDataBase);
  // Data memory is the one writable area here, so a write must stop before the two systems are
  // tried.
  if (write)
    return nullptr;
  if (within(0, kRomSize))
    return System(m_active).data() + address;
  if (within(kStandbyBase, kRomSize))
    return System(Standby()).data() + (address - kStandbyBase);
  return nullptr;
}

bool CSimFlash::Handles(uint8_t command) {
  return std::find(std::begin(kCommands), std::end(kCommands), command) != std::end(kCommands);
}

bool CSimFlash::BootHandles(uint8_t command) {
  return command == CMD_MAINTENANCE_MODE || command == CMD_ERASE || command == CMD_WRITE_FLASH ||
         command == CMD_END_FLASH_WRITE;
}

std::string CSimFlash::VersionOf(int n) const {
  const auto& s = System(n);
  return std::string(s.begin() + kRomVersionAddress,
                     s.begin() + kRomVersionAddress + kRomVersionChars);
}

void CSimFlash::SetVersionOf(int n, const std::string& version) {
  std::string v = version;
  // Pads a short version with blanks and cuts a long one, so exactly the version field is
  // overwritten.
  v.resize(kRomVersionChars, ' ');
  std::copy(v.begin(), v.end(), System(n).begin() + kRomVersionAddress);
}

std::vector<uint8_t> CSimFlash::MessageArea(int n) const {
  const auto area = System(n).begin() + kMessageArea;
  return std::vector<uint8_t>(area, area + kMessageAreaSize);
}

void CSimFlash::SetMessageArea(int n, const std::vector<uint8_t>& bytes) {
  // Bytes beyond the area are dropped; a shorter vector leaves the rest of the area unchanged.
  std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), kMessageAreaSize),
            System(n).begin() + kMessageArea);
}

std::vector<uint8_t> CSimFlash::SeededMessageArea(uint32_t seed) {
  std::vector<uint8_t> area(kMessageAreaSize);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : area) {
    // The same seed gives the same bytes each time. The upper half of x is used because the low
    // bits of such a generator repeat after short periods.
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(0x20 + (x >> 16) % 0x5E); // ' ' to '}'
  }
  return area;
}

int CSimFlash::LoadFile(int n, const std::string& path) {
  auto image = std::make_unique<CRomImage>();
  CRomSoftReader reader;
  reader.SetFileName(path);
  if (!reader.Open(image.get()))
    return -1;
  image->Clear();
  int progress = 0;
  while (reader.ReadLines(progress)) {
  }
  // A progress of 1000 counts as a complete read. The copy follows this check, so a failed load
  // leaves system n as it was.
  if (progress != 1000)
    return -1;
  std::copy(image->Buffer(), image->Buffer() + kRomSize, System(n).begin());
  return 0;
}

std::vector<uint8_t> CSimFlash::Answer(const std::vector<uint8_t>& frame) {
  uint8_t command = frame[3];
  const uint8_t* params = frame.data() + 4;
  size_t count = frame.size() - 5;
  auto reply = [command](uint8_t status, const std::vector<uint8_t>& data = {}) {
    return CZbSim::MakeFrame(kAnswerKind, command, status, data);
  };
  switch (command) {
  case CMD_READ_ACTIVE_SYSTEM:
    return reply(0, {static_cast<uint8_t>(m_active)});
  case CMD_MAINTENANCE_MODE:
    if (count < 1)
      return reply(kBadRequest);
    m_maintenance = params[0] == kMaintenanceOn;
    // Outside boot mode entering is confirmed with 'r' as the status; leaving, and any change in
    // boot mode, gives 0.
    return reply(m_maintenance && !m_boot ? kMaintenanceOn : 0);
  case CMD_ERASE:
    if (count < 1 ||
        (params[0] != 0xFF && params[0] != 0xFD && params[0] != 0xFC && params[0] != 0xFE))
      return reply(kBadRequest);
    if (!m_maintenance)
      return reply(kRefused);
    // 0xFE and 0xFC clear one area and return here; 0xFF and 0xFD both fall through to the full
    // erase.
    if (params[0] == 0xFE) {
      auto area = System(Standby()).begin() + kMessageArea;
      std::fill(area, area + kMessageAreaSize, 0xFF);
      return reply(0);
    }
    if (params[0] == 0xFC) {
      std::fill(m_dataMemory.begin() + (kFixSector - kDataBase), m_dataMemory.end(), 0xFF);
      ++m_fixSectorErases;
      return reply(0);
    }
    // (in boot mode the program memory written is the active system's)
    std::fill(Written().begin(), Written().end(), 0xFF);
    return reply(0);
  case CMD_READ_MEMORY: {
    if (count != 6)
      return reply(kBadRequest);
    // The six parameter bytes are a 16-bit length and a 32-bit address, both high byte first.
    uint16_t length = zb::GetBe16(params);
    uint8_t* at = Memory(zb::GetBe32(params + 2), length, false);
    if (length == 0 || length > kMaxRead || !at)
      return reply(kRefused);
    return reply(0, std::vector<uint8_t>(at, at + length));
  }
  case CMD_WRITE_MEMORY: {
    if (count < 6)
      return reply(kBadRequest);
    uint16_t length = zb::GetBe16(params);
    // The length field must match the bytes that follow: a write of 4 bytes has 10 parameter
    // bytes. The copy below relies on this to stay inside the frame.
    if (length == 0 || count != 6u + length)
      return reply(kBadRequest);
    uint8_t* at = Memory(zb::GetBe32(params + 2), length, true);
    if (!at)
      return reply(kRefused);
    std::copy(params + 6, params + 6 + length, at);
    return reply(0);
  }
  case CMD_COPY_SOFTWARE: {
    if (count != 2 || params[0] != 0 || params[1] != 0)
      return reply(kBadRequest);
    if (!m_maintenance)
      return reply(kRefused);
    std::vector<uint8_t> out;
    // With 0x280000 bytes and 40 blocks, a block is 0x10000 bytes. Block numbers start at 1, so
    // the last one, 40, copies from 0x270000.
    const uint32_t block = kRomSize / kCopyBlocks;
    for (uint16_t done = 1; done <= kCopyBlocks; ++done) {
      auto from = System(m_active).begin() + (done - 1) * block;
      std::copy(from, from + block, System(Standby()).begin() + (done - 1) * block);
      auto progress = CZbSim::MakeFrame(
          0x40, 0, 0,
          {static_cast<uint8_t>(done >> 8), static_cast<uint8_t>(done), 0, kCopyBlocks});
      out.insert(out.end(), progress.begin(), progress.end());
    }
    auto answer = reply(0);
    out.insert(out.end(), answer.begin(), answer.end());
    return out;
  }
  case CMD_WRITE_FLASH: {
    if (count < 6)
      return reply(kBadRequest);
    uint16_t length = zb::GetBe16(params);
    uint32_t address = zb::GetBe32(params + 2);
    // The address is echoed with refusals as well as with success, so it is prepared before the
    // checks that follow.
    std::vector<uint8_t> echo(4);
    zb::SetBe32(echo.data(), address);
    if (!m_writeEcho)
      echo.clear();
    if (length == 0 || count != 6u + length || address > kRomSize || length > kRomSize - address)
      return reply(kBadRequest, echo);
    if (!m_maintenance)
      return reply(kRefused, echo);
    // Comes after the other checks, so a write that fails those does not use up a planned refusal.
    // The write must start exactly at the chosen address to match.
    if (m_refusals > 0 && address == m_refuseAddress) {
      --m_refusals;
      return reply(m_refuseStatus, echo);
    }
    std::copy(params + 6, params + 6 + length, Written().begin() + address);
    return reply(0, echo);
  }
  case CMD_END_FLASH_WRITE: {
    // The parameter names the system that was written: 1 in boot mode, 2 for the standby one
    // otherwise.
    if (count < 1 || params[0] != (m_boot ? 1 : 2))
      return reply(kBadRequest);
    if (!m_maintenance)
      return reply(kRefused);
    uint16_t sum = RomWindowSum(Written().data());
    return reply(0, {static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)});
  }
  default:
    return reply(kBadRequest);
  }
}

// --- The simulator's access to its program memory ---

std::vector<uint8_t> CZbSim::SoftwareSystem(int n) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_flash.System(n);
}

void CZbSim::SetSoftwareSystem(int n, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto& s = m_flash.System(n);
  std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), s.size()), s.begin());
  // m_mutex is already held and cannot be taken twice by one thread, so no CZbSim method that
  // locks it may be called from here.
  if (n == m_flash.Active())
    SetVersionLocked(m_flash.VersionOf(n));
}

int CZbSim::LoadSoftwareFile(int n, const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // 0 stands for the active system and is resolved under the lock, so the choice cannot change
  // before the load.
  if (n == 0)
    n = m_flash.Active();
  if (m_flash.LoadFile(n, path) != 0)
    return -1;
  // The served data layout follows the running software's version.
  if (n == m_flash.Active())
    SetVersionLocked(m_flash.VersionOf(n));
  return 0;
}

int CZbSim::ActiveSystem() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_flash.Active();
}

void CZbSim::SetActiveSystem(int n) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // No memory is moved: the other system becomes the standby one, and the version is then read
  // from the new active system.
  m_flash.SetActive(n);
  SetVersionLocked(m_flash.VersionOf(m_flash.Active()));
}

std::vector<uint8_t> CZbSim::MessageArea(int n) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_flash.MessageArea(n);
}

void CZbSim::SetMessageArea(int n, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_flash.SetMessageArea(n, bytes);
}

bool CZbSim::InMaintenanceMode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_flash.InMaintenance();
}

void CZbSim::SetWriteEcho(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_flash.SetWriteEcho(on);
}

void CZbSim::RefuseWrites(uint32_t address, int times, uint8_t status) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_flash.RefuseWrites(address, times, status);
}

void CZbSim::SetBootMode(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Switching either way also ends maintenance mode, so erases and writes are refused until it is
  // entered again.
  m_flash.SetBoot(on);
}

bool CZbSim::InBootMode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_flash.InBoot();
}

void CZbSim::SetSystemVersion(int n, const std::string& version) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_flash.SetVersionOf(n, version);
  if (n == m_flash.Active())
    SetVersionLocked(version);
}

std::vector<uint8_t> CZbSim::DataMemory() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The cast is needed because the accessor is not const; the bytes are returned as a copy, so the
  // caller cannot change the simulator.
  return const_cast<CSimFlash&>(m_flash).DataMemory();
}

void CZbSim::SetDataMemory(uint32_t address, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto& memory = m_flash.DataMemory();
  if (address < CSimFlash::kDataBase)
    return;
  size_t at = address - CSimFlash::kDataBase;
  // Bytes past the end of data memory are dropped: three bytes at 0x8FFFFF store just the first.
  for (size_t i = 0; i < bytes.size() && at + i < memory.size(); ++i)
    memory[at + i] = bytes[i];
}

int CZbSim::FixSectorErases() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_flash.FixSectorErases();
}
