/*
 * Reads a window's size from the profile and writes it back. Width and height are looked up
 * separately, so one may come from the profile while the other stays as it was.
 */
#include "platform/qt/WindowSize.h"

#include "platform/core/Profile.h"

#include <QWidget>

QSize ProfileWindowSize(const std::string& profileSection, QSize current) {
  const zb::Profile& p = zb::profile();
  int w = p.getInt(profileSection, "BeforeWindowWidth", 0);
  // 0 stands for a missing entry, which lets the second key speak.
  if (w == 0)
    w = p.getInt(profileSection, "WindowWidth", 0);
  int h = p.getInt(profileSection, "BeforeWindowHeight", 0);
  if (h == 0)
    h = p.getInt(profileSection, "WindowHeight", 0);
  if (w >= 1)
    current.setWidth(w);
  if (h >= 1)
    current.setHeight(h);
  return current;
}

void SaveWindowSize(QWidget* window, const std::string& profileSection) {
  if (profileSection.empty() || window == nullptr)
    return;
  zb::Profile& p = zb::profile();
  if (window->isMaximized()) {
    // The section's size stays untouched, so the last unmaximised size is kept.
    p.writeInt("Systemdata", "Maximized", 1);
    return;
  }
  if (window->isMinimized())
    return;
  p.writeInt("Systemdata", "Maximized", 0);
  p.writeInt(profileSection, "BeforeWindowWidth", window->width());
  p.writeInt(profileSection, "BeforeWindowHeight", window->height());
}
