#pragma once
// The panel of the exchange's two software systems that the system change and the software copy
// dialogs share: a group box a system with its state ("Active", "Standby") and its version. Its
// controls come first in a dialog's table (WithSystemsPanel); its texts from the keys "System0",
// "System1" and "RomVersion" of the dialog's section.

#include "platform/qt/DialogTemplate.h"

#include <initializer_list>
#include <string>
#include <vector>

class CLngSection;

namespace systems_panel {

// The panel's control ids. A dialog that shows the panel derives from Ids: its own name then
// reaches them too (CSystemChangeDlg::IDC_STATE0).
struct Ids {
  enum PanelId {
    IDC_SYSTEM0 = 1026,
    IDC_SYSTEM1 = 1027,
    IDC_ROM_VERSION0 = 1028,
    IDC_ROM_VERSION1 = 1029,
    IDC_STATE0 = 1024,
    IDC_STATE1 = 1025,
    IDC_VERSION0 = 1032,
    IDC_VERSION1 = 1033,
  };
};
using enum Ids::PanelId;

// The panel's controls (at the top of a dialog 246 units wide), then the dialog's own.
std::vector<zb::DlgControl> WithSystemsPanel(std::initializer_list<zb::DlgControl> own);
void SetPanelTexts(zb::DialogBuilder& controls, const CLngSection& section);
void ShowSystems(zb::DialogBuilder& controls, const std::string& state0, const std::string& state1,
                 const std::string& version0, const std::string& version1);

} // namespace systems_panel
