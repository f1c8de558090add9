#pragma once
// A file error that leaves an event handler: its cause (1 to 13, the file-error messages
// 20402 to 20416) and the file's name. The application's event dispatch catches it and shows
// its message (CProgrammingApp::ProcessWndProcException); code that can report a failure by its
// result does so instead of throwing.

#include <string>

struct CFileError {
  int cause = 0;
  std::string fileName;
};
