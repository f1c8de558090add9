// The exchange's side of the software install: every request of the install (13, 4, 6, the item
// reads of the backup, 25, 7, 5, 24, 22, 10 and the item writes of the restore) is answered
// with bytes of the input, either as they are or as a reply shaped for the request with the
// input's status and data, maybe damaged or with stray bytes around it; once the input is used
// up, the exchange answers as a sound one would, so that runs reach the later steps. Time passes
// only when something waits for it. Promises: no erase (7 0xFF) is sent unless
// "SoftwareInstall.DMA" was written in this run and an answer to 25 'r' carried 'r'; command 10
// never follows a memory write (22) that was not answered with status 0.

#include "FuzzExchange.h"
#include "FuzzSupport.h"
#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/ConnectState.h"
#include "link/IsdnChannel.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/SoftInstall.h"
#include "platform/core/Clock.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/UiBridge.h"
#include "sysdata/ByteOrder.h"
#include "tests/maintenance/RomFileBuilder.h"
#include "tools/zbsim/ZbSim.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <vector>

namespace {

using zbfuzz::Bytes;

const std::string kVersion = "Q301ZB470  /1.00";

// What the promises look at.
struct Seen {
  bool maintenanceGranted = false; // an answer to 25 'r' carried 'r'
  bool writeRefused = false;       // the last 22 was not answered with status 0 (or unknown)
  int erases = 0;
  int changes = 0;
  bool changeAfterRefusal = false;
  bool eraseUnguarded = false;
};

class Exchange final : public IIsdnChannel {
public:
  FuzzedDataProvider* in = nullptr;
  uint16_t imageSum = 0;
  Seen seen;

