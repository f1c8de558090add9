// The exchange's side of the upload from the exchange and of the system change: every request
// they send (6, 13, 4, 6 for the setting byte, 22) is answered with bytes of the input, either
// as they are or as a reply shaped for the request (its command, a data length that fits, a
// correct checksum) with the input's status and data, maybe cut short, damaged or with stray
// bytes around it; time passes only when the machines wait for it. Promises: no request is sent
// more than three times; every line of the file being written holds only data bytes that an
// answer to its block brought; a version is either the 16 data bytes of an answer to command 4
// or counts as invalid, and "Change immediately" is enabled only with both versions valid. The
// emergency download's answers (25, 7, 5, 24) too: no write is sent more than three times, and
// the restart that clears the exchange's data goes out once at most, only after an answer that
// brought the image's sum, and exactly when the dialog ends with OK. The PBX to PBX copy's
// answers (4, 25, 8, 25) too: it asks only 4, 25 and 8, 8 only at the origin and only after an
// answer 'r' to 25 'r' at the destination, the standby system only when its version was read
// valid; "Standby" is never shown chosen while it is withdrawn; the bar stays within 0 to 100;
// and once the copy was started the dialog ends only after 25 0 went to the destination (or on
// the error answer of a lost line or an ended call).

#include "FuzzExchange.h"
#include "FuzzSupport.h"
#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/IsdnChannel.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SoftVersion.h"
#include "maintenance/software/EmergencyDownload.h"
#include "maintenance/software/Pbx2PbxCopy.h"
#include "maintenance/software/Pbx2PcUpload.h"
#include "maintenance/software/SystemChange.h"
#include "platform/core/Clock.h"
#include "shell/LinkHost.h"
#include "shell/UiBridge.h"
#include "sysdata/ByteOrder.h"
#include "tools/zbsim/ZbSim.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class Exchange final : public IIsdnChannel {
public:
  FuzzedDataProvider* in = nullptr;
  std::map<uint32_t, int> reads;                 // memory reads sent, by address
  std::map<uint32_t, std::vector<Bytes>> blocks; // the 512 data bytes answered, by address
  std::set<std::string> versions;                // the 16 data bytes answered to command 4
  std::map<uint32_t, int> writes;                // write requests sent, by address
  int restarts = 0;                              // restarts (21) sent
  std::vector<Bytes> requests;                   // every request: address, command, parameters
  Bytes pending;                                 // answer bytes not yet handed over

  int Receive(uint8_t*, int, int) override { return 0; } // no reader thread runs
  int Send(const uint8_t* bytes, int count) override {
    const Bytes request(bytes, bytes + count);
    if (request.size() >= 5)
      requests.push_back(Bytes(request.begin() + 2, request.end() - 1));
    const Bytes answer = Answer(request);
    pending.insert(pending.end(), answer.begin(), answer.end());
    return 0;
  }

private:
  Bytes Answer(const Bytes& request) {
    const uint8_t command = request.size() > 3 ? request[3] : 0;
    uint32_t address = 0;
    size_t length = 0;
    if (command == CMD_WRITE_FLASH && request.size() >= 11)
      ++writes[zb::GetBe32(request.data() + 6)];
    if (command == CMD_RESTART)
      ++restarts;
    if (command == CMD_END_FLASH_WRITE)
      length = 2;
    if (command == CMD_READ_MEMORY && request.size() >= 11) {
      length = zb::GetBe16(request.data() + 4);
      address = zb::GetBe32(request.data() + 6);
      ++reads[address];
    } else if (command == CMD_READ_VERSION) {
      length = 16;
    } else if (command == CMD_READ_ACTIVE_SYSTEM) {
      length = 1;
    }
    if (!in || in->remaining_bytes() == 0)
      return {};
    const uint8_t how = in->ConsumeIntegral<uint8_t>();
    if ((how & 3) == 0)
      return in->ConsumeBytes<uint8_t>(in->ConsumeIntegralInRange<size_t>(0, 600));
    if (how & 4)
      length = in->ConsumeIntegralInRange<size_t>(0, 1100);
    const uint8_t status = (how & 8) ? in->ConsumeIntegral<uint8_t>() : 0;
    const uint8_t kind = (how & 16) ? in->ConsumeIntegral<uint8_t>() : 0x01;
    Bytes data = in->ConsumeBytes<uint8_t>(length);
    if (!(how & 32))
      data.resize(length, 0xA5);
    if (command == CMD_READ_MEMORY)
      blocks[address].push_back(data);
    if (command == CMD_READ_VERSION && data.size() >= 16)
      versions.insert(std::string(data.begin(), data.begin() + 16));
    Bytes answer = CZbSim::MakeFrame(kind, command, status, data);
    if ((how & 64) && !answer.empty())
      answer[in->ConsumeIntegralInRange<size_t>(0, answer.size() - 1)] ^=
          in->ConsumeIntegral<uint8_t>();
    if (how & 128) {
      const Bytes extra = in->ConsumeBytes<uint8_t>(in->ConsumeIntegralInRange<size_t>(0, 8));
      answer.insert(in->ConsumeBool() ? answer.begin() : answer.end(), extra.begin(), extra.end());
    }
    return answer;
  }
};

