#pragma once
// The country setting's tables and state machine (CLangSelDlg forwards here): the dialog asks
// the locally connected exchange for its model and country (command 32: two data bytes), shows
// the exchange's type beside the PC's (the model folder name, "QM-ZB470NE(G)"), offers the
// languages of the PC's type, and on Yes to message 10009 writes the PC type's country code and
// the chosen language code (command 33; no answer is awaited).
//
// The tables are data:
//   - models: answer code -> model name ("QM-ZB470NE" for 15); another code has no name;
//   - countries: answer code -> short form in a type text ("(G)") -> country name
//     ("(Germany)"); another code is "(xx)";
//   - PC types: the model folder name -> the country code written and the languages offered,
//     each with the exchange variant's own code (Dutch is 6 for "(BL)", 0 for "(NL)").
//
// OK is enabled only once a sound answer (undamaged, status 0, exactly 2 data bytes) has come,
// the PC's type is a row of the table, and the exchange's model is the PC type's: so command 33
// never carries a country or language code outside the tables. Timer 10 (1 s) only ends itself.

#include "link/PbxListener.h"
#include "platform/core/DueTimers.h"
#include "platform/core/MachineView.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

class CPbxFrame;

struct LangSelLanguage {
  const char* name; // also the key of its list text in the section "LangSel"
  uint8_t code;
};

struct LangSelRow {
  const char* pcType;
  uint8_t country; // the code written
  std::span<const LangSelLanguage> languages;
};

// The model name of an answer's model code; empty for a code the table lacks.
std::string LangSelModelName(uint8_t code);
// The short form of an answer's country code; "(xx)" for a code the table lacks.
std::string LangSelShortForm(uint8_t code);
// The first row whose PC type equals pcType exactly, or null.
const LangSelRow* FindLangSelRow(const std::string& pcType);
std::span<const LangSelRow> LangSelRows();
// Whether a country code is one of the table's.
bool IsLangSelCountry(uint8_t code);

class CLangSel : public CPbxListener {
public:
  class IView : public virtual IMachineView {
  public:
    virtual void SetPbxType(const std::string& text) = 0;
    virtual void SetPcType(const std::string& text) = 0;
    virtual void SetErrorText(const std::string& text) = 0;
    virtual void AddLanguage(const std::string& text, uint8_t code) = 0;
    virtual void SelectFirstLanguage() = 0;
    // The code of the selected language, or -1 when none is selected.
    virtual int SelectedLanguageCode() const = 0;
    virtual void EnableOk(bool enable) = 0;
  };

  enum { TIMER_ANSWER = 10 };
  static constexpr int kAnswerMs = 1000;

  explicit CLangSel(IView* view);

  // The type text with its short form replaced by the country's name: the head before the first
  // "(" and the name of the tail's short form, or "(xx)" ("QM-ZB470NE(JT)" ->
  // "QM-ZB470NE(Italy)"; a text without "(" -> "(xx)").
  static std::string ExpandCountry(const std::string& type);

  // The PC's type, the address byte, command 32 and timer 10.
  void OnInitDialog(const std::string& pcType);
  // Without sending: the PC's type and an answer awaited (OnInitDialog's first step).
  void Begin(const std::string& pcType);
  void OnTimer(int id);
  void RunDueTimers();
  long NextDueMs() const { return m_timers.NextDueMs(); }
  // The question, then command 33 and the end of the dialog.
  void OnOK();
  // The country and language codes OK would write, or none while OK may not write.
  std::optional<std::pair<uint8_t, uint8_t>> WriteCodes() const;

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  bool OkAllowed() const { return m_okAllowed; }
  uint8_t PbxModel() const { return m_pbxmodel; }
  uint8_t PbxCountry() const { return m_pbxcountry; }

private:
  IView* m_view;
  CDueTimers m_timers;
  std::string m_pctype;
  const LangSelRow* m_row = nullptr;
  uint8_t m_address = 0;
  uint8_t m_pbxmodel = 0;
  uint8_t m_pbxcountry = 0;
  uint8_t m_newcountry = 0;
  bool m_awaiting = false;
  bool m_okAllowed = false;
};