  int Receive(uint8_t*, int, int) override { return 0; } // no reader thread runs
  int Send(const uint8_t* bytes, int count) override {
    const Bytes request(bytes, bytes + count);
    Watch(request);
    zbfuzz::DeliverToMailbox(Answer(request));
    return 0;
  }

private:
  void Watch(const Bytes& request) {
    if (request.size() < 5)
      return;
    const uint8_t command = request[3];
    if (command == CMD_ERASE && request[4] == 0xFF) {
      ++seen.erases;
      if (!seen.maintenanceGranted || !std::filesystem::exists(CSoftInstall::BackupPath()))
        seen.eraseUnguarded = true;
    }
    if (command == CMD_CHANGE_SYSTEM) {
      ++seen.changes;
      if (seen.writeRefused)
        seen.changeAfterRefusal = true;
    }
  }
  // The sound answer of an exchange at 1.0 or later: status and data.
  Bytes Sound(const Bytes& request, uint8_t& status) const {
    const uint8_t command = request[3];
    status = 0;
    switch (command) {
    case CMD_READ_ACTIVE_SYSTEM:
      return {1};
    case CMD_READ_VERSION:
      return Bytes(kVersion.begin(), kVersion.end());
    case CMD_READ_MEMORY:
      return {0x33};
    case CMD_READ_ITEM:
      return Bytes(request.size() >= 10 ? zb::GetBe16(request.data() + 8) * 2u : 0u, 0);
    case CMD_MAINTENANCE_MODE:
      status = request[4];
      return {};
    case CMD_WRITE_FLASH:
      return request.size() >= 10 ? Bytes(request.begin() + 6, request.begin() + 10) : Bytes{};
    case CMD_END_FLASH_WRITE:
      return {static_cast<uint8_t>(imageSum >> 8), static_cast<uint8_t>(imageSum)};
    default:
      return {};
    }
  }
  Bytes Answer(const Bytes& request) {
    if (request.size() < 5)
      return {};
    const uint8_t command = request[3];
    if (command == CMD_CHANGE_SYSTEM || command == CMD_RESTART ||
        command == CMD_RELAYED_STEP_RESET || command == CMD_RELEASE_RELAYED)
      return {}; // no answer
    uint8_t status = 0;
    Bytes data = Sound(request, status);
    Bytes answer;
    bool known = true;
    if (in && in->remaining_bytes() > 0) {
      const uint8_t how = in->ConsumeIntegral<uint8_t>();
      if ((how & 3) == 0) {
        answer = in->ConsumeBytes<uint8_t>(in->ConsumeIntegralInRange<size_t>(0, 300));
        known = false;
      } else {
        if (how & 4)
          data.resize(in->ConsumeIntegralInRange<size_t>(0, 1100), 0x5A);
        if (how & 8)
          status = in->ConsumeIntegral<uint8_t>();
        const uint8_t kind = (how & 16) ? in->ConsumeIntegral<uint8_t>() : 0x01;
        answer = CZbSim::MakeFrame(kind, command, status, data);
        if ((how & 64) && !answer.empty())
          answer[in->ConsumeIntegralInRange<size_t>(0, answer.size() - 1)] ^=
              in->ConsumeIntegral<uint8_t>();
        if (how & 128) {
          const Bytes extra = in->ConsumeBytes<uint8_t>(8);
          answer.insert(in->ConsumeBool() ? answer.begin() : answer.end(), extra.begin(),
                        extra.end());
        }
      }
    } else {
      answer = CZbSim::MakeFrame(0x01, command, status, data);
    }
    if (command == CMD_MAINTENANCE_MODE && request[4] == 'r' && (!known || status == 'r'))
      seen.maintenanceGranted = true;
    if (command == CMD_WRITE_MEMORY)
      seen.writeRefused = known && status != 0;
    return answer;
  }
};

class Bridge final : public IUiBridge {
public:
  int MessageBox(const std::string&, MsgIcon, int buttons) override {
    return buttons == MB_YES_NO ? ID_YES : ID_OK;
  }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
};

class View final : public CSoftInstall::IView {
public:
  void EnableButtons(bool, bool, bool, bool) override {}
  void SetStatusText(const std::string&) override {}
  void SetCaptionText(const std::string&) override {}
  void SetFileText(const std::string&) override {}
  void SetProgressRange(int) override {}
  void SetProgress(int) override {}
  void SetStartCaption(const std::string&) override {}
  void ArmReadTimer() override { readArmed = true; }
  void EndDialog(int) override {}
  bool Connect(int, bool) override { return false; }
  bool readArmed = false;
};

zbfuzz::InstantClock g_clock;
Exchange g_exchange;
zbfuzz::NoWindowHost g_host;
Bridge g_bridge;
CRomSoftReader g_reader;
CRomImage g_image;

CCommLink* Link() {
  return zbfuzz::IsdnLink();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({"Message.txt"});
  zb::setClock(&g_clock);
  SetLinkHost(&g_host);
  SetUiBridge(&g_bridge);
  SetIsdnChannel(&g_exchange);
  zbtest::RomFileBuilder b;
  b.Run(0x010000, zbtest::Bytes(1500, 3, 7));
  b.Record(kRomVersionAddress, zbtest::TextBytes("Q301ZB470  /1.05"));
  const std::string text = b.Text();
  const std::string path = zbfuzz::WriteFile("soft.s", text.data(), text.size());
  View view;
  CSoftInstall loader(&view, g_reader, g_image);
  loader.OnFileChosen(path);
  while (view.readArmed) {
    view.readArmed = false;
    loader.OnReadTimer();
  }
  g_exchange.imageSum = g_image.GetImageSum();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  g_exchange.in = &in;
  g_exchange.seen = {};
  std::filesystem::remove(CSoftInstall::BackupPath());
  CCommLink* link = Link();
  link->Mailbox().Discard();
  CFrameState& frame = FrameState();
  frame.m_connKind = frame.m_connRequested = CONN_LOCAL;
  frame.m_localVersion = kVersion;
  {
    View view;
    CSoftInstall install(&view, g_reader, g_image);
    install.OnInitDialog();
    install.OnStart(0);
    for (int step = 0; step < 20000; ++step) {
      if (link->LockCount() == 0 && link->Mailbox().ByteCount() > 0) {
        OnFrameReady();
        continue;
      }
      const long due = install.NextDueMs();
      if (due < 0 || install.GetPhase() == CSoftInstall::WAITING_DROP ||
          install.GetPhase() == CSoftInstall::FAILED)
        break;
      g_clock.sleepFor(std::chrono::milliseconds(due));
      install.RunDueTimers();
    }
    ZB_FUZZ_CHECK(link->LockCount() == 0 || install.GetPhase() == CSoftInstall::BACKUP);
  }
  ZB_FUZZ_CHECK(!g_exchange.seen.eraseUnguarded);
  ZB_FUZZ_CHECK(!g_exchange.seen.changeAfterRefusal);
  // A sound exchange throughout: the whole run up to the change.
  if (size == 0)
    ZB_FUZZ_CHECK(g_exchange.seen.erases == 1 && g_exchange.seen.changes == 1);
  while (link->LockCount() > 0)
    link->UnlockMailbox();
  return 0;
}
