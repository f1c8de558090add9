#pragma once
// Registers the Connect commands that the link serves (shell/CommandRegistry.h): the local
// login (2201), the relayed remote connection (2202), the port settings (2207, the dialog class
// "CCommParamDlg") and the three restarts of the connected exchange (2407 to 2409). Disconnect
// stays the main frame's own command.

void RegisterLinkCommands();
// The local login (2201): the login dialog; on OK the requested kind becomes CONN_LOCAL and the
// connection is completed, otherwise the program is set not connected. Commands that need a
// connection and find none run it first.
void RunLocalConnect();
// The relayed remote connection (2202): the local login first when nothing is connected.
void RunRemoteConnect();
