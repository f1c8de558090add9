/*
 * Keeps the requests and answers of a block transfer in step by counting both for each block and
 * timing the last of each. After Begin, a block goes through Sent, OnAnswer and BlockDone, the
 * last one through RunDone instead. If either returns a wait, the owner calls WaitLeft after it,
 * until that gives 0.
 */
#include "link/BlockRun.h"

#include "platform/core/Trace.h"

#include <algorithm>
#include <chrono>

namespace {

int MsUntil(zb::Clock::TimePoint t) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(t - zb::clock().now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

void CBlockRun::Begin(uint8_t command) {
  m_state = BETWEEN;
  m_command = command;
  m_complete = false;
  NextBlock();
}

void CBlockRun::Stop() {
  m_state = IDLE;
}

void CBlockRun::NextBlock() {
  m_sends = 0;
  m_answers = 0;
}

void CBlockRun::Sent(int timeoutMs) {
  if (m_state == IDLE)
    return;
  ++m_sends;
  m_timeoutMs = timeoutMs;
  m_lastSend = zb::clock().now();
  m_state = AWAITING;
}

void CBlockRun::TimedOut() {
  if (m_state == AWAITING)
    m_state = BETWEEN;
}

CBlockRun::Verdict CBlockRun::OnAnswer() {
  if (m_state == IDLE)
    return DROP;
  m_lastAnswer = zb::clock().now();
  if (m_state == AWAITING) {
    // One request answered twice gives TAKE, then TWICE, as nothing is owed any more.
    ++m_answers;
    m_state = BETWEEN;
    return TAKE;
  }
  if (Owed() > 0) {
    ++m_answers;
    return DROP;
  }
  ZB_TRACE("command %d answered with no request owed an answer: the run is out of step",
           m_command);
  m_state = IDLE;
  return TWICE;
}

int CBlockRun::StartWait(State state) {
  m_state = state;
  // The quiet time counts from this call, not from the answer taken before it.
  m_lastAnswer = zb::clock().now();
  return WaitLeft();
}

int CBlockRun::BlockDone() {
  if (m_state == IDLE)
    return 0;
  if (m_sends <= 1 && Owed() == 0) {
    // Asked once, answered once: nothing more is owed; the next block goes at once.
    m_state = BETWEEN;
    NextBlock();
    return 0;
  }
  return StartWait(WAITING);
}

int CBlockRun::RunDone() {
  if (m_state == IDLE)
    return 0;
  return StartWait(ENDING);
}

int CBlockRun::WaitLeft() {
  if (!Waiting())
    return 0;
  auto until = m_lastAnswer + std::chrono::milliseconds(kQuietMs);
  // With a time-out of 1000, a block sent twice and answered once waits until 2000 ms after the
  // second request, or longer if the quiet time ends later.
  if (Owed() > 0)
    until = std::max(until, m_lastSend + std::chrono::milliseconds(kLateTimeOuts * m_timeoutMs));
  const int left = MsUntil(until);
  if (left > 0)
    return left;
  if (m_state == ENDING) {
    m_state = IDLE;
    m_complete = true;
  } else {
    m_state = BETWEEN;
    NextBlock();
  }
  return 0;
}
