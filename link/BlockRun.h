#pragma once
// The rule every block transfer with the exchange keeps, so that a run never ends as a success
// over data that belongs to another block. An answer carries no block number, only its command's
// echo, so the run tells answers apart by when they come:
//
// - an answer is taken only while a request of the run awaits one; an answer that comes while
//   none does is never taken;
// - every request is owed its answers: after a request was sent again (a time-out, a refusal),
//   the next block is asked for only once the block's answers are in or can no longer come (two
//   time-outs after its last request) and the line has been quiet for kQuietMs; the surplus
//   answers that come meanwhile are dropped;
// - an answer that no request of the block still owes (an answer sent twice) ends the run as a
//   failure (TWICE): the requests and the answers are out of step, so data taken since may
//   belong to another block;
// - after the last block the line must stay quiet for kQuietMs (the end check): an answer owed
//   to no request then ends the run as a failure too.
//
// The run does not send or wait itself: the owner reports its requests and the answers of its
// command, and waits the time the run asks for (a timer of a dialog's state machine, or the
// link's synchronous wait, CCommLink::WaitQuiet) before it goes on. Times are on the program's
// clock (zb::clock()).

#include "platform/core/Clock.h"

#include <cstdint>

class CBlockRun {
public:
  // How long the line must be quiet before the next block or the end of a run.
  static constexpr int kQuietMs = 300;
  // How long after a request its answer may still come, in time-outs of the request.
  static constexpr int kLateTimeOuts = 2;

  enum Verdict {
    DROP, // not taken: no run, or a surplus answer the block is owed
    TAKE, // the awaited answer
    TWICE // an answer owed to no request: the run has failed
  };

  // A run of command starts; nothing is awaited yet.
  void Begin(uint8_t command);
  // The run ended in any other way (failure, cancel): answers are no longer looked at.
  void Stop();
  bool Running() const { return m_state != IDLE; }
  uint8_t Command() const { return m_command; }

  // A request of the current block went out (the first or again); its answer is awaited for
  // timeoutMs.
  void Sent(int timeoutMs);
  // The awaited request's time-out passed: nothing is awaited until the next Sent.
  void TimedOut();
  // An answer of the run's command came.
  Verdict OnAnswer();

  // The current block's answer was taken and kept. The milliseconds to wait before the next
  // block is asked for (0: at once).
  int BlockDone();
  // The last block's answer was taken and kept: the milliseconds of the end check.
  int RunDone();
  // The wait asked for has passed: the milliseconds still to wait (answers came meanwhile), or 0
  // when the next block may go (after BlockDone) or the run is complete (after RunDone).
  int WaitLeft();
  // Whether the run waits before its next block or its end.
  bool Waiting() const { return m_state == WAITING || m_state == ENDING; }
  // Whether the end check has passed: the run is complete.
  bool Complete() const { return m_complete; }

private:
  enum State { IDLE, AWAITING, BETWEEN, WAITING, ENDING };
  // The answers the current block is still owed: its requests less the answers that came.
  int Owed() const { return m_sends - m_answers; }
  int StartWait(State state);
  void NextBlock();

  State m_state = IDLE;
  uint8_t m_command = 0;
  int m_sends = 0;   // requests of the current block
  int m_answers = 0; // answers that came for it, taken or dropped
  int m_timeoutMs = 0;
  bool m_complete = false;
  zb::Clock::TimePoint m_lastSend{};
  zb::Clock::TimePoint m_lastAnswer{};
};