zbfuzz::InstantClock g_clock;
Exchange g_exchange;
// The frames handed to a listener, in order: kind, command, status, damaged.
struct Delivered {
  uint8_t kind, command, status;
  bool damaged;
};
std::vector<Delivered> g_delivered;
zbfuzz::NoWindowHost g_host;

CCommLink* Link() {
  return zbfuzz::IsdnLink();
}

// Hands the pending answer bytes to the listener frame by frame, as the main frame does.
void Deliver(CPbxListener& listener) {
  Bytes& bytes = g_exchange.pending;
  while (bytes.size() >= 2) {
    size_t length = zb::GetBe16(bytes.data());
    if (length + 2 > static_cast<size_t>(kMaxFrameBytes)) {
      bytes.clear(); // the link drops what it cannot frame
      break;
    }
    const size_t take = std::min(bytes.size(), length + 2);
    CPbxFrame frame;
    frame.Append(take, bytes.data());
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(take));
    frame.ParseHeader();
    if (frame.IsErrorNotice())
      continue;
    g_delivered.push_back({frame.m_kind, frame.m_command, frame.m_status, frame.IsDamaged()});
    listener.OnFrame(frame);
    ZB_FUZZ_CHECK(frame.m_cursor <= frame.Size());
  }
  bytes.clear();
}

// Runs a machine until it waits for nothing: answers handed over, timers fired as time passes.
template <class Machine> void Run(Machine& machine, const std::function<bool()>& busy) {
  for (int step = 0; step < 20000 && busy(); ++step) {
    if (!g_exchange.pending.empty()) {
      Deliver(machine);
      continue;
    }
    const long due = machine.NextDueMs();
    if (due < 0)
      break;
    g_clock.sleepFor(std::chrono::milliseconds(due));
    machine.RunDueTimers();
  }
}

class UploadView final : public CPbx2PcUpload::IView {
public:
  void EnableButtons(bool, bool) override {}
  void SetStatusText(const std::string&) override {}
  void SetFileText(const std::string&) override {}
  void SetProgress(int) override {}
  void EndDialog(int) override { ended = true; }
  bool ended = false;
};

// Every data line of the file holds bytes of an answer to its block.
void CheckLines(const std::string& path, int system) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("S214", 0) != 0 || line.size() < 4 + 6 + 32)
      continue;
    const uint32_t fileAddress = static_cast<uint32_t>(std::stoul(line.substr(4, 6), nullptr, 16));
    const uint32_t address =
        fileAddress + (system == CPbx2PcUpload::SYSTEM_STANDBY ? CPbx2PcUpload::kStandbyBase : 0);
    const uint32_t block = address / CPbx2PcUpload::kBlockSize * CPbx2PcUpload::kBlockSize;
    const size_t offset = address - block;
    const auto it = g_exchange.blocks.find(block);
    ZB_FUZZ_CHECK(it != g_exchange.blocks.end());
    bool found = false;
    for (const Bytes& data : it->second) {
      if (data.size() < offset + 16)
        continue;
      bool same = true;
      for (size_t i = 0; i < 16 && same; ++i)
        same = std::stoul(line.substr(10 + 2 * i, 2), nullptr, 16) == data[offset + i];
      found = found || same;
    }
    ZB_FUZZ_CHECK(found);
  }
}

void Upload(FuzzedDataProvider& in) {
  UploadView view;
  CPbx2PcUpload upload(&view);
  upload.OnInitDialog();
  const int system =
      in.ConsumeBool() ? CPbx2PcUpload::SYSTEM_STANDBY : CPbx2PcUpload::SYSTEM_ACTIVE;
  upload.OnFileChosen(zbfuzz::ScratchFile("upload.s"));
  upload.OnStart(system);
  // Up to a few blocks: the promise is about each line, not the length.
  const int limit = in.ConsumeIntegralInRange<int>(1, 6);
  Run(upload, [&] { return upload.IsRunning() && upload.RequestsSent() < limit * 3; });
  if (upload.IsRunning())
    CheckLines(upload.TempPath(), system);
  for (const auto& [address, sends] : g_exchange.reads)
    ZB_FUZZ_CHECK(sends <= CPbx2PcUpload::kSends);
  if (upload.IsRunning())
    upload.OnCancel(); // the run ends at the next answer or time-out
  Run(upload, [&] { return upload.IsRunning(); });
  ZB_FUZZ_CHECK(!upload.IsRunning());
  ZB_FUZZ_CHECK(!std::filesystem::exists(zbfuzz::ScratchFile("upload.s")) || view.ended);
}

