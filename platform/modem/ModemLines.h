#pragma once
// The modem layer: the PC's modems as telephony lines, dialled with AT commands on their serial
// devices. It stands where the telephony manager expects a telephony interface: lines with
// capabilities, an open line, one call per line placed in parts, call states from the modem's
// answers, the data descriptor of a connected call, dialling locations and translation.
//
// Lines come from profile section "Modem Lines": for n from 1 while "Line<n>" is set, its device
// path; "Name<n>" (default "Modem on <path>"), "Init<n>" (default "ATE0V1Q0X4&D2"), "Speed<n>"
// (default 115200), "DialCaps<n>" (which of '$', 'W', '@' the modem handles itself; default
// none). Any number of lines, 0 included, initialises.
//
// Opening a line takes the device for this program alone (platform/core/SerialPort.h: the lock
// file, the exclusive opening): a device another program holds is LINEERR_ALLOCATED. An init
// string that is no pure setting line (ModemDevice.h) is refused before anything is written
// (LINEERR_INVALPARAM); otherwise it is sent and must be answered "OK", and the modem's escape
// guard time (S12) is read.
//
// Requests: MakeCall, Dial and Drop return a request identifier (> 0) and answer it with
// LINE_REPLY (parameter 2 the result): the dial commands once written, Drop once the call is
// idle (after its IDLE state); every request is answered. The rest answer at once (0 or a
// LineError).
//
// Events: a worker thread per open line reads the modem's answers (ModemAnswer.h) and, while a
// call is connected, watches the carrier (carrier detect where the device has modem lines, else
// the hang-up of the descriptor, reading no data: the data belong to the link's reader). While
// dialling it reads byte by byte, and a "CONNECT" line is taken whole, with the line feed after
// its carriage return, before the call is reported connected: the data that follow begin with
// the far end's first byte. It queues the events and calls the wake function given to
// Initialize, from whichever thread queued them; the telephony manager takes them with
// TakeEvent on its own thread.
//
// Hang-up (Drop) of a connected call: the escape and "ATH", each answered "OK", then DTR drops
// when the line is closed (ModemDevice.h, EndCall). The call is IDLE afterwards; when the modem
// did not confirm the end, IDLE carries LINEIDLE_CALLMAYSTAND and the device stays busy (its
// address cannot make a call, and no init string is written into the call) until an opening of
// the line ends the call through the modem. All pauses go through the program's clock
// (zb::clock()).

#include "platform/modem/Dialing.h"
#include "platform/modem/ModemAnswer.h"
#include "platform/modem/ModemDevice.h"
#include "platform/modem/ModemTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zb::modem {

struct LineConfig {
  std::string path;
  std::string name;
  std::string init;
  int speed = 115200;
  uint32_t devCapFlags = 0; // LINEDEVCAPFLAGS_DIAL* of "DialCaps"
};
constexpr char kDefaultInit[] = "ATE0V1Q0X4&D2";

// The configuration block of a line (Configure Line).
struct DevConfig {
  int speed = 115200;
  bool hardwareFlow = true;
  std::string init = kDefaultInit;
  bool waitDialTone = true;
  int setupLimitS = 60; // call set-up limit
  bool operator==(const DevConfig&) const = default;
  std::vector<uint8_t> ToBytes() const;
  // false for a block that is not one of ours or holds a value out of range.
  static bool FromBytes(const std::vector<uint8_t>& bytes, DevConfig* out);
};
constexpr int kMinSetupLimitS = 5;
constexpr int kMaxSetupLimitS = 255;

struct DevCaps {
  std::string name;
  uint32_t bearerModes = 0;
  uint32_t mediaModes = 0;
  uint32_t lineFeatures = 0;
  uint32_t devCapFlags = 0;
};
struct AddressCaps {
  uint32_t addrCapFlags = 0;
  uint32_t callFeatures = 0;
};
struct AddressStatus {
  uint32_t addressFeatures = 0;
};
struct CallStatus {
  uint32_t state = 0;
  uint32_t mode = 0;
  uint32_t callFeatures = 0;
};
struct LineEvent {
  uint32_t message = 0;
  uint32_t device = 0;
  uint32_t handle = 0; // the call (LINE_CALLSTATE), the line (LINE_CLOSE), else 0
  uint64_t p1 = 0, p2 = 0, p3 = 0;
};

class CModemLines {
public:
  CModemLines();
  ~CModemLines();
  CModemLines(const CModemLines&) = delete;
  CModemLines& operator=(const CModemLines&) = delete;

