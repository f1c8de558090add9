#pragma once
// The exchange falls silent at one request of a copy dialog's run (zbsim's SetSilentFrom): the
// case table of the dialog tests that leave such a wait with Escape or the close box, and what
// they look for in the simulator's record.

#include "tools/zbsim/ZbSim.h"

#include <QDialog>
#include <QTest>

#include <cstdint>
#include <ostream>

namespace zbtest {

struct SilentCase {
  const char* name;
  uint8_t command; // silent from the nth request of this command on
  int nth;
  bool closeBox; // else Escape
  int modeOffs;  // the requests 25 0 the exchange receives in all
};

inline void PrintTo(const SilentCase& c, std::ostream* os) {
  *os << c.name;
}

// The requests of command the simulator received; with param >= 0 only those whose first
// parameter byte it is.
inline int CountRequests(const CZbSim& sim, uint8_t command, int param = -1) {
  int n = 0;
  for (const auto& r : sim.Requests())
    n += r[3] == command && (param < 0 || (r.size() > 5 && r[4] == param));
  return n;
}

// Leaves the dialog as the case says: the close box or Escape.
inline void Leave(const SilentCase& c, QDialog& dlg) {
  if (c.closeBox)
    dlg.close();
  else
    QTest::keyClick(&dlg, Qt::Key_Escape);
}

} // namespace zbtest
