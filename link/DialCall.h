#pragma once
// The dial dialog's state machine (the dialog itself, CDialDlg, is in link/ui): the line list,
// the locations and countries, the numbers in their three forms, the line check, the Dial step,
// the password and its answer. The dialog holds one, shows its fields after every change
// (IView::Refresh) and forwards its controls, frames and timers to it.
//
//   state        timer          waits for                 next
//   open         -              Dial                      dialling (timer 1, 0 ms)
//   dialling     -              the call (telephony)      password sent (timer 2, 10 s)
//   password     2 (10 s)       answer to command 17      OK (0); Cancel (5: 30502, 7: 30501,
//                                                          18: 30202; the link deleted)
//   password     time limit     -                         Cancel (10099; the link deleted)
//   any          -              Cancel, Esc, a hang-up    Cancel (the telephony manager hangs
//                                                          up and deletes the call's link)
//
// Dial needs a phone number that translates, a password, and a usable line or the ISDN
// interface.

#include "link/ZbTelephonyApi.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPbxFrame;
class CPbxPacket;

class CDialCall {
public:
  class IView : public virtual IMachineView {
  public:
    // The fields changed: show them.
    virtual void Refresh() = 0;
    // Configure Line: edits config; false when cancelled.
    virtual bool EditDevConfig(zb::modem::DevConfig& config) = 0;
    // Dialing Properties: edits the locations; false when cancelled.
    virtual bool EditLocations(zb::modem::Locations& locations) = 0;
  };

  enum { TIMER_DIAL = 1, TIMER_PASSWORD = 2 };
  static constexpr int kPasswordLimitMs = 10000;
  static constexpr size_t kMaxPasswordChars = 7;
  static constexpr size_t kPrefixChars = 9;
  static constexpr size_t kMaxPartChars = 510;

  // What the dialog shows.
  struct Fields {
    std::vector<std::string> lines;
    int lineIndex = -1;
    bool lineListEnabled = true;
    std::vector<std::string> locations;
    int locationIndex = -1;
    std::vector<std::string> countries; // "%s (%lu)"
    std::vector<uint32_t> countryIds;
    int countryIndex = -1;
    bool useCountryArea = false;
    bool useCountryAreaEnabled = true;
    bool countryControlsEnabled = false;
    std::string areaCode;
    std::string phoneNumber;
    std::string password;
    bool savePassword = false;
    bool useCapi = false;
    bool useCapiEnabled = true;
    std::string canonical;   // 1010
    std::string displayable; // 1011
    std::string dialable;    // 1012
    std::string callingCard; // 1007
    bool dialEnabled = false;
    bool configureEnabled = true;
    bool propertiesEnabled = true;
    bool iconVisible = true;
    std::string icon;         // the icon file, or empty: the text "Tapi Comm"
    bool inputLocked = false; // number and password while dialling
  };

  CDialCall(CTelephonyApi& api, IView* view);
  CDialCall(const CDialCall&) = delete;
  CDialCall& operator=(const CDialCall&) = delete;

  void OnInitDialog();
  void FillLineList();
  // 0 usable, else the reason 1 to 7 (1 also for an init string the line refuses, which its
  // message then names).
  int VerifyUsableLine(int device);
  // 1 usable, 0 not (after its message).
  int UpdateLineState();
  void EnableCountryControls();
  void UpdateNumbers();
  // Fills the locations (name empty) or makes the named one current; the current location's
  // country and area code.
  void FillLocationInfo(const std::string& name, uint32_t* country, std::string* area);
  void FillCountryCodeList(uint32_t countryToSelect);
  void PreConfigureDevice();

  // Handlers.
  void OnLineSelected(int index);
  void OnConfigureLine();
  void OnCountrySelected(int index);
  void OnAreaCodeChange(const std::string& text);
  void OnPhoneNumberChange(const std::string& text);
  void OnPasswordChange(const std::string& text);
  void OnSavePassword(bool on) { m_f.savePassword = on; }
  void OnUseCountryArea(bool on);
  void OnLocationSelected(int index);
  void OnDialingProperties();
  void OnDial();
  void DoDial();
  void OnUseCapi(bool on);
  // The telephone book chose number (empty: nothing chosen).
  void OnTelBook(const std::string& number);
  void OnCancelDial();
  // WM_COMMAND 106, 107 and ID_CANCEL from the telephony manager.
  void OnCommand(int id);
  // Sends the password on the connected call (the telephony manager calls it).
  void SendPassword();
  // A frame the main frame hands on: answers to command 17 are consumed.
  void OnFrame(CPbxFrame& frame);
  void OnTimer(int id);

  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  bool IsTimerArmed(int id) const { return m_timers.IsArmed(id); }

  const Fields& GetFields() const { return m_f; }
  bool Dialling() const { return m_dialling; }
  bool Ended() const { return m_ended; }
  int Result() const { return m_result; }

  // Command 17 to ADDR_DIRECT: prefix and password (at most 7 characters).
  static CPbxPacket PasswordRequest(const std::string& prefix, const std::string& password);
  // The reason's text: 32000 followed by 32000 + reason.
  static std::string ReasonText(int reason);

private:
  void SetTimer(int id, int ms);
  void StopBlinking();
  void End(int result);
  void Refresh();
  // A refused password or no answer: the message, the link deleted (the call hangs up), Cancel.
  void Fail(int message);

  CTelephonyApi& m_api;
  IView* m_view;
  CDueTimers m_timers;
  Fields m_f;
  std::optional<std::string> m_refusedInit; // of the line last checked
  bool m_dialling = false;
  bool m_ended = false;
  int m_result = 2; // ID_CANCEL
};
