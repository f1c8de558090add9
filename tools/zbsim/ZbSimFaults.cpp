// The simulated exchange's faults of a real line: the switches tests set, and the reply as the
// fault set for it goes on the line.

#include "tools/zbsim/ZbSim.h"

#include "sysdata/ByteOrder.h"

#include <thread>

namespace {

constexpr uint8_t kAnswerKind = 0x01;

} // namespace

// Answers one request with an error frame in place of its normal reply. It works once: setting
// m_errorCommand to -1 disarms it, as no command byte equals -1. The request is still recorded.
bool CZbSim::ErrorAnswerGate(const std::vector<uint8_t>& frame) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (frame[3] != m_errorCommand)
    return false;
  m_errorCommand = -1;
  RecordRequestLocked(frame);
  // Copied while the lock is held, because the line is written after the unlock and a test may set
  // a new status meanwhile.
  const uint8_t status = m_errorStatus;
  lock.unlock();
  WriteLine(MakeFrame(0x80, 0, status, {}));
  return true;
}

void CZbSim::WriteHeldReply() {
  std::vector<uint8_t> held;
  int heldPause = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The swap empties m_held under the lock, so a held reply is written once, and neither the
    // write nor the pause keeps the mutex.
    held.swap(m_held);
    heldPause = m_heldPause;
  }
  if (!held.empty()) {
    // A reply held back comes late: after the request that followed it.
    WriteLine(held);
    std::this_thread::sleep_for(std::chrono::milliseconds(heldPause));
  }
}

void CZbSim::CountTowardsSilenceLocked(uint8_t command) {
  // The countdown moves only for the armed command. Set to 3, it goes 2, 1, 0 and silence begins
  // at the third such request; it then lasts until SetSilent(false).
  if (command == m_silentCommand && --m_silentCountdown == 0) {
    m_silent = true;
    m_silentCommand = -1;
  }
}

// Counts this reply, both overall and for its command, and takes out whatever fault is due for it.
// The counts rise before the lookup, so the first reply is number 1.
CZbSim::PendingFault CZbSim::TakeFaultLocked(uint8_t command) {
  PendingFault fault;
  ++m_replies;
  auto it = m_faults.find(m_replies);
  if (it != m_faults.end()) {
    fault = it->second;
    m_faults.erase(it);
  }
  // When both kinds of fault fall on the same reply, the one set for the command wins, and the
  // general one is used up all the same.
  auto byCommand = m_commandFaults.find({command, ++m_commandReplies[command]});
  if (byCommand != m_commandFaults.end()) {
    fault = byCommand->second;
    m_commandFaults.erase(byCommand);
  }
  // Silence overrides any fault found, but the counting and erasing above go on, so faults due
  // during silence are spent.
  if (m_silent)
    fault.fault = SIM_FAULT_SILENCE;
  return fault;
}

