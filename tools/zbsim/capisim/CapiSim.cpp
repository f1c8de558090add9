// The simulated ISDN controller (see CapiSimControl.h). One application, one call at a time.
// Everything it keeps is under one mutex; a call's B channel has a receiving and a sending
// thread of its own, stopped (outside the mutex) when the B-channel connection ends.

#include "tools/zbsim/capisim/CapiSimControl.h"

#include "link/CapiMessage.h"
#include "sysdata/ByteOrder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <set>
#include <string>
#include <sys/eventfd.h>
#include <sys/time.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Offers the CAPI 2.0 entry points over a controller simulated in the process, and zbcapisim_
// functions to set it up and look into it. capi20_put_message logs a message and gives an accepted
// one to Handle, whose answers wait in a queue for capi20_get_message. While a B channel is open,
// ReceiveLoop turns device bytes into DATA_B3_IND messages and SendLoop writes and confirms the
// application's blocks. Ending a channel takes two steps: TakeChannel with the mutex held, then
// EndChannel without it, since both threads may need the mutex to finish.
#define ZBCAPISIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using SteadyClock = std::chrono::steady_clock;

// The one application ID given out at registration; putting, getting, waiting and releasing refuse
// any other.
constexpr uint16_t kApplId = 7;
constexpr uint16_t kInfoIllegalController = 0x2002;
constexpr uint16_t kInfoOutOfPlci = 0x2004;
constexpr uint16_t kReasonNormalClearing = 0x3490;
constexpr uint16_t kReasonCallRejected = 0x3495;

// One message that crossed the interface: put is true for the application's, false for those it
// fetched. data is a copy of the payload, because the message itself carries only a pointer.
struct LogEntry {
  bool put;
  unsigned result;
  std::vector<uint8_t> message;
  std::vector<uint8_t> data;
};

// What dialling a number leads to. The defaults also serve numbers not set up, which are therefore
// rejected.
struct Target {
  int outcome = ZBCAPISIM_REJECT;
  std::string device;
};

// The B channel of a call: the device, a wake descriptor, the blocks to send and two threads.
struct Channel {
  int fd = -1;
  // An eventfd that is written once and not read again, so it stays readable and ends every later
  // poll of either thread as well.
  int wake = -1;
  bool stop = false; // under the simulator's mutex
  // Data handle and bytes of each block; SendLoop needs the handle for the confirmation.
  std::deque<std::pair<uint16_t, std::vector<uint8_t>>> sendQueue;
  std::condition_variable sendCv;
  std::thread receiver, sender;
};

struct Sim {
  std::mutex mutex;
  std::condition_variable queueCv;
  // Zero is CAPI's success code, so the library reports itself installed by default.
  unsigned installed = 0;
  unsigned registerResult = 0;
  int controllers = 1;
  std::set<int> refused;
  std::map<std::string, Target> numbers;
  int rate = 64000;
  // How many of the next puts are to fail with a full queue.
  int refusePuts = 0;
  int getCalls = 0;
  bool registered = false;
  unsigned regConnections = 0, regBlocks = 0, regBlockSize = 0;
  std::deque<std::vector<uint8_t>> queue;
  std::vector<uint8_t> current; // the message handed out last: the application's until its next get
  std::map<uint16_t, std::vector<uint8_t>> indications; // DATA_B3_IND bytes until the response
  uint16_t indicationHandle = 0;
  uint16_t messageNumber = 0;
  // Zero means no call and no B-channel connection. Controller 1 gets PLCI 0x101 and NCCI 0x10101.
  uint32_t plci = 0, ncci = 0;
  Target call;
  std::unique_ptr<Channel> channel;
  std::vector<LogEntry> log;
};

// Never destroyed: threads of a B channel may outlive the program's static destructors.
Sim& S() {
  static Sim* s = new Sim;
  return *s;
}

// With the mutex held.
void Queue(Sim& s, std::vector<uint8_t> message) {
  s.queue.push_back(std::move(message));
  s.queueCv.notify_all();
}

