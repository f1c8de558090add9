// messages: 32008 32010-32048
#include "link/ZbTelephonyApi.h"

#include "link/CapiClient.h"
#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/LinkTypes.h"
#include "platform/core/Clock.h"
#include "platform/core/Trace.h"
#include "shell/CommandIds.h"
#include "shell/DialogRegistry.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

using namespace zb::modem;

namespace {

CTelephonyApi* g_api = nullptr;
// When empty, PumpOnce waits on the modem layer instead.
CTelephonyApi::Pump g_pump;
// Loaded at each call of the callback that Initialize hands to the modem layer, so a function set
// or cleared later still takes effect.
std::atomic<void (*)()> g_wake{nullptr};
// Set whenever a wait of that kind ends: an outer wait of the same kind then ends aborted.
int g_replyWaitEnds = 0;
int g_stateWaitEnds = 0;

// TranslateAddress silently cuts longer numbers to this many bytes.
constexpr size_t kMaxNumber = 1023;

const char* MessageName(uint32_t message) {
  switch (message) {
  case LINE_CALLSTATE:
    return "LINE_CALLSTATE";
  case LINE_CLOSE:
    return "LINE_CLOSE";
  case LINE_LINEDEVSTATE:
    return "LINE_LINEDEVSTATE";
  case LINE_REPLY:
    return "LINE_REPLY";
  case LINE_CREATE:
    return "LINE_CREATE";
  default:
    return "unknown message";
  }
}

void Inform(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::Information, MB_OK_ONLY);
}

std::string Joined(int first, int second) {
  return GetMessageText(first) + "\n" + GetMessageText(second);
}

} // namespace

CTelephonyApi* TelephonyApi() {
  return g_api;
}

void SetTelephonyApi(CTelephonyApi* api) {
  g_api = api;
}

void CTelephonyApi::SetPump(Pump pump) {
  g_pump = std::move(pump);
}

void CTelephonyApi::SetWake(void (*wake)()) {
  g_wake.store(wake);
}

std::string SplitPrompt(char c) {
  switch (c) {
  case '$':
    return "Wait for the credit card bong tone";
  case 'W':
  case 'w':
    return "Wait for the second dial tone";
  case '@':
    return "Wait for the remote end to answer";
  default:
    return "Press OK when you are ready to continue dialing";
  }
}

std::string InitRefusedText(const std::string& init) {
  return GetMessageText(32048) + "\n\"" + init + "\"";
}

CTelephonyApi::CTelephonyApi(int capiSelect, int usedDeviceId)
    : m_usedDeviceId(usedDeviceId), m_lines(std::make_unique<CModemLines>()) {
  m_capiAvailable = CapiLoad() == 0;
  // False also when the line application started but found no line, because Initialize returns 0
  // for both.
  m_tapiAvailable = Initialize() != 0;
  m_capiSelect = capiSelect;
}

CTelephonyApi::~CTelephonyApi() {
  // Released and forgotten, so that a later manager registers again.
  if (m_capiAvailable)
    CapiUnload();
  // A manager registered in the meantime stays registered.
  if (g_api == this)
    g_api = nullptr;
}

// With no line the first call returns 0 but leaves m_lineApp set, so a repeated call returns 1. A
// result of 1 therefore does not prove that a line exists; PlaceCall tests m_numDevs as well.
int CTelephonyApi::Initialize() {
  if (m_lineApp)
    return 1;
  if (m_initializing)
    return 0;
  m_initializing = true;
  uint32_t count = 0;
  const int32_t r = m_lines->Initialize(
      [] {
        if (auto wake = g_wake.load())
          wake();
      },
      &count);
  m_initializing = false;
  if (r != 0) {
    HandleLineErr(r);
    return 0;
  }
  m_lineApp = true;
  m_numDevs = count;
  if (count == 0)
    return 0; // the line application stays initialised: an ISDN call needs no line
  m_hCall = 0;
  m_hLine = 0;
  return 1;
}

// HangUp calls back into here when the call's status cannot be read; m_shuttingDown makes that
// inner call return at once. HangUp then leaves its marks and handles as they were, which is why
// they are cleared again below.
int CTelephonyApi::Shutdown() {
  if (!m_lineApp || m_shuttingDown)
    return 1;
  m_shuttingDown = true;
  HangUp();
  m_lines->Shutdown();
  m_callInProgress = false;
  m_capiCall = false;
  m_connectedHandled = false;
  m_lineApp = false;
  m_hCall = 0;
  m_hLine = 0;
  m_shuttingDown = false;
  return 1;
}

