// The screen description file (test.dat) on arbitrary bytes, read with a progress window.
// Promise: the progress bar is only ever moved within 0 to 100.

#include "FuzzSupport.h"
#include "shell/LoadProgress.h"
#include "screens/model/ScreenDefs.h"

namespace {

class Progress final : public IProgressWindow {
public:
  bool Create(bool) override { return true; }
  void SetTitle(const std::string&) override {}
  void SetStatus(const std::string&) override {}
  void SetRange(int lower, int upper) override { ZB_FUZZ_CHECK(lower == 0 && upper == 100); }
  int SetPos(int pos) override {
    ZB_FUZZ_CHECK(pos >= 0 && pos <= 100);
    const int previous = m_pos;
    m_pos = pos;
    return previous;
  }
  bool CheckCancelButton() override { return false; }
  void DestroyWindow() override {}

private:
  int m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({"Message.txt"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zbfuzz::WriteFile("M/L/test.dat", data, size);
  Progress progress;
  CScreenDefs defs(&progress);
  // Every section read is one of the description; none is null.
  for (const auto& [name, section] : defs.m_sections)
    ZB_FUZZ_CHECK(section != nullptr);
  return 0;
}
