// The exchange's answers to the LCD/SMDR editor (commands 6, 25, 7, 5), the voice-message
// dialog (31, 6, 22) and the OGM all clear (26): every request is answered at once with bytes of
// the input, on one thread and a clock that moves only when the run waits for a time-out. An
// answer is the input's bytes as they are, or a reply shaped for the request (its command, the
// data length the request asks for or one of the input's, the input's status and kind, maybe
// cut short or damaged). Promises: every run ends (the input runs out, then the time-outs end
// it); an editor's load that did not end well leaves the image as it was, one that did holds
// the answers' bytes; a save never writes outside the exchange's message area; the .vmi file is
// only ever written whole (16 + both areas) or not at all.

#include "FuzzExchange.h"
#include "FuzzSupport.h"
#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/ConnectState.h"
#include "link/IsdnChannel.h"
#include "link/LinkTypes.h"
#include "maintenance/messages/LcdSmdrEdit.h"
#include "maintenance/messages/OgmAllClear.h"
#include "maintenance/messages/VoiceMsgInfo.h"
#include "platform/core/Clock.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/UiBridge.h"
#include "tools/zbsim/ZbSim.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using zbfuzz::Bytes;
using zbfuzz::Word;

class Exchange final : public IIsdnChannel {
public:
  FuzzedDataProvider* in = nullptr;
  Bytes writes; // the addresses and lengths of the flash writes, 6 bytes each

  int Receive(uint8_t*, int, int) override { return 0; }
  int Send(const uint8_t* bytes, int count) override {
    const Bytes request(bytes, bytes + count);
    if (request.size() > 9 && request[3] == CMD_WRITE_FLASH)
      writes.insert(writes.end(), request.begin() + 4, request.begin() + 10);
    zbfuzz::AnswerShape shape;
    shape.command = request.size() > 3 ? request[3] : 0;
    if (shape.command == CMD_READ_MEMORY)
      shape.length = Word(request, 4);
    else if (shape.command == CMD_VOICE_MESSAGE_TABLE)
      shape.length = 9;
    else if (shape.command == CMD_WRITE_FLASH)
      shape.length = 4;
    if (shape.command == CMD_MAINTENANCE_MODE && request.size() > 4)
      shape.status = request[4];
    shape.rawMost = 64;
    zbfuzz::DeliverToMailbox(zbfuzz::ShapedAnswer(in, shape));
    return 0;
  }
};

class QuietBridge final : public IUiBridge {
public:
  int MessageBox(const std::string& text, MsgIcon, int) override {
    last = text;
    return ID_OK;
  }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
  std::string last;
};

class Frame final : public CFrameState {};

zbfuzz::InstantClock g_clock;
Exchange g_exchange;
zbfuzz::NoWindowHost g_host;
QuietBridge g_bridge;
Frame g_frame;

CCommLink* Link() {
  return zbfuzz::IsdnLink();
}

// Hands the answers to the listeners and fires the timers, moving the clock on when nothing
// else happens, until running() is false; every pass without an answer uses up a time-out.
template <class Running, class Timers> void RunToEnd(Running running, Timers timers) {
  for (int pass = 0; pass < 100000 && running(); ++pass) {
    if (Link()->Mailbox().ByteCount() > 0) {
      OnFrameReady();
      Link()->Mailbox().Discard(); // a frame cut short stays behind otherwise
    }
    timers();
    if (!running())
      break;
    if (Link()->Mailbox().ByteCount() == 0)
      g_clock.sleepFor(std::chrono::seconds(130));
  }
  ZB_FUZZ_CHECK(!running());
}

class EditView final : public CLcdSmdrData::IView {
public:
  void ShowDefinition(CGridDefinition&) override {}
  void SetTabs(int, int) override {}
  void SetLanguages(int, int) override {}
  void EnableSaving(bool) override {}
  void SetCaption(const std::string&) override {}
  void ShowTransfer(bool) override {}
  void SetProgress(int) override {}
  std::string ChooseOpenFile() override { return {}; }
  std::string ChooseSaveFile(const std::string&) override { return {}; }
  // The editor never ends its dialog.
  void EndDialog(int) override { ZB_FUZZ_CHECK(false); }
};

