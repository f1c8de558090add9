#pragma once
// The exchange's two software systems as the system change and the software copy read them:
// which one runs (command 13: 1 means system 0, 2 means system 1) and the 16-character version
// of each (command 4 with 1 for the active system, 2 for the standby one). The reading is three
// steps, each a request and its answer:
//
//   step 1: 13          -> the active system
//   step 2: 4 (active)  -> system 0's version (the active one's when system 0 runs, else the
//   step 3: 4 (other)   -> system 1's version  standby one's)
//
// An answer is taken whole or not at all: a damaged or short answer, a refusal, or an active
// system other than 1 or 2 leaves what it would have told unknown (an empty version, which is
// not valid). Also the addresses in the exchange's data memory of the setting byte and of the
// default-clear byte, chosen by the software version (two tables).

#include <cstdint>
#include <memory>
#include <string>

class CPbxFrame;
class CPbxPacket;

class CSoftwareSystems {
public:
  static constexpr int kReadSteps = 3;

  // The request of a reading step (1 to 3) to the address byte.
  std::unique_ptr<CPbxPacket> Request(int step, uint8_t address) const;
  // The command that answers a reading step.
  static uint8_t AnswerCommand(int step);
  // Takes the answer of a reading step (its header parsed, the cursor on its data); the caller
  // has matched the command. The cursor is left anywhere inside the frame.
  void TakeAnswer(int step, CPbxFrame& frame);
  // The 16 characters of an answer to command 4 (its header parsed, the cursor on its data);
  // empty for a damaged, refused or short answer, or one of another length. The cursor stays.
  static std::string VersionAnswer(const CPbxFrame& frame);

  // 1 or 2; 0 while not known.
  int Active() const { return m_active; }
  // The system to make active, or to copy to: the other one (0 while not known).
  int Other() const { return m_active == 1 ? 2 : m_active == 2 ? 1 : 0; }
  // Version of system 0 or 1 (empty while not read).
  const std::string& Version(int system) const { return m_version[system == 1 ? 1 : 0]; }
  // The active and the standby system's versions.
  const std::string& ActiveVersion() const { return Version(m_active == 2 ? 1 : 0); }
  const std::string& StandbyVersion() const { return Version(m_active == 2 ? 0 : 1); }
  // Both versions read whole and valid, and the active system known.
  bool BothValid() const;
  // Whether system 0 (1) runs: the state texts.
  bool IsActive(int system) const { return m_active == system + 1; }
  void Clear();

  // The data-memory address of the setting byte for software of that version.
  static uint32_t SettingByteAddress(const std::string& version);
  // The data-memory address of the default-clear byte for software of that version.
  static uint32_t DefaultClearAddress(const std::string& version);

private:
  int m_active = 0;
  std::string m_version[2];
};
