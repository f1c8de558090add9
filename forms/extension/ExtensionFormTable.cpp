// The extension forms.

#include "forms/extension/ExtensionFormDef.h"

namespace {

using J = ItemJump;
using C = CopyButtons;
using K = ScreenCheck;

// The text-file buttons of the CLIP/COLP forms, after the copy buttons.
const std::vector<int> kFileButtons = {IDC_FORM_IMPORT, IDC_FORM_EXPORT};

const std::vector<ExtensionFormDef> kExtensionForms = {
    {{"CViewIsdnPort", "Isdn Port", 1, 10001, 3033, 280, 30, 1089, 0, 1401, J::Column, C::Shown},
     K::None},
    // A paste leaves each port's name as it is.
    {{"CViewIsdnCoPort", "CO ISDN Port Settings", 2, 10002, 3030, 280, 35, 1108, 1152, 1402,
      J::Column, C::Shown, 0, 1},
     K::None},
    {{"CViewIsdnCoDDIMSN", "CO ISDN Call Handling Table", 4, 10003, 3029, 280, 37, 1107, 1155, 1403,
      J::Column, C::Shown},
     K::DdiMsnTable},
    {{"CViewIsdnExtPort", "Ext. ISDN Port Settings", 5, 10004, 3032, 280, 41, 1111, 1112, 1404,
      J::Column, C::Shown, 1113, 2},
     K::None},
    // Screen 7 owns no items: the form only shows fields of screens 2 and 5; no command opens it.
    {{"CViewIsdnExtVoiceMsg", "Ext. ISDN Voice Message", 7, 10006, 155, 160, 37, 1090, 1153, 0,
      J::Column, C::None},
     K::None},
    // A page change places the grids by the header grid's row height.
    {{"CViewIsdnExtFea", "Ext. ISDN ISDN Ext Feature", 8, 10007, 205, 280, 41, 1148, 1180, 1406,
      J::Column, C::Shown, 0, 0, {},
      {"Ext. ISDN ISDN Ext Feature", "Ext. ISDN ISDN Ext Feature CLIP/COLP Selection"}},
     K::None,
     true},
    // A row paste leaves grid column 2, the jack's extension number, as it is: it must stay
    // unique.
    {{"CViewExtJackSet", "Ext. Jack Extension Settings Page1", 9, 10008, 3028, 280, 37, 1102, 1161,
      1501, J::Column, C::Shown, 1162, 2, {},
      {"Ext. Jack Extension Settings Page1", "Ext. Jack Extension Settings Page2"}},
     K::None},
    {{"CViewExtJackPtSet", "Ext. Jack PT Set", 13, 10012, 208, 280, 37, 1150, 1177, 1509, J::Column,
      C::Shown},
     K::PtSettings},
    // The system page holds one item per row, without header, and nothing to copy.
    {{"CViewExtJackOperatorFea", "Ext. Jack Operator Feature Jack", 14, 10013, 206, 280, 37, 1147,
      1185, 1510, J::Column, C::Shown, 0, 0, {},
      {"Ext. Jack Operator Feature Jack",
       {"Ext. Jack Operator Feature System", 0, false, J::Row}}},
     K::None},
    {{"CViewExtJackExtFea", "Ext. Jack Extension Feature", 15, 10014, 207, 280, 37, 1146, 1179,
      1511, J::Column, C::Shown, 0, 0, {},
      {"Ext. Jack Extension Feature", "Ext. Jack Extension Feature CLIP/COLP Selection"}},
     K::ExtFeatures,
     true},
    {{"CViewFloat", "Floating", 19, 10018, 164, 160, 30, 1104, 0, 1503, J::Column, C::None},
     K::None},
    {{"CViewPhant", "Phantom", 20, 10019, 165, 160, 30, 1117, 0, 1505, J::Column, C::None},
     K::None},
    // The title is the settings page's section; the form opens on the ports page.
    {{"CViewVoiceMail", "VoiceMailSys", 22, 10021, 157, 160, 30, 1145, 0, 1504, J::Column, C::None,
      0, 0, {}, {"VoiceMailVm", "VoiceMailSys"}},
     K::PackVmPorts},
    {{"CViewIsdnExtCLIPCOLP", "Ext. ISDN CLIP/COLP Number", 6, 10005, 3031, 360, 41, 1110, 1158,
      1405, J::Column, C::Shown, 0, 0, kFileButtons,
      {"Ext. ISDN CLIP/COLP Number", "Ext. ISDN CLIP/COLP Number Port3"}},
     K::None},
    {{"CViewExtJackCLIPCOLP", "Ext. Jack CLIP/COLP Number", 10, 10009, 159, 360, 41, 1099, 1160,
      1502, J::Column, C::Shown, 0, 0, kFileButtons,
      {"Ext. Jack CLIP/COLP Number", "Ext. Jack CLIP/COLP Number 1-2",
       "Ext. Jack CLIP/COLP Number 2-1", "Ext. Jack CLIP/COLP Number 2-2",
       "Ext. Jack CLIP/COLP Number 3-1", "Ext. Jack CLIP/COLP Number 3-2",
       "Ext. Jack CLIP/COLP Number 4-1", "Ext. Jack CLIP/COLP Number 4-2",
       "Ext. Jack CLIP/COLP Number 5-1", "Ext. Jack CLIP/COLP Number 6-1",
       "Ext. Jack CLIP/COLP Number 7-1", "Ext. Jack CLIP/COLP Number 8-1"}},
     K::None},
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
