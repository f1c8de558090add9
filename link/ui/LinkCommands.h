#pragma once
// Registers the Connect commands that the link serves (shell/CommandRegistry.h): the local
// login (2201), the relayed remote connection (2202), the PC's own call (2203), the port settings
// (2207, the dialog class "CCommParamDlg") and the three restarts of the connected exchange (2407
// to 2409); and the notices its reader and the telephony layer post to the frame: the call ended
// (108), the line was lost (109), data arrived (110). Disconnect is the main frame's own command.

void RegisterLinkCommands();
// The local login (2201): the login dialog; on OK the requested kind becomes CONN_LOCAL and the
// connection is completed, otherwise the program is set not connected. Commands that need a
// connection and find none run it first.
void RunLocalConnect();
