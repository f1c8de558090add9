// The simulated exchange's relay: the remote exchange that the exchange on the cable calls for
// the program (command 15), its password gate and its own image at address 2.

#include "tools/zbsim/ZbSim.h"

#include "link/LinkTypes.h"
#include "sysdata/SysData.h"

#include <algorithm>

namespace {

// Plays the remote exchange behind the local one. RelayGate takes a connect or release at the
// local address, then wants the password at the remote address before it serves items, versions
// and program memory there. m_relayStands and m_relayLoggedIn record how far that has come;
// release, restart and system change clear both. The remote side has its own items in m_remoteData
// and its own systems in m_remoteFlash, apart from those of the local exchange.
constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kStatusUnreachable = 1;
constexpr uint8_t kStatusBadRequest = 2;
constexpr uint8_t kStatusWrongPassword = 5;
constexpr uint8_t kStatusAnotherTerminal = 7;

bool Listed(const std::vector<std::string>& list, const std::string& number) {
  return std::find(list.begin(), list.end(), number) != list.end();
}

// n and n characters at at, when the frame holds them before its checksum.
bool ReadCounted(const std::vector<uint8_t>& frame, size_t& at, std::string& text) {
  // The last byte is the checksum and is kept out of the text. On failure at and text stay
  // unchanged; the frame must not be empty.
  if (at + 1 > frame.size() - 1)
    return false;
  size_t n = frame[at];
  if (at + 1 + n > frame.size() - 1)
    return false;
  text.assign(frame.begin() + static_cast<long>(at + 1),
              frame.begin() + static_cast<long>(at + 1 + n));
  // Moves to the next field: a 3 at position 4 with three characters behind it leaves at on 8.
  at += 1 + n;
  return true;
}

} // namespace

void CZbSim::SetRelay(const SimRelay& relay) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_relay = relay;
  // Made once and then kept, so the remote items outlast a later SetRelay.
  if (!m_remoteData)
    m_remoteData = std::make_unique<CSysData>();
  std::string v = relay.version;
  // Version texts are 16 characters: a shorter one is padded with spaces, a longer one cut.
  v.resize(16, ' ');
  m_remoteFlash.SetVersionOf(m_remoteFlash.Active(), v);
  // New settings end a standing relay; the program has to connect and log in again.
  m_relayStands = false;
  m_relayLoggedIn = false;
}

bool CZbSim::RelayStands() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_relayStands;
}

bool CZbSim::RelayLoggedIn() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_relayLoggedIn;
}

std::string CZbSim::RelayNumber() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_relayNumber;
}

void CZbSim::FillRemoteRandom(uint32_t seed) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_remoteData)
    m_remoteData = std::make_unique<CSysData>();
  FillItemsRandom(*m_remoteData, seed);
}

std::vector<uint8_t> CZbSim::RemoteSoftwareSystem(int n) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_remoteFlash.System(n);
}

int CZbSim::RemoteActiveSystem() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_remoteFlash.Active();
}

std::vector<uint8_t> CZbSim::RemoteImage() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A copy, empty as long as neither SetRelay nor FillRemoteRandom has created the data.
  return m_remoteData ? m_remoteData->m_dataArea : std::vector<uint8_t>();
}

std::vector<uint8_t> CZbSim::RemoteItemBytes(int id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CSysItemInfo* item = m_remoteData ? m_remoteData->GetItem(id) : nullptr;
  if (!item)
    return {};
  return std::vector<uint8_t>(item->m_data, item->m_data + item->Bytes());
}

std::vector<std::vector<uint8_t>> CZbSim::RequestsTo(uint8_t address) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::vector<uint8_t>> to;
  for (const auto& r : m_requests)
    if (r.size() > 2 && r[2] == address)
      to.push_back(r);
  return to;
}

