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
};

// The host in use (never null).
ILinkHost& LinkHost();
// Installs h (not owned); nullptr restores the default host.
void SetLinkHost(ILinkHost* h);
