// The extension forms.

#include "forms/extension/ExtensionFormDef.h"

namespace {

using J = ItemJump;
using C = CopyButtons;
using K = ScreenCheck;

const std::vector<ExtensionFormDef> kExtensionForms = {
    {{"CViewIsdnPort", "Isdn Port", 1, 10001, 3033, 280, 30, 1089, 0, 1401, J::Column, C::Shown},
     {},
     K::None},
    // A paste leaves each port's name as it is.
    {{"CViewIsdnCoPort", "CO ISDN Port Settings", 2, 10002, 3030, 280, 35, 1108, 1152, 1402,
      J::Column, C::Shown, 0, 1},
     {},
     K::None},
    {{"CViewIsdnCoDDIMSN", "CO ISDN Call Handling Table", 4, 10003, 3029, 280, 37, 1107, 1155,
      1403, J::Column, C::Shown},
     {},
     K::DdiMsnTable},
    {{"CViewExtJackPtSet", "Ext. Jack PT Set", 13, 10012, 208, 280, 37, 1150, 1177, 1509, J::Column,
      C::Shown},
     {},
     K::PtSettings},
    {{"CViewExtJackExtFea", "Ext. Jack Extension Feature", 15, 10014, 207, 280, 37, 1146, 1179,
      1511, J::Column, C::Shown},
     {"Ext. Jack Extension Feature", "Ext. Jack Extension Feature CLIP/COLP Selection"},
     K::ExtFeatures,
     true},
    {{"CViewFloat", "Floating", 19, 10018, 164, 160, 30, 1104, 0, 1503, J::Column, C::None},
     {},
     K::None},
    {{"CViewPhant", "Phantom", 20, 10019, 165, 160, 30, 1117, 0, 1505, J::Column, C::None},
     {},
     K::None},
    // The ISDN extension ports: two header bands; a row paste leaves each port's number alone.
    {{"CViewIsdnExtPort", "Ext. ISDN Port Settings", 5, 10004, 3032, 280, 41, 1111, 1112, 1404,
      J::Column, C::Shown, 1113, 2},
     {},
     K::None},
    // Screen 7 owns no items: the form only shows fields of screens 2 and 5; no command opens it.
    {{"CViewIsdnExtVoiceMsg", "Ext. ISDN Voice Message", 7, 10006, 155, 160, 37, 1090, 1153, 0,
      J::Column, C::None},
     {},
     K::None},
    // A page change places the grids by the header grid's row height.
    {{"CViewIsdnExtFea", "Ext. ISDN ISDN Ext Feature", 8, 10007, 205, 280, 41, 1148, 1180, 1406,
      J::Column, C::Shown},
     {"Ext. ISDN ISDN Ext Feature", "Ext. ISDN ISDN Ext Feature CLIP/COLP Selection"},
     K::None,
     true},
    // The title is the settings page's section; the form opens on the ports page.
    {{"CViewVoiceMail", "VoiceMailSys", 22, 10021, 157, 160, 30, 1145, 0, 1504, J::Column, C::None},
     {"VoiceMailVm", "VoiceMailSys"},
     K::PackVmPorts},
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