class ChangeView final : public CSystemChange::IView {
public:
  void EnableChange(bool on) override { enabled = on; }
  void ShowSystems(const std::string&, const std::string&, const std::string&,
                   const std::string&) override {}
  void EndDialog(int) override {}
  bool enabled = false;
};

void SystemChange() {
  ChangeView view;
  CSystemChange change(&view);
  change.OnInitDialog("Active", "Standby");
  Run(change, [&] { return change.NextDueMs() >= 0 || !g_exchange.pending.empty(); });
  const CSoftwareSystems& systems = change.Systems();
  for (int s = 0; s < 2; ++s) {
    const std::string& v = systems.Version(s);
    ZB_FUZZ_CHECK(v.empty() || g_exchange.versions.count(v) != 0);
  }
  ZB_FUZZ_CHECK(view.enabled == change.ChangeEnabled());
  if (change.ChangeEnabled())
    ZB_FUZZ_CHECK(CSoftVersion(systems.Version(0)).IsValid() &&
                  CSoftVersion(systems.Version(1)).IsValid() &&
                  (systems.Active() == 1 || systems.Active() == 2));
  ZB_FUZZ_CHECK(change.RequestsSent() <= 4);
}

class DownloadView final : public CDownloadMachine::IView {
public:
  void EnableButtons(bool, bool, bool) override {}
  void SetStatusText(const std::string&) override {}
  void SetFileText(const std::string&) override {}
  void SetProgress(int) override {}
  void ArmReadTimer() override {}
  void EndDialog(int result) override { ended = result; }
  int ended = 0;
};

// The emergency download of a small image: it reads the answers from the mailbox itself.
void EmergencyDownload(FuzzedDataProvider& in) {
  static const std::string kVersion = "Q101ZB470  /1.05";
  CRomImage image;
  CRomSoftReader reader;
  Bytes data = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(1, 2500));
  image.Clear();
  image.AddData(0x010000, static_cast<uint32_t>(data.size()), data.data());
  image.AddData(kRomVersionAddress, kRomVersionChars,
                reinterpret_cast<const uint8_t*>(kVersion.data()));
  image.Finish();
  DownloadView view;
  CEmergencyDownload download(&view, reader, image);
  download.OnInitDialog();
  download.OnStart();
  CommMailbox& box = Link()->Mailbox();
  Bytes delivered; // every byte handed to the mailbox
  for (int step = 0; step < 20000 && download.IsRunning(); ++step) {
    if (!g_exchange.pending.empty()) {
      const int n = std::min(CommMailbox::kCapacity - box.ByteCount(),
                             static_cast<int>(g_exchange.pending.size()));
      bool post = false;
      if (n > 0) {
        box.Put(g_exchange.pending.data(), n, &post);
        delivered.insert(delivered.end(), g_exchange.pending.begin(),
                         g_exchange.pending.begin() + n);
      }
      g_exchange.pending.clear();
    }
    const long due = download.NextDueMs();
    if (due < 0)
      break;
    g_clock.sleepFor(std::chrono::milliseconds(due));
    download.RunDueTimers();
  }
  for (const auto& [address, sends] : g_exchange.writes)
    ZB_FUZZ_CHECK(sends <= 3);
  // The exchange restarts with its data cleared only on the image's own sum, and only then
  // does the dialog end with OK.
  ZB_FUZZ_CHECK(g_exchange.restarts <= 1);
  if (g_exchange.restarts) {
    // Somewhere an answer to 24 with status 0 brought it (looked for wherever it may stand).
    const uint16_t sum = image.GetImageSum();
    const Bytes answer = {CMD_END_FLASH_WRITE, 0, static_cast<uint8_t>(sum >> 8),
                          static_cast<uint8_t>(sum)};
    ZB_FUZZ_CHECK(std::search(delivered.begin(), delivered.end(), answer.begin(), answer.end()) !=
                  delivered.end());
  }
  ZB_FUZZ_CHECK((view.ended == ID_OK) == (g_exchange.restarts == 1));
  box.Discard();
}

class CopyView final : public CPbx2PbxCopy::IView {
public:
  void EnableButtons(bool, bool) override {}
  CPbx2PbxCopy::Choice ReadChoice() const override { return choice; }
  void ShowChoice(const CPbx2PbxCopy::Choice& c, bool standby) override {
    ZB_FUZZ_CHECK(standby || c.system == CPbx2PbxCopy::SYSTEM_ACTIVE);
    choice = c;
  }
  void SetDestinationText(const std::string&) override {}
  void SetPercentText(const std::string&) override {}
  void SetProgress(int percent) override { ZB_FUZZ_CHECK(percent >= 0 && percent <= 100); }
  void EndDialog(int result) override {
    ZB_FUZZ_CHECK(ended == 0);
    ended = result;
    endedAfter = g_delivered.size();
  }
  CPbx2PbxCopy::Choice choice;
  int ended = 0;
  size_t endedAfter = 0; // the frames delivered when it ended
};

