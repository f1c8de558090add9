#pragma once
// The ISDN automatic configuration's state machine (CIsdnConfigDlg forwards here): for each
// ticked port (0 to 2) the technician enters a dial number; OK sends them (command 23) and the
// exchange answers one 7-byte record per port, which the dialog shows before it restarts the
// exchange with reset (command 21, byte 1; no answer).
//
// Request of 23, per ticked port in the order 0, 1, 2: u8 port, u8 length (at most 32), the
// digits as ASCII. Answer records: result (0 success), port, configuration (non-zero
// point-to-multipoint), layer 1 mode, layer 2 mode (non-zero permanent), TEI mode (non-zero
// automatic), failure cause 0 to 3.
//
// Timer 1 (360 s, on the program's clock) guards the answer. Only while a configuration awaits
// its answer is an answer of 23 taken; records are read within the frame's own data only. An
// error answer is shown (but not after the restart) and enables Cancel; the timer keeps running.
// So is an answer of 23 that is damaged or carries a non-zero status: the exchange did not
// configure, and it is not restarted. OK is disabled for good once the configuration has started.

#include "link/PbxListener.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CPbxFrame;
class CLngSection;

// The labels of the result texts and the input messages; from the section "IsdnConfig", or
// built in when it is missing.
struct IsdnConfigTexts {
  enum Label {
    OK_HEADING,
    ERR_HEADING,
    POINT_MULTI,
    POINT_POINT,
    L1_HEADING,
    L2_HEADING,
    TEI_HEADING,
    PERMANENT,
    CALL,
    TEI_AUTO,
    TEI_FIXED,
    CAUSE_0, // to CAUSE_3
    LABEL_COUNT = CAUSE_0 + 4
  };
  std::array<std::string, LABEL_COUNT> labels;
  std::string noCheck, noDial, illegalDial, executing;

  static IsdnConfigTexts BuiltIn();
  // The section's values (empty for a missing key).
  static IsdnConfigTexts FromSection(const CLngSection& section);
};

// One record of the answer.
struct IsdnConfigRecord {
  uint8_t result = 0, port = 0, config = 0, layer1 = 0, layer2 = 0, tei = 0, cause = 0;
};

// The result text of a record: lines ending with "\n", heading and value separated by " : ".
std::string IsdnResultText(const IsdnConfigRecord& record, const IsdnConfigTexts& texts);
// The parameters of command 23 for the ticked ports.
std::vector<uint8_t> IsdnConfigParams(const std::array<bool, 3>& ticked,
                                      const std::array<std::string, 3>& numbers);
// Reads the records of an answer of 23 at the frame's cursor (its header parsed), within the
// frame's data, and consumes the data and the checksum.
std::vector<IsdnConfigRecord> ReadIsdnConfigRecords(CPbxFrame& frame);

class CIsdnConfig : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
    virtual bool PortTicked(int port) const = 0;
    virtual std::string DialNumber(int port) const = 0;
    virtual void SetResultText(int port, const std::string& text) = 0;
    virtual void SetProgressText(const std::string& text) = 0;
    virtual void EnableOk(bool enable) = 0;
    virtual void EnableCancel(bool enable) = 0;
  };

  enum { TIMER_CONFIG = 1 };
  static constexpr int kConfigMs = 360000;
  static constexpr int kPorts = 3;
  static constexpr size_t kMaxDigits = 32;

  explicit CIsdnConfig(IView* view);

  void SetTexts(const IsdnConfigTexts& texts) { m_texts = texts; }
  const IsdnConfigTexts& Texts() const { return m_texts; }
  // OK: checks the input, sends 23, starts timer 1.
  void OnOkButton();
  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  bool Awaiting() const { return m_awaiting; }
  bool RestartSent() const { return m_restartSent; }

private:
  IView* m_view;
  IsdnConfigTexts m_texts = IsdnConfigTexts::BuiltIn();
  CDueTimers m_timers;
  bool m_awaiting = false;
  bool m_restartSent = false;
};
