#pragma once
// What the fuzz targets that play the exchange share: a clock on which time passes only when
// something waits for it, and then at once; a link host without a main window; and the link,
// an ISDN data call whose channel the target is, with no reader thread (one thread: the target
// hands the answers over itself).

#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/LinkTypes.h"
#include "platform/core/Clock.h"
#include "shell/LinkHost.h"

namespace zbfuzz {

class InstantClock final : public zb::Clock {
public:
  TimePoint now() const override { return m_now; }
  void sleepFor(Duration d) override { m_now += d; }
  bool waitFor(std::condition_variable&, std::unique_lock<std::mutex>&, Duration d,
               const std::function<bool()>& pred) override {
    if (pred())
      return true;
    m_now += d;
    return pred();
  }

private:
  TimePoint m_now{};
};

class NoWindowHost final : public ILinkHost {
public:
  bool HasMainWindow() const override { return false; }
};

// The current link, made as an ISDN link on the channel set with SetIsdnChannel when there is
// none, its reader stopped.
inline CCommLink* IsdnLink() {
  CCommLink* link = CurrentCommLink();
  if (!link) {
    link = GetCommLink(LINK_ISDN, -1);
    StopComm();
  }
  return link;
}

} // namespace zbfuzz