void Pbx2PbxCopy(FuzzedDataProvider& in) {
  CopyView view;
  CPbx2PbxCopy copy(&view);
  bool started = false;
  copy.OnInitDialog("Local", "Remote");
  for (int round = 0; round < 4 && !view.ended; ++round) {
    while (!g_exchange.pending.empty())
      Deliver(copy);
    if (copy.GetPhase() != CPbx2PbxCopy::READY || in.remaining_bytes() == 0)
      break;
    view.choice = {in.ConsumeIntegralInRange<int>(0, 1), in.ConsumeIntegralInRange<int>(0, 1)};
    copy.OnExchangeChoice();
    started = true;
    copy.OnOK();
  }
  // The requests: the two standby versions, then per copy 25 'r' at the destination, 8 at the
  // origin after an answer 'r', 25 0 at the destination.
  const auto& sent = g_exchange.requests;
  size_t maintenanceOn = 0;
  for (const Delivered& d : g_delivered)
    if ((d.kind == 1 || d.kind == 3) && d.command == CMD_MAINTENANCE_MODE && d.status == 'r' &&
        !d.damaged)
      ++maintenanceOn;
  size_t copies = 0;
  bool leftAfterCopy = true;
  for (size_t i = 0; i < sent.size(); ++i) {
    const Bytes& r = sent[i];
    ZB_FUZZ_CHECK(r.size() >= 3);
    const uint8_t address = r[0], command = r[1];
    ZB_FUZZ_CHECK(address == ADDR_LOCAL || address == ADDR_REMOTE);
    if (i < 2) {
      ZB_FUZZ_CHECK(r == (Bytes{i == 0 ? ADDR_LOCAL : ADDR_REMOTE, CMD_READ_VERSION, 2}));
      continue;
    }
    if (command == CMD_COPY_SOFTWARE) {
      ZB_FUZZ_CHECK(r.size() == 4);
      const int exchange = r[2] - 1, system = r[3] - 1;
      ZB_FUZZ_CHECK(address == CPbx2PbxCopy::Address(exchange));
      ZB_FUZZ_CHECK(system == CPbx2PbxCopy::SYSTEM_ACTIVE ||
                    (system == CPbx2PbxCopy::SYSTEM_STANDBY && copy.StandbyValid(exchange)));
      // Sent right after 25 'r' to the other exchange.
      ZB_FUZZ_CHECK(sent[i - 1] == (Bytes{static_cast<uint8_t>(address ^ ADDR_REMOTE),
                                          CMD_MAINTENANCE_MODE, 'r'}));
      ++copies;
      leftAfterCopy = false;
    } else {
      ZB_FUZZ_CHECK(command == CMD_MAINTENANCE_MODE && r.size() == 3);
      ZB_FUZZ_CHECK(r[2] == 'r' || r[2] == 0);
      if (r[2] == 0) {
        ZB_FUZZ_CHECK(copies > 0 && sent[i - 1][1] == CMD_COPY_SOFTWARE);
        ZB_FUZZ_CHECK(address == (sent[i - 1][0] ^ ADDR_REMOTE));
        leftAfterCopy = true;
      }
    }
  }
  ZB_FUZZ_CHECK(copies <= maintenanceOn);
  ZB_FUZZ_CHECK(started || sent.size() <= 2);
  if (view.ended && !leftAfterCopy) {
    // Only a lost line or an ended call ends a copy without 25 0.
    ZB_FUZZ_CHECK(view.ended == ID_CANCEL && view.endedAfter > 0);
    const Delivered& last = g_delivered[view.endedAfter - 1];
    ZB_FUZZ_CHECK(last.kind == KIND_ERROR && last.command == ERROR_ANSWER &&
                  (last.status == LINK_LOST || last.status == LINK_ERROR_ANSWER));
  }
  if (view.ended == ID_OK)
    ZB_FUZZ_CHECK(copies > 0 && leftAfterCopy);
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
  FuzzedDataProvider in(data, size);
  g_exchange.in = &in;
  g_exchange.reads.clear();
  g_exchange.blocks.clear();
  g_exchange.versions.clear();
  g_exchange.writes.clear();
  g_exchange.restarts = 0;
  g_exchange.requests.clear();
  g_exchange.pending.clear();
  g_delivered.clear();
  Link()->Mailbox().Discard();
  if (in.ConsumeBool())
    Upload(in);
  else if (in.ConsumeBool())
    EmergencyDownload(in);
  else if (in.ConsumeBool())
    SystemChange();
  else
    Pbx2PbxCopy(in);
  return 0;
}
