// The exchange side of the link: every request the program sends is answered at once with
// bytes of the input, on one thread and a clock that never waits, so replies are accepted and
// reach the item transfer, the version read and the older-layout conversion. An answer is
// either the input's bytes as they are or a reply shaped for the request (its command, a data
// length that fits, a correct checksum) with the input's status and data, maybe cut short,
// damaged or with an error notice or stray bytes around it. Promise: the reply frame's cursor
// and lengths stay inside its bytes.

#include "FuzzExchange.h"
#include "FuzzSupport.h"
#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/ConnectState.h"
#include "link/IsdnChannel.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "platform/core/Clock.h"
#include "shell/LinkHost.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataOlder.h"
#include "tools/zbsim/ZbSim.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using zbfuzz::Bytes;

class Exchange final : public IIsdnChannel {
public:
  FuzzedDataProvider* in = nullptr;

  int Receive(uint8_t*, int, int) override { return 0; } // no reader thread runs
  int Send(const uint8_t* bytes, int count) override {
    const Bytes request(bytes, bytes + count);
    zbfuzz::AnswerShape shape;
    shape.command = request.size() > 3 ? request[3] : 0;
    if (shape.command == CMD_READ_VERSION)
      shape.length = 16;
    else if (shape.command == CMD_READ_ITEM)
      shape.length = static_cast<size_t>(zbfuzz::Word(request, 8)) * 2;
    shape.strays = true;
    zbfuzz::DeliverToMailbox(zbfuzz::ShapedAnswer(in, shape));
    return 0;
  }
};

zbfuzz::InstantClock g_clock;
Exchange g_exchange;
zbfuzz::NoWindowHost g_host;

CCommLink* Link() {
  return zbfuzz::IsdnLink();
}

// A reply that came (an answer or an error answer, damaged or not) leaves the cursor on its
// data; a sound one has its data and checksum inside the bytes.
void CheckFrame(const CPbxFrame& f, int result) {
  ZB_FUZZ_CHECK(f.m_cursor <= f.Size());
  if ((result == LINK_OK || result == LINK_ERROR_ANSWER) && !f.IsDamaged())
    ZB_FUZZ_CHECK(size_t(f.m_cursor) + f.m_dataLength + 1 <= f.Size());
}

// One request of the input's command and parameters, its reply waited for.
void RawRequest(FuzzedDataProvider& in) {
  CCommLink* link = Link();
  CPbxPacket p(in.ConsumeIntegral<uint8_t>(), ADDR_LOCAL);
  for (uint8_t b : in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 12)))
    p.PutByte(b);
  p.Finish();
  link->LockMailbox();
  link->SendPacket(p);
  CPbxFrame reply;
  const int result = reply.WaitReply();
  CheckFrame(reply, result);
  if (result != LINK_OK)
    link->MarkStale();
  link->UnlockMailbox();
}

int PickItem(FuzzedDataProvider& in, const CSysDataImage& image) {
  const std::vector<int> ids = image.ItemIds();
  return ids.empty() ? 0 : ids[in.ConsumeIntegralInRange<size_t>(0, ids.size() - 1)];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({"Message.txt"});
  zb::setClock(&g_clock);
  SetLinkHost(&g_host);
  SetIsdnChannel(&g_exchange);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto image = std::make_unique<CSysData>();
  FuzzedDataProvider in(data, size);
  g_exchange.in = &in;
  Link()->Mailbox().Discard();
  for (int op = 0; op < 16 && in.remaining_bytes() > 0; ++op) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      RawRequest(in);
      break;
    case 1:
      Link()->LockMailbox(); // as the local login leaves it
      CompleteLocalConnect(false);
      break;
    case 2:
      image->m_blockWords = in.ConsumeIntegralInRange<int32_t>(1, CSysData::kBlockWords);
      image->ReadItem(nullptr, ADDR_LOCAL, PickItem(in, *image), nullptr);
      break;
    case 3:
      image->m_blockWords = in.ConsumeIntegralInRange<int32_t>(1, CSysData::kBlockWords);
      image->WriteItem(nullptr, ADDR_LOCAL, PickItem(in, *image), nullptr);
      break;
    case 4: {
      static const OlderLayout layouts[] = {OlderLayout::Q101, OlderLayout::Q091,
                                            OlderLayout::Q071};
      auto older = MakeOlderImage(layouts[in.ConsumeIntegralInRange<int>(0, 2)]);
      older->m_blockWords = in.ConsumeIntegralInRange<int32_t>(1, 500);
      older->ReadItem(image.get(), ADDR_LOCAL, PickItem(in, *older), nullptr);
      break;
    }
    }
  }
  g_exchange.in = nullptr;
  DeleteCommLink();
  return 0;
}
