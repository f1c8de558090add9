#pragma once
// The simulated exchange: a pseudo-terminal whose device end the program opens as its serial
// port, and a thread that speaks the exchange's side of the framed protocol on the other end:
// the software version (command 4), item read and write (commands 1 and 0) on an image of its
// own (a system data image of the current layout), the reset of a timed-out relayed request
// (command 30, acknowledged) and the restart (command 21: on the cable the
// line drops), with switches for the faults of a real line. It takes every opening of the device
// end as DTR rising and every closing as DTR dropping, and can speak the text-mode login first.

#include "tools/zbsim/SimClock.h"
#include "tools/zbsim/SimCountry.h"
#include "tools/zbsim/SimDiagnostic.h"
#include "tools/zbsim/SimFlash.h"
#include "tools/zbsim/SimIsdnConfig.h"
#include "tools/zbsim/SimLogs.h"
#include "tools/zbsim/SimVoiceMessages.h"

class CSysData;
class CSysDataImage;
class CSysDataOlder;

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

// A fault applied to one reply.
enum SimFault {
  SIM_FAULT_NONE,
  SIM_FAULT_SILENCE,         // no reply at all
  SIM_FAULT_GARBAGE,         // the fault's bytes before the reply
  SIM_FAULT_BAD_CHECKSUM,    // the reply's checksum is wrong
  SIM_FAULT_SPLIT,           // the reply in param pieces, 20 ms apart
  SIM_FAULT_NOTICE_BEFORE,   // an error notice (status param) and the reply in one write
  SIM_FAULT_NOTICE_AFTER,    // the reply and an error notice (status param) in one write
  SIM_FAULT_ERROR_ANSWER,    // an error answer with status param instead of the reply
  SIM_FAULT_WRONG_COMMAND,   // the reply carries command byte + 1
  SIM_FAULT_WRONG_LENGTH,    // the reply carries 2 data bytes more
  SIM_FAULT_DROP_LINE,       // the line drops (master closed) instead of the reply; behind a
                             // modem, "NO CARRIER" comes first
  SIM_FAULT_DELAY,           // the reply comes param ms late
  SIM_FAULT_REFUSE,          // the command's echo with status param and no data
  SIM_FAULT_ECHO_ADDRESS,    // a write answer echoes address param instead of the one written
  SIM_FAULT_DROP_AFTER,      // the reply, then the line drops param ms later
  SIM_FAULT_PROGRESS_BEFORE, // a progress report (param blocks done of 100), 50 ms later the reply
  SIM_FAULT_DUPLICATE,       // the reply, and param ms later the same reply again
  SIM_FAULT_WRONG_DATA,      // the reply's last data byte + param, its checksum made to fit
  SIM_FAULT_LATE,            // the reply is held until the next request came (the program timed
                             // out and sent it again), then written, param ms before that
                             // request is answered
  SIM_FAULT_DUPLICATE_LATE,  // the reply, and its copy held as SIM_FAULT_LATE holds a reply
};

// The exchange's side of the text-mode login on the serial cable. With it on, the simulator
// answers nothing framed until a login succeeded after the device end was opened (DTR rising)
// and begins again at every opening.
struct SimLogin {
  bool enabled = false;
  std::string password = "1234";
  // A banner that holds "Welcom" and ends with a second line before the password prompt.
  bool banner = false;
  // Banner and prompt come in one write.
  bool oneWrite = false;
  // The token answered to the one offered; empty: the one offered.
  std::string answerToken;
  // A login that another terminal holds is refused with a line holding "Another".
  bool anotherTerminal = false;
  // The first n openings are answered with bytes that end no line.
  int garbageOpenings = 0;
  // The token line is never answered.
  bool silentAfterPassword = false;
};

// The exchange at the far end of a dialled call (ISDN or modem). With it on there is no text
// login: the exchange answers at address 4 only, and only command 17 until a password was
// accepted on this call (every other request gets an error answer). Command 17 carries one
// byte n and n characters, the login prefix followed by the password; its answer's status is
// 0 when both match, 5 when either does not, 7 while another terminal is logged in, or the
// status a test set. After it, commands 4, 1, 0, 21 and 30 are served; a restart (21) ends the
// call (behind a modem: "NO CARRIER", then the line drops). Every opening of the device end is
// a new call.
struct SimDialled {
  bool enabled = false;
  std::string prefix;
  std::string password = "1234";
  bool anotherTerminal = false;
  int status = -1; // >= 0: the answer to every command 17
};

