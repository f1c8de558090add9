/*
 * Fills the view-class registry with one factory per row of the extension form table, plus one for
 * the trunk-group form, which has no row. Nothing is built here: a form comes into being when its
 * factory is called with a document. A new row without special behaviour therefore needs no change
 * in this code.
 */
#include "forms/extension/ExtensionForms.h"

#include "forms/base/PagedForm.h"
#include "forms/extension/ClipColpForms.h"
#include "forms/extension/ExtJackForms.h"
#include "forms/extension/ExtensionFormDef.h"
#include "forms/extension/IsdnExtForms.h"
#include "forms/extension/IsdnTrunkForms.h"
#include "forms/extension/KeyForms.h"
#include "forms/extension/VoiceMailForm.h"
#include "screens/ChildFrame.h"

#include <map>
#include <string>

void RegisterExtensionForms() {
  // The rows whose form has a class of its own; the paged rows and the PT set-up are extension
  // jack forms; every other row is the common setting form.
  static const std::map<std::string, ViewFactory> kOwnClasses = {
      {"CViewIsdnCoDDIMSN",
       [](CPC470Doc* doc) { return CreateIsdnTrunkForm("CViewIsdnCoDDIMSN", doc); }},
      {"CViewVoiceMail", [](CPC470Doc* doc) -> QWidget* { return new CViewVoiceMail(doc); }},
      {"CViewIsdnExtCLIPCOLP",
       [](CPC470Doc* doc) -> QWidget* { return new CViewIsdnExtCLIPCOLP(doc); }},
      {"CViewExtJackCLIPCOLP",
       [](CPC470Doc* doc) -> QWidget* { return new CViewExtJackCLIPCOLP(doc); }},
      {"CViewIsdnExtVoiceMsg",
       [](CPC470Doc* doc) -> QWidget* { return new CViewIsdnExtVoiceMsg(doc); }},
      {"CViewExtJackFlexCoBtn",
       [](CPC470Doc* doc) -> QWidget* { return new CViewExtJackFlexCoBtn(doc); }},
      {"CViewExtJackFlexPfBtn",
       [](CPC470Doc* doc) -> QWidget* { return new CViewExtJackFlexPfBtn(doc); }},
      {"CViewDssConsole", [](CPC470Doc* doc) -> QWidget* { return new CViewDssConsole(doc); }},
  };
  for (const ExtensionFormDef& def : ExtensionFormDefs()) {
    auto own = kOwnClasses.find(def.form.viewClass);
    // This test has to come first: the voice-mail and CLIP/COLP rows also list pages and would
    // otherwise open as plain extension jack forms.
    if (own != kOwnClasses.end()) {
      RegisterViewClass(def.form.viewClass, own->second);
    } else if (!def.form.pages.empty() || def.check == ScreenCheck::PtSettings) {
      // The factory runs long after this loop, so it captures the row's address. That holds
      // because the table is a constant vector that lives as long as the program and never moves
      // its rows.
      const ExtensionFormDef* row = &def;
      RegisterViewClass(def.form.viewClass,
                        [row](CPC470Doc* doc) { return CreateExtJackForm(*row, doc); });
    } else {
      const SettingFormDef* row = &def.form;
      RegisterViewClass(def.form.viewClass,
                        [row](CPC470Doc* doc) { return CreateSettingForm(*row, doc); });
    }
  }
  // Created by its class name only: no command, menu or tree node opens it.
  RegisterViewClass(IsdnCoTrgDef().viewClass,
                    [](CPC470Doc* doc) { return CreateIsdnTrunkForm("CViewIsdnCoTrg", doc); });
}