  // Reads the lines; 0 with *count. wake is called whenever an event was queued.
  int32_t Initialize(std::function<void()> wake, uint32_t* count);
  // Drops every call, closes every line.
  void Shutdown();
  bool Initialized() const;
  uint32_t LineCount() const;
  // Adds a line as if it had been plugged in: LINE_CREATE with its identifier.
  uint32_t AddLine(const LineConfig& line);

  // kApiVersion when it lies in [low, high] and the line exists, else 0.
  uint32_t NegotiateApiVersion(uint32_t device, uint32_t low, uint32_t high) const;
  int32_t GetDevCaps(uint32_t device, DevCaps* out) const;
  int32_t GetAddressCaps(uint32_t device, AddressCaps* out) const;
  // Opens the device (exclusively: LINEERR_ALLOCATED while another holds it), sets it up from
  // the line's configuration and sends the init string, which must be answered "OK".
  int32_t Open(uint32_t device, uint32_t* line);
  int32_t Close(uint32_t line);
  int32_t SetStatusMessages(uint32_t line, uint32_t lineStates, uint32_t addressStates);
  int32_t GetAddressStatus(uint32_t line, AddressStatus* out) const;
  int32_t GetDevConfig(uint32_t device, DevConfig* out) const;
  int32_t SetDevConfig(uint32_t device, const DevConfig& config);

  // Dialling locations; SetLocations stores them and reports LINEDEVSTATE_TRANSLATECHANGE.
  Locations GetTranslateCaps() const;
  int32_t SetCurrentLocation(const std::string& name);
  void SetLocations(const Locations& locations);
  // The number for the current location (no line needed).
  int32_t TranslateAddress(const std::string& number, Translated* out) const;

  // Dials part (its characters: Dialing.h) on the open line: "ATDT" or "ATDP" by the current
  // location, ";" after a partial part. A request identifier, or an error (nothing written).
  int32_t MakeCall(uint32_t line, const std::string& part, bool partial, uint32_t* call);
  int32_t Dial(uint32_t call, const std::string& part, bool partial);
  int32_t Drop(uint32_t call);
  int32_t DeallocateCall(uint32_t call);
  int32_t GetCallStatus(uint32_t call, CallStatus* out) const;
  // A duplicate of the line's descriptor (the caller closes it): 0 with *fd.
  int32_t GetId(uint32_t line, int* fd) const;
  int32_t GetCallId(uint32_t call, int* fd) const;
  // The icon theme's modem icon file, or empty.
  std::string GetIcon(uint32_t device) const;

  // Takes the oldest event; false when none waits.
  bool TakeEvent(LineEvent* out);
  // Waits up to realMs for an event to be queued (returns at once when one waits).
  bool WaitEvent(int realMs);
  // Queues an event (for the layer's threads, and LINE_CREATE / TRANSLATECHANGE).
  void Notify(const LineEvent& event);

  // The lines' configurations, in device order.
  std::vector<LineConfig> Lines() const;
  // The lines profile section "Modem Lines" declares.
  static std::vector<LineConfig> ReadLineConfigs();

private:
  struct OpenLine;
  std::shared_ptr<OpenLine> FindLine(uint32_t line) const;
  std::shared_ptr<OpenLine> FindCall(uint32_t call) const;
  int32_t StartDial(const std::shared_ptr<OpenLine>& line, const std::string& part, bool partial);
  // The call states of the modem's answers, with the mutex held.
  static void ApplyStates(OpenLine& line, const std::vector<AnswerState>& states,
                          std::vector<LineEvent>* events);
  int32_t Reply(uint32_t device, int32_t result);
  int32_t NewRequestLocked();
  void Worker(std::shared_ptr<OpenLine> line);
  void RunHangUp(OpenLine& line);

  mutable std::mutex m_mutex;
  std::condition_variable m_eventCv;
  std::deque<LineEvent> m_events;
  std::function<void()> m_wake;
  bool m_initialized = false;
  std::vector<LineConfig> m_lines;
  std::map<uint32_t, DevConfig> m_configs;
  std::map<uint32_t, std::shared_ptr<OpenLine>> m_open; // by line handle
  std::set<uint32_t> m_callMayStand; // devices whose last call was not seen to end
  uint32_t m_nextHandle = 1;
  int32_t m_nextRequest = 1;
  Locations m_locations;
};

} // namespace zb::modem
