#pragma once
// The one application object of a test executable; widget tests run offscreen.

#include <QApplication>

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "controls_test";
  static char* argv[] = {name, nullptr};
  // Widget tests run offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
