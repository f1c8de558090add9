// The block-transfer rule (link/BlockRun.h) against an exchange that answers any request late,
// twice or never, on a clock of the target's own. A transfer of a few blocks is driven as the
// maintenance dialogs drive theirs: each request waits for its answer or its time-out, a
// time-out or a refused answer sends the block again (three sends a block), a taken answer is
// the block's data, and the next block (or the end) comes after the wait the rule asks for.
//
// The exchange: it answers requests in the order they came (no answer overtakes another), each
// answer within two time-outs of its request; the input decides for every request whether it is
// answered once, late (after its time-out), twice (the copy right behind the answer, at the same
// moment), refused (an answer without the data) or never, and how long each answer takes. The
// program sends its next request only after it handled the answers that came at the same moment.
//
// Promise: a transfer that ends as a success holds, for every block, the exchange's data of that
// block; and every transfer ends.

#include "FuzzExchange.h"
#include "FuzzSupport.h"
#include "link/BlockRun.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace {

// The input, a byte at a time; 0 once it is used up.
class Input {
public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

enum Fate { ONCE, LATE, TWICE, REFUSED, NEVER };

struct Answer {
  long at;   // ms
  int block; // whose data it carries
  bool refused;
};

constexpr int kSends = 3;

class Transfer {
public:
  Transfer(Input& in, zbfuzz::InstantClock& clock) : m_in(in), m_clock(clock) {
    m_blocks = 1 + in.Byte() % 5;
    m_timeoutMs = 1000 * (1 + in.Byte() % 10);
  }

  // Runs the transfer; true for a success, with the data taken in taken.
  bool Run(std::vector<int>& taken) {
    taken.assign(static_cast<size_t>(m_blocks), -1);
    m_run.Begin(6);
    Send();
    for (int steps = 0; steps < 10000; ++steps) {
      // The next thing to happen: an answer arriving comes before a timer due at the same
      // moment, and the answers of one moment are all handled before the program goes on.
      const std::optional<long> timer = m_timerAt;
      const bool answerFirst =
          !m_line.empty() && (!timer || m_line.front().at <= *timer);
      if (!answerFirst && !timer)
        return false; // nothing more will happen: the transfer hangs (never the case)
      const long now = answerFirst ? m_line.front().at : *timer;
      Advance(now);
      if (answerFirst) {
        const Answer a = m_line.front();
        m_line.pop_front();
        switch (m_run.OnAnswer()) {
        case CBlockRun::TWICE:
          return false;
        case CBlockRun::DROP:
          break;
        case CBlockRun::TAKE:
          m_timerAt.reset();
          if (a.refused) {
            if (!Again())
              return false;
            break;
          }
          taken[static_cast<size_t>(m_block)] = a.block;
          Done();
          break;
        }
        continue;
      }
      m_timerAt.reset();
      if (m_waiting) {
        const int left = m_run.WaitLeft();
        if (left > 0) {
          m_timerAt = now + left;
          continue;
        }
        m_waiting = false;
        if (m_block + 1 == m_blocks)
          return m_run.Complete();
        ++m_block;
        m_sends = 0;
        Send();
        continue;
      }
      m_run.TimedOut();
      if (!Again())
        return false;
    }
    ZB_FUZZ_CHECK(!"the transfer ends");
    return false;
  }

private:
  void Advance(long ms) {
    m_clock.sleepFor(zb::Clock::Duration(ms - m_now));
    m_now = ms;
  }

  // The block asked for again, while sends remain.
  bool Again() {
    if (m_sends >= kSends)
      return false;
    Send();
    return true;
  }

  void Done() {
    const int wait = m_block + 1 == m_blocks ? m_run.RunDone() : m_run.BlockDone();
    ZB_FUZZ_CHECK(m_block + 1 < m_blocks || wait > 0); // the end check always waits
    m_waiting = true;
    m_timerAt = m_now + wait; // 0: at once, after the answers of this moment
  }

  void Send() {
    ++m_sends;
    m_run.Sent(m_timeoutMs);
    m_timerAt = m_now + m_timeoutMs;
    // The exchange's answer: in order after the answers still to come, within two time-outs.
    const Fate fate = static_cast<Fate>(m_in.Byte() % 5);
    if (fate == NEVER)
      return;
    const long lead = 1 + m_in.Byte() * (m_timeoutMs - 1) / 255; // 1 .. time-out
    long at = m_now + (fate == LATE ? m_timeoutMs + lead : lead - (lead == m_timeoutMs));
    if (!m_line.empty())
      at = std::max(at, m_line.back().at);
    at = std::max(at, m_lastAnswer);
    at = std::min<long>(at, m_now + 2L * m_timeoutMs);
    if (at < m_lastAnswer)
      return; // it cannot come in order within its time: it never comes
    m_lastAnswer = at;
    m_line.push_back({at, m_block, fate == REFUSED});
    if (fate == TWICE)
      m_line.push_back({at, m_block, false});
  }

  Input& m_in;
  zbfuzz::InstantClock& m_clock;
  CBlockRun m_run;
  int m_blocks = 1;
  int m_timeoutMs = 1000;
  int m_block = 0;
  int m_sends = 0;
  long m_now = 0;
  long m_lastAnswer = 0;
  bool m_waiting = false;
  std::optional<long> m_timerAt;
  std::deque<Answer> m_line;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zbfuzz::InstantClock clock;
  zb::setClock(&clock);
  Input in(data, size);
  Transfer transfer(in, clock);
  std::vector<int> taken;
  const bool success = transfer.Run(taken);
  zb::setClock(nullptr);
  if (success)
    for (size_t k = 0; k < taken.size(); ++k)
      ZB_FUZZ_CHECK(taken[k] == static_cast<int>(k));
  return 0;
}
