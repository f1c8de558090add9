// messages: 9 10099 10112 30202 30501 30502 32000-32007
#include "link/DialCall.h"

#include "link/CommLink.h"
#include "link/ConnectionMemory.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "platform/core/Profile.h"
#include "platform/core/Trace.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <cstdio>

using namespace zb::modem;

namespace {

const char kUnavailable[] = "Line Unavailable";
const char kInvalidNumber[] = "Invalid Phone Number or Area Code";

void Inform(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::Information, MB_OK_ONLY);
}

// The digits between the last '(' and the following ')' of a country entry.
std::string CountryCodeOf(const std::string& entry) {
  // Searches from the end because a country's name may hold brackets itself: "Name (East) (49)"
  // gives "49". An entry without a complete pair gives an empty code.
  const size_t open = entry.rfind('(');
  if (open == std::string::npos)
    return std::string();
  const size_t close = entry.find(')', open);
  return close == std::string::npos ? std::string() : entry.substr(open + 1, close - open - 1);
}

} // namespace

// The timer callback captures this, so the object must stay at the same address for as long as
// m_timers can fire.
CDialCall::CDialCall(CTelephonyApi& api, IView* view)
    : m_api(api), m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

void CDialCall::Refresh() {
  if (m_view)
    m_view->Refresh();
}

// The reason is the offset of its text: reason 3 gives message 32000, a space and message 32003.
// It takes the nonzero results of VerifyUsableLine, 1 to 7.
std::string CDialCall::ReasonText(int reason) {
  return GetMessageText(32000) + " " + GetMessageText(32000 + reason);
}

// The text goes out as one count byte followed by the characters. Only the password is cut to its
// limit; the prefix is taken whole, so SendPassword checks its length first.
CPbxPacket CDialCall::PasswordRequest(const std::string& prefix, const std::string& password) {
  const std::string text =
      prefix + password.substr(0, std::min(password.size(), kMaxPasswordChars));
  CPbxPacket p(CMD_PASSWORD, ADDR_DIRECT);
  p.PutByte(static_cast<uint8_t>(text.size()));
  for (char c : text)
    p.PutByte(static_cast<uint8_t>(c));
  p.Finish();
  return p;
}

void CDialCall::OnInitDialog() {
  CConnectionMemory& memory = ConnectionMemory();
  m_dialling = false;
  m_ended = false;
  m_result = ID_CANCEL;
  // The lines come first, because the device used last is checked against their number further
  // down.
  FillLineList();
  m_api.m_devConfig.reset();
  CConnectionMemory::DialHistory history = memory.GetDialHistory();
  m_f.savePassword = memory.PasswordSave();
  m_f.password = m_f.savePassword ? memory.SavedRemotePassword().substr(0, kMaxPasswordChars) : "";
  if (history.valid) {
    uint32_t country = 0;
    std::string area;
    // The country and area are not used here. The call is needed for the location list and for
    // useCountryAreaEnabled, which decides below whether the remembered setting may apply.
    FillLocationInfo(std::string(), &country, &area);
    FillCountryCodeList(0);
    m_f.countryIndex = -1;
    // DoDial stores the whole list entry, name and code, so a match at the start of an entry finds
    // it again. An empty stored name would match every entry and is therefore excluded.
    for (size_t i = 0; i < m_f.countries.size(); ++i)
      if (!history.countryName.empty() && m_f.countries[i].rfind(history.countryName, 0) == 0) {
        m_f.countryIndex = static_cast<int>(i);
        break;
      }
    const std::string number = memory.PhoneNumber();
    m_f.phoneNumber = number == "Not Valid" ? std::string() : number;
    m_f.useCountryArea = history.useCountryAndArea && m_f.useCountryAreaEnabled;
    if (m_api.m_usedDeviceId >= 0 && m_api.m_usedDeviceId < static_cast<int>(m_f.lines.size()))
      m_f.lineIndex = m_api.m_usedDeviceId;
    else if (!m_f.lines.empty())
      m_f.lineIndex = 0;
  } else {
    // Without a valid history the current location supplies the country and area. The area is
    // stored at once, but the history stays marked not valid until DoDial runs.
    uint32_t country = 0;
    std::string area;
    FillLocationInfo(std::string(), &country, &area);
    history.areaCode = area;
    memory.SetDialHistory(history);
    FillCountryCodeList(country);
    m_f.useCountryArea = false;
  }
  m_f.areaCode = history.areaCode == "Not Valid" ? std::string() : history.areaCode;
  EnableCountryControls();
  // The numbers come before the line state, because UpdateLineState enables Dial only when a
  // canonical number exists.
  UpdateNumbers();
  UpdateLineState();
  Refresh();
}

