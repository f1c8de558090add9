#pragma once
// What the extension form tests share: a screen description with a small section for every page
// of the extension forms (the field of each form's case in grid column 2), message 20130, the
// voice-mail tab caption, and commands that open the forms as the menu and the tree do.

#include "tests/forms/OnlineTestSupport.h"

#include "app/FormOpeners.h"
#include "forms/extension/ExtensionFormDef.h"
#include "forms/extension/ExtensionForms.h"
#include "platform/core/Profile.h"

#include <QTest>

namespace exttest {

using formtest::FormFixture;

inline const char* const kFloat = "adb_fltstn[DDB_SZFILSTN].m_imagextno";
inline const char* const kPhant = "adb_ptmstn[DDB_SZPTMSTN].m_ptmno";
inline const char* const kVmPort = "adb_vminf[D_MAX_VMPORT].m_vmportno";
inline const char* const kVmSelect = "adb_vmstn[DDB_SZEXTMAP]";
inline const char* const kPtIn = "adb_preffd[D_MAX_EXTPORT].m_iprfno";
inline const char* const kPtInType = "adb_preffd[D_MAX_EXTPORT].m_iprftyp";
inline const char* const kFwdDigits = "adb_fwddnd[D_MAX_EXTPHY].m_fwcodgt";
inline const char* const kFwdSel = "adb_fwddnd[D_MAX_EXTPHY].m_selfwdn";
inline const char* const kExtCos = "adb_extdat[D_MAX_EXTPHY].m_ecosno";
inline const char* const kExtPCos = "adb_extdat[D_MAX_EXTPHY].m_pcosno";
inline const char* const kLockCode = "adb_loglock[D_MAX_EXTPORT].m_lockcod";
inline const char* const kTamCode = "adb_tamcod[D_MAX_EXTPORT]";
inline const char* const kDnCurrent = "adb_sysope.m_dncurnt";
inline const char* const kBgmMode = "adb_sysope.m_bgmmode";

// The field each extension form's fixture section shows in its grid column 2, and the one of
// columns 1 and 3 (the same field when not given).
struct ExtensionCase {
  int command;
  const char* viewClass;
  const char* field;
  const char* other = nullptr;
};

inline void PrintTo(const ExtensionCase& c, std::ostream* os) {
  *os << c.viewClass;
}

inline const ExtensionCase kCases[] = {
    {1501, "CViewExtJackSet", kExtCos, kExtPCos},
    {1510, "CViewExtJackOperatorFea", kLockCode, kTamCode},
    {1503, "CViewFloat", kFloat},
    {1505, "CViewPhant", kPhant},
    {1504, "CViewVoiceMail", kVmPort},
    {1509, "CViewExtJackPtSet", kPtIn},
    {1511, "CViewExtJackExtFea", kFwdDigits},
};

inline std::string VerticalSection(const std::string& title,
                                   const std::vector<const char*>& fields) {
  std::string text = "<Section " + title +
                     ">\n<direction vertical>\n<header>\n<staticitem>\n=Item\n</staticitem>\n";
  char caption = 'A';
  for (const char* field : fields)
    text += formtest::EditItem(std::string(1, caption++), field);
  return text + "</header>\n<item>\nS,\"Value\"\n</item>\n</Section>\n";
}

// The first page of each form shows its case's fields; the voice-mail settings page shows the
// port selection and the operator feature system page two system bits, one item per row.
inline std::string ExtensionScreens() {
  std::string text;
  for (const ExtensionCase& c : kCases) {
    const ExtensionFormDef* def = FindExtensionFormDef(c.viewClass);
    std::string section = formtest::FixtureSection(
        def->form.pages.empty() ? def->form.title : def->form.pages.front().section,
        c.other != nullptr ? c.other : c.field, c.field);
    // A free voice-mail port reads 255, which the cell must take back.
    for (size_t at; (at = section.find("num2 minmax[0-99]")) != std::string::npos;)
      section.replace(at, 17, "num3 minmax[0-255]");
    text += section;
  }
  text +=
      formtest::FixtureSection("Ext. Jack Extension Feature CLIP/COLP Selection", kFwdSel, kFwdSel);
  text += formtest::FixtureSection("Ext. Jack Extension Settings Page2", kExtPCos, kExtPCos);
  text += VerticalSection("Ext. Jack Operator Feature System", {kDnCurrent, kBgmMode, kDnCurrent});
  return text + VerticalSection("VoiceMailSys", {kVmSelect, kVmSelect, kVmSelect});
}

// The extension forms over their sections; Base is the form fixture or its online kind.
template <typename Base> class ExtensionFixture : public Base {
protected:
  void SetUp() override { OpenExtensionForms(); }
  void OpenExtensionForms() {
    // The voice-mail form's tab captions are translated in the section of its title.
    this->folder.write("M/L/convert.txt", "@VoiceMailSys\r\nPorts=Voice Mail Ports\r\n\r\n");
    this->profile->writeString("Systemdata\\VoiceMailSys", "Page1", "Ports");
    this->Open(ExtensionScreens(), "20130\t\tThe setting is incomplete.\r\n");
    this->main->m_bDataLoaded = 1;
  }
  static void ClickTab(CPagedForm* form, int index) { formtest::ClickTab(form, index); }
};

using ExtensionFormTest = ExtensionFixture<FormFixture>;

} // namespace exttest
