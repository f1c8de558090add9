#pragma once
// What the fuzz targets that play the exchange share: a clock on which time passes only when
// something waits for it, and then at once; a link host without a main window; the link, an
// ISDN data call whose channel the target is, with no reader thread (one thread: the target
// hands the answers over itself); the handing over of an answer into that link's mailbox; and
// an answer shaped for a request by the input.

#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/LinkTypes.h"
#include "platform/core/Clock.h"
#include "shell/LinkHost.h"
#include "tools/zbsim/ZbSim.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

using Bytes = std::vector<uint8_t>;

// The big-endian word at at, 0 past the end.
inline uint16_t Word(const Bytes& b, size_t at) {
  return at + 1 < b.size() ? static_cast<uint16_t>(b[at] << 8 | b[at + 1]) : 0;
}

// Into the current link's mailbox, as much as it has room for (a full mailbox would wait for a
// reader that does not run).
inline void DeliverToMailbox(const Bytes& answer) {
  CCommLink* link = CurrentCommLink();
  if (!link || answer.empty())
    return;
  CommMailbox& box = link->Mailbox();
  const int room = CommMailbox::kCapacity - box.ByteCount();
  const int n = std::min(room, static_cast<int>(answer.size()));
  bool post = false;
  if (n > 0)
    box.Put(answer.data(), n, &post);
}

// What a sound answer to the request would be, and how far the input may reshape it.
struct AnswerShape {
  uint8_t command = 0;
  size_t length = 0;    // the data length that fits the request
  uint8_t status = 0;   // the status of a sound answer
  size_t rawMost = 300; // the most of the input's bytes passed on as they are
  bool strays = false;  // whether an error notice or stray bytes may come around the answer
};

// An answer made of the input (none once the input is used up). Its first byte picks how:
// (how & 3) == 0 the input's bytes as they are; else a frame of the command with data of the
// input (how & 4: of a length the input gives) padded with zeros, the input's status (how & 8),
// the input's kind (how & 16), cut short (how & 32), one byte damaged (how & 64) and, where
// strays are allowed, an error notice or bytes of the input before or after it (how & 128).
inline Bytes ShapedAnswer(FuzzedDataProvider* in, const AnswerShape& shape) {
  if (!in || in->remaining_bytes() == 0)
    return {};
  const uint8_t how = in->ConsumeIntegral<uint8_t>();
  if ((how & 3) == 0)
    return in->ConsumeBytes<uint8_t>(in->ConsumeIntegralInRange<size_t>(0, shape.rawMost));
  size_t length = shape.length;
  if (how & 4)
    length = in->ConsumeIntegralInRange<size_t>(0, 1100);
  const uint8_t status = (how & 8) ? in->ConsumeIntegral<uint8_t>() : shape.status;
  const uint8_t kind = (how & 16) ? in->ConsumeIntegral<uint8_t>() : 0x01;
  Bytes data = in->ConsumeBytes<uint8_t>(length);
  data.resize(length, 0);
  Bytes answer = CZbSim::MakeFrame(kind, shape.command, status, data);
  if (how & 32)
    answer.resize(in->ConsumeIntegralInRange<size_t>(0, answer.size()));
  if ((how & 64) && !answer.empty())
    answer[in->ConsumeIntegralInRange<size_t>(0, answer.size() - 1)] ^=
        in->ConsumeIntegral<uint8_t>();
  if (shape.strays && (how & 128)) {
    const Bytes extra = in->ConsumeBool()
                            ? CZbSim::MakeFrame(0x80, 1, in->ConsumeIntegral<uint8_t>(), {})
                            : in->ConsumeBytes<uint8_t>(8);
    answer.insert(in->ConsumeBool() ? answer.begin() : answer.end(), extra.begin(), extra.end());
  }
  return answer;
}

} // namespace zbfuzz