// A modem in front of the exchange (a dialled call by modem). The device end starts in command
// mode: every line beginning with "AT" is recorded and answered "OK", except "ATD" (with "T" or
// "P"), whose number gets the outcome set for it (default CONNECT): a part ending in ";" answers
// "OK" and waits for the rest; CONNECT enters data mode, where the exchange is the dialled one
// (SimDialled); "ATH" hangs up; "ATS12?" answers the guard time. RemoteHangUp writes
// "NO CARRIER" and closes the line.
//
// The escape: in data mode "+++" (each '+' within the guard time of the one before) after a
// silence of at least the guard time, followed by a silence of the guard time, answers "OK" and
// returns to command mode with the call kept; bytes that break either silence make the '+'s data
// for the exchange. The guard time is S12 (50ths of a second, default 50: one second) on the
// program's clock (zb::clock()), so that a test's fast clock keeps the real proportions.
//
// The settings of an AT line are kept: "S12=n" the guard time, "S2=n" (n above 127 switches the
// escape off), "&D0" (DTR ignored: closing the device end leaves the call up and the modem in
// data mode), "&D1"/"&D2" (DTR dropping ends the call, as by default). Result lines may come in
// two writes cut at a byte position, or paced at a line rate, as a UART with a receive trigger
// or a slow line hands them over.
enum SimModemOutcome {
  SIM_MODEM_CONNECT,
  SIM_MODEM_BUSY,
  SIM_MODEM_NO_CARRIER,
  SIM_MODEM_NO_DIALTONE,
  SIM_MODEM_NO_ANSWER,
  SIM_MODEM_ERROR,
  SIM_MODEM_SILENT,          // no answer at all
  SIM_MODEM_RINGING_CONNECT, // "RINGING", then CONNECT
};
struct SimModem {
  bool enabled = false;
  std::map<std::string, SimModemOutcome> outcomes; // by the whole number dialled
  std::string connectText = "CONNECT 57600";
  int guard = 50;          // S12, the escape's guard time in 50ths of a second
  bool escape = true;      // S2 below 128
  bool dtrIgnored = false; // &D0
  int resultSplit = 0;     // > 0: each result in two writes, the second from this byte on
  int resultGapMs = 100;   // between the two writes, on the program's clock
  int resultRate = 0;      // > 0: results paced at this rate (bit/s), byte by byte
};

// The remote exchange that the exchange on the cable calls and relays to (address 2). With it
// on, command 15 at address 0 asks for the call: u8 n and n characters of the number, u8 9 and
// the 9 digits of the code. The answer's status is 0 when the code matches and the number is
// neither refused nor silent, a non-zero status otherwise; a silent number gets no answer.
// While the call stands, command 17 at address 2 (prefix and password, as for a dialled call)
// answers 0, 5 for a wrong prefix or password, 7 while another terminal is logged in, or the
// status a test set; once logged in, commands 4, 1, 0, 21 and 30 at address 2 are served on the
// remote exchange's own image and version. Anything at address 2 without the call and the login
// gets an error answer. Command 16 at address 0 ends the call (no answer); so does a restart of
// the remote exchange (command 21 at address 2, no answer).
struct SimRelay {
  bool enabled = false;
  std::string code;
  std::string prefix;
  std::string password = "5678";
  std::string version = "Q301ZB470R /1.00";
  std::vector<std::string> refused; // numbers the local exchange cannot reach
  std::vector<std::string> silent;  // numbers whose connect request gets no answer
  bool anotherTerminal = false;
  int status = -1; // >= 0: the answer to every command 17
};

class CZbSim {
public:
  CZbSim();
  ~CZbSim();
  CZbSim(const CZbSim&) = delete;
  CZbSim& operator=(const CZbSim&) = delete;

  // Opens the pseudo-terminal (raw mode) and starts serving; 0 or an errno.
  int Start();
  // Stops serving and closes the pseudo-terminal.
  void Stop();
  // The device end for the program to open.
  const std::string& DevicePath() const { return m_devicePath; }
  // Whether a program has the device end open (the exchange's view of DTR).
  bool DtrOn() const { return m_dtr.load(); }

