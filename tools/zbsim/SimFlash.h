#pragma once
// The simulated exchange's program memory and the first part of the maintenance protocol: two
// software systems of 0x280000 bytes (0xFF where erased), one of them active, and maintenance
// mode. Commands:
//   13        the active system (u8 1 or 2)
//   4 u8 n    the 16 version bytes at 0x27C000 of the active (1) or the standby (2) system
//   25 'r'    enters maintenance mode, answered with status 'r'; 25 0 leaves it (status 0)
//   7 FF, FD  erases the standby system
//   5         u16 length, u32 address, bytes: writes into the standby system and echoes the
//             address (without data while the echo is switched off, as below 1.0)
//   24 u8 2   the 16-bit sum of the standby system's 0x010000 to 0x27FFFF
//   6         u16 length (1 to kMaxRead), u32 address: reads 0x000000 to 0x27FFFF of the active
//             system, 0x400000 to 0x67FFFF of the standby system or 0x800000 to 0x8FFFFF of the
//             data memory (zero at start); a read outside one of them is refused
//   22        u16 length, u32 address, bytes: writes into the data memory; refused elsewhere
//   8 0 0     copies the active system into the standby one; progress frames (kind 0x40: u16
//             blocks done, u16 blocks in all, kCopyBlocks) come before its answer
//   7 FC      erases the fix sector (0x8F0000 to 0x8FFFFF of the data memory, to 0xFF)
//   7 FE      erases the standby system's LCD/SMDR message area (kMessageArea, 278,136 bytes,
//             seeded with bytes of its own in each system at start); 5 writes into it, and a
//             read at kStandbyBase + kMessageArea sees the standby's copy
// 7, 5, 24 and 8 are refused (status kRefused) outside maintenance mode; writes never touch the
// running system.
// In boot mode (the exchange's own software does not run; the emergency download) only 25, 7,
// 5 and 24 are answered, each with status 0 for done (also 25 'r'): 7 FF erases the active
// system, 5 writes into it and 24 u8 1 answers its sum. Command 21 u8 2, the simulator's,
// leaves boot mode. Command 10 (the system change) restarts the exchange and is the simulator's
// (ZbSim.h). Not thread-safe: the simulator calls it under its own lock.

#include "link/LinkTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CSimFlash {
public:
  static constexpr uint8_t kRefused = 3;
  static constexpr uint8_t kBadRequest = 2;
  static constexpr uint32_t kStandbyBase = 0x400000;
  static constexpr uint32_t kDataBase = 0x800000;
  static constexpr uint32_t kDataSize = 0x100000;
  static constexpr uint32_t kFixSector = 0x8F0000;
  static constexpr uint16_t kMaxRead = 1000;
  static constexpr uint16_t kCopyBlocks = 40;
  static constexpr uint32_t kMessageArea = 0x230000;
  static constexpr uint32_t kMessageAreaSize = 278136;

  CSimFlash();

  // The commands above (the unit's row in CZbSim::Units()), and whether command is one of them.
  static constexpr uint8_t kCommands[] = {
      CMD_READ_ACTIVE_SYSTEM, CMD_MAINTENANCE_MODE, CMD_ERASE,        CMD_WRITE_FLASH,
      CMD_END_FLASH_WRITE,    CMD_READ_MEMORY,      CMD_WRITE_MEMORY, CMD_COPY_SOFTWARE};
  static bool Handles(uint8_t command);
  // Whether boot mode answers the command.
  static bool BootHandles(uint8_t command);
  // The answer frame to a request frame (length, address, command, params, checksum).
  // The copy's progress frames come before the answer, in the same bytes.
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);

  std::vector<uint8_t>& System(int n) { return n == 2 ? m_systems[1] : m_systems[0]; }
  const std::vector<uint8_t>& System(int n) const { return n == 2 ? m_systems[1] : m_systems[0]; }
  int Active() const { return m_active; }
  int Standby() const { return m_active == 1 ? 2 : 1; }
  void SetActive(int n) { m_active = n == 2 ? 2 : 1; }
  bool InMaintenance() const { return m_maintenance; }
  bool InBoot() const { return m_boot; }
  void SetBoot(bool on) {
    m_boot = on;
    m_maintenance = false;
  }
  void SetWriteEcho(bool on) { m_writeEcho = on; }
  // The next times writes to address are refused with status (their address echoed).
  void RefuseWrites(uint32_t address, int times, uint8_t status) {
    m_refuseAddress = address;
    m_refusals = times;
    m_refuseStatus = status;
  }
  // The 16 characters at 0x27C000 of system n.
  std::string VersionOf(int n) const;
  void SetVersionOf(int n, const std::string& version);
  // Reads an S-record file with the program's reader into system n (erased first): 0, or -1
  // when the file cannot be opened or is refused as damaged.
  int LoadFile(int n, const std::string& path);
  // The data memory at 0x800000.
  std::vector<uint8_t>& DataMemory() { return m_dataMemory; }
  int FixSectorErases() const { return m_fixSectorErases; }
  // The message area of system n (1 or 2), and its seed: bytes of the exchange's character set
  // from seed.
  std::vector<uint8_t> MessageArea(int n) const;
  void SetMessageArea(int n, const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> SeededMessageArea(uint32_t seed);

private:
  // Where a memory read or write of count bytes at address lands; null outside the areas (a
  // write only into the data memory).
  uint8_t* Memory(uint32_t address, uint32_t count, bool write);
  // The system that erases and writes reach: the standby one, in boot mode the active one.
  std::vector<uint8_t>& Written() { return System(m_boot ? m_active : Standby()); }

  std::vector<uint8_t> m_systems[2];
  int m_active = 1;
  bool m_maintenance = false;
  bool m_boot = false;
  bool m_writeEcho = true;
  uint32_t m_refuseAddress = 0;
  int m_refusals = 0;
  uint8_t m_refuseStatus = 0;
  std::vector<uint8_t> m_dataMemory;
  int m_fixSectorErases = 0;
};