int CTelephonyApi::PlaceCall() {
  if (m_callInProgress || m_capiCall) {
    ZB_TRACE("A call is already being handled");
    return 0;
  }
  if (!m_lineApp && !Initialize())
    return 0;
  if (m_numDevs == 0 && !m_capiAvailable)
    return 0;
  // Both marks are set before the dialog runs, so a second PlaceCall is refused while it is open.
  // MakeCall later leaves set only the one that fits the kind of call.
  m_callInProgress = true;
  m_capiCall = true;
  const int result = RunDialDialog();
  if (result == ID_OK)
    return 1;
  // A call that ends without OK leaves no link behind for a later connection to pick up.
  if (CCommLink* link = CurrentCommLink())
    if (link->m_kind == LINK_MODEM || link->m_kind == LINK_ISDN)
      DeleteCommLink();
  HangUp();
  return 0;
}

int CTelephonyApi::RunDialDialog() {
  // A negative result becomes ID_CANCEL, so PlaceCall cleans up as after a cancelled call.
  const int result = RunDialogClass(kDialDialogClass);
  return result < 0 ? ID_CANCEL : result;
}

// Makes either an ISDN call, which is connected when CapiConnect returns 0, or a modem call, whose
// link is only made in OnCallState once the CONNECTED event arrives. For the modem a result of 1
// means dialled, not connected.
int CTelephonyApi::MakeCall() {
  if (m_capiSelect == 1) {
    m_callInProgress = false;
    const int r = CapiConnect(m_displayedNumber);
    if (r == 0) {
      m_capiCall = true;
      GetCommLink(LINK_ISDN, 0);
      if (m_pDialDlg)
        m_pDialDlg->SendPassword();
      return 1;
    }
    char text[64];
    std::snprintf(text, sizeof text, ":%d ", r);
    ShowCallError(GetMessageText(32008) + text);
    // With both marks now false, HangUp only posts ID_CANCEL to the dialog and returns; there is
    // no ISDN connection to end.
    m_capiCall = false;
    HangUp();
    return 0;
  }
  m_capiCall = false;
  // Hanging up first closes the line and clears the marks before the message box waits for the
  // user.
  auto fail = [this](int first, int second) {
    HangUp();
    ShowCallError(Joined(first, second));
    return 0;
  };
  // Every negative id becomes 4294967295, so -1 and -5 reach the modem layer as the same device
  // number.
  const uint32_t device = m_usedDeviceId < 0 ? UINT32_MAX : static_cast<uint32_t>(m_usedDeviceId);
  m_apiVersion = NegotiateApiVersion(device, kApiVersion, kApiVersion);
  if (m_apiVersion == 0)
    return fail(32034, 32035);
  DevCaps caps;
  if (!GetDevCaps(device, &caps))
    return fail(32036, 32035);
  if (!(caps.bearerModes & LINEBEARERMODE_VOICE))
    return fail(32036, 32037);
  if (!(caps.mediaModes & LINEMEDIAMODE_DATAMODEM))
    return fail(32036, 32038);
  if (!(caps.lineFeatures & LINEFEATURE_MAKECALL))
    return fail(32036, 32039);
  // Must come before the line is opened. HangUp discards m_devConfig, so a configuration serves
  // one call only.
  if (m_devConfig)
    m_lines->SetDevConfig(device, *m_devConfig);
  const int32_t open = m_lines->Open(device, &m_hLine);
  if (open == LINEERR_ALLOCATED)
    return fail(32040, 32035);
  if (open == LINEERR_INVALPARAM) {
    DevConfig config;
    m_lines->GetDevConfig(device, &config);
    HangUp();
    ShowCallError(InitRefusedText(config.init));
    return 0;
  }
  if (open != 0) {
    ZB_TRACE("lineOpen unhandled error: %s", LineErrorName(open).c_str());
    return fail(32036, 32035);
  }
  m_lines->SetStatusMessages(m_hLine, 0x00BFFFFF, 0x000001FF);
  AddressStatus status;
  if (!GetAddressStatus(&status))
    return fail(32036, 32035);
  if (!(status.addressFeatures & LINEADDRFEATURE_MAKECALL)) {
    ZB_TRACE("This line is not available to place a call.");
    return fail(32036, 32035);
  }
  // Events handled while dialling may already have ended the call through HangUp, so the result is
  // read from m_callInProgress and not from the dialling alone.
  if (!DialCallInParts(caps, m_numberToDial, m_displayedNumber))
    HangUp();
  return m_callInProgress ? 1 : 0;
}