  // Image contents. The image is a system data image of the current layout, or, while the
  // version is that of software below 1.0 with an older layout, an image of that layout.
  void FillZero();
  // Random item bytes from a seed (the pad bytes stay zero).
  void FillRandom(uint32_t seed);
  // A raw dump is the image's storage as it lies in memory (zero-filled at first); 0, or an
  // errno / EINVAL for a wrong size.
  int LoadRawDump(const std::string& path);
  // Seeds the image from a system data file (.DMA): 0, the file-error cause (1 to 13) of a file
  // that cannot be read, or -1 for one that is not a sound system data file.
  int LoadDma(const std::string& path);
  std::vector<uint8_t> Image() const;
  void SetImage(const std::vector<uint8_t>& image);
  // One item's bytes in image order; empty for an unknown id.
  std::vector<uint8_t> ItemBytes(int id) const;
  void SetItemBytes(int id, const std::vector<uint8_t>& bytes);
  // The 16-character software version answered to command 4. A version below 1.0 whose software
  // code has an older layout makes the simulator serve that layout, converted from the image in
  // the current layout; any other version serves the current layout.
  void SetVersion(const std::string& version);
  // The layout switch of SetVersion, with the lock held.
  void SetVersionLocked(const std::string& version);

  // Program memory (see SimFlash.h). The version of command 4 (u8 1) is the active system's.
  std::vector<uint8_t> SoftwareSystem(int n) const;
  void SetSoftwareSystem(int n, const std::vector<uint8_t>& bytes);
  // Seeds system n (1, 2, or 0 for the active one) from an S-record file read with the
  // program's reader: 0, or -1 for a file that cannot be opened or is damaged.
  int LoadSoftwareFile(int n, const std::string& path);
  int ActiveSystem() const;
  void SetActiveSystem(int n);
  bool InMaintenanceMode() const;
  // The LCD/SMDR message area of system n (1 or 2; see SimFlash.h).
  std::vector<uint8_t> MessageArea(int n) const;
  void SetMessageArea(int n, const std::vector<uint8_t>& bytes);
  // Write answers echo the written address (on) or carry no data, as below 1.0 (off).
  void SetWriteEcho(bool on);
  // The next times writes to address are refused with status.
  void RefuseWrites(uint32_t address, int times, uint8_t status);
  // The 16 version characters of system n (1 or 2); the active one's is answered to command 4.
  void SetSystemVersion(int n, const std::string& version);
  // The data memory at 0x800000 (commands 6 and 22; zero at start).
  std::vector<uint8_t> DataMemory() const;
  void SetDataMemory(uint32_t address, const std::vector<uint8_t>& bytes);
  int FixSectorErases() const;
  // Command 10 (u8: bits 4 to 7 the default clear, bits 0 to 3 the system to run) makes that
  // system the active one, sets the system data back to the seed image (the image as
  // FillZero, FillRandom or LoadDma left it) with clear 1, or all of it but the ISDN items
  // kIsdnItems with clear 2, and restarts: no answer, the line drops. The count and the last
  // change byte received.
  int SystemChanges() const;
  // Boot mode (see SimFlash.h): no login and only 25, 7, 5 and 24 answered, writes into the
  // active system; the restart 21 2 leaves it with the system data set back to the seed image
  // (as FillZero, FillRandom or LoadDma left it), and the line drops.
  void SetBootMode(bool on);
  bool InBootMode() const;
  static constexpr uint8_t kLeaveBoot = 2;
  int LastSystemChange() const;
  static constexpr int kIsdnItems[] = {83, 84, 86, 122};

