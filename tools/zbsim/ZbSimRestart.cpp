// The simulated exchange's restart (command 21) and system change (command 10): requests it
// answers by restarting, so that the line drops (at the far end of a dialled call, the call
// ends).

#include "tools/zbsim/ZbSim.h"

#include "link/LinkTypes.h"
#include "sysdata/SysData.h"

bool CZbSim::RestartGate(const std::vector<uint8_t>& frame) {
  if (frame.size() >= 6 && frame[3] == 21) {
    // Restart: the exchange on the cable restarts at once and the line drops.
    bool local = frame[2] == 0;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_restarts;
      m_lastRestart = frame[4];
      if (local)
        RecordRequestLocked(frame);
      if (local && m_flash.InBoot() && frame[4] == kLeaveBoot) {
        // Out of boot mode into the software written, with the system data cleared.
        m_flash.SetBoot(false);
        if (m_seed.size() == m_data->m_dataArea.size())
          m_data->m_dataArea = m_seed;
        SetVersionLocked(m_flash.VersionOf(m_flash.Active()));
        SeedOlder();
      }
    }
    if (local) {
      CloseMaster();
      return true;
    }
  }
  if (frame.size() >= 6 && frame[3] == CMD_CHANGE_SYSTEM && frame[2] == 0) {
    // The system change: the named system becomes the active one, the default clear is applied
    // and the exchange restarts: no answer, the line drops.
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      RecordRequestLocked(frame);
      ChangeSystemLocked(frame[4]);
    }
    CloseMaster();
    return true;
  }
  if (frame.size() >= 6 && (frame[3] == CMD_CHANGE_SYSTEM || frame[3] == CMD_RESTART) &&
      frame[2] == ADDR_DIRECT) {
    // The exchange of a dialled call restarts the same way, without an answer, and drops the
    // call (behind a modem: "NO CARRIER" and the carrier gone). Before the password it refuses
    // like any other request.
    bool restarts = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_dialled.enabled && m_dialledAccepted) {
        RecordRequestLocked(frame);
        if (frame[3] == CMD_CHANGE_SYSTEM)
          ChangeSystemLocked(frame[4]);
        m_dialledAccepted = false;
        restarts = true;
      }
    }
    if (restarts) {
      if (ModemCallEnds())
        CloseMaster();
      return true;
    }
  }
  return false;
}

void CZbSim::ChangeSystemLocked(uint8_t change) {
  int system = change & 0x0F;
  int clear = change >> 4;
  if (system == 1 || system == 2)
    m_flash.SetActive(system);
  if (clear == 1 || clear == 2) {
    std::vector<std::pair<int, std::vector<uint8_t>>> kept;
    if (clear == 2)
      for (int id : kIsdnItems)
        if (CSysItemInfo* item = m_data->GetItem(id))
          kept.push_back({id, std::vector<uint8_t>(item->m_data, item->m_data + item->Bytes())});
    if (m_seed.size() == m_data->m_dataArea.size())
      m_data->m_dataArea = m_seed;
    else
      std::fill(m_data->m_dataArea.begin(), m_data->m_dataArea.end(), 0);
    for (const auto& [id, bytes] : kept)
      std::copy(bytes.begin(), bytes.end(), m_data->GetItem(id)->m_data);
  }
  ++m_systemChanges;
  m_lastSystemChange = change;
  SetVersionLocked(m_flash.VersionOf(m_flash.Active()));
  SeedOlder();
}

int CZbSim::Restarts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_restarts;
}

int CZbSim::LastRestartCode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastRestart;
}

int CZbSim::SystemChanges() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_systemChanges;
}

int CZbSim::LastSystemChange() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastSystemChange;
}
