#include "link/CommLink.h"

#include "link/Commcode.h"
#include "link/IsdnChannel.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "link/ZbTelephonyApi.h"
#include "platform/core/Profile.h"
#include "platform/core/Trace.h"
#include "shell/LinkHost.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct PortParams {
  int port = 0;
  int speed = 9600;
  int dbits = 8;
  int sbits = 0;
  int parity = 0;
  int crcode = 0;
};

// Process-wide link state: the link object, the saved settings (mirrored in the profile), the
// active ones the open port uses, and the XON flag.
CCommLink* g_link = nullptr;
PortParams g_saved;
PortParams g_active;
bool g_xon = false;

const char kSection[] = "CommParam";

// A saved line setting; an empty or unreadable value counts as missing.
int ProfileInt(const char* section, const char* key, int def) {
  std::string v = zb::profile().getString(section, key, std::string());
  if (v.empty())
    return def;
  try {
    return std::stoi(v);
  } catch (...) {
    return def;
  }
}

void WriteSaved() {
  zb::profile().writeInt(kSection, "port", g_saved.port);
  zb::profile().writeInt(kSection, "speed", g_saved.speed);
  zb::profile().writeInt(kSection, "dbits", g_saved.dbits);
  zb::profile().writeInt(kSection, "sbits", g_saved.sbits);
  zb::profile().writeInt(kSection, "parity", g_saved.parity);
  zb::profile().writeInt(kSection, "crcode", g_saved.crcode);
}

// A stored speed below 10 bit/s has no time-outs and no meaning: the default speed is used.
int UsableSpeed(int speed) {
  return speed < 10 ? 9600 : speed;
}

} // namespace

CommTimeouts CCommLink::TimeoutsFor(int speed) {
  switch (speed) {
  case 115200:
    return {30, 0, 200, 2};
  case 57600:
    return {60, 0, 400, 4};
  case 38400:
    return {80, 0, 600, 6};
  case 19200:
    return {160, 0, 1200, 12};
  default:
    break;
  }
  int b = UsableSpeed(speed) / 10;
  int k = (b + 1000) / b;
  return {30, k, 0, k};
}

CCommLink::CCommLink(int kind, int handle) {
  if (ProfileInt(kSection, "port", 100) == 100) {
    WriteSaved();
  } else {
    g_saved.port = ProfileInt(kSection, "port", 100);
    g_saved.speed = ProfileInt(kSection, "speed", 100);
    g_saved.dbits = ProfileInt(kSection, "dbits", 100);
    g_saved.sbits = ProfileInt(kSection, "sbits", 100);
    g_saved.parity = ProfileInt(kSection, "parity", 100);
    g_saved.crcode = ProfileInt(kSection, "crcode", 100);
    g_active = g_saved;
  }
  // The mailbox is an object of the link; it starts zeroed.
  switch (kind) {
  case LINK_SERIAL:
    OpenPort();
    StartComm(m_port.Fd(), LINK_SERIAL, &m_mailbox);
    break;
  case LINK_MODEM:
    m_modemFd = handle;
    m_mailbox.SetModemCall(true);
    StartComm(m_modemFd, LINK_MODEM, &m_mailbox);
    break;
  case LINK_ISDN:
    StartComm(-1, LINK_ISDN, &m_mailbox);
    break;
  default:
    break;
  }
  m_kind = kind;
}

CCommLink::~CCommLink() {
  StopComm();
  switch (m_kind) {
  case LINK_SERIAL:
    ClosePort();
    break;
  case LINK_MODEM:
    if (m_modemFd >= 0) {
      tcflush(m_modemFd, TCIOFLUSH);
      ::close(m_modemFd);
    }
    break;
  default:
    break;
  }
  if (g_link == this)
    g_link = nullptr;
  // A call ends with its link.
  if ((m_kind == LINK_MODEM || m_kind == LINK_ISDN) && LinkHost().HasMainWindow())
    if (CTelephonyApi* api = TelephonyApi())
      api->HangUp();
}

