#pragma once
// The software system change: reads which of the exchange's two systems runs and both versions
// (CSoftwareSystems) and the setting byte of the active system's data, then, on request, makes
// the standby system the active one with the chosen default clear, and the exchange restarts.
// The state machine of the system change dialog (CSystemChangeDlg). No time-outs and no
// repeats: each step sends one request and goes on when its answer arrives.
//
// Reading:   timer 1: 13 -> timer 2: 4 -> timer 3: 4 -> timer 4: 6 (u16 1, u32 the setting byte's
//            address for the active software) -> timer 5: "Change immediately" enabled when both
//            versions are valid and the setting byte was read.
// Change:    both systems at 1.0 or later: 10 (choice × 16 + the other system) at once;
//            otherwise 22 (the default-clear byte, for the standby software) -> 22 (the setting
//            byte, for the standby software) -> 10 (the other system). After 10 a pause of
//            2,000 ms on the program's clock and the OK result.
//
// An answer is taken only while a request of its command awaits one; others are ignored. A
// write answered with a status other than 0 (or damaged) stops before command 10 with message
// 10098 and leaves "Change immediately" enabled. An error answer shows its text and disables
// the button for good. A silent exchange leaves the dialog waiting in any step; the dialog's
// Enter (the OK result, after which the command's handler disconnects) ends it, also while the
// writes before command 10 await their answers.

#include "link/PbxListener.h"
#include "maintenance/software/SoftwareSystems.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <string>

class CPbxFrame;
class CPbxPacket;

class CSystemChange : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
    virtual void EnableChange(bool on) = 0;
    // The state texts and versions of system 0 and system 1.
    virtual void ShowSystems(const std::string& state0, const std::string& state1,
                             const std::string& version0, const std::string& version1) = 0;
  };

  enum Choice { NOT_DEFAULT_CLEAR = 0, DEFAULT_CLEAR_ALL = 1, DEFAULT_CLEAR_EXCEPT_ISDN = 2 };
  static constexpr int kChangePauseMs = 2000;
  static constexpr int kSettingStep = 4;
  static constexpr int kShowStep = 5;

  explicit CSystemChange(IView* view);

  // The state texts ("Active", "Standby" from the language file), the address byte, timer 1.
  void OnInitDialog(const std::string& activeText, const std::string& standbyText);
  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  // "Change immediately": asks (message 10095) and starts the change with the choice.
  void OnChangeImmediately(int choice);

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  const CSoftwareSystems& Systems() const { return m_systems; }
  bool SettingByteRead() const { return m_settingRead; }
  uint8_t SettingByte() const { return m_setting; }
  bool ChangeEnabled() const { return m_changeEnabled; }
  // Requests sent since the dialog opened.
  int RequestsSent() const { return m_sent; }
  // The change byte of command 10: the default-clear choice in bits 4 to 7, the system to make
  // active in bits 0 to 3.
  static uint8_t ChangeByte(int choice, int system) {
    return static_cast<uint8_t>((choice & 0x0F) << 4 | (system & 0x0F));
  }

private:
  void Send(std::unique_ptr<CPbxPacket> packet);
  void Show();
  void Enable(bool on);
  void SendWrite(uint32_t address, uint8_t value);
  void SendChange(uint8_t change);
  void OnWriteAnswer(CPbxFrame& frame);

  IView* m_view;
  CSoftwareSystems m_systems;
  std::string m_activeText = "Active";
  std::string m_standbyText = "Standby";
  int m_step = 1;
  uint8_t m_awaiting = 0; // the command whose answer is awaited, 0 none
  bool m_awaitingAny = false;
  uint8_t m_setting = 0;
  bool m_settingRead = false;
  int m_choice = 0;
  bool m_changing = false;
  bool m_changeEnabled = false;
  bool m_dead = false; // an error answer came: no change in this dialog
  uint8_t m_address = 0;
  int m_sent = 0;
  CDueTimers m_timers;
};
// messages: 10095 10098 31002
