/*
 * Keeps the bridge in an atomic pointer that starts at a silent bridge, so callers need no null
 * check.
 */
#include "shell/UiBridge.h"

#include <atomic>

namespace {

class SilentBridge final : public IUiBridge {
public:
  // Answers as if the user had agreed, so callers go on.
  int MessageBox(const std::string&, MsgIcon, int buttons) override {
    return buttons == MB_OK_ONLY || buttons == MB_OK_CANCEL ? ID_OK : ID_YES;
  }
  void Beep() override {}
  void PostCommand(int) override {}
  void SetStatusText(const std::string&) override {}
};

SilentBridge g_silent;
std::atomic<IUiBridge*> g_bridge{&g_silent};

} // namespace

IUiBridge& UiBridge() { return *g_bridge.load(); }

// An installed bridge must outlive its use here.
void SetUiBridge(IUiBridge* b) { g_bridge.store(b ? b : &g_silent); }