uint16_t NextNumber(Sim& s) {
  // Numbers the controller's own indications and wraps from 65535 to 0; the confirmations Handle
  // queues repeat the request's number instead.
  return ++s.messageNumber;
}

void QueueConf(Sim& s, uint16_t command, uint16_t number, uint32_t address, uint16_t info) {
  Queue(s, CapiWriter(kApplId, command, number).Dword(address).Word(info).Finish());
}

void QueueDisconnectB3Ind(Sim& s) {
  Queue(s, CapiWriter(kApplId, CAPI_DISCONNECT_B3_IND, NextNumber(s))
               .Dword(s.ncci)
               .Word(0)
               .Empty()
               .Finish());
}

void QueueDisconnectInd(Sim& s, uint16_t reason) {
  Queue(
      s,
      CapiWriter(kApplId, CAPI_DISCONNECT_IND, NextNumber(s)).Dword(s.plci).Word(reason).Finish());
}

// A DATA_B3_IND for bytes; with the mutex held.
void QueueIndication(Sim& s, std::vector<uint8_t> bytes) {
  uint16_t handle = ++s.indicationHandle;
  // The message will point into these bytes, so they are stored before the address is taken. Map
  // entries do not move when others are added; the pointer holds until the entry is erased.
  std::vector<uint8_t>& kept = s.indications[handle];
  kept = std::move(bytes);
  // Sent in the 64-bit field at the end, with the 32-bit pointer field left at 0.
  uint64_t pointer = reinterpret_cast<uintptr_t>(kept.data());
  Queue(s, CapiWriter(kApplId, CAPI_DATA_B3_IND, NextNumber(s))
               .Dword(s.ncci)
               .Dword(0)
               .Word(static_cast<uint16_t>(kept.size()))
               .Word(handle)
               .Word(0)
               .Qword(pointer)
               .Finish());
}

std::chrono::nanoseconds LineTime(size_t bytes, int rate) {
  // Eight bits a byte: 160 bytes at 64000 bit/s take 20 ms. The rate must be above zero, which the
  // callers check.
  return std::chrono::nanoseconds(static_cast<int64_t>(bytes) * 8 * 1000000000LL / rate);
}

// Sleeps until t unless the channel's wake descriptor is signalled first; false when woken.
bool SleepUntil(const Channel& c, SteadyClock::time_point t) {
  for (;;) {
    // poll counts whole milliseconds, so the remainder below one is slept without watching the
    // wake descriptor. A timed-out or interrupted poll comes round and measures again.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - SteadyClock::now());
    if (left.count() <= 0) {
      std::this_thread::sleep_until(t);
      return true;
    }
    pollfd p{c.wake, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) > 0)
      return false;
  }
}

void ReceiveLoop(Channel* c) {
  Sim& s = S();
  uint8_t buf[2048];
  // The moment by which the simulated line has carried everything read so far.
  auto lineFree = SteadyClock::now();
  for (;;) {
    pollfd p[2] = {{c->fd, POLLIN, 0}, {c->wake, POLLIN, 0}};
    // After EINTR both revents are still 0 from the initialisation, so the checks below simply
    // lead to another poll.
    if (::poll(p, 2, -1) < 0 && errno != EINTR)
      return;
    if (p[1].revents & POLLIN)
      return;
    if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
      continue;
    ssize_t n = ::read(c->fd, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EINTR))
        continue;
      return; // the device end is gone
    }
    int rate;
    {
      // Read for each chunk, so that zbcapisim_set_rate acts on a running call.
      std::lock_guard<std::mutex> lock(s.mutex);
      rate = s.rate;
    }
    if (rate > 0) {
      // A busy line continues from its last end, an idle one from now, so idle time earns no
      // credit. Two chunks of 160 bytes at 64000 bit/s arrive after 20 and 40 ms.
      lineFree = std::max(lineFree, SteadyClock::now()) +
                 std::chrono::duration_cast<SteadyClock::duration>(LineTime(n, rate));
      if (!SleepUntil(*c, lineFree))
        return;
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    // Checked under the mutex that TakeChannel sets it under: once the channel is taken, no more
    // data is queued for it.
    if (c->stop)
      return;
    QueueIndication(s, std::vector<uint8_t>(buf, buf + n));
  }
}

