// The extension forms.

#include "forms/extension/ExtensionFormDef.h"

namespace {

using J = ItemJump;
using C = CopyButtons;
using K = ScreenCheck;

// The text-file buttons of the CLIP/COLP forms, after the copy buttons.
const std::vector<int> kFileButtons = {IDC_FORM_IMPORT, IDC_FORM_EXPORT};

const std::vector<ExtensionFormDef> kExtensionForms = {
    {{"CViewExtJackPtSet", "Ext. Jack PT Set", 13, 10012, 208, 280, 37, 1150, 1177, 1509, J::Column,
      C::Shown},
     {},
     0,
     K::PtSettings,
     0},
    {{"CViewExtJackExtFea", "Ext. Jack Extension Feature", 15, 10014, 207, 280, 37, 1146, 1179,
      1511, J::Column, C::Shown},
     {"Ext. Jack Extension Feature", "Ext. Jack Extension Feature CLIP/COLP Selection"},
     0,
     K::ExtFeatures,
     0},
    {{"CViewFloat", "Floating", 19, 10018, 164, 160, 30, 1104, 0, 1503, J::Column, C::None},
     {},
     0,
     K::None,
     0},
    {{"CViewPhant", "Phantom", 20, 10019, 165, 160, 30, 1117, 0, 1505, J::Column, C::None},
     {},
     0,
     K::None,
     0},
    // The title is the settings page's section; the form opens on the ports page.
    {{"CViewVoiceMail", "VoiceMailSys", 22, 10021, 157, 160, 30, 1145, 0, 1504, J::Column, C::None},
     {"VoiceMailVm", "VoiceMailSys"},
     0,
     K::PackVmPorts,
     0},
    {{"CViewIsdnExtCLIPCOLP", "Ext. ISDN CLIP/COLP Number", 6, 10005, 3031, 360, 41, 1110, 1158,
      1405, J::Column, C::Shown, kFileButtons},
     {"Ext. ISDN CLIP/COLP Number", "Ext. ISDN CLIP/COLP Number Port3"},
     0,
     K::None,
     0},
    {{"CViewExtJackCLIPCOLP", "Ext. Jack CLIP/COLP Number", 10, 10009, 159, 360, 41, 1099, 1160,
      1502, J::Column, C::Shown, kFileButtons},
     {"Ext. Jack CLIP/COLP Number", "Ext. Jack CLIP/COLP Number 1-2",
      "Ext. Jack CLIP/COLP Number 2-1", "Ext. Jack CLIP/COLP Number 2-2",
      "Ext. Jack CLIP/COLP Number 3-1", "Ext. Jack CLIP/COLP Number 3-2",
      "Ext. Jack CLIP/COLP Number 4-1", "Ext. Jack CLIP/COLP Number 4-2",
      "Ext. Jack CLIP/COLP Number 5-1", "Ext. Jack CLIP/COLP Number 6-1",
      "Ext. Jack CLIP/COLP Number 7-1", "Ext. Jack CLIP/COLP Number 8-1"},
     0,
     K::None,
     0},
};

} // namespace

const std::vector<ExtensionFormDef>& ExtensionFormDefs() {
  return kExtensionForms;
}

const ExtensionFormDef* FindExtensionFormDef(const std::string& name) {
  for (const ExtensionFormDef& d : kExtensionForms)
    if (name == d.form.viewClass || name == d.form.title)
      return &d;
  return nullptr;
}