// An entry's index is also its device number. A device that cannot be queried therefore keeps a
// placeholder entry: if device 1 fails, device 2 must still be at index 2.
void CDialCall::FillLineList() {
  const int selected = m_f.lineIndex;
  m_f.lines.clear();
  m_f.lineIndex = -1;
  const uint32_t count = m_api.m_numDevs;
  for (uint32_t device = 0; device < count; ++device) {
    DevCaps caps;
    if (m_api.NegotiateApiVersion(device, 0x00010003, kApiVersion) == 0 ||
        !m_api.GetDevCaps(device, &caps)) {
      m_f.lines.push_back(kUnavailable);
      continue;
    }
    m_f.lines.push_back(caps.name.empty() ? "Line Name is Empty" : caps.name);
  }
  m_f.lineIndex = selected < static_cast<int>(m_f.lines.size()) ? selected : -1;
  if (m_f.lineIndex < 0) {
    for (size_t i = 0; i < m_f.lines.size(); ++i)
      if (m_f.lines[i] != kUnavailable && VerifyUsableLine(static_cast<int>(i)) == 0) {
        m_f.lineIndex = static_cast<int>(i);
        break;
      }
    if (m_f.lineIndex < 0 && !m_f.lines.empty())
      m_f.lineIndex = 0;
  }
  // Without CAPI the option is forced off, whatever m_capiSelect says. While CAPI is in use the
  // line list is disabled, since no modem line is chosen.
  if (!m_api.CapiAvailable()) {
    m_f.useCapi = false;
    m_f.useCapiEnabled = false;
  } else {
    m_f.useCapiEnabled = true;
    m_f.useCapi = m_api.m_capiSelect == 1;
  }
  m_f.lineListEnabled = !m_f.useCapi;
}

// Returns 0 for a usable line, otherwise the reason number for ReasonText. The capabilities are
// tested first; only a line that passes them is really opened, which shows whether another program
// holds it. It is closed again before the result is returned, so the call itself can open it.
int CDialCall::VerifyUsableLine(int device) {
  // Cleared on each check, so that UpdateLineState does not show a refused init string left from
  // an earlier line.
  m_refusedInit.reset();
  if (device < 0)
    return 1;
  const uint32_t d = static_cast<uint32_t>(device);
  DevCaps caps;
  if (m_api.NegotiateApiVersion(d, kApiVersion, kApiVersion) == 0 || !m_api.GetDevCaps(d, &caps))
    return 1;
  if (!(caps.bearerModes & LINEBEARERMODE_VOICE))
    return 2;
  if (!(caps.mediaModes & LINEMEDIAMODE_DATAMODEM))
    return 3;
  if (!(caps.lineFeatures & LINEFEATURE_MAKECALL))
    return 4;
  CModemLines& lines = m_api.Lines();
  uint32_t line = 0;
  const int32_t open = lines.Open(d, &line);
  // The init string is kept because UpdateLineState shows it in place of the general text for
  // reason 1.
  if (open == LINEERR_INVALPARAM) {
    DevConfig config;
    lines.GetDevConfig(d, &config);
    m_refusedInit = config.init;
    return 1;
  }
  if (open == LINEERR_ALLOCATED) {
    ZB_TRACE("Line is already in use by a non-TAPI app or another Service Provider.");
    return 5;
  }
  if (open != 0)
    return 1;
  int reason = 0;
  AddressStatus status;
  int fd = -1;
  if (lines.GetAddressStatus(line, &status) != 0 ||
      !(status.addressFeatures & LINEADDRFEATURE_MAKECALL))
    reason = 6;
  else if (lines.GetId(line, &fd) != 0)
    reason = 7;
  // The descriptor from GetId is closed here, separately from the line. It stays -1 when an
  // earlier step failed and GetId was not reached.
  if (fd >= 0)
    ::close(fd);
  lines.Close(line);
  if (reason == 0)
    ZB_TRACE("Line is suitable and available for use.");
  return reason;
}

