// The local login against the simulated exchange's side of the text-mode dialogue.
#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LocalLogin.h"
#include "platform/core/LineLock.h"
#include "platform/core/Profile.h"
#include "tests/link/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

class LoginView : public CLocalLogin::IView {
public:
  void EndDialog(int result) override { ended.push_back(result); }
  void EnableInput(bool enable) override { enables.push_back(enable); }
  void FocusPassword() override { ++focus; }
  std::vector<int> ended;
  std::vector<bool> enables;
  int focus = 0;
};

class LoginTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    login.enabled = true;
    login.password = "4711";
    Fast(20);
  }
  // Runs the login's timers until it ends or no timer is left.
  void Run(CLocalLogin& l) {
    while (!l.Ended() && l.WaitAndRunNext()) {
    }
  }
  int Login(const std::string& password, CLocalLogin& l) {
    sim.SetLogin(login);
    if (!l.OnOK(password, true))
      return -1;
    Run(l);
    return l.Ended() ? l.Result() : 0;
  }
  SimLogin login;
  LoginView view;
};

TEST_F(LoginTest, APlainLoginSwitchesSpeedThenTheVersionReadConnects) {
  CLocalLogin l(&view);
  ASSERT_EQ(Login("4711", l), ID_OK);
  EXPECT_EQ(sim.LoginsCompleted(), 1);
  EXPECT_EQ(sim.LoginSpeed(), 115200);
  EXPECT_EQ(Link()->ActiveLineSettings().speed, 115200);
  EXPECT_EQ(Link()->LockCount(), 1) << "the version read releases the login's lock";
  EXPECT_EQ(frame.blink, "<8>");
  EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_BLINK, 0));
  EXPECT_EQ(frame.memory.SavedLocalPassword(), "4711");
  EXPECT_EQ(view.enables, std::vector<bool>{false});
  EXPECT_EQ(view.ended, std::vector<int>{ID_OK});
  EXPECT_TRUE(ui.boxes.empty());

  EXPECT_EQ(CompleteLocalConnect(true), 0);
  EXPECT_EQ(frame.current, CONN_LOCAL);
  EXPECT_EQ(frame.localVersion, "Q301ZB470  /1.00");
  EXPECT_EQ(frame.panes[PANE_VERSION], "Q301ZB470  /1.00");
  EXPECT_EQ(frame.panes[PANE_CONN_STATE], "<5>");
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10005>"});
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(LoginTest, DialoguesThatLogIn) {
  struct Case {
    const char* name;
    bool banner;
    bool oneWrite;
    const char* answer;
    int crcode;
    int speed;
  } cases[] = {
      {"banner with Welcom, CR LF", true, false, "", 0, 115200},
      {"banner and prompt in one write", true, true, "", 1, 115200},
      {"first line and prompt in one write", false, true, "", 0, 115200},
      {"RMT answered with RMB", false, false, "RMB", 0, 38400},
      {"RMT answered with RMC", false, false, "RMC", 1, 19200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    login.banner = c.banner;
    login.oneWrite = c.oneWrite;
    login.answerToken = c.answer;
    SaveCommParam(0, 9600, 8, 0, 0, c.crcode);
    int before = sim.LoginsCompleted();
    CLocalLogin l(&view);
    ASSERT_EQ(Login("4711", l), ID_OK);
    EXPECT_EQ(l.Newline(), c.crcode == 1 ? "\r" : "\r\n");
    EXPECT_EQ(sim.LoginsCompleted(), before + 1);
    EXPECT_EQ(sim.LoginSpeed(), c.speed);
    EXPECT_EQ(Link()->ActiveLineSettings().speed, c.speed);
    EXPECT_EQ(CompleteLocalConnect(false), 0);
    EXPECT_EQ(frame.localVersion, "Q301ZB470  /1.00");
    DeleteCommLink();
  }
}

TEST_F(LoginTest, RefusedLoginsKeepTheDialogOpenAndOkCanBePressedAgain) {
  struct Case {
    bool another;
    const char* password;
    const char* box;
  } cases[] = {{false, "0000", "<30502>"}, {true, "4711", "<30501>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    ui.boxes.clear();
    view.enables.clear();
    login.anotherTerminal = c.another;
    CLocalLogin l(&view);
    EXPECT_EQ(Login(c.password, l), 0);
    EXPECT_FALSE(l.Ended());
    EXPECT_EQ(ui.boxes, std::vector<std::string>{c.box});
    EXPECT_EQ(CurrentCommLink(), nullptr) << "the link is deleted";
    EXPECT_FALSE(l.AnyTimerArmed());
    EXPECT_EQ(view.enables, (std::vector<bool>{false, true}));
    EXPECT_TRUE(frame.TimerArmed(FRAME_TIMER_STOP_BLINK, 0));
    // Another try on a new link.
    login.anotherTerminal = false;
    EXPECT_EQ(Login("4711", l), ID_OK);
    EXPECT_EQ(Link()->LockCount(), 1);
    DeleteCommLink();
  }
}

TEST_F(LoginTest, GarbageAfterDtrRestartsTheWholeSequence) {
  login.garbageOpenings = 2; // the link's opening and the first toggle
  CLocalLogin l(&view);
  ASSERT_EQ(Login("4711", l), ID_OK);
  EXPECT_GE(sim.DtrRises(), 3) << "the sequence started again from the DTR toggle";
  EXPECT_EQ(Link()->LockCount(), 1) << "a retry releases its lock before the next toggle";
}

TEST_F(LoginTest, TheSixtySecondLimitEndsALoginThatStalls) {
  Fast(400);
  login.silentAfterPassword = true;
  CLocalLogin l(&view);
  auto start = zb::clock().now();
  EXPECT_EQ(Login("4711", l), ID_CANCEL);
  EXPECT_GE(zb::clock().now() - start, std::chrono::seconds(60));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10099>"});
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_EQ(view.ended, std::vector<int>{ID_CANCEL});
}

TEST_F(LoginTest, NothingStartsWithoutAPasswordOrALine) {
  CLocalLogin l(&view);
  sim.SetLogin(login);
  EXPECT_FALSE(l.OnOK("", false));
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10001>"});
  EXPECT_EQ(ui.icons.back(), MsgIcon::Information);
  EXPECT_EQ(view.focus, 1);
  EXPECT_FALSE(l.AnyTimerArmed());
  frame.memory.SetSavedLocalPassword("old");
  DeleteCommLink();
  zb::profile().writeString("CommDevices", "COM1", "/nonexistent/tty");
  EXPECT_FALSE(l.OnOK("4711", false));
  // The box names the port, its device path and why it did not open.
  EXPECT_EQ(ui.boxes.back(), "<10050>\n\n" + CommOpenProblem(0, "/nonexistent/tty", ENOENT));
  EXPECT_EQ(frame.memory.SavedLocalPassword(), "") << "an unticked box forgets the password at OK";
  EXPECT_FALSE(l.AnyTimerArmed());
}

// A serial port whose device another program holds (its live lock file) is not opened: the login
// does not start, the box says why, and nothing reaches the device; once the lock is gone the
// port opens.
TEST_F(LoginTest, APortAnotherProgramHoldsIsNotOpened) {
  CLocalLogin l(&view);
  sim.SetLogin(login);
  DeleteCommLink();
  const std::string lock = zb::LineLock::PathFor(sim.DevicePath());
  std::ofstream(lock) << "         1\n";
  EXPECT_FALSE(l.OnOK("4711", false));
  EXPECT_EQ(ui.boxes.back(), "<10050>\n\n" + CommOpenProblem(0, sim.DevicePath(), EBUSY));
  EXPECT_EQ(sim.DtrRises(), 0) << "the device was not opened";
  ::unlink(lock.c_str());
  DeleteCommLink();
  CLocalLogin again(&view);
  EXPECT_EQ(Login("4711", again), ID_OK);
}

// The line drops at the version read that follows a login; once the exchange is back, the next
// Local connects at the first try (the failed connect left no link with a lost line behind).
TEST_F(LoginTest, ALineLostAtTheVersionReadDoesNotBlockTheNextLocal) {
  {
    CLocalLogin l(&view);
    ASSERT_EQ(Login("4711", l), ID_OK);
  }
  sim.SetFault(1, SIM_FAULT_DROP_LINE);
  EXPECT_EQ(CompleteLocalConnect(true), LINK_LOST);
  EXPECT_EQ(frame.current, CONN_NONE);
  sim.Stop();
  ASSERT_EQ(sim.Start(), 0);
  zb::profile().writeString("CommDevices", "COM1", sim.DevicePath());
  ui.boxes.clear();
  CLocalLogin again(&view);
  ASSERT_EQ(Login("4711", again), ID_OK) << (ui.boxes.empty() ? "" : ui.boxes.back());
  EXPECT_EQ(CompleteLocalConnect(true), 0);
  EXPECT_EQ(frame.current, CONN_LOCAL);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"<10005>"});
}

