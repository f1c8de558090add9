/*
 * A bounded byte buffer between a reader calling Put and a consumer calling TakeFrames, TakeRaw or
 * Discard. Bytes are appended at the end of m_data and removed at the front, so the next frame or
 * modem line is parsed from offset 0. One mutex guards the state; m_dataCv wakes a waiting
 * TakeFrames, m_roomCv a waiting Put. ConsumeFront and TakeModemLine take no lock themselves and
 * need the mutex held.
 */
#include "link/CommMailbox.h"

#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "platform/core/Clock.h"
#include "platform/core/Trace.h"
#include "platform/modem/ModemAnswer.h"

#include <algorithm>
#include <cstring>
#include <string>

int CommMailbox::Put(const uint8_t* bytes, int count, bool* postDataArrived) {
  if (postDataArrived)
    *postDataArrived = false;
  if (count <= 0)
    return 0;
  std::unique_lock<std::mutex> lock(m_mutex);
  m_roomCv.wait(lock, [&] { return m_stopped || m_byteCount < kCapacity; });
  if (m_stopped)
    return 0;
  // With 2000 bytes held and a count of 100, n is 48; the caller offers the other 52 again.
  int n = std::min(count, kCapacity - m_byteCount);
  std::memcpy(m_data + m_byteCount, bytes, static_cast<size_t>(n));
  m_byteCount += n;
  ++m_deposits;
  m_bytesDeposited += static_cast<uint64_t>(n);
  if (postDataArrived)
    *postDataArrived = m_lockCount == 0;
  m_dataCv.notify_all();
  return n;
}

void CommMailbox::Stop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stopped = true;
  m_roomCv.notify_all();
}

// Clears only the stop: buffered bytes and a lost-line mark survive.
void CommMailbox::Restart() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stopped = false;
}

void CommMailbox::SetLineLost(bool lost) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lineLost = lost;
  m_dataCv.notify_all();
}

bool CommMailbox::LineLost() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lineLost;
}

void CommMailbox::SetModemCall(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_modemCall = on;
}

bool CommMailbox::TakeModemLine() {
  int at = 0;
  while (at < m_byteCount && (m_data[at] == '\r' || m_data[at] == '\n'))
    ++at;
  const int start = at;
  while (at < m_byteCount && m_data[at] != '\r' && m_data[at] != '\n')
    ++at;
  // A line without an end that reaches kMaxLine is taken as it stands, so it cannot hold up the
  // buffer for good.
  if (at == m_byteCount && at - start < static_cast<int>(zb::modem::CModemAnswerParser::kMaxLine))
    return false; // the line goes on
  const std::string line(reinterpret_cast<const char*>(m_data) + start,
                         static_cast<size_t>(at - start));
  if (zb::modem::IsCallEndedAnswer(line)) {
    ZB_TRACE("the modem ended the call; %d bytes dropped", m_byteCount);
    ConsumeFront(m_byteCount);
    // Set directly, since SetLineLost would lock the mutex already held here.
    m_lineLost = true;
    m_dataCv.notify_all();
    return true;
  }
  ZB_TRACE("a line of the modem passed over");
  ConsumeFront(at);
  return true;
}

void CommMailbox::Lock() {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_lockCount;
}

void CommMailbox::Unlock() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_lockCount > 0)
    --m_lockCount;
}

int CommMailbox::LockCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lockCount;
}

int CommMailbox::ByteCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_byteCount;
}

uint64_t CommMailbox::BytesDeposited() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bytesDeposited;
}

std::vector<uint8_t> CommMailbox::Peek() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return std::vector<uint8_t>(m_data, m_data + m_byteCount);
}

void CommMailbox::ConsumeFront(int n) {
  // The ranges can overlap, hence memmove; n must lie between 0 and m_byteCount.
  std::memmove(m_data, m_data + n, static_cast<size_t>(m_byteCount - n));
  m_byteCount -= n;
  m_roomCv.notify_all();
}

int CommMailbox::TakeFrames(CPbxFrame& out, int waitMs) {
  zb::Clock& clk = zb::clock();
  auto deadline = clk.now() + std::chrono::milliseconds(waitMs);
  int appended = 0;
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    for (;;) {
      // As a length's high byte 0x0D means at least 3328 bytes, more than kCapacity, so no frame
      // that fits begins with it.
      if (m_modemCall && m_byteCount > 0 && m_data[0] == 0x0D) {
        if (!TakeModemLine())
          break;
        if (m_lineLost)
          return appended;
        continue;
      }
      if (m_byteCount == 1 && m_data[0] == 0x0A) {
        ConsumeFront(1); // a lone line feed before a frame
        break;
      }
      if (m_byteCount < 2)
        break;
      // The length is big-endian and leaves out its own two bytes: 00 06 gives len 6 and a frame
      // of 8 bytes.
      int len = m_data[0] << 8 | m_data[1];
      if (len < 4 || len + 2 > kMaxFrameBytes) {
        ZB_TRACE("malformed frame length %d: %d buffered bytes dropped", len, m_byteCount);
        ConsumeFront(m_byteCount);
        out.m_malformed = true;
        return appended;
      }
      if (len + 2 > m_byteCount)
        break; // incomplete: it stays until the rest arrives
      out.Append(static_cast<size_t>(len + 2), m_data);
      appended += len + 2;
      ConsumeFront(len + 2);
    }
    if (appended > 0 || m_lineLost)
      return appended;
    // The deadline is fixed on entry, so deposits that complete no frame do not prolong the wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clk.now());
    if (left.count() <= 0)
      return appended;
    // An incomplete frame may remain buffered, so a test for held bytes would be true at once and
    // spin; a changed deposit count shows new input.
    uint64_t seen = m_deposits;
    clk.waitFor(m_dataCv, lock, left, [&] { return m_deposits != seen || m_lineLost; });
  }
}

// Ignores frame boundaries, so part of a frame may be taken.
int CommMailbox::TakeRaw(CPbxFrame& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  int n = m_byteCount;
  out.Append(static_cast<size_t>(n), m_data);
  if (n)
    ConsumeFront(n);
  return n;
}

void CommMailbox::Discard() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_byteCount) {
    ZB_TRACE("%d stale bytes dropped before a request", m_byteCount);
    ConsumeFront(m_byteCount);
  }
}