// Dials the translated number in pieces, cut at the characters the device cannot handle itself.
// Between two pieces it waits until the call accepts dialling and the user confirms the prompt.
// Without LINEDEVCAPFLAGS_DIALDIALTONE, 0W555 is dialled as 0 (partial), then the prompt for W,
// then 555 (final).
int CTelephonyApi::DialCallInParts(const DevCaps& caps, const std::string& toDial,
                                   const std::string& displayed) {
  (void)displayed;
  Translated translated;
  if (!TranslateAddress(toDial, &translated))
    return 0;
  // The question mark always splits; each other character is added only when the device lacks the
  // matching capability.
  std::string splits = "?";
  if (!(caps.devCapFlags & LINEDEVCAPFLAGS_DIALBILLING))
    splits += '$';
  if (!(caps.devCapFlags & LINEDEVCAPFLAGS_DIALDIALTONE))
    splits += "Ww";
  if (!(caps.devCapFlags & LINEDEVCAPFLAGS_DIALQUIET))
    splits += '@';
  AddressCaps addressCaps;
  const uint32_t device = static_cast<uint32_t>(m_usedDeviceId);
  if (!GetAddressCaps(device, &addressCaps))
    return 0;
  std::string rest = translated.dialable;
  bool first = true;
  char splitChar = 0;
  for (;;) {
    const size_t at = rest.find_first_of(splits);
    const bool partial = at != std::string::npos;
    // Without a split character at is npos, and substr takes the whole rest as the final part.
    const std::string part = rest.substr(0, at);
    if (partial && !(addressCaps.addrCapFlags & LINEADDRCAPFLAGS_PARTIALDIAL)) {
      ShowCallError(GetMessageText(32042));
      return 0;
    }
    if (!first) {
      // The call must offer dialling again before the next part.
      for (;;) {
        CallStatus status;
        if (!GetCallStatus(&status))
          return 0;
        if (status.callFeatures & LINECALLFEATURE_DIAL)
          break;
        // Zero accepts any new state; the loop then reads the status again. An ended call or the
        // time limit gives up the dialling.
        if (WaitForCallState(0) != 0)
          return 0;
      }
      UiBridge().MessageBox(SplitPrompt(splitChar) + "\n" + GetMessageText(32043),
                            MsgIcon::Information, MB_OK_ONLY);
      // The call may have ended while the message box was open.
      if (!m_callInProgress || m_hCall == 0)
        return 0;
    }
    int32_t r = first ? m_lines->MakeCall(m_hLine, part, partial, &m_hCall)
                      : m_lines->Dial(m_hCall, part, partial);
    // The device refused a character its capabilities claimed to handle. All of them now split,
    // and the same rest is cut again with first unchanged, so nothing is skipped. Characters that
    // appear twice in splits do no harm to the search.
    if (r == LINEERR_DIALDIALTONE) {
      ZB_TRACE("Service Provider incorrectly sets dwDevCapFlags");
      splits += "$Ww@";
      continue;
    }
    if (r == LINEERR_INVALADDRESS) {
      ShowCallError(GetMessageText(32030));
      return 0;
    }
    // Values below 1 pass straight through, so an immediate error and one reported later by
    // LINE_REPLY are handled alike below.
    r = WaitForReply(r);
    if (r != 0) {
      if (HandleLineErr(r) == 0)
        ZB_TRACE("lineMakeCall unhandled error: %s", LineErrorName(r).c_str());
      return 0;
    }
    first = false;
    if (!partial)
      return 1;
    // The split character is kept for the next prompt and not dialled. If it was the last one,
    // rest becomes empty and the next round sends an empty final part.
    splitChar = rest[at];
    rest = rest.substr(at + 1);
  }
}

