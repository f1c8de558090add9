#pragma once
// The program's one connection to an exchange: a serial port it opens itself (LINK_SERIAL), the
// data descriptor of a modem call (LINK_MODEM) or an ISDN data call (LINK_ISDN). It sends raw
// bytes and request packets, owns the mailbox and starts and stops the reader thread. For the
// serial kind it keeps the port settings in the profile, switches between them and the four
// fast login speeds, and drives DTR.
//
// "COM%d" ports map to device paths through profile section "CommDevices", key "COM%d"
// (default /dev/ttyS<n-1>).

#include "link/CommMailbox.h"
#include "link/LinkTypes.h"
#include "platform/core/SerialPort.h"

#include <cstdint>
#include <string>
#include <vector>

class CBlockRun;
class CPbxFrame;
class CPbxPacket;

// Time-outs of the port by its speed, in ms (the write constant is always 0).
struct CommTimeouts {
  int readInterval;
  int readPerByte;
  int readConstant;
  int writePerByte;
};

class CCommLink {
public:
  // kind LINK_SERIAL opens the port; LINK_MODEM takes handle (an open descriptor of a call);
  // LINK_ISDN uses the ISDN channel (link/IsdnChannel.h).
  CCommLink(int kind, int handle);
  virtual ~CCommLink();
  CCommLink(const CCommLink&) = delete;
  CCommLink& operator=(const CCommLink&) = delete;

  // Opens the serial port with the active settings (a failure is not reported here: the
  // clear-to-send test then reads false and the reader reports the line lost; OpenError() keeps
  // why).
  void OpenPort();
  // The errno of the last failed opening of the serial port; 0 after a successful one.
  int OpenError() const { return m_openError; }
  // The port (0 for COM1) and device path of the last opening.
  int DevicePort() const { return m_devicePort; }
  const std::string& DevicePath() const { return m_devicePath; }
  // 0: back to the saved settings with the XON flag set; 1..4: 115200, 57600, 38400, 19200
  // bit/s, 8N1, XON flag cleared; then the port is reopened and the reader restarted.
  void SetSpeed(int code);
  void SetDtr();
  void ClearDtr();
  bool IsCtsOn() const;

  // Write on the link; the count written. A write that finds the line gone marks it lost, so
  // the next wait returns 19 at once.
  int SendBytes(const std::vector<uint8_t>& bytes);
  int SendBytes(const uint8_t* bytes, size_t count);
  // Serialises the finished packet and writes it. What an earlier request that timed out or
  // got a damaged reply left in the mailbox is dropped first.
  int SendPacket(const CPbxPacket& packet);
  // The bytes written on the link since it was made (user-interface thread).
  uint64_t BytesWritten() const { return m_bytesWritten; }

  void LockMailbox();
  // The last unlock posts the line-lost notice again when one was put off (DeferLineLost).
  void UnlockMailbox();
  int LockCount() const;
  // A line-lost notice came while the mailbox was locked and was left to the lock holder; should
  // the link outlive the lock, the last unlock reports the loss again (user-interface thread).
  void DeferLineLost() { m_lineLostDeferred = true; }
  // Appends the whole frames that arrive within about one second; the count appended.
  int ReadFrame(CPbxFrame& frame);
  // Appends whatever the mailbox holds, without waiting; the count.
  int ReadRaw(CPbxFrame& frame);

  // A synchronous wait ended without a clean reply: the next request starts clean.
  void MarkStale() { m_stale = true; }
  // Drops what is waiting on the line and what follows until the line has been quiet for
  // quietMs (clock time, at most 30 rounds), and marks the link stale: after a reply that was
  // not the one asked for, the replies still under way are not taken for the next requests'.
  void Drain(int quietMs);
  // Waits as the run asks before its next block or its end (CBlockRun::WaitLeft), taking what
  // arrives meanwhile: notices and progress reports are handed on, answers of the run's command
  // go to the run. LINK_ANSWERED_TWICE when one of them was owed to no request (the link is then
  // stale), else LINK_OK; a line lost meanwhile ends the wait (nothing more can come), and is
  // reported as every lost line is.
  int WaitQuiet(CBlockRun& run);
  CommMailbox& Mailbox() { return m_mailbox; }
  int Fd() const;
  const zb::SerialSettings& ActiveLineSettings() const { return m_lineSettings; }

  static CommTimeouts TimeoutsFor(int speed);

  int m_kind = LINK_UNUSABLE;
  std::string m_speedToken;
  int m_speedCode = 0;
  CommTimeouts m_timeouts{};

  // How long a closing port waits, beyond the line time of what it still holds to send.
  static constexpr int kDrainGuardMs = 200;

private:
  void ClosePort();

  zb::SerialPort m_port;
  int m_modemFd = -1;
  CommMailbox m_mailbox;
  zb::SerialSettings m_lineSettings;
  bool m_stale = false;
  int m_openError = 0;
  int m_devicePort = 0;
  std::string m_devicePath;
  bool m_lineLostDeferred = false;
  uint64_t m_bytesWritten = 0;
};

// The fixed text of a serial port that cannot be used ("line fault"), UTF-8.
inline constexpr char kLineFaultText[] = "回線異常";

// The current link; creates one of the given kind when none exists (an existing link is
// returned whatever its kind). A link that came out unusable is deleted and null returned.
CCommLink* GetCommLink(int kind, int handle);
// The current link or null, creating nothing.
CCommLink* CurrentCommLink();
// Deletes the current link, takes the saved settings as the active ones, sets the XON flag and
// creates a new serial link.
CCommLink* ResetCommLink();
// Deletes the current link, if any.
void DeleteCommLink();

// Port settings of profile section "CommParam".
void SaveCommParam(int port, int speed, int dbits, int sbits, int parity, int crcode);
void GetCommParam(int& port, int& speed, int& dbits, int& sbits, int& parity, int& crcode);
// The port indexes the port settings offer: 0 (COM1) to 3 (COM4).
constexpr int kCommPortCount = 4;
inline bool CommPortInRange(int port) {
  return port >= 0 && port < kCommPortCount;
}
// The device path of "COM<port + 1>"; empty for a port index outside the range.
std::string CommDevicePath(int port);
// Why "COM<port + 1>" at path could not be opened (err an errno), for the user: the port and
// its device path, and whether the device is missing, not permitted (the group that owns it) or
// failed otherwise.
std::string CommOpenProblem(int port, const std::string& path, int err);
// The XON flag of the next port opening.
bool CommXonFlag();