// Cases that break change the reply and leave the write to the last line; cases that return have
// done all their own writing, or none. In a reply the data starts at byte 5 and ends before the
// checksum, the last byte.
void CZbSim::WriteFaulted(const std::vector<uint8_t>& frame, std::vector<uint8_t> reply,
                          const PendingFault& fault) {
  switch (fault.fault) {
  case SIM_FAULT_SILENCE:
    return;
  case SIM_FAULT_DROP_LINE:
    ModemCallEnds(); // a modem says so before its carrier goes
    CloseMaster();
    return;
  case SIM_FAULT_DELAY:
    std::this_thread::sleep_for(std::chrono::milliseconds(fault.param));
    break;
  case SIM_FAULT_GARBAGE:
    reply.insert(reply.begin(), fault.bytes.begin(), fault.bytes.end());
    break;
  case SIM_FAULT_BAD_CHECKSUM:
    // Adding 1 modulo 256 gives a different value for every byte, so the checksum cannot stay
    // right by chance.
    reply.back() = static_cast<uint8_t>(reply.back() + 1);
    break;
  // Notice and reply go out in one write, so the reader may get both frames in a single read.
  case SIM_FAULT_NOTICE_BEFORE: {
    auto notice = MakeFrame(0x80, 1, static_cast<uint8_t>(fault.param), {});
    reply.insert(reply.begin(), notice.begin(), notice.end());
    break;
  }
  case SIM_FAULT_NOTICE_AFTER: {
    auto notice = MakeFrame(0x80, 1, static_cast<uint8_t>(fault.param), {});
    reply.insert(reply.end(), notice.begin(), notice.end());
    break;
  }
  case SIM_FAULT_ERROR_ANSWER:
    reply = MakeFrame(0x80, 0, static_cast<uint8_t>(fault.param), {});
    break;
  case SIM_FAULT_REFUSE:
    // (the copy's answer comes after its progress frames: the refusal takes their place)
    reply = reply.size() == zb::GetBe16(reply.data()) + 2u
                ? MakeFrame(reply[2], reply[3], static_cast<uint8_t>(fault.param), {})
                : MakeFrame(kAnswerKind, frame[3], static_cast<uint8_t>(fault.param), {});
    break;
  case SIM_FAULT_ECHO_ADDRESS:
    // Ten bytes is the least that holds four data bytes. They are overwritten high byte first:
    // 0x12345678 goes out as 12 34 56 78. Shorter replies go out unchanged.
    if (reply.size() >= 10) {
      std::vector<uint8_t> data(reply.begin() + 5, reply.end() - 1);
      for (int i = 0; i < 4; ++i)
        data[static_cast<size_t>(i)] =
            static_cast<uint8_t>(static_cast<uint32_t>(fault.param) >> (24 - 8 * i));
      reply = MakeFrame(reply[2], reply[3], reply[4], data);
    }
    break;
  case SIM_FAULT_WRONG_COMMAND: {
    std::vector<uint8_t> data(reply.begin() + 5, reply.end() - 1);
    // Building the frame anew keeps its length and checksum right, so the command alone is wrong.
    reply = MakeFrame(reply[2], static_cast<uint8_t>(reply[3] + 1), reply[4], data);
    break;
  }
  case SIM_FAULT_WRONG_DATA:
    if (reply.size() > 6) {
      std::vector<uint8_t> data(reply.begin() + 5, reply.end() - 1);
      // The sum wraps at 256, so a param that is a multiple of 256 changes nothing.
      data.back() = static_cast<uint8_t>(data.back() + fault.param);
      reply = MakeFrame(reply[2], reply[3], reply[4], data);
    }
    break;
  case SIM_FAULT_WRONG_LENGTH: {
    std::vector<uint8_t> data(reply.begin() + 5, reply.end() - 1);
    // The frame stays well formed with its length field matching; it is the data that is two bytes
    // longer than the request calls for.
    data.push_back(0);
    data.push_back(0);
    reply = MakeFrame(reply[2], reply[3], reply[4], data);
    break;
  }
  case SIM_FAULT_SPLIT: {
    size_t pieces = static_cast<size_t>(std::max(fault.param, 2));
    // Rounded up, so the last piece may be shorter: 10 bytes in 3 pieces go as 4, 4 and 2.
    // Rounding can also give fewer pieces than asked: 6 bytes in 4 go as three pairs.
    size_t step = (reply.size() + pieces - 1) / pieces;
    for (size_t at = 0; at < reply.size(); at += step) {
      if (at)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      WriteLine(std::vector<uint8_t>(reply.begin() + static_cast<long>(at),
                                     reply.begin() +
                                         static_cast<long>(std::min(at + step, reply.size()))));
    }
    return;
  }
  case SIM_FAULT_PROGRESS_BEFORE:
    WriteLine(MakeFrame(
        0x40, 0, 0,
        {static_cast<uint8_t>(fault.param >> 8), static_cast<uint8_t>(fault.param), 0, 100}));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    break;
  case SIM_FAULT_LATE:
  // The reply is kept for WriteHeldReply to send later. There is room for one: a second late reply
  // replaces the first. The duplicate form also sends it now, before the mutex is taken.
  case SIM_FAULT_DUPLICATE_LATE: {
    if (fault.fault == SIM_FAULT_DUPLICATE_LATE)
      WriteLine(reply);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = reply;
    m_heldPause = fault.param;
    return;
  }
  case SIM_FAULT_DUPLICATE:
    WriteLine(reply);
    std::this_thread::sleep_for(std::chrono::milliseconds(fault.param));
    break;
  case SIM_FAULT_DROP_AFTER:
    WriteLine(reply);
    std::this_thread::sleep_for(std::chrono::milliseconds(fault.param));
    CloseMaster();
    return;
  default:
    break;
  }
  WriteLine(reply);
}

void CZbSim::SetSilent(bool silent) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_silent = silent;
}

void CZbSim::SetSilentFrom(uint8_t command, int nth) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_silentCommand = command;
  // At least 1, since a countdown starting at 0 would step to -1 and miss the test for zero.
  m_silentCountdown = std::max(nth, 1);
}

void CZbSim::SetErrorAnswerTo(uint8_t command, uint8_t status) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_errorCommand = command;
  m_errorStatus = status;
}

void CZbSim::SetReplyDelay(int ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_delayMs = ms;
}

void CZbSim::SetFault(int nth, SimFault fault, int param, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // nth counts from now: after 5 replies, nth 1 is stored under 6. A second fault for the same
  // reply replaces the first, and nth below 1 names a reply already counted, so it does not fire.
  m_faults[m_replies + nth] = PendingFault{fault, param, std::move(bytes)};
}

void CZbSim::SetCommandFault(uint8_t command, int nth, SimFault fault, int param) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // No bytes are stored, so SIM_FAULT_GARBAGE set this way adds nothing to the reply.
  m_commandFaults[{command, m_commandReplies[command] + nth}] = PendingFault{fault, param, {}};
}

// Drops the pending faults and a held reply. The reply counts, silence and an armed error answer
// stay as they are.
void CZbSim::ClearFaults() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults.clear();
  m_commandFaults.clear();
  m_held.clear();
}