// Ends whatever call exists, in a fixed order: data traffic, ISDN connection, modem call, line,
// then the marks. The waits inside pump events, and those events may call HangUp again;
// m_hangingUp makes such calls return at once. The dialog is told to cancel even when no call is
// marked.
int CTelephonyApi::HangUp() {
  if (m_hangingUp)
    return 1;
  if (m_pDialDlg)
    m_pDialDlg->PostCommand(ID_CANCEL);
  if (!m_callInProgress && !m_capiCall)
    return 1;
  m_hangingUp = true;
  m_callLeftUp = false;
  StopComm();
  // A wait for a reply on the call's link (a Load) ends as for a lost line: the reader that
  // would have told it is stopped.
  if (CCommLink* link = CurrentCommLink())
    if (link->m_kind == LINK_MODEM || link->m_kind == LINK_ISDN)
      link->Mailbox().SetLineLost(true);
  if (m_capiCall && m_capiAvailable)
    CapiDisconnect();
  if (m_hCall != 0) {
    CallStatus status;
    if (!GetCallStatus(&status)) {
      m_hangingUp = false;
      Shutdown();
      return 0;
    }
    // The state before the drop: an IDLE that comes while the drop's reply is awaited is not
    // missed by the wait for it.
    m_lastCallState = status.state;
    // Both waits give up as soon as m_callInProgress is false, so that mark must stay set until
    // the drop is done.
    if (status.state != LINECALLSTATE_IDLE) {
      if (WaitForReply(m_lines->Drop(m_hCall)) == 0)
        WaitForCallState(LINECALLSTATE_IDLE);
    }
    m_lines->DeallocateCall(m_hCall);
  }
  if (m_hLine != 0)
    m_lines->Close(m_hLine);
  m_devConfig.reset();
  m_hCall = 0;
  m_hLine = 0;
  m_connectedHandled = false;
  m_callInProgress = false;
  m_capiCall = false;
  m_hangingUp = false;
  // Reset so that the next call's disconnect is reported again.
  m_callEndExpected = false;
  if (m_callLeftUp)
    Inform(GetMessageText(32047));
  // Posted last, when handles and marks are already cleared, so its handler finds no call.
  if (LinkHost().HasMainWindow())
    UiBridge().PostCommand(ID_CALL_ENDED);
  return 1;
}

void CTelephonyApi::DispatchEvents() {
  LineEvent e;
  while (m_lines->TakeEvent(&e))
    LineCallback(e.device, e.message, e.handle, e.p1, e.p2, e.p3);
}

// Handles at most one event and returns, so that the waiting loops test their conditions after
// each one. Only with no event queued does it wait, for up to realMs.
void CTelephonyApi::PumpOnce(int realMs) {
  LineEvent e;
  if (m_lines->TakeEvent(&e)) {
    LineCallback(e.device, e.message, e.handle, e.p1, e.p2, e.p3);
    return;
  }
  if (g_pump)
    g_pump(realMs);
  else
    m_lines->WaitEvent(realMs);
}