TEST_F(LoginTest, CancelStopsTheLoginAndClosesTheLink) {
  login.silentAfterPassword = true;
  sim.SetLogin(login);
  CLocalLogin l(&view);
  ASSERT_TRUE(l.OnOK("4711", false));
  // Steps until the login holds the line, waiting for the answer that never comes; on a busy
  // machine a step may end on a retry first.
  auto holding = [] { return CurrentCommLink() != nullptr && CurrentCommLink()->LockCount() == 1; };
  for (int i = 0; i < 50 && !(i >= 5 && holding()); ++i)
    l.WaitAndRunNext();
  ASSERT_NE(CurrentCommLink(), nullptr);
  EXPECT_EQ(CurrentCommLink()->LockCount(), 1);
  l.OnCancelLogin();
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_FALSE(l.AnyTimerArmed());
  EXPECT_EQ(view.ended, std::vector<int>{ID_CANCEL});
}

TEST_F(LoginTest, SavePasswordBoxIsKeptAtOnce) {
  CLocalLogin l(&view);
  l.OnSavePassword(true);
  EXPECT_TRUE(frame.memory.PasswordSave());
  EXPECT_TRUE(CLocalLogin::InitialSavePassword());
  l.OnSavePassword(false);
  EXPECT_FALSE(frame.memory.PasswordSave());
}