// The device is non-blocking, so a write may take only a part; the rest waits for room, up to 100
// ms a round. A wake-up or a real error abandons what is left.
void WriteAll(const Channel& c, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(c.fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      return;
    pollfd p[2] = {{c.fd, POLLOUT, 0}, {c.wake, POLLIN, 0}};
    ::poll(p, 2, 100);
    if (p[1].revents & POLLIN)
      return;
  }
}

void SendLoop(Channel* c) {
  Sim& s = S();
  auto lineFree = SteadyClock::now();
  for (;;) {
    std::pair<uint16_t, std::vector<uint8_t>> block;
    int rate;
    {
      std::unique_lock<std::mutex> lock(s.mutex);
      c->sendCv.wait(lock, [c] { return c->stop || !c->sendQueue.empty(); });
      // Stopping comes before the queue: blocks still waiting are dropped without a confirmation.
      if (c->stop)
        return;
      // Moved out, so that pacing and writing go on without the mutex.
      block = std::move(c->sendQueue.front());
      c->sendQueue.pop_front();
      rate = s.rate;
    }
    // Paced, the block reaches the far end when the channel has carried it.
    if (rate > 0) {
      lineFree =
          std::max(lineFree, SteadyClock::now()) +
          std::chrono::duration_cast<SteadyClock::duration>(LineTime(block.second.size(), rate));
      if (!SleepUntil(*c, lineFree))
        return;
    }
    WriteAll(*c, block.second);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (c->stop)
      return;
    Queue(s, CapiWriter(kApplId, CAPI_DATA_B3_CONF, NextNumber(s))
                 .Dword(s.ncci)
                 .Word(block.first)
                 .Word(0)
                 .Finish());
  }
}