// Returns 1 when dialling may go on and 0 after the reason has been shown. With CAPI there is no
// line to check, and Dial stays as UpdateNumbers left it.
int CDialCall::UpdateLineState() {
  if (m_f.useCapi) {
    m_f.iconVisible = false;
    Refresh();
    return 1;
  }
  m_f.iconVisible = true;
  m_f.icon = m_f.lineIndex >= 0 ? m_api.Lines().GetIcon(static_cast<uint32_t>(m_f.lineIndex))
                                : std::string();
  const int reason = VerifyUsableLine(m_f.lineIndex);
  // A password is needed as well (the line's state alone never enables Dial).
  m_f.dialEnabled = !m_f.canonical.empty() && reason == 0 && !m_f.password.empty();
  // Reason 1 means the line could not be queried or opened, so there is nothing to configure. The
  // other reasons leave its settings open.
  if (reason == 1) {
    m_f.configureEnabled = false;
    m_f.propertiesEnabled = false;
  } else {
    m_f.configureEnabled = true;
    m_f.propertiesEnabled = m_f.useCountryArea;
  }
  if (reason == 0) {
    m_api.m_usedDeviceId = m_f.lineIndex;
    Refresh();
    return 1;
  }
  // UpdateNumbers tests this value, so -1 keeps Dial disabled through later edits until a line
  // passes the check again.
  m_api.m_usedDeviceId = -1;
  Refresh();
  Inform(m_refusedInit ? InitRefusedText(*m_refusedInit) : ReasonText(reason));
  return 0;
}

void CDialCall::EnableCountryControls() {
  m_f.countryControlsEnabled = m_f.useCountryArea;
  if (m_f.configureEnabled)
    m_f.propertiesEnabled = m_f.useCountryArea;
}

// Rebuilds the three forms of the number from the fields and decides about Dial. It runs on every
// edit, so it relies on m_usedDeviceId from the last line check and does not open the line again.
void CDialCall::UpdateNumbers() {
  if (m_f.phoneNumber.empty()) {
    m_f.canonical.clear();
    m_f.dialable.clear();
    m_f.displayable = "No Phone Number";
    m_f.dialEnabled = false;
    Refresh();
    return;
  }
  std::string canonical;
  const std::string number = m_f.phoneNumber.substr(0, kMaxPartChars);
  if (m_f.useCountryArea) {
    const std::string entry =
        m_f.countryIndex >= 0 ? m_f.countries[static_cast<size_t>(m_f.countryIndex)] : "";
    // With the entry "Name (49)", area "30" and number "1234" this builds "+49 (30) 1234"; without
    // an area "+49 1234". With the country option off, the number stays "1234".
    canonical = "+" + CountryCodeOf(entry);
    if (!m_f.areaCode.empty())
      canonical += " (" + m_f.areaCode.substr(0, kMaxPartChars) + ")";
    canonical += " " + number;
  } else {
    canonical = number;
  }
  Translated translated;
  if (!m_api.TranslateAddress(canonical, &translated, false)) {
    // The cleared canonical number is what makes DoDial give up if a dial step is already due.
    m_f.canonical.clear();
    m_f.dialable.clear();
    m_f.displayable = kInvalidNumber;
    m_f.dialEnabled = false;
    Refresh();
    Inform(kInvalidNumber);
    return;
  }
  m_f.dialEnabled = !m_f.password.empty() && (m_f.useCapi || m_api.m_usedDeviceId != -1);
  m_f.canonical = canonical;
  m_f.dialable = translated.dialable;
  m_f.displayable = translated.displayable;
  Refresh();
}

