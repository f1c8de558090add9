// The simulated software copy between the two exchanges of a relayed connection: command 8
// with (origin exchange, origin system) sent to the origin copies that system into the other
// exchange's standby system.

#include "tools/zbsim/ZbSim.h"

#include "link/LinkTypes.h"

#include <algorithm>

namespace {

// Copies a software system from one exchange of a relayed connection to the other. PbxCopyGate
// first decides whether the frame is such a copy at all, then whether origin and destination allow
// it, and finally copies and puts the progress frames and the closing answer into one reply. The
// setters below change the remote flash directly and keep m_relay.version in step with its active
// system.
constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kOriginLocal = 1;
constexpr uint8_t kOriginRemote = 2;

} // namespace

// False leaves the frame to other handling with *reply untouched; true means that *reply holds the
// answer.
bool CZbSim::PbxCopyGate(const std::vector<uint8_t>& frame, std::vector<uint8_t>* reply) {
  const uint8_t address = frame[2];
  const uint8_t* params = frame.data() + 4;
  // Four bytes precede the parameters and the checksum follows them, so a 7-byte frame has two.
  // Fewer than five bytes would wrap this unsigned count.
  const size_t count = frame.size() - 5;
  if (!m_relay.enabled || frame[3] != CMD_COPY_SOFTWARE || count != 2 ||
      (params[0] != kOriginLocal && params[0] != kOriginRemote))
    return false; // a copy inside one exchange, or no relay: the exchange's own business
  if (address == ADDR_REMOTE && !(m_relayStands && m_relayLoggedIn))
    return false; // the relay's gate refuses it
  if (address != ADDR_LOCAL && address != ADDR_REMOTE)
    return false;
  auto answer = [](uint8_t status) {
    return MakeFrame(kAnswerKind, CMD_COPY_SOFTWARE, status, {});
  };
  const bool fromRemote = address == ADDR_REMOTE;
  // The origin must be the exchange addressed: 1 at the local address, 2 at the remote one. The
  // second parameter picks its active (1) or standby (2) system.
  if (params[0] != (fromRemote ? kOriginRemote : kOriginLocal) ||
      (params[1] != 1 && params[1] != 2)) {
    *reply = answer(CSimFlash::kBadRequest);
    return true;
  }
  CSimFlash& origin = fromRemote ? m_remoteFlash : m_flash;
  CSimFlash& destination = fromRemote ? m_flash : m_remoteFlash;
  if (!m_relayStands || !destination.InMaintenance()) {
    *reply = answer(CSimFlash::kRefused);
    return true;
  }
  const std::vector<uint8_t>& from =
      origin.System(params[1] == 1 ? origin.Active() : origin.Standby());
  std::vector<uint8_t>& to = destination.System(destination.Standby());
  reply->clear();
  const size_t block = from.size() / CSimFlash::kCopyBlocks;
  for (uint16_t done = 1; done <= CSimFlash::kCopyBlocks; ++done) {
    const size_t at = (done - 1u) * block;
    // The last block takes the remainder: 1003 bytes in 10 blocks would be nine of 100 and one of
    // 103. The destination must be no smaller than the origin.
    const size_t n = done == CSimFlash::kCopyBlocks ? from.size() - at : block;
    std::copy(from.begin() + static_cast<long>(at), from.begin() + static_cast<long>(at + n),
              to.begin() + static_cast<long>(at));
    // The blocks done go high byte first, but the total has a fixed zero high byte, so kCopyBlocks
    // must stay below 256.
    auto progress = MakeFrame(KIND_PROGRESS, 0, 0,
                              {static_cast<uint8_t>(done >> 8), static_cast<uint8_t>(done), 0,
                               static_cast<uint8_t>(CSimFlash::kCopyBlocks)});
    reply->insert(reply->end(), progress.begin(), progress.end());
  }
  auto done = answer(0);
  reply->insert(reply->end(), done.begin(), done.end());
  return true;
}

// --- The tests' access to the remote exchange's program memory ---

void CZbSim::SetRemoteSoftwareSystem(int n, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto& s = m_remoteFlash.System(n);
  // Surplus bytes are cut off; a short input leaves the rest of the system as it was.
  std::copy(bytes.begin(), bytes.begin() + static_cast<long>(std::min(bytes.size(), s.size())),
            s.begin());
  if (n == m_remoteFlash.Active())
    m_relay.version = m_remoteFlash.VersionOf(n);
}

void CZbSim::SetRemoteSystemVersion(int n, const std::string& version) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_remoteFlash.SetVersionOf(n, version);
  if (n == m_remoteFlash.Active())
    m_relay.version = m_remoteFlash.VersionOf(n);
}

bool CZbSim::RemoteInMaintenanceMode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_remoteFlash.InMaintenance();
}