// Carries the B channel to the call's device; with the mutex held.
void OpenChannel(Sim& s) {
  // Without a device, or when it cannot be opened, the connection stands with no channel, and
  // Handle confirms data at once.
  if (s.call.device.empty())
    return;
  // Non-blocking, so the threads wait only in poll, where the wake descriptor reaches them;
  // O_NOCTTY keeps the device from becoming the controlling terminal.
  int fd = ::open(s.call.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return;
  termios t{};
  // Raw mode, because a terminal's echo and line-end translation would spoil binary data.
  if (::tcgetattr(fd, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
  }
  auto c = std::make_unique<Channel>();
  c->fd = fd;
  c->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // The threads hold a plain pointer. It stays valid as the unique_ptr moves around, because
  // EndChannel joins them before the Channel is destroyed.
  Channel* raw = c.get();
  c->receiver = std::thread([raw] { ReceiveLoop(raw); });
  c->sender = std::thread([raw] { SendLoop(raw); });
  s.channel = std::move(c);
}

// Takes the channel away (with the mutex held); the caller ends it after letting go of the
// mutex, with EndChannel.
std::unique_ptr<Channel> TakeChannel(Sim& s) {
  std::unique_ptr<Channel> c = std::move(s.channel);
  if (c) {
    // A thread may be in one of three places: the flag catches it at the mutex, the descriptor in
    // poll, the notification in the wait for blocks.
    c->stop = true;
    uint64_t one = 1;
    ssize_t w = ::write(c->wake, &one, sizeof one);
    (void)w;
    c->sendCv.notify_all();
  }
  return c;
}

// Must be called without the mutex: a thread waiting for it could not finish, and join would hang.
// The descriptors are closed after the joins, when no thread uses them. Null is allowed.
void EndChannel(std::unique_ptr<Channel> c) {
  if (!c)
    return;
  if (c->receiver.joinable())
    c->receiver.join();
  if (c->sender.joinable())
    c->sender.join();
  ::close(c->fd);
  ::close(c->wake);
}

std::string CalledNumber(const std::vector<uint8_t>& m) {
  // Controller (4), CIP value (2), then the called party number: length, 0x81, digits.
  size_t at = CAPI_HEADER_LEN + 6;
  if (m.size() <= at || m[at] == 0 || m.size() < at + 1 + m[at])
    return {};
  // The length counts the type byte too: a 4 stands for 0x81 and three digits.
  return std::string(m.begin() + static_cast<long>(at + 2),
                     m.begin() + static_cast<long>(at + 1 + m[at]));
}

// Answers a message the application put; with the mutex held. Returns a channel to end.
std::unique_ptr<Channel> Handle(Sim& s, const std::vector<uint8_t>& m, const CapiMessage& d) {
  switch (d.command) {
  case CAPI_CONNECT_REQ: {
    int controller = static_cast<int>(d.address & 0x7F);
    // A second call is refused like an unknown controller; s.plci stays set until the application
    // answers the disconnect indication.
    if (controller < 1 || controller > s.controllers || s.plci) {
      QueueConf(s, CAPI_CONNECT_CONF, d.number, d.address, kInfoIllegalController);
      break;
    }
    if (s.refused.count(controller)) {
      QueueConf(s, CAPI_CONNECT_CONF, d.number, d.address, kInfoOutOfPlci);
      break;
    }
    s.plci = static_cast<uint32_t>(controller) | 0x100;
    auto it = s.numbers.find(CalledNumber(m));
    s.call = it == s.numbers.end() ? Target() : it->second;
    // The request itself succeeds here; how the call goes follows as an indication. An outcome
    // other than answer or reject queues nothing more, so the call stays unanswered.
    QueueConf(s, CAPI_CONNECT_CONF, d.number, s.plci, 0);
    if (s.call.outcome == ZBCAPISIM_ANSWER)
      Queue(s, CapiWriter(kApplId, CAPI_CONNECT_ACTIVE_IND, NextNumber(s))
                   .Dword(s.plci)
                   .Empty()
                   .Empty()
                   .Empty()
                   .Finish());
    else if (s.call.outcome == ZBCAPISIM_REJECT)
      QueueDisconnectInd(s, kReasonCallRejected);
    break;
  }
  case CAPI_CONNECT_B3_REQ:
    // A B-channel connection needs this call's PLCI and a number that answers.
    if (!s.plci || d.address != s.plci || s.call.outcome != ZBCAPISIM_ANSWER) {
      QueueConf(s, CAPI_CONNECT_B3_CONF, d.number, d.address, 0x2003);
      break;
    }
    s.ncci = s.plci | 0x10000;
    QueueConf(s, CAPI_CONNECT_B3_CONF, d.number, s.ncci, 0);
    Queue(s, CapiWriter(kApplId, CAPI_CONNECT_B3_ACTIVE_IND, NextNumber(s))
                 .Dword(s.ncci)
                 .Empty()
                 .Finish());
    OpenChannel(s);
    break;
  case CAPI_DATA_B3_REQ:
    if (!s.ncci || d.address != s.ncci) {
      Queue(s, CapiWriter(kApplId, CAPI_DATA_B3_CONF, d.number)
                   .Dword(d.address)
                   .Word(d.dataHandle)
                   .Word(0x2003)
                   .Finish());
    } else if (s.channel) {
      // log.back() is this very message: capi20_put_message logs it just before calling Handle,
      // under the same lock. SendLoop confirms the block once it has been through WriteAll.
      s.channel->sendQueue.emplace_back(d.dataHandle, s.log.back().data);
      s.channel->sendCv.notify_all();
    } else {
      // No device to write to: the block is confirmed right away and remains only in the log.
      Queue(s, CapiWriter(kApplId, CAPI_DATA_B3_CONF, d.number)
                   .Dword(s.ncci)
                   .Word(d.dataHandle)
                   .Word(0)
                   .Finish());
    }
    break;
  case CAPI_DATA_B3_RESP:
    // The application is done with the bytes, so the pointer it was given ends here.
    s.indications.erase(d.dataHandle);
    break;
  case CAPI_DISCONNECT_B3_REQ:
    QueueConf(s, CAPI_DISCONNECT_B3_CONF, d.number, d.address, s.ncci ? 0 : 0x2003);
    if (s.ncci)
      QueueDisconnectB3Ind(s);
    // The channel goes back to capi20_put_message, which joins its threads after unlocking. s.ncci
    // stays until the application's response.
    return TakeChannel(s);
  case CAPI_DISCONNECT_B3_RESP:
    s.ncci = 0;
    s.indications.clear();
    break;
  case CAPI_DISCONNECT_REQ:
    QueueConf(s, CAPI_DISCONNECT_CONF, d.number, d.address, s.plci ? 0 : 0x2003);
    // The B-channel connection is reported ended before the call that carries it, the order CAPI
    // prescribes.
    if (s.ncci)
      QueueDisconnectB3Ind(s);
    if (s.plci)
      QueueDisconnectInd(s, kReasonNormalClearing);
    return TakeChannel(s);
  case CAPI_DISCONNECT_RESP:
    // Only now can a new CONNECT_REQ succeed.
    s.plci = 0;
    s.ncci = 0;
    s.indications.clear();
    break;
  default:
    break;
  }
  return nullptr;
}

} // namespace

// --- The entry points of the library ---

ZBCAPISIM_EXPORT unsigned capi20_isinstalled() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().installed;
}