// An empty name rebuilds the location list and takes the current one; a given name makes that
// location current and leaves the list alone. Without locations the outputs are not written, so
// callers set them beforehand.
void CDialCall::FillLocationInfo(const std::string& name, uint32_t* country, std::string* area) {
  CModemLines& lines = m_api.Lines();
  if (!name.empty())
    lines.SetCurrentLocation(name);
  const Locations locations = lines.GetTranslateCaps();
  if (locations.list.empty()) {
    m_f.useCountryArea = false;
    m_f.useCountryAreaEnabled = false;
    m_f.callingCard = "Invalid Location Selected";
    return;
  }
  if (name.empty()) {
    m_f.locations.clear();
    for (const Location& l : locations.list)
      m_f.locations.push_back(l.name);
    m_f.locationIndex = static_cast<int>(locations.current);
  }
  const Location& current = locations.list[locations.current];
  *country = current.country;
  *area = current.area;
  m_f.callingCard = "None (Direct Dial)";
}

void CDialCall::FillCountryCodeList(uint32_t countryToSelect) {
  m_f.countries.clear();
  m_f.countryIds.clear();
  m_f.countryIndex = -1;
  for (const Country& c : Countries()) {
    char entry[128];
    std::snprintf(entry, sizeof entry, "%s (%lu)", c.name, static_cast<unsigned long>(c.code));
    // Several countries can share a code, as the United States and Canada share 1. Only the entry
    // FindCountry returns for the code is selected, not simply the first with that code.
    if (c.code == countryToSelect && m_f.countryIndex < 0 && FindCountry(c.code) == &c)
      m_f.countryIndex = static_cast<int>(m_f.countries.size());
    m_f.countries.push_back(entry);
    m_f.countryIds.push_back(c.code);
  }
}

void CDialCall::PreConfigureDevice() {
  if (m_f.lineIndex < 0)
    return;
  const uint32_t device = static_cast<uint32_t>(m_f.lineIndex);
  // The line's settings are fetched once and then kept in m_devConfig, so a second edit starts
  // from the first one's result. Selecting another line drops them.
  if (!m_api.m_devConfig) {
    DevConfig current;
    if (m_api.Lines().GetDevConfig(device, &current) != 0)
      return;
    m_api.m_devConfig = std::make_unique<DevConfig>(current);
  }
  // Editing works on a copy, so a cancelled edit changes nothing. An accepted one replaces the
  // settings only if it survives the conversion to bytes and back.
  DevConfig edited = *m_api.m_devConfig;
  if (m_view && m_view->EditDevConfig(edited)) {
    DevConfig checked;
    if (DevConfig::FromBytes(edited.ToBytes(), &checked))
      *m_api.m_devConfig = checked;
  }
}

void CDialCall::OnLineSelected(int index) {
  m_f.lineIndex = index;
  // The edited settings belong to the line selected before and must not be applied to the new one.
  m_api.m_devConfig.reset();
  UpdateNumbers();
  UpdateLineState();
}

void CDialCall::OnConfigureLine() {
  PreConfigureDevice();
  UpdateNumbers();
}

void CDialCall::OnCountrySelected(int index) {
  m_f.countryIndex = index;
  UpdateNumbers();
}

void CDialCall::OnAreaCodeChange(const std::string& text) {
  m_f.areaCode = text;
  UpdateNumbers();
}

void CDialCall::OnPhoneNumberChange(const std::string& text) {
  m_f.phoneNumber = text;
  UpdateNumbers();
}

void CDialCall::OnPasswordChange(const std::string& text) {
  m_f.password = text.substr(0, std::min(text.size(), kMaxPasswordChars));
  // Dial depends on a password being present, so a password edit needs the same update as a number
  // edit.
  UpdateNumbers();
}

void CDialCall::OnUseCountryArea(bool on) {
  m_f.useCountryArea = on;
  EnableCountryControls();
  UpdateNumbers();
}