// False leaves the frame to the local exchange's own handling. True means that it is dealt with;
// an empty reply then stands for no answer.
bool CZbSim::RelayGate(const std::vector<uint8_t>& frame, std::vector<uint8_t>* reply) {
  if (!m_relay.enabled)
    return false;
  const uint8_t address = frame[2];
  const uint8_t command = frame[3];
  auto error = [](uint8_t status) { return MakeFrame(KIND_ERROR, ERROR_ANSWER, status, {}); };
  if (address == ADDR_LOCAL) {
    if (command == CMD_RELEASE_RELAYED) {
      m_relayStands = false;
      m_relayLoggedIn = false;
      reply->clear();
      return true;
    }
    if (command != CMD_RELAYED_CONNECT)
      return false; // the local exchange's own business
    // Number and code follow each other as counted texts and must end exactly at the checksum; a
    // surplus byte makes the request malformed.
    size_t at = 4;
    std::string number, code;
    bool wellFormed =
        ReadCounted(frame, at, number) && ReadCounted(frame, at, code) && at == frame.size() - 1;
    // Kept for failed connects too, and empty when the number itself could not be read.
    m_relayNumber = number;
    // Returns before the flags are touched, so an earlier relay keeps its state.
    if (wellFormed && Listed(m_relay.silent, number)) {
      reply->clear();
      return true;
    }
    // A malformed frame or wrong code outranks a refused number: both together give 2, not 1.
    uint8_t status = 0;
    if (!wellFormed || code != m_relay.code)
      status = kStatusBadRequest;
    else if (Listed(m_relay.refused, number))
      status = kStatusUnreachable;
    // Each answered connect replaces the earlier relay, so a failed one ends it and a good one
    // needs the password anew.
    m_relayStands = status == 0;
    m_relayLoggedIn = false;
    *reply = MakeFrame(kAnswerKind, CMD_RELAYED_CONNECT, status, {});
    return true;
  }
  if (address != ADDR_REMOTE)
    return false;
  if (!m_relayStands) {
    *reply = error(kStatusBadRequest);
    return true;
  }
  if (command == CMD_PASSWORD) {
    size_t at = 4;
    std::string text;
    bool wellFormed = ReadCounted(frame, at, text) && at == frame.size() - 1;
    // A status set by the test wins even over the right password, then comes the other terminal.
    // The text must be prefix and password joined: "12" and "34" expect "1234".
    uint8_t status;
    if (m_relay.status >= 0)
      status = static_cast<uint8_t>(m_relay.status);
    else if (m_relay.anotherTerminal)
      status = kStatusAnotherTerminal;
    else if (!wellFormed || text != m_relay.prefix + m_relay.password)
      status = kStatusWrongPassword;
    else
      status = 0;
    // A failed attempt also takes back an earlier login.
    m_relayLoggedIn = status == 0;
    *reply = MakeFrame(kAnswerKind, CMD_PASSWORD, status, {});
    return true;
  }
  if (!m_relayLoggedIn) {
    *reply = error(kStatusBadRequest);
    return true;
  }
  switch (command) {
  case CMD_READ_VERSION: {
    // (u8 2: the standby system's)
    std::string v = frame.size() >= 6 && frame[4] == 2
                        ? m_remoteFlash.VersionOf(m_remoteFlash.Standby())
                        : m_relay.version;
    v.resize(16, ' ');
    *reply = MakeFrame(kAnswerKind, CMD_READ_VERSION, 0, std::vector<uint8_t>(v.begin(), v.end()));
    return true;
  }
  // Works on the remote items, which must exist by now; SetRelay creates them.
  case CMD_READ_ITEM:
  case CMD_WRITE_ITEM:
    *reply = AnswerItems(frame, *m_remoteData);
    return true;
  case CMD_RESTART:
    // The remote exchange restarts: its call ends.
    m_relayStands = false;
    m_relayLoggedIn = false;
    reply->clear();
    return true;
  case CMD_RELAYED_STEP_RESET:
    *reply = MakeFrame(kAnswerKind, CMD_RELAYED_STEP_RESET, 0, {});
    return true;
  case CMD_CHANGE_SYSTEM:
    // The remote exchange starts the named system and restarts: its call ends.
    if (frame.size() >= 6) {
      // Only the low four bits name the system: 0x12 starts system 2. The version follows, because
      // CMD_READ_VERSION reports m_relay.version for the active system.
      m_remoteFlash.SetActive(frame[4] & 0x0F);
      m_relay.version = m_remoteFlash.VersionOf(m_remoteFlash.Active());
    }
    m_relayStands = false;
    m_relayLoggedIn = false;
    reply->clear();
    return true;
  default:
    // The program memory of the remote exchange: its two systems and maintenance mode.
    if (CSimFlash::Handles(command)) {
      *reply = m_remoteFlash.Answer(frame);
      return true;
    }
    *reply = error(kStatusBadRequest);
    return true;
  }
}