ZBCAPISIM_EXPORT unsigned capi20_register(unsigned connections, unsigned blocks, unsigned blockSize,
                                          unsigned* applId) {
  Sim& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.registerResult != 0)
    return s.registerResult;
  s.registered = true;
  s.regConnections = connections;
  s.regBlocks = blocks;
  s.regBlockSize = blockSize;
  *applId = kApplId;
  return 0;
}

ZBCAPISIM_EXPORT unsigned capi20_release(unsigned applId) {
  Sim& s = S();
  std::unique_ptr<Channel> c;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.registered || applId != kApplId)
      return CAPI_ILLEGAL_APPL_ID;
    // Messages not yet fetched are lost and no disconnect is queued, as nobody is registered to
    // read it.
    s.registered = false;
    s.queue.clear();
    s.plci = s.ncci = 0;
    c = TakeChannel(s);
  }
  EndChannel(std::move(c));
  return 0;
}

ZBCAPISIM_EXPORT unsigned capi20_put_message(unsigned applId, unsigned char* message) {
  Sim& s = S();
  std::unique_ptr<Channel> ended;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // The first word of a CAPI message is its total length; the caller's buffer must really hold
    // that many bytes.
    std::vector<uint8_t> m(message, message + zb::GetLe16(message));
    LogEntry entry{true, 0, m, {}};
    CapiMessage d;
    bool decoded = DecodeCapiMessage(m.data(), m.size(), &d);
    // A forced refusal comes before the other checks. Refused messages are logged with their
    // result but do not reach Handle.
    if (s.refusePuts > 0) {
      --s.refusePuts;
      entry.result = CAPI_SEND_QUEUE_FULL;
    } else if (!s.registered || applId != kApplId || !decoded) {
      entry.result = CAPI_ILLEGAL_APPL_ID;
    }
    // Copied during the call, because the message only points at the application's buffer.
    if (entry.result == 0 && d.command == CAPI_DATA_B3_REQ && d.dataPointer)
      entry.data.assign(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(d.dataPointer)),
                        reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(d.dataPointer)) +
                            d.dataLength);
    unsigned result = entry.result;
    // Logged before Handle runs, which reads the data from the last entry. The result was copied
    // out because entry is moved away.
    s.log.push_back(std::move(entry));
    if (result != 0)
      return result;
    ended = Handle(s, m, d);
  }
  EndChannel(std::move(ended));
  return 0;
}