void CDialCall::OnLocationSelected(int index) {
  if (index < 0 || index >= static_cast<int>(m_f.locations.size()))
    return;
  m_f.locationIndex = index;
  uint32_t country = 0;
  std::string area;
  FillLocationInfo(m_f.locations[static_cast<size_t>(index)], &country, &area);
  UpdateNumbers();
}

void CDialCall::OnDialingProperties() {
  Locations locations = m_api.Lines().GetTranslateCaps();
  if (m_view && m_view->EditLocations(locations))
    m_api.Lines().SetLocations(locations); // reports the change (106)
  uint32_t country = 0;
  std::string area;
  // The empty name has the location list itself rebuilt, since the edit may have added, renamed or
  // removed entries.
  FillLocationInfo(std::string(), &country, &area);
  UpdateNumbers();
}

void CDialCall::OnUseCapi(bool on) {
  m_f.useCapi = on;
  m_api.m_capiSelect = on ? 1 : 0;
  m_f.lineListEnabled = !on;
  m_f.configureEnabled = !on;
  // The numbers go first: with CAPI on, UpdateLineState returns early and UpdateNumbers alone
  // decides about Dial. With CAPI off, the line check that follows has the last word on Dial and
  // on the configure button.
  UpdateNumbers();
  UpdateLineState();
}

void CDialCall::OnTelBook(const std::string& number) {
  if (number.empty())
    return;
  m_f.phoneNumber = number;
  UpdateNumbers();
}

void CDialCall::OnDial() {
  if (m_dialling || m_ended)
    return;
  // The line is checked again because another program may have taken it since it was selected.
  if (UpdateLineState() == 0)
    return;
  m_f.inputLocked = true;
  Refresh();
  // The call is placed from the timer, after this handler has returned. Input is locked meanwhile
  // so that the checked fields stay as they are.
  SetTimer(TIMER_DIAL, 0);
}

void CDialCall::DoDial() {
  CConnectionMemory& memory = ConnectionMemory();
  UpdateNumbers();
  if (m_f.canonical.empty() || m_f.password.empty()) {
    // The numbers or the password went while the dial step was due.
    m_f.inputLocked = false;
    Refresh();
    return;
  }
  m_api.m_displayedNumber = m_f.displayable.substr(0, 1023);
  m_api.m_numberToDial = m_f.dialable.substr(0, 1023);
  CConnectionMemory::DialHistory history;
  if (m_f.countryIndex >= 0)
    history.countryName = m_f.countries[static_cast<size_t>(m_f.countryIndex)];
  history.areaCode = m_f.areaCode;
  history.useCountryAndArea = m_f.useCountryArea;
  history.valid = true;
  // The entries are remembered before the call is placed, so a call that fails still fills the
  // dialog the next time.
  memory.SetDialHistory(history);
  memory.SetPhoneNumber(m_f.phoneNumber);
  // With saving off an empty password is stored, which also removes one saved earlier.
  memory.SetSavedRemotePassword(m_f.savePassword ? m_f.password : std::string());
  memory.SetPasswordSave(m_f.savePassword);
  m_f.dialEnabled = false;
  Refresh();
  ILinkHost& host = LinkHost();
  host.SetBlinkText(GetMessageText(9));
  host.SetFrameTimer(FRAME_TIMER_BLINK, 0);
  // Set before MakeCall, because OnCancelDial hangs up only when it is set.
  m_dialling = true;
  m_api.MakeCall();
}

void CDialCall::SendPassword() {
  if (m_ended)
    return;
  const std::string prefix = zb::profile().getString("Main", "LoginPrefix", std::string());
  if (prefix.size() != kPrefixChars) {
    ZB_TRACE("dialled connect: the installation's login prefix is not well formed");
    StopBlinking();
    Inform(GetMessageText(10112));
    DeleteCommLink();
    End(ID_CANCEL);
    return;
  }
  // Armed before the packet goes out, since OnFrame accepts an answer only while this timer runs.
  // If there is no link, nothing is sent and the time limit ends the attempt.
  SetTimer(TIMER_PASSWORD, kPasswordLimitMs);
  if (CCommLink* link = CurrentCommLink())
    link->SendPacket(PasswordRequest(prefix, m_f.password));
}

