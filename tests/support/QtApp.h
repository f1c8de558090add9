#pragma once
// The one application object of a test program. Widget tests run offscreen, also when started by
// hand. It is never destroyed: at process exit Qt's own statics (the input devices that key
// events create) may already be gone.

#include <QApplication>

namespace zbtest {

inline QApplication& qtApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    return *app;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zbtest";
  static char* argv[] = {name, nullptr};
  return *new QApplication(argc, argv);
}

// As the first member of a fixture: the application exists before the fixture's widgets.
struct WithQtApp {
  WithQtApp() { qtApp(); }
};

} // namespace zbtest