// A library lacking this entry point is built from the same source for the loading tests.
#ifndef ZBCAPISIM_WITHOUT_GET_MESSAGE
ZBCAPISIM_EXPORT unsigned capi20_get_message(unsigned applId, unsigned char** message) {
  Sim& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Counts the calls that find nothing or are refused, too.
  ++s.getCalls;
  if (!s.registered || applId != kApplId)
    return CAPI_ILLEGAL_APPL_ID;
  if (s.queue.empty())
    return CAPI_RECEIVE_QUEUE_EMPTY;
  // Replacing current ends the pointer given out last time. With an empty queue the function has
  // returned already, and the earlier message stays valid.
  s.current = std::move(s.queue.front());
  s.queue.pop_front();
  *message = s.current.data();
  LogEntry entry{false, 0, s.current, {}};
  CapiMessage d;
  if (DecodeCapiMessage(s.current.data(), s.current.size(), &d) && d.command == CAPI_DATA_B3_IND) {
    // The payload is looked up by handle among the kept bytes, so the log holds what the message
    // points to.
    auto it = s.indications.find(d.dataHandle);
    if (it != s.indications.end())
      entry.data = it->second;
  }
  s.log.push_back(std::move(entry));
  return 0;
}
#endif

ZBCAPISIM_EXPORT unsigned capi20_get_profile(unsigned, unsigned char* buffer) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // The buffer must have 64 bytes; apart from the controller count in the first word the profile
  // is all zeros.
  std::fill(buffer, buffer + 64, 0);
  zb::SetLe16(buffer, static_cast<uint16_t>(S().controllers));
  return 0;
}

ZBCAPISIM_EXPORT unsigned char* capi20_get_version(unsigned, unsigned char* buffer) {
  // CAPI 2.0, manufacturer version 1.0.
  zb::SetLe32(buffer, 2);
  zb::SetLe32(buffer + 4, 0);
  zb::SetLe32(buffer + 8, 1);
  zb::SetLe32(buffer + 12, 0);
  return buffer;
}

ZBCAPISIM_EXPORT unsigned capi20_waitformessage(unsigned applId, struct timeval* timeout) {
  Sim& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.registered || applId != kApplId)
    return CAPI_ILLEGAL_APPL_ID;
  // Guards against wake-ups without a message; the message stays queued for capi20_get_message.
  auto ready = [&s] { return !s.queue.empty(); };
  // A null timeout waits without limit, a zero one only looks.
  if (!timeout) {
    s.queueCv.wait(lock, ready);
    return 0;
  }
  auto d = std::chrono::seconds(timeout->tv_sec) + std::chrono::microseconds(timeout->tv_usec);
  return s.queueCv.wait_for(lock, d, ready) ? 0u : static_cast<unsigned>(CAPI_RECEIVE_QUEUE_EMPTY);
}

// --- Control entry points ---

ZBCAPISIM_EXPORT void zbcapisim_reset(void) {
  // Clears call, settings and log, but a registration, the get count and the running numbers carry
  // on.
  Sim& s = S();
  std::unique_ptr<Channel> c;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    c = TakeChannel(s);
    s.installed = 0;
    s.registerResult = 0;
    s.controllers = 1;
    s.refused.clear();
    s.numbers.clear();
    s.rate = 64000;
    s.refusePuts = 0;
    s.queue.clear();
    s.indications.clear();
    s.plci = s.ncci = 0;
    s.call = Target();
    s.log.clear();
  }
  EndChannel(std::move(c));
}

ZBCAPISIM_EXPORT void zbcapisim_set_installed(unsigned result) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().installed = result;
}

