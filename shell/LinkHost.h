#pragma once
// What the link asks the main frame to do: status panes, frame timers, the blink text, the SMDR
// monitor's notice and the restart code. The connection state itself (kinds, versions,
// Interactive mode) is the frame state (shell/FrameState.h); texts come from GetMessageText and
// settings from the profile; the saved passwords, telephone number and dial history are the
// link's connection memory (link/ConnectionMemory.h). The main frame installs its own host; until
// then (and in tests that install none) a plain default answers: the main window exists, no SMDR
// monitor.
//
// The link's notices to the main frame, "data arrived" (110) and "line lost" (109), go through
// UiBridge().PostCommand, which is safe from the reader thread.

#include <string>

// Panes of the main frame's status bar, by identifier.
enum { PANE_MESSAGE = 0, PANE_CONN_STATE = 59143, PANE_TIME = 59144, PANE_VERSION = 59145 };
// Main-frame timers the link arms: 1 blinks the message pane every 500 ms, 2 ends the blinking
// and empties the pane, 3 shows the connected time every 1000 ms.
enum { FRAME_TIMER_BLINK = 1, FRAME_TIMER_STOP_BLINK = 2, FRAME_TIMER_CLOCK = 3 };

class QWidget;

class ILinkHost {
public:
  virtual ~ILinkHost() = default;
  // Whether the main frame window exists; the reader posts nothing while it does not.
  virtual bool HasMainWindow() const { return true; }
  // Posts "data arrived" (110) to the registered SMDR monitor window, when one is registered.
  // Called on the reader thread.
  virtual void PostToSmdrMonitor() {}
  // Registers the SMDR monitor window (null: none). The host calls its invokable OnCommand(110)
  // on the user-interface thread after each PostToSmdrMonitor.
  virtual void SetSmdrMonitor(QWidget*) {}

  // The restart code that the next disconnect sends first (0 none, 1 to 3).
  virtual int RestartCode() const { return 0; }
  virtual void SetRestartCode(int) {}
  // Takes now as the connection start time (the connection clock of timer 3 counts from it).
  virtual void MarkConnectTime() {}
  // Closes every form of the document (a form with unsaved edits asks first and may stay),
  // clears the data-loaded flag, leaves Interactive mode, hides the System Program Menu and sets
  // the short window title.
  virtual void EndInteractiveMode() {}

  // --- Status bar, timers, layout ---
  virtual void SetPaneText(int /*paneId*/, const std::string& /*text*/) {}
  // The text timer 1 blinks in the message pane.
  virtual void SetBlinkText(const std::string&) {}
  virtual void SetFrameTimer(int /*id*/, int /*milliseconds*/) {}
  virtual void KillFrameTimer(int /*id*/) {}
  // Enables the tool-bar buttons for the connection state and lays the frame out.
  virtual void RecalcLayout() {}

  // --- Dialogs and waits the restart of a remote exchange asks for ---
  // Waits milliseconds on the program's clock while the window repaints but takes no input.
  virtual void PauseWithoutInput(int milliseconds);
};

// The connection-state pane's text of a connection kind (messages 4 to 7).
std::string ConnStateText(int connKind);

// The host in use (never null).
ILinkHost& LinkHost();
// Installs h (not owned); nullptr restores the default host.
void SetLinkHost(ILinkHost* h);