void CCommLink::ClosePort() {
  if (m_port.IsOpen()) {
    // What was written last (the restart sent as a connection ends) still goes out before the
    // port closes or changes speed; replies still waiting to be read are dropped.
    if (m_mailbox.LineLost())
      m_port.Purge();
    else
      m_port.DrainOutput(m_lineSettings.speed, kDrainGuardMs);
    m_port.Close();
  }
}

int CCommLink::Fd() const {
  return m_kind == LINK_MODEM ? m_modemFd : m_port.Fd();
}

void CCommLink::OpenPort() {
  StopComm();
  ClosePort();
  if (!CommPortInRange(g_active.port)) {
    ZB_TRACE("no serial port of index %d", g_active.port);
    m_mailbox.SetLineLost(true);
    return;
  }
  std::string path = CommDevicePath(g_active.port);
  int err = m_port.Open(path);
  m_devicePort = g_active.port;
  m_devicePath = path;
  m_openError = err;
  if (err != 0) {
    ZB_TRACE("cannot open COM%d (%s): error %d", g_active.port + 1, path.c_str(), err);
    m_mailbox.SetLineLost(true);
    return;
  }
  // Every speed is settable here, so the fastest login speed is the one announced.
  if (zb::SerialPort::IsSpeedSettable(115200)) {
    m_speedToken = "RMT";
    m_speedCode = 31;
  }
  m_lineSettings.speed = UsableSpeed(g_active.speed);
  m_lineSettings.dataBits = g_active.dbits;
  m_lineSettings.stopBits = g_active.sbits;
  m_lineSettings.parity = g_active.parity;
  m_lineSettings.xonRecv = g_xon;
  err = m_port.Configure(m_lineSettings);
  if (err != 0)
    ZB_TRACE("cannot set COM%d to %d bit/s: error %d", g_active.port + 1, m_lineSettings.speed,
             err);
  m_timeouts = TimeoutsFor(g_active.speed);
  // Stale input only: a flush of the transmit side would reach bytes that the last closing of
  // this port let go out (on a pseudo-terminal, those the far end has not read yet).
  m_port.PurgeInput();
  m_mailbox.SetLineLost(false);
}

void CCommLink::SetSpeed(int code) {
  static const int kSpeeds[] = {115200, 57600, 38400, 19200};
  if (code == 0) {
    g_active = g_saved;
    g_xon = true;
  } else if (code >= 1 && code <= 4) {
    g_active.port = g_saved.port;
    g_active.speed = kSpeeds[code - 1];
    g_active.dbits = 8;
    g_active.sbits = 0;
    g_active.parity = 0;
    g_xon = false;
  }
  StopComm();
  ClosePort();
  OpenPort();
  StartComm(m_port.Fd(), LINK_SERIAL, &m_mailbox);
}

void CCommLink::SetDtr() {
  if (m_kind == LINK_SERIAL)
    m_port.SetDtr(true); // skipped where the device has no modem lines
}

void CCommLink::ClearDtr() {
  if (m_kind != LINK_SERIAL)
    return;
  SetSpeed(0);
  m_port.SetDtr(false);
}

bool CCommLink::IsCtsOn() const {
  if (m_kind == LINK_ISDN)
    return true;
  int fd = Fd();
  if (fd < 0)
    return false;
  bool cts = false;
  if (zb::SerialPort::GetCtsFd(fd, &cts))
    return cts && !m_mailbox.LineLost();
  // No modem lines (a pseudo-terminal): the line is up from the opening until it is lost.
  return !m_mailbox.LineLost();
}

int CCommLink::SendBytes(const std::vector<uint8_t>& bytes) {
  return SendBytes(bytes.data(), bytes.size());
}

