#pragma once
// The connection procedures of the main frame: completing a connection, taking it down, and the
// answers to the link's notices. The frame keeps the state (ILinkHost: connection kinds,
// versions, restart code, panes, timers) and forwards to these:
//
//   WM_COMMAND 110 (data arrived)  -> OnFrameReady()
//   WM_COMMAND 109 (line lost)     -> OnLinkLost()
//   WM_COMMAND 108 (call ended)    -> OnLinkClosed()
//   Connect/Disconnect commands    -> CompleteLocalConnect(), CompleteRemoteConnect(),
//                                     CompleteDirectConnect(), SetNotConnected(), Disconnect()
//   reset commands                 -> RestartLocal(code), RestartRemote(code), RestartDirect(code)
//
// All of it runs on the user-interface thread.

#include <cstdint>
#include <string>

// After the local login (which left the mailbox locked): reads the exchange's software version,
// unlocks the mailbox and shows the connection; with show set, confirms with message 10005.
// 0 when connected; otherwise 17, 19, 144 (an error answer or status) or 18 (a damaged or short
// reply), after the program was set not connected, the login's link deleted and the error shown.
int CompleteLocalConnect(bool show);
// After the relayed login, or the dialled call and its password. The connection counts as up
// whatever the version read gives; a failed read is reported and leaves the version unknown, so
// that transfers that depend on it refuse (ConnectedVersion). 0, or the version read's result.
int CompleteRemoteConnect();
// The relayed connect dialog's class in the dialog registry (shell/DialogRegistry.h): the link's
// registration registers it; it ends with ID_OK when the remote exchange accepted the password.
// Without it there is no dialog, and the relayed connection does not come up.
inline constexpr const char* kRemoteConnectClass = "CConnectRemoteDlg";
int CompleteDirectConnect();
// After a connect procedure failed or was cancelled.
void SetNotConnected();
// The PC's own call through the telephony manager (requested kind CONN_DIRECT): 1 when the call
// came up, after CompleteDirectConnect(); otherwise 0, after SetNotConnected() (also without a
// telephony manager).
int PlaceDirectCall();
// Closes the connection the way its kind requires, sending a pending restart command first. The
// end of a local or dialled connection is confirmed with message 10007, unless the modem did not
// end the call: then its hang-up said so instead (CTelephonyApi::CallLeftUp).
void Disconnect();
// Makes the exchange on the cable restart (1 reset, 2 clear all data, 3 clear all data but the
// ISDN data); the line loss that follows closes the connection.
void RestartLocal(uint8_t code);
// Makes a relayed remote exchange restart (the code goes to the remote address, the relayed
// connection is released and the local one stays), waits 10 s while the window takes no input,
// then asks whether to connect to the remote exchange again: Yes runs the relayed connect dialog
// and, when it ends with OK, CompleteRemoteConnect().
void RestartRemote(uint8_t code);
// Makes the exchange of the PC's own call restart: the code goes to the called exchange, the
// call is ended, the program is not connected; after 10 s the same question as RestartRemote,
// and Yes places the call again through the telephony manager (CompleteDirectConnect when it
// succeeds, SetNotConnected otherwise).
void RestartDirect(uint8_t code);
constexpr int kRestartPauseMs = 10000;
// The question after the restart: the label (key "TelNumber" of section "TelNumberSelect",
// "Tel Number" without the section), " : ", the number, a line feed and message 10032.
std::string RestartQuestion(const std::string& number);

// WM_COMMAND 110: takes the whole frames out of the mailbox and hands each to the listeners; an
// error answer first makes the connection fall back to the local exchange (not over the PC's own
// call, which has none: the call and the connection stay).
void OnFrameReady();
// WM_COMMAND 109: every listener receives the line-lost error answer, then the connection closes.
// While a synchronous wait holds the mailbox, the wait meets the loss itself (see OnLinkClosed).
void OnLinkLost();
// WM_COMMAND 108: every listener receives the call-ended error answer, then Disconnect(). While a
// synchronous wait holds the mailbox, the link is marked lost instead, so that the wait ends with
// 19 and its owner closes the connection (a Load with message 10, once).
void OnLinkClosed();

// The software version of the exchange the program talks to now (the local one on a local
// connection, else the remote one). 0 with the version; 1 when not connected or the version is
// not known, after showing message 10092: a transfer whose layout depends on it must not run.
int ConnectedVersion(std::string& version);
// The address byte of a request to the exchange the program talks to now, for every caller
// outside the connection procedures: ADDR_LOCAL on a local connection, else ADDR_REMOTE (also
// over the PC's own call, where the packet itself goes to the dialled exchange, ADDR_DIRECT:
// PbxPacket.h). A caller decides by it as by the connection: ADDR_REMOTE means the exchange is
// not the one on the cable. The dialled exchange's own address, ADDR_DIRECT, stays inside the
// connection procedures of a dialled call, which build their packets themselves.
int RequestAddress();
