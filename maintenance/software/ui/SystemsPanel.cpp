/*
 * Builds and fills the two-system panel for the dialogs that share it. WithSystemsPanel supplies
 * the controls for a dialog's template, SetPanelTexts then labels them from the language section,
 * and ShowSystems writes the values read from the exchange. No state is kept here: each call works
 * on the builder passed in.
 */
#include "maintenance/software/ui/SystemsPanel.h"

#include "platform/qt/TextEdge.h"
#include "shell/LngSection.h"

namespace systems_panel {

// The panel reaches down to 51 units (7 + 44), so a dialog's own controls have to start below
// that.
std::vector<zb::DlgControl> WithSystemsPanel(std::initializer_list<zb::DlgControl> own) {
  std::vector<zb::DlgControl> all = {
      {zb::DlgClass::GroupBox, IDC_SYSTEM0, 7, 7, 112, 44, "System 0"},
      {zb::DlgClass::Static, IDC_STATE0, 15, 19, 96, 8, "", zb::dlg::NoPrefix},
      {zb::DlgClass::Static, IDC_ROM_VERSION0, 15, 31, 96, 8, "Rom Version :"},
      {zb::DlgClass::Static, IDC_VERSION0, 15, 40, 100, 8, "", zb::dlg::NoPrefix},
      {zb::DlgClass::GroupBox, IDC_SYSTEM1, 127, 7, 112, 44, "System 1"},
      {zb::DlgClass::Static, IDC_STATE1, 135, 19, 96, 8, "", zb::dlg::NoPrefix},
      {zb::DlgClass::Static, IDC_ROM_VERSION1, 135, 31, 96, 8, "Rom Version :"},
      {zb::DlgClass::Static, IDC_VERSION1, 135, 40, 100, 8, "", zb::dlg::NoPrefix},
  };
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

// Both version labels share one key. The state and version fields are left alone, as ShowSystems
// fills them.
void SetPanelTexts(zb::DialogBuilder& controls, const CLngSection& section) {
  static const struct {
    int id;
    const char* key;
  } kTexts[] = {{IDC_SYSTEM0, "System0"},
                {IDC_SYSTEM1, "System1"},
                {IDC_ROM_VERSION0, "RomVersion"},
                {IDC_ROM_VERSION1, "RomVersion"}};
  for (const auto& t : kTexts)
    controls.setControlText(t.id, zb::toQString(section.GetValue(t.key, "")));
}

void ShowSystems(zb::DialogBuilder& controls, const std::string& state0, const std::string& state1,
                 const std::string& version0, const std::string& version1) {
  controls.setControlText(IDC_STATE0, zb::toQString(state0));
  controls.setControlText(IDC_STATE1, zb::toQString(state1));
  controls.setControlText(IDC_VERSION0, zb::toQString(version0));
  controls.setControlText(IDC_VERSION1, zb::toQString(version1));
}

} // namespace systems_panel
