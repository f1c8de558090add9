#pragma once
// The modem layer's vocabulary: the telephony manager's line and call states, disconnect modes,
// callback messages, capability flags and errors. The names are the telephony manager's; the
// values are this layer's own.

#include <cstdint>
#include <string>

namespace zb::modem {

// Call states.
enum CallState : uint32_t {
  LINECALLSTATE_IDLE = 0x0001,
  LINECALLSTATE_DIALTONE = 0x0008,
  LINECALLSTATE_DIALING = 0x0010,
  LINECALLSTATE_RINGBACK = 0x0020,
  LINECALLSTATE_BUSY = 0x0040,
  LINECALLSTATE_SPECIALINFO = 0x0080,
  LINECALLSTATE_CONNECTED = 0x0100,
  LINECALLSTATE_PROCEEDING = 0x0200,
  LINECALLSTATE_DISCONNECTED = 0x4000,
};

// The detail of IDLE after a hang-up whose end the modem did not confirm (neither the escape
// nor the hang-up command was answered, nor did the carrier go): the call may still stand, and
// the line stays busy until its modem answers again.
constexpr uint32_t LINEIDLE_CALLMAYSTAND = 1;

// Disconnect modes, in the order of their messages (32018 + mode).
enum DisconnectMode : uint32_t {
  LINEDISCONNECTMODE_NORMAL = 0,
  LINEDISCONNECTMODE_UNKNOWN,
  LINEDISCONNECTMODE_REJECT,
  LINEDISCONNECTMODE_PICKUP,
  LINEDISCONNECTMODE_FORWARDED,
  LINEDISCONNECTMODE_BUSY,
  LINEDISCONNECTMODE_NOANSWER,
  LINEDISCONNECTMODE_BADADDRESS,
  LINEDISCONNECTMODE_UNREACHABLE,
  LINEDISCONNECTMODE_CONGESTION,
  LINEDISCONNECTMODE_INCOMPATIBLE,
  LINEDISCONNECTMODE_UNAVAIL,
  LINEDISCONNECTMODE_NODIALTONE,
};

// Callback messages.
enum LineMessage : uint32_t {
  LINE_CALLSTATE = 2,
  LINE_CLOSE = 3,
  LINE_LINEDEVSTATE = 8,
  LINE_REPLY = 12,
  LINE_CREATE = 19,
};

// Line device states (parameter 1 of LINE_LINEDEVSTATE).
enum LineDevState : uint32_t {
  LINEDEVSTATE_RINGING = 0x0004,
  LINEDEVSTATE_DISCONNECTED = 0x0080,
  LINEDEVSTATE_OUTOFSERVICE = 0x0200,
  LINEDEVSTATE_MAINTENANCE = 0x0400,
  LINEDEVSTATE_TRANSLATECHANGE = 0x00800000,
  LINEDEVSTATE_REINIT = 0x00040000,
  LINEDEVSTATE_REMOVED = 0x01000000,
};

// Capabilities.
enum : uint32_t {
  LINEBEARERMODE_VOICE = 0x0001,
  LINEMEDIAMODE_DATAMODEM = 0x0010,
  LINEFEATURE_MAKECALL = 0x0008,
  LINEADDRFEATURE_MAKECALL = 0x0004,
  LINEADDRCAPFLAGS_PARTIALDIAL = 0x00080000,
  LINECALLFEATURE_DIAL = 0x0040,
  LINECALLFEATURE_DROP = 0x0100,
  LINEDEVCAPFLAGS_DIALBILLING = 0x0040,
  LINEDEVCAPFLAGS_DIALQUIET = 0x0080,
  LINEDEVCAPFLAGS_DIALDIALTONE = 0x0100,
};

// Results: 0 success, a positive request identifier for an asynchronous request, or one of
// these errors.
enum LineError : int32_t {
  LINEERR_ALLOCATED = -1,       // the device is held by another process
  LINEERR_BADDEVICEID = -2,     // no line of that number
  LINEERR_INVALLINEHANDLE = -3, // no open line of that handle
  LINEERR_INVALCALLHANDLE = -4, // no call of that handle
  LINEERR_INVALADDRESS = -5,    // the number has a character that is not dialled
  LINEERR_OPERATIONFAILED = -6, // the device failed (open, set-up, write)
  LINEERR_INVALCALLSTATE = -7,  // the call cannot do that in its state
  LINEERR_INCOMPATIBLEAPIVERSION = -8,
  LINEERR_NOMODEMANSWER = -9, // the init string was not answered "OK"
  LINEERR_INVALPARAM = -10,   // a configuration value out of its range
  LINEERR_UNINITIALIZED = -11,
  LINEERR_CALLUNAVAIL = -12,  // the line has a call already
  LINEERR_DIALDIALTONE = -13, // the modem refused a 'W'
};
// The error's name, for traces.
std::string LineErrorName(int32_t error);

// The one API version of every line.
constexpr uint32_t kApiVersion = 0x00010004;

} // namespace zb::modem
