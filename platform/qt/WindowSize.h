#pragma once
// The size of a window kept in a profile section: "BeforeWindowWidth"/"BeforeWindowHeight"
// (else "WindowWidth"/"WindowHeight"), and "Systemdata"/"Maximized". The form frames
// (screens/ChildFrame.h) and the dialogs that keep their size use it.

#include <QSize>
#include <string>

class QWidget;

// The size read from the section: current's width or height where the section gives none (a
// value of 1 or more replaces the current one).
QSize ProfileWindowSize(const std::string& profileSection, QSize current);
// Saves the window's size into the section, or "Systemdata"/"Maximized" 1 when it is maximised;
// nothing for a minimised window or an empty section.
void SaveWindowSize(QWidget* window, const std::string& profileSection);
