#pragma once
// What the link needs of the application around it: the main frame's connection state, the
// registered SMDR monitor, message texts and the profile. The main frame installs its own host;
// until then (and in tests that install none) a plain default answers: the main window exists,
// no connection, no SMDR monitor, the texts of Message.txt, and the program's profile
// (zb::profile()).
//
// The link's notices to the main frame, "data arrived" (110) and "line lost" (109), go through
// UiBridge().PostCommand, which is safe from the reader thread.

#include <string>

class CLngSection;

// Panes of the main frame's status bar, by identifier.
enum { PANE_MESSAGE = 0, PANE_CONN_STATE = 59143, PANE_TIME = 59144, PANE_VERSION = 59145 };
// Main-frame timers the link arms: 1 blinks the message pane every 500 ms, 2 ends the blinking
// and empties the pane, 3 shows the connected time every 1000 ms.
enum { FRAME_TIMER_BLINK = 1, FRAME_TIMER_STOP_BLINK = 2, FRAME_TIMER_CLOCK = 3 };

class ILinkHost {
public:
  virtual ~ILinkHost() = default;
  // Whether the main frame window exists; the reader posts nothing while it does not.
  virtual bool HasMainWindow() const { return true; }
  virtual int CurrentConnKind() const;
  virtual int RequestedConnKind() const;
  // Posts "data arrived" (110) to the registered SMDR monitor window, when one is registered.
  // Called on the reader thread.
  virtual void PostToSmdrMonitor() {}
  // The text of a numbered message of Message.txt (GetMessageText).
  virtual std::string MessageText(int id);
  // Profile access (section and key names are literal); an empty value counts as missing.
  virtual int GetProfileInt(const std::string& section, const std::string& key, int def);
  virtual void WriteProfileInt(const std::string& section, const std::string& key, int value);
  virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                       const std::string& def);
  virtual void WriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value);

  // --- The main frame's connection state (the default host keeps none) ---
  virtual void SetRequestedConnKind(int) {}
  virtual void SetCurrentConnKind(int) {}
  // The 16-character software versions of the local and the remote exchange; empty when unknown.
  virtual std::string LocalVersion() const { return {}; }
  virtual void SetLocalVersion(const std::string&) {}
  virtual std::string RemoteVersion() const { return {}; }
  virtual void SetRemoteVersion(const std::string&) {}
  // The restart code that the next disconnect sends first (0 none, 1 to 3).
  virtual int RestartCode() const { return 0; }
  virtual void SetRestartCode(int) {}
  // Takes now as the connection start time (the connection clock of timer 3 counts from it).
  virtual void MarkConnectTime() {}
  // Interactive mode (forms edit online).
  virtual bool IsInteractive() const { return false; }
  // Closes every form of the document (a form with unsaved edits asks first and may stay),
  // clears the data-loaded flag, leaves Interactive mode, hides the System Program Menu and sets
  // the short window title.
  virtual void EndInteractiveMode() {}

  // --- Status bar, timers, layout ---
  virtual void SetPaneText(int /*paneId*/, const std::string& /*text*/) {}
  // The connection-state pane's text of a connection kind (messages 4 to 7).
  virtual std::string ConnStateText(int connKind);
  // The text timer 1 blinks in the message pane.
  virtual void SetBlinkText(const std::string&) {}
  virtual void SetFrameTimer(int /*id*/, int /*milliseconds*/) {}
  virtual void KillFrameTimer(int /*id*/) {}
  // Enables the tool-bar buttons for the connection state and lays the frame out.
  virtual void RecalcLayout() {}

  // --- Saved connection values (plain in memory; the frame keeps them encrypted in the
  // profile, "Main"/"LclPwd" and "Main"/"PasswordSave") ---
  virtual std::string SavedLocalPassword() const;
  virtual void SetSavedLocalPassword(const std::string& password);
  virtual bool PasswordSave() const;
  virtual void SetPasswordSave(bool save);

  // A language section of the frame by exact name, or null.
  virtual const CLngSection* FindSection(const std::string&) { return nullptr; }
};

// The host in use (never null).
ILinkHost& LinkHost();
// Installs h (not owned); nullptr restores the default host.
void SetLinkHost(ILinkHost* h);
