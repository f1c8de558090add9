// The software download's speed goals.
//
// BM_ReadSoftFile: a generated program file of the whole window (2.5 MB of data, some 160,000
// lines) read through CRomSoftReader::ReadLines back to back. BM_SrecCatBaseline converts the
// same file to binary with srec_cat (Debian "srecord"; skipped when it is not installed); the
// aim is a reader faster than srec_cat: compare the two times. srec_cat refuses the program's
// "S5" line (it holds the data-line count shifted right by four, which srec_cat reads as a
// count that does not match), so it reads a copy of the file without that one line.
//
// BM_DownloadPaced/burst and /single: a 256 KiB image written to the simulated exchange pacing
// both directions at 115200 bit/s. Counter "wall_per_expected" is the wall time over the line
// time of every byte on the wire (10 bits a byte) plus the download's own waits (the pump's
// first tick, the burst's three send intervals, in single mode the pump's idle tick per
// write); the aim is within 5 %.
//
// BM_UploadPaced: one whole system (5120 reads of 512 bytes) uploaded from the simulated
// exchange pacing both directions at 921600 bit/s into a file. Counter "wall_per_expected" is
// the wall time over the line time of every byte on the wire plus, per request, the step of the
// loop that fires the upload's timers (its send timer is armed with 0 ms); the aim is within 5 %.
// Where the rest goes, per request, in microseconds: "idle_us", the line free between an
// answer's last byte due and the next request read; "sim_late_us", the simulator's own lateness
// with an answer's last bytes (part of idle); "turnaround_us", the rest of idle: the program's
// turn from the whole answer to the next request, with the pseudo-terminal's delivery both ways.
//
// BM_EmergencyPaced: a 64 KiB image written by the emergency download into the simulated
// exchange's boot mode, both directions paced at 9600 bit/s, the mailbox locked as the caller
// locks it. Counter "wall_per_expected" is the wall time over the line time of every byte on
// the wire plus, per write, the 60 ms send interval and the loop's step (the look at the poll);
// the aim is within 5 %. "wall_per_line" leaves the send interval out: what the poll's own
// cycle (a wait of up to a second in the mailbox, then 50 ms until the next) adds to each write
// shows there.
//
// BM_InstallBackupRestorePaced: the software install against the simulated exchange pacing both
// directions at 115200 bit/s: the backup of the whole configuration (its first item to the file
// saved) and the restore (Reconnect to the closing restart). Counters "backup_wall_per_expected"
// and "restore_wall_per_expected": the wall time over the line time of every byte on the wire
// (10 bits a byte) plus 250 item steps of 10 ms, for the restore also the program's pause after
// the restart command; the aim is within 5 %.

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/SRecordWriter.h"
#include "maintenance/software/EmergencyDownload.h"
#include "maintenance/software/Pbx2PcUpload.h"
#include "maintenance/software/Pc2PbxDownload.h"
#include "maintenance/software/SoftInstall.h"
#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "tools/zbsim/ZbSim.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

const std::string kVersion = "Q101ZB470  /1.05";

// A temporary folder with the generated program file, made once.
struct SoftFile {
  std::string dir;
  std::string path;
  std::string baselinePath; // the same without the "S5" line
  SoftFile() {
    char pattern[] = "/tmp/zbbenchXXXXXX";
    if (!::mkdtemp(pattern))
      return;
    dir = pattern;
    path = dir + "/soft.s";
    std::vector<uint8_t> buffer(kRomSize);
    std::mt19937 rng(2401);
    for (auto& b : buffer)
      b = static_cast<uint8_t>(rng());
    std::copy(kVersion.begin(), kVersion.end(), buffer.begin() + kRomVersionAddress);
    std::string text = CSRecordWriter::WriteImage(buffer.data());
    Write(path, text);
    baselinePath = dir + "/baseline.s";
    size_t s5 = text.find("\r\nS5");
    if (s5 != std::string::npos)
      text.erase(s5 + 2, text.find("\r\n", s5 + 2) - s5);
    Write(baselinePath, text);
  }
  static void Write(const std::string& path, const std::string& text) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  ~SoftFile() {
    std::remove(path.c_str());
    std::remove(baselinePath.c_str());
    std::remove((dir + "/soft.bin").c_str());
    ::rmdir(dir.c_str());
  }
};

