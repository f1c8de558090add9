#pragma once
// The SMDR monitor's state machine (CSmdrMonitorDlg forwards here): without a connection, the
// serial link is opened with the stored port settings and every byte the exchange prints is
// taken as text. A carriage return ends a line (line feeds are dropped); the list keeps the last
// 200 lines, the newest selected. While capturing, every byte taken is appended unchanged to the
// capture file.
//
// Capture states: 2 not capturing (the menu offers Capture) -> 0 capturing (a file was chosen;
// the menu offers Stop, Pause, Restart) -> 1 paused -> 0 (Restart) -> 2 (Stop, which closes the
// file). Bytes that arrive while paused or not capturing are listed but not written.
//
// With capture asked for at the start (m_capturestart), a cancelled file choice ends the monitor,
// then and at every later Capture. A capture file that cannot be created, or a write that fails,
// is reported with the file-error message of its cause, and the monitor goes back to state 2.

#include "platform/core/MachineView.h"

#include <cstdint>
#include <deque>
#include <string>

class CCommLink;

class CSmdrMonitor {
public:
  enum { STATE_CAPTURING = 0, STATE_PAUSED = 1, STATE_IDLE = 2 };
  static constexpr size_t kMaxLines = 200;

  class IView : public virtual IMachineView {
  public:
    virtual void AppendLine(const std::string& text) = 0;
    virtual void RemoveFirstLine() = 0;
    virtual void SelectLastLine() = 0;
    // The File menu's Capture entry for the state: a command (2) or the popup (0); 1 changes
    // nothing.
    virtual void SetCaptureMenu(int state) = 0;
    // Stop, Pause and Restart enabled for the state.
    virtual void UpdateCaptureItems(int state) = 0;
    // The save-file choice: the full path, or empty when cancelled.
    virtual std::string ChooseCaptureFile() = 0;
  };

  explicit CSmdrMonitor(IView* view);
  ~CSmdrMonitor();
  CSmdrMonitor(const CSmdrMonitor&) = delete;
  CSmdrMonitor& operator=(const CSmdrMonitor&) = delete;

  // The capture state, the menu, the capture at the start, DTR raised, the clear-to-send state.
  void OnInitDialog(CCommLink* link);
  // Takes every byte the mailbox holds.
  void OnDataArrived(CCommLink* link);
  // The bytes taken: lines and capture.
  void TakeBytes(const uint8_t* bytes, size_t count);
  void OnCaptureStart();
  void OnCaptureStop();
  void OnCapturePause();
  void OnCaptureRestart();
  void OnExit();

  int m_capturestart = 0;

  int State() const { return m_state; }
  const std::string& PendingLine() const { return m_line; }
  const std::deque<std::string>& Lines() const { return m_lines; }
  const std::string& CapturePath() const { return m_path; }
  bool FileOpen() const { return m_fd >= 0; }

private:
  void CloseFile();
  void FailCapture(int cause);

  IView* m_view;
  int m_state = STATE_IDLE;
  std::string m_line;
  std::deque<std::string> m_lines;
  std::string m_path;
  int m_fd = -1;
  bool m_cts = false;
};