  // The login dialogue; set before the program opens the device end.
  void SetLogin(const SimLogin& login);
  // The dialled exchange; set before the call opens the device end.
  void SetDialled(const SimDialled& dialled);
  // Whether the password was accepted on the current call.
  bool DialledAccepted() const;
  // The modem front; its outcomes may change while a call stands.
  void SetModem(const SimModem& modem);
  // Every AT command line received, in order; the calls hung up (ATH, the escape then ATH, DTR
  // dropping during a call, or the far end); whether a call is up (data mode or escaped).
  std::vector<std::string> ModemCommands() const;
  int ModemHangUps() const;
  bool ModemInCall() const;
  bool ModemInDataMode() const;
  // Escapes recognised; the settings the AT lines left (guard, escape, DTR); bytes that reached
  // the exchange and began no request (the escape's or a command's characters in data mode).
  int ModemEscapes() const;
  SimModem ModemSettings() const;
  uint64_t NoiseBytes() const;
  // The far end hangs up: "NO CARRIER", then the line drops.
  void ModemRemoteHangUp();
  // The relayed remote exchange; set before the program connects to it.
  void SetRelay(const SimRelay& relay);
  // Whether the relayed call stands, whether its login was accepted, and the number it was
  // made to.
  bool RelayStands() const;
  bool RelayLoggedIn() const;
  std::string RelayNumber() const;
  // The remote exchange's image (current layout), seeded like the local one.
  void FillRemoteRandom(uint32_t seed);
  std::vector<uint8_t> RemoteImage() const;
  // The remote exchange's program memory (13, 6, 22, 25, 7, 5, 24 and 8 at address 2 are served
  // as on the cable; 10 at address 2 switches its system, and its restart ends the call).
  std::vector<uint8_t> RemoteSoftwareSystem(int n) const;
  int RemoteActiveSystem() const;
  // Set system n (1 or 2) of the remote exchange, or its 16 version characters (the active
  // one's is the relay's version); whether the remote exchange is in maintenance mode.
  // Command 8 with (origin exchange, origin system) copies between the two exchanges: sent to
  // the local exchange with (1, s) or relayed to the remote one with (2, s), it copies the
  // origin's system s (1 active, 2 standby) into the other exchange's standby system, with
  // progress frames as the copy inside one exchange; refused while the call does not stand or
  // the destination is not in maintenance mode. 4 u8 2 at address 2 answers the remote
  // exchange's standby version.
  void SetRemoteSoftwareSystem(int n, const std::vector<uint8_t>& bytes);
  void SetRemoteSystemVersion(int n, const std::string& version);
  bool RemoteInMaintenanceMode() const;
  std::vector<uint8_t> RemoteItemBytes(int id) const;
  // Openings of the device end seen (DTR rises), logins completed, the speed (bit/s) the line
  // was switched to by the last login (0 before one), restart requests (command 21) received
  // and the last restart code.
  int DtrRises() const;
  int LoginsCompleted() const;
  int LoginSpeed() const;
  int Restarts() const;
  int LastRestartCode() const;

  // Diagnostic text commands (command 14, see SimDiagnostic.h): the answer of a code from now on
  // (empty: the table's), and the texts received.
  void SetDiagnosticAnswer(const std::string& code, const std::string& answer);
  std::vector<std::string> DiagnosticTexts() const;

  // The exchange's clock (commands 3 and 2, see SimClock.h) and the writes it received.
  CSimClock::Bytes ClockBytes() const;
  void SetClockBytes(const CSimClock::Bytes& clock);
  int ClockWrites() const;
  // The ISDN automatic configuration (command 23, see SimIsdnConfig.h).
  void SetIsdnPortRecord(int port, const CSimIsdnConfig::Record& record);
  void SetIsdnAnswerRecords(const std::vector<CSimIsdnConfig::Record>& records);
  std::map<int, std::string> IsdnDialNumbers() const;
  // The model and country (commands 32 and 33, see SimCountry.h): set, and what was written.
  void SetModelCountry(uint8_t model, uint8_t country);
  CSimCountry ModelCountry() const;
  // The alarm logs (commands 27 and 28, bytes in wire order, cut or zero-padded to their sizes)
  // and the ISDN trace memory (command 29), see SimLogs.h.
  void SetMajorAlarmLog(const std::vector<uint8_t>& bytes);
  void SetMinorAlarmLog(const std::vector<uint8_t>& bytes);
  void SeedTrace(uint32_t seed);
  std::vector<uint8_t> TraceMemory() const;
  // The voice-message areas and the outgoing-message clear (commands 31 and 26, see
  // SimVoiceMessages.h).
  void SetVoiceMessages(const CSimVoiceMessages& voice);
  CSimVoiceMessages VoiceMessages() const;