void CDialCall::OnFrame(CPbxFrame& frame) {
  const uint8_t command = frame.m_command;
  if (frame.IsErrorAnswer() || frame.IsErrorNotice() || command != CMD_PASSWORD)
    return; // not ours
  const uint8_t status = frame.m_status;
  // Moves the cursor past the answer's data and one more byte, but not beyond the frame: cursor 6
  // with length 3 gives 10, or 9 in a frame of 9 bytes.
  const size_t end = static_cast<size_t>(frame.m_cursor) + frame.m_dataLength + 1;
  frame.m_cursor = static_cast<uint32_t>(std::min(end, frame.Size()));
  // A late answer is still consumed, but it must not change a login that has ended or has not
  // begun.
  if (m_ended || !m_timers.IsArmed(TIMER_PASSWORD)) {
    ZB_TRACE("dialled connect: a password answer outside the login ignored (status %d)", status);
    return;
  }
  switch (status) {
  case 0:
    m_timers.Kill(TIMER_PASSWORD);
    End(ID_OK);
    break;
  case 5:
    Fail(30502);
    break;
  case 7:
    Fail(30501);
    break;
  case STATUS_DAMAGED:
    Fail(30202);
    break;
  // An unlisted status leaves the timer running, so either a later answer or the time limit
  // decides.
  default:
    ZB_TRACE("dialled connect: password answer with status %d ignored", status);
    break;
  }
}

void CDialCall::Fail(int message) {
  // Stopped before the message is shown; if it ran out while the box was open, the failure would
  // be reported a second time.
  m_timers.Kill(TIMER_PASSWORD);
  StopBlinking();
  Inform(GetMessageText(message));
  DeleteCommLink(); // hangs the call up
  End(ID_CANCEL);
}

void CDialCall::OnTimer(int id) {
  // Each timer fires once. It is removed before its action, so an action may set the same timer
  // again.
  m_timers.Kill(id);
  if (id == TIMER_DIAL) {
    StopBlinking();
    DoDial();
  } else if (id == TIMER_PASSWORD && !m_ended) {
    Fail(10099);
  }
}

void CDialCall::OnCancelDial() {
  StopBlinking();
  // There is a call to hang up only after DoDial has started one. A cancel before that just closes
  // the dialog.
  if (m_dialling)
    m_api.HangUp();
  if (CurrentCommLink() != nullptr)
    DeleteCommLink();
  End(ID_CANCEL);
}

void CDialCall::OnCommand(int id) {
  if (m_ended)
    return;
  if (id == DIAL_CMD_TRANSLATE_CHANGED) {
    uint32_t country = 0;
    std::string area;
    FillLocationInfo(std::string(), &country, &area);
    UpdateNumbers();
  } else if (id == DIAL_CMD_LINE_CREATED) {
    FillLineList();
    Refresh();
  } else if (id == ID_CANCEL) {
    // Ends the dialog without touching the call or the link; OnCancelDial is the path that takes
    // those down.
    End(ID_CANCEL);
  }
}

void CDialCall::RunDueTimers() {
  m_timers.RunDue();
  // The actions that just ran may have set or removed timers, so the view is told afterwards.
  if (m_view)
    m_view->TimersChanged();
}

void CDialCall::SetTimer(int id, int ms) {
  m_timers.Set(id, ms);
  if (m_view)
    m_view->TimersChanged();
}

void CDialCall::StopBlinking() {
  LinkHost().SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
}

// The first result stands. m_ended is set before the view is called, so a nested or later End, for
// instance a cancel after success, does nothing.
void CDialCall::End(int result) {
  if (m_ended)
    return;
  m_ended = true;
  m_result = result;
  m_timers.KillAll();
  if (m_view)
    m_view->EndDialog(result);
}
