#pragma once
// The telephony manager: places the PC's own call to a remote exchange ("Indirect Remote",
// CONN_DIRECT), by a modem line of the modem layer (platform/modem) whose connected descriptor
// becomes a LINK_MODEM link, or by an ISDN data call (link/CapiClient.h) for a LINK_ISDN link.
// It runs the dial dialog, follows the call's states, reports every failure in one message box
// and hangs the call up. The main frame owns one for the program's life (TelephonyApi()).
//
// Events of the modem layer's worker threads are queued there; the wake (SetWake; link/ui's
// queues a call on the user-interface thread) leads to DispatchEvents, which hands them to
// LineCallback on the user-interface thread; the two waits take them themselves.
//
// Everything but the wake runs on the user-interface thread.

#include "platform/modem/ModemLines.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The dial dialog's class in the dialog registry.
inline constexpr const char* kDialDialogClass = "CDialDlg";

// Commands posted to the open dial dialog.
enum { DIAL_CMD_TRANSLATE_CHANGED = 106, DIAL_CMD_LINE_CREATED = 107 };

// What the telephony manager needs of the open dial dialog.
class IDialDialog {
public:
  virtual ~IDialDialog() = default;
  // Sends the password on the call that just came up.
  virtual void SendPassword() = 0;
  // Posts a command to the dialog (106, 107, or ID_CANCEL: every hang-up closes it).
  virtual void PostCommand(int id) = 0;
};

class CTelephonyApi {
public:
  // One round of the user-interface thread's events, waiting up to realMs for one (the waits
  // pump through it). link/ui installs the Qt event loop's; without one the layer's events are
  // waited for.
  using Pump = std::function<void(int realMs)>;
  static void SetPump(Pump pump);
  // Called on any thread whenever the modem layer queued an event (null: none).
  static void SetWake(void (*wake)());

  // capiSelect and usedDeviceId as the frame keeps them ("CapiSelect", "UsedDeviceID").
  CTelephonyApi(int capiSelect = 0, int usedDeviceId = -1);
  virtual ~CTelephonyApi();
  CTelephonyApi(const CTelephonyApi&) = delete;
  CTelephonyApi& operator=(const CTelephonyApi&) = delete;

  int Initialize();
  int Shutdown();
  int PlaceCall();
  // Runs the dial dialog modally: the class kDialDialogClass of the dialog registry
  // (shell/DialogRegistry.h), which link/ui registers and which dials for the program's manager
  // (TelephonyApi()). Its result (ID_OK, ID_CANCEL); ID_CANCEL without one (no dialog).
  int RunDialDialog();
  int MakeCall();
  int DialCallInParts(const zb::modem::DevCaps& caps, const std::string& toDial,
                      const std::string& displayed);
  // Ends whatever call exists; 1, or 0 when the call's status cannot be read. When the modem
  // did not confirm the end of the call, message 32047 says so and CallLeftUp() holds until the
  // next hang-up of a call.
  int HangUp();
  bool CallLeftUp() const { return m_callLeftUp; }
  // The program is about to end the call (a disconnect, a restart): the call's end that follows,
  // by whichever side, is not reported as the far end's, until the hang-up is done.
  void ExpectCallEnd() { m_callEndExpected = true; }
  void LineCallback(uint32_t device, uint32_t message, uint32_t instance, uint64_t param1,
                    uint64_t param2, uint64_t param3);
  void OnCallState(uint32_t call, uint32_t state, uint32_t detail, uint32_t privilege);
  // 0 or the request's result; 1 when aborted.
  int WaitForReply(int32_t request);
  // 0 reached (a state named: also when the call was in it already); 1 aborted; 2 more than
  // 30 s passed.
  int WaitForCallState(uint32_t state);
  // 1 when the error counts as handled (0), else 0.
  int HandleLineErr(int32_t error);
  void ShowCallError(const std::string& text);
  // Hands every queued event of the modem layer to LineCallback.
  void DispatchEvents();

  // Queries (false/0 on failure).
  uint32_t NegotiateApiVersion(uint32_t device, uint32_t low, uint32_t high);
  bool GetDevCaps(uint32_t device, zb::modem::DevCaps* out);
  bool GetAddressCaps(uint32_t device, zb::modem::AddressCaps* out);
  bool GetAddressStatus(zb::modem::AddressStatus* out);
  bool GetCallStatus(zb::modem::CallStatus* out);
  // The translation of number; shows 32030 when it cannot be translated.
  bool TranslateAddress(const std::string& number, zb::modem::Translated* out,
                        bool showError = true);

  zb::modem::CModemLines& Lines() { return *m_lines; }
  bool TelephonyAvailable() const { return m_tapiAvailable; }
  bool CapiAvailable() const { return m_capiAvailable; }

  static constexpr int kCallStateLimitMs = 30000;

  // Fields of the Part, in its order.
  bool m_lineApp = false;
  bool m_shuttingDown = false, m_hangingUp = false, m_initializing = false;
  uint32_t m_numDevs = 0;
  uint32_t m_hCall = 0, m_hLine = 0;
  bool m_callInProgress = false;
  bool m_connectedHandled = false;
  IDialDialog* m_pDialDlg = nullptr;
  uint32_t m_apiVersion = 0;
  int m_usedDeviceId = -1;
  std::string m_displayedNumber; // at most 1023 characters
  std::string m_numberToDial;    // at most 1023 characters
  bool m_replyReceived = false;
  int32_t m_awaitedRequest = -1;
  int32_t m_replyResult = -1;
  bool m_stateReceived = false;
  uint32_t m_lastCallState = 0;
  std::unique_ptr<zb::modem::DevConfig> m_devConfig;
  bool m_capiAvailable = false;
  bool m_tapiAvailable = false;
  int m_capiSelect = 0;
  bool m_capiCall = false;
  bool m_callLeftUp = false; // the last hang-up left the call up (see HangUp)
  bool m_callEndExpected = false;

private:
  void PumpOnce(int realMs);
  std::unique_ptr<zb::modem::CModemLines> m_lines;
};

// The main frame's telephony manager, or null (link/ and the dialogs reach it here).
CTelephonyApi* TelephonyApi();
void SetTelephonyApi(CTelephonyApi* api);

// The prompt shown before the part after split character c.
std::string SplitPrompt(char c);
// The refusal of an init string that is no pure setting line (message 32048), naming it.
std::string InitRefusedText(const std::string& init);