  // Switches.
  void SetSilent(bool silent);
  // Falls silent (SetSilent(true)) when the nth request of command from now on arrives: that
  // request and every later one are still served but never answered, as when the exchange's
  // answers stop reaching the line.
  void SetSilentFrom(uint8_t command, int nth = 1);
  // The next request of command is answered with an error answer (kind 0x80, command 0) of
  // status instead of being carried out, as by an exchange that refuses it.
  void SetErrorAnswerTo(uint8_t command, uint8_t status);
  void SetReplyDelay(int ms);
  // Pacing of both directions at this line rate (bit/s, 10 bits a byte); 0 = as fast as the
  // pseudo-terminal goes.
  void SetLineRate(int bitsPerSecond);
  // Applies a fault to the nth reply from now (1 = the next one).
  void SetFault(int nth, SimFault fault, int param = 0, std::vector<uint8_t> bytes = {});
  // Applies a fault to the nth reply to command from now (1 = the next one).
  void SetCommandFault(uint8_t command, int nth, SimFault fault, int param = 0);
  void ClearFaults();

  // SMDR output: each line ended by CR LF, paced at the line rate (SetLineRate), no framing.
  void PrintSmdrLines(const std::vector<std::string>& lines);

  // Sent at once, unsolicited.
  void SendErrorNotice(uint8_t status);
  void SendProgress(const std::vector<uint8_t>& data);
  void SendRaw(const std::vector<uint8_t>& bytes);
  // Drops the line now: the pseudo-terminal's master end is closed.
  void DropLine();
  // Whether the line is down: the master end closed (DropLine, a fault, Stop) or never opened.
  bool LineDown() const { return m_master.load() < 0; }

  // What the simulator received: every complete request frame, in order.
  std::vector<std::vector<uint8_t>> Requests() const;
  // The requests that carried this address byte, in order.
  std::vector<std::vector<uint8_t>> RequestsTo(uint8_t address) const;
  size_t RequestCount() const;
  // For each request of Requests(): when it came, and when the last write on the line before it
  // ended (a default time point when nothing was written since the start). Real time.
  struct RequestTime {
    std::chrono::steady_clock::time_point came{};
    std::chrono::steady_clock::time_point lastWrite{};
  };
  std::vector<RequestTime> RequestTimes() const;
  void ClearRequests();
  // Bytes received and sent on the line since the start or the last ClearRequests().
  uint64_t BytesReceived() const;
  uint64_t BytesSent() const;
  // Where a paced line's time went since the last ClearRequests(), beside the bytes' own time:
  // lineIdle, the line free while the simulator waited for the program's next request (from
  // when an answer's last byte was due until the request's first bytes were read); late, how
  // much later than due the simulator wrote the last bytes of its paced writes (part of
  // lineIdle). lineIdle - late is the program's turnaround with the device's delivery both ways.
  struct PacedTimes {
    double lineIdleSeconds = 0;
    double lateSeconds = 0;
    uint64_t requests = 0; // requests that found the line idle
  };
  PacedTimes PacedLineTimes() const;
  // Since Start (not cleared by ClearRequests): the bytes read from the line and handled to the
  // end (answers written), and the bytes written. A test knows that nothing is under way when the
  // program wrote as many bytes as were handled and took as many as were written.
  struct LineTotals {
    uint64_t handled = 0;
    uint64_t written = 0;
  };
  LineTotals Totals() const;

  // The units that answer the exchange's commands once the gates (the dialled exchange's
  // password, the copy between two exchanges, the relay, boot mode) have let a request through:
  // a row a unit, with the commands it serves and its answer (called with the lock held). A
  // command no row serves gets an error answer (unknown command); no command has two rows.
  struct Unit {
    const char* name;
    std::span<const uint8_t> commands;
    std::vector<uint8_t> (*answer)(CZbSim& sim, const std::vector<uint8_t>& frame);
  };
  static std::span<const Unit> Units();
  // The row that serves command; null for none.
  static const Unit* UnitServing(uint8_t command);

  // Builds a reply frame: length, kind, command, status, data, checksum.
  static std::vector<uint8_t> MakeFrame(uint8_t kind, uint8_t command, uint8_t status,
                                        const std::vector<uint8_t>& data);

private:
  struct PendingFault {
    SimFault fault = SIM_FAULT_NONE;
    int param = 0;
    std::vector<uint8_t> bytes;
  };