// Line assembly on bytes the exchange sends, without the dialogue.
TEST_F(LoginTest, LinesEndAtCrOrXonAndABannerAtItsSecondCr) {
  CLocalLogin l(&view);
  ASSERT_NE(Link(), nullptr);
  Link()->LockMailbox();
  std::string text = "\x11"
                     "Welcome to the ZB470\r\nsecond line\r\nPassword:\r";
  sim.SendRaw(std::vector<uint8_t>(text.begin(), text.end()));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (Link()->Mailbox().ByteCount() < static_cast<int>(text.size()) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::string line;
  ASSERT_TRUE(l.ReadText(line));
  EXPECT_EQ(line, "\x11");
  // Every line already received is taken without waiting for more bytes.
  ASSERT_TRUE(l.ReadText(line));
  EXPECT_EQ(line, "Welcome to the ZB470\r\nsecond line\r");
  ASSERT_TRUE(l.ReadText(line));
  EXPECT_EQ(line, "\nPassword:\r");
  EXPECT_FALSE(l.ReadText(line));
}

// The saved password is kept encrypted in the profile when no main frame keeps it.
TEST(LoginProfileTest, TheProfilesMemoryKeepsTheLocalPasswordEncrypted) {
  CConnectionMemory memory(false);
  memory.SetSavedLocalPassword("s3cret-4711");
  std::string stored = zb::profile().getString("Main", "LclPwd", "");
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);
  EXPECT_EQ(memory.SavedLocalPassword(), "s3cret-4711");
  memory.SetSavedLocalPassword("");
  EXPECT_EQ(memory.SavedLocalPassword(), "");
}

// Why a serial port did not open, in the user's words: port, device path and the cause.
struct OpenProblemCase {
  const char* name;
  int port;
  const char* path;
  int err;
  std::vector<const char*> says;
};

class CommOpenProblemTest : public ::testing::TestWithParam<OpenProblemCase> {};

TEST_P(CommOpenProblemTest, NamesPortPathAndCause) {
  const OpenProblemCase& c = GetParam();
  std::string text = CommOpenProblem(c.port, c.path, c.err);
  for (const char* part : c.says)
    EXPECT_NE(std::string::npos, text.find(part)) << part << " not in: " << text;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CommOpenProblemTest,
    ::testing::Values(
        OpenProblemCase{"Missing",
                        0,
                        "/dev/ttyUSB9",
                        ENOENT,
                        {"COM1", "/dev/ttyUSB9", "does not exist", "\"CommDevices\""}},
        OpenProblemCase{
            "NoDevice", 2, "/dev/ttyS2", ENXIO, {"COM3", "/dev/ttyS2", "does not exist"}},
        // The group that owns the device file; serial devices belong to "dialout" by custom.
        OpenProblemCase{"NotPermittedGroupOfTheDevice",
                        1,
                        "/",
                        EACCES,
                        {"COM2", "(/)", "may not be opened", "group \"root\"", "usermod"}},
        OpenProblemCase{"NotPermittedDeviceGone",
                        0,
                        "/nonexistent/tty",
                        EACCES,
                        {"COM1", "/nonexistent/tty", "group \"dialout\""}},
        OpenProblemCase{"Busy", 3, "/dev/ttyACM0", EBUSY, {"COM4", "/dev/ttyACM0", "in use"}},
        OpenProblemCase{
            "Other", 0, "/dev/ttyS0", EIO, {"COM1", "/dev/ttyS0", "Input/output error"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