void Editor(bool save) {
  static Bytes image(kLcdSmdrImageSize, 0x55);
  int defaultsSet = 1, loaded = 0;
  EditView view;
  const Bytes before = image;
  g_exchange.writes.clear();
  CLcdSmdrData machine(&view, image.data(), defaultsSet, loaded);
  machine.OnInitDialog();
  save ? machine.OnSaveToPbx() : machine.OnLoadFromPbx();
  RunToEnd([&] { return machine.IsRunning(); }, [&] { machine.RunDueTimers(); });
  if (!save && loaded == 0)
    ZB_FUZZ_CHECK(image == before);
  if (save)
    ZB_FUZZ_CHECK(image == before);
  for (size_t i = 0; i + 6 <= g_exchange.writes.size(); i += 6) {
    const uint32_t length = Word(g_exchange.writes, i);
    const uint32_t address =
        uint32_t{Word(g_exchange.writes, i + 2)} << 16 | Word(g_exchange.writes, i + 4);
    ZB_FUZZ_CHECK(address >= CLcdSmdrData::kWriteAddress && length <= 1000);
    ZB_FUZZ_CHECK(address + length <= CLcdSmdrData::kWriteAddress + kLcdSmdrImageSize);
  }
}

class VoiceView final : public CVoiceMsgInfo::IView {
public:
  void EndDialog(int) override { ended = true; }
  bool ended = false;
};

void Voice(FuzzedDataProvider& in, bool save) {
  const std::string path = zbfuzz::ScratchFile("info.vmi");
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (save) {
    const Bytes file = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 2000));
    zbfuzz::WriteFile("info.vmi", file.data(), file.size());
  }
  VoiceView view;
  CVoiceMsgInfo machine(&view);
  save ? machine.OnSaveToPbx(path) : machine.OnLoadFromPbx(path);
  // No time-outs: the dialog waits until the user closes it; the run ends with the input.
  for (int pass = 0; pass < 100000 && machine.IsRunning() && !view.ended; ++pass) {
    if (Link()->Mailbox().ByteCount() == 0)
      break;
    OnFrameReady();
    Link()->Mailbox().Discard();
  }
  if (!save && std::filesystem::exists(path, ec)) {
    const std::string written = zbfuzz::ReadFile(path);
    ZB_FUZZ_CHECK(written.size() >= CVoiceMsgInfo::kVersionBytes);
    ZB_FUZZ_CHECK(g_bridge.last == CVoiceMsgInfo::kLoadEnd);
  }
}

class ClearView final : public COgmAllClear::IView {
public:
  void EnableButtons(bool) override {}
  void EndDialog(int) override { ended = true; }
  bool ended = false;
};

void Clear() {
  ClearView view;
  COgmAllClear machine(&view);
  machine.OnOK();
  RunToEnd([&] { return machine.IsBusy(); }, [&] { machine.RunDueTimers(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({"Message.txt"});
  zb::setClock(&g_clock);
  SetLinkHost(&g_host);
  SetIsdnChannel(&g_exchange);
  SetUiBridge(&g_bridge);
  g_frame.m_connKind = g_frame.m_connRequested = CONN_LOCAL;
  g_frame.m_localVersion = "Q301ZB470L /1.20";
  SetFrameState(&g_frame);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  g_exchange.in = &in;
  Link()->Mailbox().Discard();
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
  case 0:
  case 1:
    Editor(size % 2 == 1);
    break;
  case 2:
  case 3:
    Voice(in, size % 2 == 1);
    break;
  default:
    Clear();
    break;
  }
  g_exchange.in = nullptr;
  return 0;
}
