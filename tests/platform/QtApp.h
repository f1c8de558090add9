#pragma once
// The application object the Qt-side tests need, made once per test program.

#include <QApplication>

namespace zbtest {

inline QApplication& qtApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    return *app;
  // Widget tests run offscreen, also when started by hand.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zbtest";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

} // namespace zbtest

namespace zbtest {

// As the first member of a fixture: the application exists before the fixture's widgets.
struct WithQtApp {
  WithQtApp() { qtApp(); }
};

} // namespace zbtest