SoftFile& File() {
  static SoftFile f;
  return f;
}

CRomImage& Image() {
  static CRomImage image;
  return image;
}

void BM_ReadSoftFile(benchmark::State& state) {
  CRomSoftReader reader;
  CRomImage& image = Image();
  long calls = 0;
  for (auto _ : state) {
    reader.SetFileName(File().path);
    if (!reader.Open(&image)) {
      state.SkipWithError("cannot open the file");
      return;
    }
    image.Clear();
    int progress = 0;
    while (reader.ReadLines(progress))
      ++calls;
    if (image.GetVersion() != kVersion) {
      state.SkipWithError("the file was not read whole");
      return;
    }
  }
  state.counters["lines"] =
      benchmark::Counter(static_cast<double>(calls) * 100, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadSoftFile)->Unit(benchmark::kMillisecond);

void BM_SrecCatBaseline(benchmark::State& state) {
  std::string out = File().dir + "/soft.bin";
  const char* argv[] = {"srec_cat", File().baselinePath.c_str(), "-o", out.c_str(), "-binary",
                        nullptr};
  for (auto _ : state) {
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int err = posix_spawnp(&pid, "srec_cat", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (err != 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("srec_cat is not installed (Debian package srecord)");
      return;
    }
  }
}
BENCHMARK(BM_SrecCatBaseline)->Unit(benchmark::kMillisecond);

// --- The download ---

// An image of count random bytes at 0x010000 (from seed) and the version.
void FillImage(CRomImage& image, size_t count, unsigned seed) {
  std::vector<uint8_t> data(count);
  std::mt19937 rng(seed);
  for (auto& b : data)
    b = static_cast<uint8_t>(rng());
  image.Clear();
  image.AddData(0x010000, static_cast<uint32_t>(data.size()), data.data());
  image.AddData(kRomVersionAddress, kRomVersionChars,
                reinterpret_cast<const uint8_t*>(kVersion.data()));
  image.Finish();
}

class BenchFrame : public CFrameState {
public:
  BenchFrame() {
    m_connKind = m_connRequested = CONN_LOCAL;
    m_localVersion = "Q301ZB470  /1.00";
  }
};

class NullView : public CPc2PbxDownload::IView {
public:
  void EnableButtons(bool, bool, bool) override {}
  void SetStatusText(const std::string&) override {}
  void SetFileText(const std::string&) override {}
  void SetProgress(int) override {}
  void ArmReadTimer() override {}
  void EndDialog(int) override {}
};

class QuietBridge : public IUiBridge {
public:
  int MessageBox(const std::string& text, MsgIcon, int buttons) override {
    last = text;
    ++boxes;
    return buttons == MB_YES_NO ? ID_YES : ID_OK;
  }
  void Beep() override {}
  void PostCommand(int id) override { lineLost += id == CMD_LINK_LOST; }
  void SetStatusText(const std::string&) override {}
  std::string last;
  int boxes = 0;
  int lineLost = 0; // line-lost notices posted
};

// The frame state, the bridge and a simulated exchange pacing its line at rate, with the
// program's serial link on it (at linkSpeed); undone at the end of the benchmark.
class PacedExchange {
public:
  PacedExchange(benchmark::State& state, int rate, int linkSpeed) {
    SetFrameState(&frame);
    SetUiBridge(&bridge);
    sim.SetLineRate(rate);
    m_state = &state;
    m_linkSpeed = linkSpeed;
  }
  // Starts the simulator and makes the link; false (the benchmark skipped) when either fails.
  // Also the new line to an exchange that restarted.
  bool Start() {
    DeleteCommLink();
    sim.Stop();
    if (sim.Start() != 0) {
      m_state->SkipWithError("no pseudo-terminal");
      return false;
    }
    zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
    SaveCommParam(0, m_linkSpeed, 8, 0, 0, 0);
    if (!GetCommLink(LINK_SERIAL, -1)) {
      m_state->SkipWithError("no link");
      return false;
    }
    return true;
  }
  ~PacedExchange() {
    DeleteCommLink();
    sim.Stop();
    SetUiBridge(nullptr);
    SetFrameState(nullptr);
  }
  // Seconds on the wire of every byte the simulator received and sent since its last
  // ClearRequests (10 bits a byte).
  double LineSeconds(int rate) const {
    return static_cast<double>(sim.BytesReceived() + sim.BytesSent()) * 10 / rate;
  }
  // The frame's part (data arrived) and the machine's timers, looked at every step until
  // running() is false.
  template <class Machine>
  static void Drive(Machine& machine, const std::function<bool()>& running,
                    std::chrono::microseconds step, bool frameReady = true) {
    while (running()) {
      CCommLink* link = CurrentCommLink();
      if (frameReady && link && link->Mailbox().ByteCount() > 0)
        OnFrameReady();
      machine.RunDueTimers();
      std::this_thread::sleep_for(step);
    }
  }

  BenchFrame frame;
  QuietBridge bridge;
  CZbSim sim;

private:
  benchmark::State* m_state;
  int m_linkSpeed;
};

void BM_DownloadPaced(benchmark::State& state) {
  const bool burst = state.range(0) == 1;
  const int rate = 115200;
  PacedExchange x(state, rate, 115200);
  if (!burst) {
    x.frame.m_connKind = x.frame.m_connRequested = CONN_REMOTE;
    x.frame.m_localVersion = "Q101ZB470  /1.05";
    x.frame.m_remoteVersion = "Q101ZB470  /0.98";
  }
  CRomImage image;
  CRomSoftReader reader;
  FillImage(image, 256 * 1024, 256);
  if (!x.Start())
    return;
  NullView view;
  double ratio = 0;
  int runs = 0;
  for (auto _ : state) {
    CPc2PbxDownload machine(&view, reader, image);
    machine.OnInitDialog();
    x.sim.ClearRequests();
    int boxes = x.bridge.boxes;
    auto start = std::chrono::steady_clock::now();
    machine.OnStart();
    PacedExchange::Drive(
        machine, [&] { return x.bridge.boxes == boxes || machine.IsRunning(); },
        std::chrono::microseconds(100));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (x.bridge.last != GetMessageText(10029)) {
      state.SkipWithError(("the download ended with: " + x.bridge.last).c_str());
      break;
    }
    size_t writes = 0;
    for (const auto& r : x.sim.Requests())
      writes += r[3] == CMD_WRITE_FLASH;
    double waits = CPc2PbxDownload::kPumpStartMs / 1000.0;
    if (machine.IsBurst())
      waits += 3 * machine.SendIntervalMs() / 1000.0;
    else
      waits += static_cast<double>(writes) * CRequestQueue::kIdlePumpMs / 1000.0;
    ratio += wall / (x.LineSeconds(rate) + waits);
    ++runs;
  }
  if (runs)
    state.counters["wall_per_expected"] = ratio / runs;
}
BENCHMARK(BM_DownloadPaced)
    ->ArgName("burst")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class NullUploadView : public CPbx2PcUpload::IView {
public:
  void EnableButtons(bool, bool) override {}
  void SetStatusText(const std::string&) override {}
  void SetFileText(const std::string&) override {}
  void SetProgress(int) override {}
  void EndDialog(int) override {}
};

void BM_UploadPaced(benchmark::State& state) {
  const int rate = 921600;
  const auto step = std::chrono::microseconds(100); // the loop's look at the timers
  PacedExchange x(state, rate, 115200);
  std::vector<uint8_t> system(kRomSize);
  std::mt19937 rng(2402);
  for (auto& b : system)
    b = static_cast<uint8_t>(rng());
  x.sim.SetSoftwareSystem(1, system);
  if (!x.Start())
    return;
  NullUploadView view;
  const std::string path = File().dir + "/upload.s";
  double ratio = 0, idle = 0, late = 0;
  int runs = 0;
  for (auto _ : state) {
    CPbx2PcUpload machine(&view);
    machine.OnInitDialog();
    machine.OnFileChosen(path);
    x.sim.ClearRequests();
    auto start = std::chrono::steady_clock::now();
    machine.OnStart(CPbx2PcUpload::SYSTEM_ACTIVE);
    PacedExchange::Drive(
        machine, [&] { return machine.IsRunning(); }, step);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (x.bridge.last != GetMessageText(10053)) {
      state.SkipWithError(("the upload ended with: " + x.bridge.last).c_str());
      break;
    }
    double waits = CPbx2PcUpload::kBlocks * std::chrono::duration<double>(step).count();
    ratio += wall / (x.LineSeconds(rate) + waits);
    const CZbSim::PacedTimes times = x.sim.PacedLineTimes();
    if (times.requests) {
      idle += times.lineIdleSeconds * 1e6 / static_cast<double>(times.requests);
      late += times.lateSeconds * 1e6 / static_cast<double>(times.requests);
    }
    ++runs;
  }
  std::remove(path.c_str());
  if (runs) {
    state.counters["wall_per_expected"] = ratio / runs;
    state.counters["idle_us"] = idle / runs;
    state.counters["sim_late_us"] = late / runs;
    state.counters["turnaround_us"] = (idle - late) / runs;
  }
}
BENCHMARK(BM_UploadPaced)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmergencyPaced(benchmark::State& state) {
  const int rate = 9600;
  const auto step = std::chrono::microseconds(100);
  PacedExchange x(state, rate, 9600);
  x.frame.m_connKind = x.frame.m_connRequested = CONN_NONE;
  x.sim.SetBootMode(true);
  CRomImage image;
  CRomSoftReader reader;
  FillImage(image, 64 * 1024, 105);
  if (!x.Start())
    return;
  CurrentCommLink()->LockMailbox(); // as the port settings dialog's caller does
  NullView view;
  double ratio = 0, lineOnly = 0;
  int runs = 0;
  for (auto _ : state) {
    x.sim.SetBootMode(true);
    CEmergencyDownload machine(&view, reader, image);
    machine.OnInitDialog();
    x.sim.ClearRequests();
    int ended = x.bridge.boxes;
    auto start = std::chrono::steady_clock::now();
    machine.OnStart();
    PacedExchange::Drive(
        machine, [&] { return x.bridge.boxes == ended; }, step, false);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (x.bridge.last != GetMessageText(10029)) {
      state.SkipWithError(("the download ended with: " + x.bridge.last).c_str());
      break;
    }
    size_t writes = 0;
    for (const auto& r : x.sim.Requests())
      writes += r[3] == CMD_WRITE_FLASH;
    const double line = x.LineSeconds(rate);
    const double poll = static_cast<double>(writes) * std::chrono::duration<double>(step).count();
    const double interval =
        static_cast<double>(writes) * CEmergencyDownload::kSendIntervalMs / 1000.0;
    ratio += wall / (line + interval + poll);
    lineOnly += wall / (line + poll);
    ++runs;
  }
  if (runs) {
    state.counters["wall_per_expected"] = ratio / runs;
    state.counters["wall_per_line"] = lineOnly / runs;
  }
}
BENCHMARK(BM_EmergencyPaced)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The software install's backup and restore ---

class NullInstallView : public CSoftInstall::IView {
public:
  using CSoftInstall::IView::EnableButtons;
  void EnableButtons(bool, bool, bool, bool) override {}
  void SetStatusText(const std::string&) override {}
  void SetCaptionText(const std::string&) override {}
  void SetFileText(const std::string&) override {}
  void SetProgressRange(int) override {}
  void SetProgress(int) override {}
  void SetStartCaption(const std::string&) override {}
  void ArmReadTimer() override {}
  void EndDialog(int) override {}
  bool Connect(int, bool) override { return false; }
};

// The program's clock that also adds up the protocol pauses it was asked for.
class PauseCountingClock : public zb::Clock {
public:
  TimePoint now() const override { return m_system.now(); }
  void sleepFor(Duration d) override {
    m_slept += d;
    m_system.sleepFor(d);
  }
  bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Duration d,
               const std::function<bool()>& pred) override {
    return m_system.waitFor(cv, lock, d, pred);
  }
  double SleptSeconds() const { return std::chrono::duration<double>(m_slept).count(); }

private:
  zb::SystemClock m_system;
  Duration m_slept{0};
};

void BM_InstallBackupRestorePaced(benchmark::State& state) {
  const int rate = 115200;
  const auto step = std::chrono::microseconds(100); // the loop's look at the timers
  const double itemSteps = CSoftInstall::kItemIds * CSoftInstall::kItemStepMs / 1000.0;
  PacedExchange x(state, rate, 115200);
  PauseCountingClock clock;
  zb::setClock(&clock);
  AppPaths().Set(File().dir, "M", "L");
  std::filesystem::create_directories(AppPaths().ModelLanguageFolder());
  x.sim.SetSystemVersion(1, "Q101ZB470  /1.00");
  x.sim.SetSystemVersion(2, "Q101ZB470  /1.00");
  x.sim.FillRandom(115);
  CRomImage image;
  CRomSoftReader reader;
  FillImage(image, 4096, 115);
  reader.SetFileName(File().path); // the image read from it, as the dialog offers it
  double backupRatio = 0, restoreRatio = 0;
  int runs = 0;
  for (auto _ : state) {
    if (!x.Start())
      break;
    x.sim.SetActiveSystem(1);
    NullInstallView view;
    CSoftInstall machine(&view, reader, image);
    machine.OnInitDialog();
    machine.OnStart(0);
    // The backup: from its first item to the file saved and maintenance mode asked for.
    std::chrono::steady_clock::time_point start;
    double backupWall = 0, backupLine = 0;
    int lostSeen = x.bridge.lineLost;
    auto drive = [&](const std::function<bool()>& done) {
      while (!done()) {
        if (x.bridge.lineLost > lostSeen) {
          lostSeen = x.bridge.lineLost;
          OnLinkLost();
        }
        CCommLink* link = CurrentCommLink();
        if (link && link->LockCount() == 0 && link->Mailbox().ByteCount() > 0)
          OnFrameReady();
        if (machine.GetPhase() == CSoftInstall::BACKUP && backupWall == 0 &&
            start == std::chrono::steady_clock::time_point{}) {
          start = std::chrono::steady_clock::now();
          x.sim.ClearRequests();
        }
        if (machine.GetPhase() == CSoftInstall::ENTERING && backupWall == 0 &&
            start != std::chrono::steady_clock::time_point{}) {
          backupWall =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          backupLine = x.LineSeconds(rate);
        }
        machine.RunDueTimers();
        std::this_thread::sleep_for(step);
      }
    };
    drive([&] {
      return machine.GetPhase() == CSoftInstall::RECONNECT_WANTED ||
             machine.GetPhase() == CSoftInstall::FAILED;
    });
    if (machine.GetPhase() != CSoftInstall::RECONNECT_WANTED || backupWall == 0) {
      state.SkipWithError(("the install ended with: " + x.bridge.last).c_str());
      break;
    }
    // The restore over a new line to the restarted exchange.
    if (!x.Start())
      break;
    x.frame.m_connKind = x.frame.m_connRequested = CONN_LOCAL;
    x.frame.m_localVersion = "Q101ZB470  /1.05"; // as the login reads it
    lostSeen = x.bridge.lineLost;                // the old line's notices: handled with it
    x.sim.ClearRequests();
    const double slept = clock.SleptSeconds();
    start = std::chrono::steady_clock::now();
    machine.OnReconnect(0);
    drive([&] {
      return machine.GetPhase() == CSoftInstall::COMPLETED ||
             machine.GetPhase() == CSoftInstall::FAILED;
    });
    const double restoreWall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!machine.IsCompleted()) {
      state.SkipWithError(("the restore ended with: " + x.bridge.last).c_str());
      break;
    }
    backupRatio += backupWall / (backupLine + itemSteps);
    // The pause after the closing restart is the program's own wait.
    restoreRatio += restoreWall / (x.LineSeconds(rate) + itemSteps + clock.SleptSeconds() - slept);
    ++runs;
  }
  zb::setClock(nullptr);
  std::filesystem::remove_all(File().dir + "/M");
  if (runs) {
    state.counters["backup_wall_per_expected"] = backupRatio / runs;
    state.counters["restore_wall_per_expected"] = restoreRatio / runs;
  }
}
BENCHMARK(BM_InstallBackupRestorePaced)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
