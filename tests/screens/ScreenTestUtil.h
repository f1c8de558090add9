#pragma once
// Helpers of the screen description tests: a description loaded from a small fixture text, and
// a progress window that records what the loader does with it.

#include "shell/LoadProgress.h"
#include "screens/model/ScreenDefs.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

using zbtest::TempFolder;

class FakeProgress : public IProgressWindow {
public:
  bool Create(bool showCancel) override {
    created = true;
    cancelShown = showCancel;
    return canCreate;
  }
  void SetTitle(const std::string& t) override { title = t; }
  void SetStatus(const std::string& t) override { status = t; }
  void SetRange(int lower, int upper) override {
    rangeLower = lower;
    rangeUpper = upper;
  }
  int SetPos(int pos) override {
    positions.push_back(pos);
    return 0;
  }
  bool CheckCancelButton() override { return ++checks == cancelAtCheck; }
  void DestroyWindow() override { destroyed = true; }

  bool canCreate = true;
  int cancelAtCheck = -1; // the Cancel check (counted from 1) that answers "pressed"
  bool created = false;
  bool cancelShown = false;
  bool destroyed = false;
  int checks = 0;
  int rangeLower = -1;
  int rangeUpper = -1;
  std::string title;
  std::string status;
  std::vector<int> positions;
};

// The description read from text (bytes of a test.dat).
inline std::unique_ptr<CScreenDefs> LoadScreenText(const std::string& text,
                                                   IProgressWindow* progress = nullptr) {
  TempFolder folder;
  const std::string path = folder.write("test.dat", text);
  auto defs = std::make_unique<CScreenDefs>();
  defs->m_progress = progress;
  defs->LoadFile(path);
  return defs;
}
