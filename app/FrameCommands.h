#pragma once
// The main frame's own commands, rows of the command table (shell/CommandRegistry.h) like every
// feature's: System Data (New, Open, Save, Save as, Load from and Save to PBX, Interactive, Close
// Form, Close All Form, Exit, the used files, the hidden display of masked cells), the form
// openers, View, Window, Help, the tool-bar panel's commands (1261 to 1269) and Disconnect.
// Their enabling is the frame's rule for each id (app/core/CommandEnabling.cpp); the ISDN
// configuration of the tool bar besides waits for its dialog class.

class CMainFrame;

// Registers the rows; they call frame. The frame registers them when it is made.
void RegisterFrameCommands(CMainFrame& frame);
