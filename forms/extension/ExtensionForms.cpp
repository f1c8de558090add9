#include "forms/extension/ExtensionForms.h"

#include "forms/extension/ClipColpForms.h"
#include "forms/extension/ExtJackForms.h"
#include "forms/extension/ExtensionFormDef.h"
#include "forms/extension/VoiceMailForm.h"
#include "forms/system/SettingForm.h"
#include "screens/ChildFrame.h"

#include <map>
#include <string>

void RegisterExtensionForms() {
  // The rows whose form has a class of its own; every other row is the common setting form.
  static const std::map<std::string, ViewFactory> kOwnClasses = {
      {"CViewVoiceMail", [](CPC470Doc* doc) -> QWidget* { return new CViewVoiceMail(doc); }},
      {"CViewExtJackPtSet",
       [](CPC470Doc* doc) {
         return CreateExtJackForm(*FindExtensionFormDef("CViewExtJackPtSet"), doc);
       }},
      {"CViewExtJackExtFea",
       [](CPC470Doc* doc) {
         return CreateExtJackForm(*FindExtensionFormDef("CViewExtJackExtFea"), doc);
       }},
      {"CViewIsdnExtCLIPCOLP",
       [](CPC470Doc* doc) -> QWidget* { return new CViewIsdnExtCLIPCOLP(doc); }},
      {"CViewExtJackCLIPCOLP",
       [](CPC470Doc* doc) -> QWidget* { return new CViewExtJackCLIPCOLP(doc); }},
  };
  for (const ExtensionFormDef& def : ExtensionFormDefs()) {
    auto own = kOwnClasses.find(def.form.viewClass);
    if (own != kOwnClasses.end()) {
      RegisterViewClass(def.form.viewClass, own->second);
    } else {
      const SettingFormDef* row = &def.form;
      RegisterViewClass(def.form.viewClass,
                        [row](CPC470Doc* doc) -> QWidget* { return new CSettingForm(*row, doc); });
    }
  }
}
