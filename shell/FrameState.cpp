/*
 * Hands plain code the frame state in use and builds window titles and file-error texts.
 * SetFrameState installs a pointer that FrameState dereferences on each call, so the installed
 * object must stay alive until another or null takes its place.
 */
#include "shell/FrameState.h"

#include "shell/MessageText.h"

#include <atomic>

namespace {

CFrameState& defaultState() {
  static CFrameState s;
  return s;
}

std::atomic<CFrameState*> g_state{nullptr};

} // namespace

CFrameState& FrameState() {
  // Loaded once, so that the null test and the dereference see the same pointer even if another
  // thread stores a new one between them.
  CFrameState* s = g_state.load();
  return s != nullptr ? *s : defaultState();
}

void SetFrameState(CFrameState* s) {
  g_state.store(s);
}

CLngSection* FindLngSection(const std::string& name) {
  return FrameState().FindLngSection(name);
}

std::string ModelTitleText(const std::string& model) {
  size_t p = model.find('(');
  return p == std::string::npos ? std::string() : model.substr(0, p);
}

std::string ShortTitle(const std::string& levelText, const std::string& model) {
  return levelText + " - " + ModelTitleText(model);
}

std::string LongTitle(const std::string& levelText, const std::string& model,
                      const std::string& name) {
  return ShortTitle(levelText, model) + " - " + name;
}

std::string FileErrorText(int cause, const std::string& fileName) {
  auto m = [](int n) { return GetMessageText(n); };
  // The cause decides where the name stands: 5 gives message 20403, the name and message 20404,
  // parted by blanks.
  switch (cause) {
  case 1:
    return m(20409) + ' ' + fileName + ' ' + m(20410);
  case 2:
    return fileName + ' ' + m(20402);
  case 3:
    return fileName + ' ' + m(20405);
  case 4:
    return fileName + ' ' + m(20411);
  case 5:
    return m(20403) + ' ' + fileName + ' ' + m(20404);
  case 6:
    return m(20412) + ' ' + fileName + ' ' + m(20413);
  case 8:
    return fileName + ' ' + m(20416);
  case 9:
    return m(20408) + ' ' + fileName + '.';
  case 10:
    return m(20414) + ' ' + fileName + ' ' + m(20415);
  case 13:
    return m(20406) + ' ' + fileName + ' ' + m(20407);
  default:
    return std::string();
  }
}
