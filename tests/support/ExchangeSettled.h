#pragma once
// Whether nothing is under way between the program's link and the simulated exchange: every byte
// the program wrote was handled (and answered) by the exchange, and every byte the exchange wrote
// has reached the link's mailbox and been taken from it. True without a link: nothing can come.
// A test that fires a time-out or a quiet wait only then never lets one pass an answer on its way,
// however slow the machine; one that goes on to its next case only once every answer is in finds
// none of the last case coming late (what is left in the mailbox of a failed transfer goes with
// the next request).

#include "link/CommLink.h"
#include "tools/zbsim/ZbSim.h"

namespace zbtest {

// The first half: every answer is in the mailbox (taken or not).
inline bool ExchangeAnswered(const CZbSim& sim) {
  CCommLink* link = CurrentCommLink();
  if (link == nullptr)
    return true;
  const CZbSim::LineTotals t = sim.Totals();
  return t.handled == link->BytesWritten() && t.written == link->Mailbox().BytesDeposited();
}

inline bool ExchangeSettled(const CZbSim& sim) {
  CCommLink* link = CurrentCommLink();
  return ExchangeAnswered(sim) && (link == nullptr || link->Mailbox().ByteCount() == 0);
}

} // namespace zbtest