// Every event of the modem layer passes through here, from DispatchEvents or from PumpOnce inside
// a wait. It may therefore run nested within HangUp or dialling, and handles can be zero after any
// call it makes.
void CTelephonyApi::LineCallback(uint32_t device, uint32_t message, uint32_t instance,
                                 uint64_t param1, uint64_t param2, uint64_t param3) {
  ZB_TRACE("lineCallback: %s; dwDevice: '0x%lx'; param1 0x%llx, param2 0x%llx, param3 0x%llx",
           MessageName(message), static_cast<unsigned long>(device),
           static_cast<unsigned long long>(param1), static_cast<unsigned long long>(param2),
           static_cast<unsigned long long>(param3));
  switch (message) {
  case LINE_REPLY:
    // Replies to other requests are ignored; WaitForReply looks only at these two members.
    if (static_cast<int32_t>(param1) == m_awaitedRequest) {
      m_replyReceived = true;
      // Errors are negative and arrive sign-extended: 0xFFFFFFFFFFFFFFFB becomes -5 again.
      m_replyResult = static_cast<int32_t>(static_cast<int64_t>(param2));
      if (m_replyResult != 0)
        ZB_TRACE("LINE_REPLY error: %s", LineErrorName(m_replyResult).c_str());
    }
    break;
  case LINE_CALLSTATE:
    OnCallState(instance, static_cast<uint32_t>(param1), static_cast<uint32_t>(param2),
                static_cast<uint32_t>(param3));
    break;
  case LINE_CLOSE:
    if (instance != m_hLine || m_hLine == 0) {
      ZB_TRACE("LINE_CLOSE of another line ignored");
      break;
    }
    // HangUp closes the line and clears the handles itself once its waits return.
    if (m_hangingUp) {
      ZB_TRACE("LINE_CLOSE during the hang-up: the device went with the call");
      break;
    }
    // The handles are zeroed before the message box, so HangUp afterwards skips the drop and the
    // close, and a second LINE_CLOSE is ignored.
    m_lines->Close(m_hLine);
    m_hLine = 0;
    m_lines->DeallocateCall(m_hCall);
    m_hCall = 0;
    Inform(GetMessageText(32045));
    HangUp();
    break;
  case LINE_LINEDEVSTATE:
    switch (param1) {
    case LINEDEVSTATE_DISCONNECTED:
      // Shown before hanging up, while m_hCall is still set, so that ShowCallError adds its extra
      // line.
      ShowCallError(GetMessageText(32010));
      HangUp();
      break;
    case LINEDEVSTATE_OUTOFSERVICE:
      ShowCallError(GetMessageText(32011));
      HangUp();
      break;
    case LINEDEVSTATE_MAINTENANCE:
      ShowCallError(GetMessageText(32012));
      HangUp();
      break;
    case LINEDEVSTATE_TRANSLATECHANGE:
      if (m_pDialDlg)
        m_pDialDlg->PostCommand(DIAL_CMD_TRANSLATE_CHANGED);
      break;
    case LINEDEVSTATE_REINIT:
      if (param2 == 0) {
        Shutdown();
        ShowCallError("Tapi line configuration has changed.");
      } else if (param2 == LINE_LINEDEVSTATE || param2 == LINE_CREATE) {
        // The event wraps another one: param2 is its message and param3 its first parameter.
        // LINE_CREATE with param3 2 raises m_numDevs from 2 to 3.
        LineCallback(device, static_cast<uint32_t>(param2), instance, param3, 0, 0);
      }
      break;
    default:
      break;
    }
    break;
  case LINE_CREATE:
    if (param1 >= m_numDevs)
      m_numDevs = static_cast<uint32_t>(param1) + 1;
    if (m_pDialDlg)
      m_pDialDlg->PostCommand(DIAL_CMD_LINE_CREATED);
    break;
  default:
    ZB_TRACE("lineCallback: message ignored");
    break;
  }
}

void CTelephonyApi::OnCallState(uint32_t call, uint32_t state, uint32_t detail,
                                uint32_t privilege) {
  if (call == 0 || call != m_hCall) {
    ZB_TRACE("call state of another call ignored");
    return;
  }
  // Recorded before the state is acted on, because a WaitForCallState further up the stack, such
  // as the one in HangUp, reads both members.
  m_lastCallState = state;
  m_stateReceived = true;
  (void)privilege; // the modem layer hands over no calls: the privilege never changes
  switch (state) {
  case LINECALLSTATE_IDLE:
    if (detail == LINEIDLE_CALLMAYSTAND)
      m_callLeftUp = true;
    HangUp();
    return;
  case LINECALLSTATE_BUSY:
    ShowCallError(GetMessageText(32016));
    HangUp();
    return;
  case LINECALLSTATE_SPECIALINFO:
    ShowCallError(GetMessageText(32017));
    HangUp();
    return;
  // A detail up to LINEDISCONNECTMODE_NODIALTONE selects message 32018 plus the detail, so 1 gives
  // 32019; a larger one gives 32031.
  case LINECALLSTATE_DISCONNECTED:
    // A call the program ends itself (a disconnect, a restart the exchange answers by dropping
    // the call) ending is no news to tell.
    if (!m_callEndExpected)
      ShowCallError(GetMessageText(
          detail <= LINEDISCONNECTMODE_NODIALTONE ? 32018 + static_cast<int>(detail) : 32031));
    HangUp();
    return;
  case LINECALLSTATE_CONNECTED:
    break;
  default:
    return;
  }
  // CONNECTED can be reported more than once in a call; only the first may create the link and
  // send the password. HangUp resets the mark.
  if (m_connectedHandled)
    return;
  m_connectedHandled = true;
  int fd = -1;
  // Without a dialog there is nobody to send the password, so the call is given up. No link takes
  // the descriptor then, and it must be closed here.
  if (m_lines->GetCallId(m_hCall, &fd) != 0 || m_pDialDlg == nullptr) {
    if (fd >= 0)
      ::close(fd);
    // Copied first, since HangUp pumps events while it waits.
    const std::string number = m_displayedNumber;
    HangUp();
    ShowCallError(GetMessageText(32032) + " '" + number + "'");
    return;
  }
  // A link of another kind must not stand for the call.
  if (CCommLink* link = CurrentCommLink())
    if (link->m_kind != LINK_MODEM)
      DeleteCommLink();
  GetCommLink(LINK_MODEM, fd);
  if (m_pDialDlg)
    m_pDialDlg->SendPassword();
}