int CCommLink::SendBytes(const uint8_t* bytes, size_t count) {
  if (m_kind == LINK_UNUSABLE || count == 0)
    return 0;
  if (m_kind == LINK_ISDN) {
    IIsdnChannel* ch = IsdnChannel();
    return ch && ch->Send(bytes, static_cast<int>(count)) == 0 ? static_cast<int>(count) : 0;
  }
  bool lost = false;
  size_t n;
  if (m_kind == LINK_MODEM) {
    // A call's writes have no time-out of their own.
    n = zb::SerialPort::WriteFd(m_modemFd, bytes, count, 0, &lost);
  } else {
    // The write time-out of the port (per byte) plus a second's guard; partial writes go on.
    int timeout = static_cast<int>(count) * m_timeouts.writePerByte + 1000;
    n = m_port.Write(bytes, count, timeout, &lost);
  }
  if (lost) {
    ZB_TRACE("write failed: the line is gone");
    m_mailbox.SetLineLost(true);
  }
  m_bytesWritten += n;
  return static_cast<int>(n);
}

int CCommLink::SendPacket(const CPbxPacket& packet) {
  if (m_stale) {
    m_mailbox.Discard();
    m_stale = false;
  }
  return SendBytes(packet.Serialise());
}

void CCommLink::Drain(int quietMs) {
  for (int round = 0; round < 30 && !m_mailbox.LineLost(); ++round) {
    CPbxFrame dropped;
    if (m_mailbox.TakeFrames(dropped, quietMs) == 0 && !dropped.m_malformed)
      break;
    ZB_TRACE("drained %zu bytes", dropped.Size());
  }
  m_mailbox.Discard();
  MarkStale();
}

CCommLink* CurrentCommLink() {
  return g_link;
}

CCommLink* GetCommLink(int kind, int handle) {
  if (!g_link)
    g_link = new CCommLink(kind, handle);
  if (g_link->m_kind == LINK_UNUSABLE) {
    delete g_link;
    g_link = nullptr;
  }
  return g_link;
}

void DeleteCommLink() {
  delete g_link;
}

CCommLink* ResetCommLink() {
  DeleteCommLink();
  g_active = g_saved;
  g_xon = true;
  g_link = new CCommLink(LINK_SERIAL, -1);
  return g_link;
}

void SaveCommParam(int port, int speed, int dbits, int sbits, int parity, int crcode) {
  g_saved = PortParams{port, speed, dbits, sbits, parity, crcode};
  WriteSaved();
}

void GetCommParam(int& port, int& speed, int& dbits, int& sbits, int& parity, int& crcode) {
  port = g_saved.port;
  speed = g_saved.speed;
  dbits = g_saved.dbits;
  sbits = g_saved.sbits;
  parity = g_saved.parity;
  crcode = g_saved.crcode;
}

std::string CommDevicePath(int port) {
  if (!CommPortInRange(port))
    return {};
  char name[32];
  std::snprintf(name, sizeof name, "COM%d", port + 1);
  char def[32];
  std::snprintf(def, sizeof def, "/dev/ttyS%d", port);
  return zb::profile().getString("CommDevices", name, def);
}

std::string CommOpenProblem(int port, const std::string& path, int err) {
  std::string text = "COM" + std::to_string(port + 1) + " (" + path + ")";
  switch (err) {
  case ENOENT:
  case ENODEV:
  case ENXIO:
    return text + " does not exist. Connect the cable or adapter, or point COM" +
           std::to_string(port + 1) + " at another device in profile section \"CommDevices\".";
  case EACCES:
  case EPERM: {
    // The group that owns the device; serial devices usually belong to "dialout".
    std::string group = "dialout";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      struct group gr {};
      struct group* found = nullptr;
      char buf[1024];
      if (::getgrgid_r(st.st_gid, &gr, buf, sizeof buf, &found) == 0 && found != nullptr)
        group = found->gr_name;
    }
    return text + " may not be opened by this user: add the user to the group \"" + group +
           "\" (sudo usermod -aG " + group + " $USER) and log in again.";
  }
  case EBUSY:
    return text + " is in use by another program.";
  default:
    return text + " cannot be opened: " + std::strerror(err) + ".";
  }
}

bool CommXonFlag() {
  return g_xon;
}