ZBCAPISIM_EXPORT void zbcapisim_set_register_result(unsigned result) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().registerResult = result;
}

ZBCAPISIM_EXPORT void zbcapisim_set_controllers(int count) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().controllers = count;
}

ZBCAPISIM_EXPORT void zbcapisim_refuse_controller(int controller) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().refused.insert(controller);
}

ZBCAPISIM_EXPORT void zbcapisim_set_number(const char* number, int outcome,
                                           const char* devicePath) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // Setting a number again replaces its entry. A null path means an answered call without a
  // device.
  S().numbers[number] = Target{outcome, devicePath ? devicePath : ""};
}

ZBCAPISIM_EXPORT void zbcapisim_set_rate(int bitsPerSecond) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().rate = bitsPerSecond;
}

ZBCAPISIM_EXPORT void zbcapisim_remote_clear(void) {
  Sim& s = S();
  std::unique_ptr<Channel> c;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // The far end hangs up: the same indications as for DISCONNECT_REQ, without a confirmation.
    // Both identifiers stay until the application responds.
    if (s.ncci)
      QueueDisconnectB3Ind(s);
    if (s.plci)
      QueueDisconnectInd(s, kReasonNormalClearing);
    c = TakeChannel(s);
  }
  EndChannel(std::move(c));
}

ZBCAPISIM_EXPORT void zbcapisim_refuse_puts(int n) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().refusePuts = n;
}

ZBCAPISIM_EXPORT void zbcapisim_inject_data(const unsigned char* bytes, int size) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // Goes straight into the queue, past the device and the pacing, and needs no open channel.
  QueueIndication(S(), std::vector<uint8_t>(bytes, bytes + size));
}

ZBCAPISIM_EXPORT void zbcapisim_registration(unsigned* connections, unsigned* blocks,
                                             unsigned* blockSize) {
  std::lock_guard<std::mutex> lock(S().mutex);
  *connections = S().registered ? S().regConnections : 0;
  *blocks = S().registered ? S().regBlocks : 0;
  *blockSize = S().registered ? S().regBlockSize : 0;
}

ZBCAPISIM_EXPORT int zbcapisim_b_channel_open(void) {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().channel ? 1 : 0;
}

ZBCAPISIM_EXPORT int zbcapisim_queued(void) {
  std::lock_guard<std::mutex> lock(S().mutex);
  return static_cast<int>(S().queue.size());
}

ZBCAPISIM_EXPORT int zbcapisim_get_calls(void) {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().getCalls;
}

ZBCAPISIM_EXPORT int zbcapisim_log_count(void) {
  std::lock_guard<std::mutex> lock(S().mutex);
  return static_cast<int>(S().log.size());
}

ZBCAPISIM_EXPORT int zbcapisim_log_entry(int i, int* put, unsigned* result, unsigned char* message,
                                         int cap) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (i < 0 || static_cast<size_t>(i) >= S().log.size())
    return -1;
  const LogEntry& e = S().log[static_cast<size_t>(i)];
  *put = e.put ? 1 : 0;
  *result = e.result;
  // At most cap bytes are copied, yet the full length is returned, so a result above cap shows a
  // cut message. A negative cap counts as 0.
  std::copy_n(e.message.begin(), std::min(e.message.size(), static_cast<size_t>(std::max(cap, 0))),
              message);
  return static_cast<int>(e.message.size());
}

ZBCAPISIM_EXPORT int zbcapisim_log_data(int i, unsigned char* data, int cap) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (i < 0 || static_cast<size_t>(i) >= S().log.size())
    return -1;
  const LogEntry& e = S().log[static_cast<size_t>(i)];
  size_t n = std::min(e.data.size(), static_cast<size_t>(std::max(cap, 0)));
  std::copy_n(e.data.begin(), n, data);
  // Here the number of bytes copied is returned, not the full size.
  return static_cast<int>(n);
}

ZBCAPISIM_EXPORT void zbcapisim_clear_log(void) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().log.clear();
}