// Returns 0 for success, a negative error, or 1 when the wait was aborted. There is only one
// m_awaitedRequest, so a nested wait overwrites it and the outer one can no longer get its reply;
// the changed counter ends that outer wait with 1.
int CTelephonyApi::WaitForReply(int32_t request) {
  if (request < 1)
    return request;
  const int seen = g_replyWaitEnds;
  m_awaitedRequest = request;
  m_replyReceived = false;
  m_replyResult = LINEERR_OPERATIONFAILED;
  int result;
  for (;;) {
    // Tested before the abort condition, so a reply that arrived together with the end of the call
    // still counts.
    if (m_replyReceived && m_awaitedRequest == request) {
      result = m_replyResult;
      break;
    }
    if (!m_callInProgress || g_replyWaitEnds != seen) {
      result = 1;
      break;
    }
    PumpOnce(50);
  }
  ++g_replyWaitEnds;
  return result;
}

// Returns 0 when the state was reached, 1 when the call ended or a nested wait finished, 2 after
// kCallStateLimitMs. State 0 stands for any state reported after the wait began.
int CTelephonyApi::WaitForCallState(uint32_t state) {
  const int seen = g_stateWaitEnds;
  m_stateReceived = false;
  const auto due = zb::clock().now() + std::chrono::milliseconds(kCallStateLimitMs);
  int result;
  for (;;) {
    // A state asked for by name counts also when the call reached it before the wait began.
    if ((m_stateReceived || state != 0) && (state == 0 || m_lastCallState == state)) {
      result = 0;
      break;
    }
    m_stateReceived = false;
    if (!m_callInProgress || g_stateWaitEnds != seen) {
      result = 1;
      break;
    }
    if (zb::clock().now() > due) {
      result = 2;
      break;
    }
    PumpOnce(20);
  }
  ++g_stateWaitEnds;
  return result;
}

// Returns 1 only for no error; no error is repaired here, so callers treat 0 as final.
int CTelephonyApi::HandleLineErr(int32_t error) {
  if (error == 0)
    return 1;
  switch (error) {
  case LINEERR_OPERATIONFAILED:
    Inform(GetMessageText(32046) + " (5)");
    return 0;
  case LINEERR_UNINITIALIZED:
    Shutdown();
    return 0;
  default:
    return 0;
  }
}

void CTelephonyApi::ShowCallError(const std::string& text) {
  LinkHost().SetFrameTimer(FRAME_TIMER_STOP_BLINK, 0);
  std::string shown = text;
  // Depends on the caller's order: after HangUp the handle is 0 and this line is left out.
  if (m_hCall != 0)
    shown += "\n" + GetMessageText(32044);
  ZB_TRACE("telephony: %s", shown.c_str());
  Inform(shown);
}

uint32_t CTelephonyApi::NegotiateApiVersion(uint32_t device, uint32_t low, uint32_t high) {
  return m_lines->NegotiateApiVersion(device, low, high);
}

bool CTelephonyApi::GetDevCaps(uint32_t device, DevCaps* out) {
  return m_lines->GetDevCaps(device, out) == 0;
}

bool CTelephonyApi::GetAddressCaps(uint32_t device, AddressCaps* out) {
  return m_lines->GetAddressCaps(device, out) == 0;
}

bool CTelephonyApi::GetAddressStatus(AddressStatus* out) {
  return m_lines->GetAddressStatus(m_hLine, out) == 0;
}

bool CTelephonyApi::GetCallStatus(CallStatus* out) {
  return m_lines->GetCallStatus(m_hCall, out) == 0;
}

bool CTelephonyApi::TranslateAddress(const std::string& number, Translated* out, bool showError) {
  const int32_t r = m_lines->TranslateAddress(number.substr(0, kMaxNumber), out);
  if (r == 0)
    return true;
  // Only an invalid number is told to the user; other failures just return false.
  if (r == LINEERR_INVALADDRESS && showError)
    Inform(GetMessageText(32030));
  return false;
}