  // --- The line, framing and dispatch (ZbSim.cpp) ---
  void Run();
  void HandleFrame(const std::vector<uint8_t>& frame);
  // The answer to a request (the gates, then the unit table), with the lock held; empty: none.
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);
  // Command 4: the active system's version, or (u8 2) the standby system's.
  std::vector<uint8_t> AnswerVersion(const std::vector<uint8_t>& frame);
  void WriteLine(const std::vector<uint8_t>& bytes);
  void WriteText(const std::string& text);
  // Keeps a request and the time it came (m_mutex held).
  void RecordRequestLocked(const std::vector<uint8_t>& frame);
  void WritePaced(const uint8_t* bytes, size_t count);
  void CloseMaster();
  void OnDtrEvents();

  // --- The system data served (ZbSimImage.cpp) ---
  CSysDataImage& Served();
  const CSysDataImage& Served() const;
  std::vector<uint8_t>& ServedStorage();
  // Converts every item of the current-layout image into the older one, when there is one.
  void SeedOlder();
  // Random item bytes from a seed (the pad bytes stay zero).
  static void FillItemsRandom(CSysDataImage& image, uint32_t seed);
  // Commands 1 and 0 on image.
  std::vector<uint8_t> AnswerItems(const std::vector<uint8_t>& frame, CSysDataImage& image);

  // --- Restart and system change (ZbSimRestart.cpp) ---
  // True when the request restarted the exchange (no answer; the line dropped or the call ended).
  bool RestartGate(const std::vector<uint8_t>& frame);
  void ChangeSystemLocked(uint8_t change);

  // --- Faults (ZbSimFaults.cpp) ---
  // True when the request got the error answer set for its command (SetErrorAnswerTo).
  bool ErrorAnswerGate(const std::vector<uint8_t>& frame);
  // Writes a reply held back (SIM_FAULT_LATE) before the request that followed it is answered.
  void WriteHeldReply();
  // SetSilentFrom's count, with the lock held.
  void CountTowardsSilenceLocked(uint8_t command);
  // The fault set for the next reply (by number or by command), with the lock held.
  PendingFault TakeFaultLocked(uint8_t command);
  // The reply to frame on the line, as fault makes it.
  void WriteFaulted(const std::vector<uint8_t>& frame, std::vector<uint8_t> reply,
                    const PendingFault& fault);

  // --- The dialled exchange, the relay, the copy between exchanges (ZbSimDialled.cpp,
  // ZbSimRelay.cpp, ZbSimPbxCopy.cpp) ---
  // The dialled exchange's gate, with the mutex held: true with *reply when it answers the
  // request itself (the password, or an error before it or at another address).
  bool DialledGate(const std::vector<uint8_t>& frame, std::vector<uint8_t>* reply);
  // The relay's gate, with the mutex held: true with *reply (empty: no answer at all) when the
  // relay answers the request itself.
  bool RelayGate(const std::vector<uint8_t>& frame, std::vector<uint8_t>* reply);
  // The copy between the two exchanges (command 8 with an origin exchange), with the mutex
  // held: true with *reply when it is one.
  bool PbxCopyGate(const std::vector<uint8_t>& frame, std::vector<uint8_t>* reply);

  // --- The modem front (ZbSimModem.cpp) ---
  // The modem front's share of received bytes: true when it took them all; otherwise *data
  // holds what goes on to the exchange (everything without a modem front; in data mode what is
  // no escape).
  bool OnModemBytes(const uint8_t* bytes, size_t count, std::vector<uint8_t>* data);
  void ModemLine(const std::string& line);
  // Takes the settings an AT line carries; with the lock held.
  void ModemSettingsLocked(const std::string& upper);
  // A result line as the modem hands it over (cut or paced as set).
  void WriteResult(const std::string& text);
  void ModemHangUpLocked();
  // The far end of a modem call hangs up: "NO CARRIER", and a moment later the caller drops the
  // line, which stands for the carrier going. false when no modem call stood.
  bool ModemCallEnds();
  static constexpr int kNoCarrierToDropMs = 100; // on the program's clock
  // Milliseconds until a pending escape completes (-1: none); completes it when due.
  int ModemEscapeTimeout();

  // --- The text-mode login (ZbSimLogin.cpp) ---
  // At an opening of the device end: the line back at its first speed, then the first bytes.
  void BeginLogin();
  void OnLoginBytes(const uint8_t* bytes, size_t count);
  void LoginLine(const std::string& line);

  mutable std::mutex m_mutex;             // image, switches, log
  mutable std::mutex m_writeMutex;        // writes on the line
  std::unique_ptr<CSysData> m_data;       // the image in the current layout
  std::unique_ptr<CSysDataOlder> m_older; // the older layout served, or none
  std::string m_version = "Q301ZB470  /1.00";
  CSimFlash m_flash;
  std::vector<uint8_t> m_seed; // the image as seeded, for the default clear
  int m_systemChanges = 0;
  int m_lastSystemChange = -1;
  CSimDiagnostic m_diagnostic;
  CSimClock m_clock;
  CSimIsdnConfig m_isdnConfig;
  CSimCountry m_country;
  CSimLogs m_logs;
  CSimVoiceMessages m_voice;
  bool m_silent = false;
  int m_silentCommand = -1; // SetSilentFrom: the command counted, -1 none
  int m_silentCountdown = 0;
  int m_errorCommand = -1; // SetErrorAnswerTo: the command refused, -1 none
  uint8_t m_errorStatus = 0;
  int m_delayMs = 0;
  int m_rate = 0;
  std::map<int, PendingFault> m_faults; // by reply number
  int m_replies = 0;
  std::map<std::pair<uint8_t, int>, PendingFault> m_commandFaults; // by command, its reply number
  std::map<uint8_t, int> m_commandReplies;
  std::vector<uint8_t> m_held; // a late reply (SIM_FAULT_LATE) and its pause
  int m_heldPause = 0;
  std::atomic<uint64_t> m_handled{0};
  std::atomic<uint64_t> m_written{0};
  std::vector<std::vector<uint8_t>> m_requests;
  std::vector<RequestTime> m_requestTimes;             // beside m_requests
  std::chrono::steady_clock::time_point m_lastWrite{}; // the end of the last write on the line
  uint64_t m_rx = 0, m_tx = 0;

  std::string m_devicePath;
  std::atomic<int> m_master{-1};
  int m_wakeFd = -1;
  std::atomic<bool> m_stopRequested{false};
  std::atomic<bool> m_dropRequested{false};
  std::thread m_thread;
  std::atomic<bool> m_dtr{false};
  // Login: the watch on the device end, its open count, the dialogue's step.
  enum LoginStep { LOGIN_OFF, LOGIN_FIRST_LINE, LOGIN_PASSWORD, LOGIN_TOKEN, LOGIN_DONE };
  int m_notifyFd = -1;
  int m_opens = 0;
  SimLogin m_login;
  SimDialled m_dialled;
  SimModem m_modem;
  bool m_modemData = false;   // data mode
  bool m_modemCall = false;   // a call is up
  std::string m_modemLine;    // command mode: the line so far
  std::string m_modemPartial; // the parts dialled so far
  std::vector<std::string> m_modemCommands;
  int m_modemHangUps = 0;
  int m_escapePluses = 0; // '+'s of an escape under way
  bool m_escapePending = false;
  int m_escapes = 0;
  uint64_t m_noise = 0;
  std::chrono::steady_clock::time_point m_escapeDue{}; // program clock
  std::chrono::steady_clock::time_point m_lastRx{};    // program clock
  bool m_dialledAccepted = false;
  SimRelay m_relay;
  std::unique_ptr<CSysData> m_remoteData;
  CSimFlash m_remoteFlash;
  bool m_relayStands = false;
  bool m_relayLoggedIn = false;
  std::string m_relayNumber;
  LoginStep m_loginStep = LOGIN_OFF;
  std::string m_loginLine;
  bool m_speedSwitchPending = false;
  int m_dtrRises = 0;
  int m_logins = 0;
  int m_loginSpeed = 0;
  int m_restarts = 0;
  int m_lastRestart = 0;
  std::vector<uint8_t> m_rxBuf;
  std::chrono::steady_clock::time_point m_rxStart{};
  std::chrono::steady_clock::time_point m_lineFree{};
  // When paced: the moment the request being answered was through (guarded by m_writeMutex).
  std::chrono::steady_clock::time_point m_answerFrom{};
  // Since m_timesFrom (guarded by m_writeMutex).
  PacedTimes m_paced;
  std::chrono::steady_clock::time_point m_timesFrom{};
};

// The lines of a text file (CR LF or LF ends), for the SMDR output.
std::vector<std::string> ReadSmdrLines(const std::string& path);
