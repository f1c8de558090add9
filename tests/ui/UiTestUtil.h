#pragma once
// Shared pieces of the shell's widget tests: a scratch profile, the shipped model/language
// folder, a bridge that records message boxes and answers them from a queue, and a way to act on
// a modal dialog once it is shown.

#include "tests/support/QtApp.h"
#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "platform/core/Profile.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using zbtest::TempFolder;

namespace uitest {

using zbtest::qtApp;

// The dealer's password of the shell tests; a fixture stores its hash as "Dealer pwd".
inline constexpr const char* kDealer = "Kq7Zp";

struct Shown {
  std::string text;
  MsgIcon icon;
  int buttons;
};

class RecordingBridge : public IUiBridge {
public:
  int MessageBox(const std::string& text, MsgIcon icon, int buttons) override {
    shown.push_back({text, icon, buttons});
    if (!answers.empty()) {
      int a = answers.front();
      answers.pop_front();
      return a;
    }
    return buttons == MB_YES_NO || buttons == MB_YES_NO_CANCEL ? ID_YES : ID_OK;
  }
  void Beep() override { ++beeps; }
  void PostCommand(int id) override { posted.push_back(id); }
  void SetStatusText(const std::string& t) override { status = t; }

  std::vector<Shown> shown;
  std::deque<int> answers;
  std::vector<int> posted;
  std::string status;
  int beeps = 0;
};

// As the base of a fixture: the Qt application, a profile of its own, the shipped folder as
// the model/language folder and the recording bridge installed.
class ShellFixture {
public:
  ShellFixture() {
    qtApp();
    profile = std::make_unique<zb::Profile>(dir.file("ZB470PC.ini"));
    zb::setProfile(profile.get());
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    SetUiBridge(&bridge);
  }
  ~ShellFixture() {
    SetUiBridge(nullptr);
    zb::setProfile(nullptr);
  }
  // The shipped folder as installed: Install Dir, model and language in the profile.
  void installShippedFolder() {
    profile->writeString("Main", "Install Dir", ZB_DATA_DIR);
    profile->writeString("Model and Language Select", "Model Name", "QM-ZB470NE(G)");
    profile->writeString("Model and Language Select", "Language", "English");
  }

  TempFolder dir;
  std::unique_ptr<zb::Profile> profile;
  RecordingBridge bridge;
};

// Waits, processing events, until done() holds; false when it does not within ms. (Qt's QTRY_
// macros cannot fail a GoogleTest case: wrap this in ASSERT_TRUE instead.)
inline bool soon(const std::function<bool()>& done, int ms = 5000) {
  return QTest::qWaitFor(done, ms);
}

// Runs action on the first modal dialog of class T once it is shown (polled every 10 ms, for at
// most about 10 s).
template <class T> void whenModal(std::function<void(T*)> action) {
  auto tries = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action, tries, poll] {
    if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
      action(dlg);
      return;
    }
    if (++*tries < 1000)
      QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}

} // namespace uitest
