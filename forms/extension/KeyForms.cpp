/*
 * Builds the key forms of the extension jacks and the DSS consoles, taking their constants from
 * the extension form table and leaving grids and paging to the base classes. The overrides supply
 * the section names: each turns a zero-based index k into a title, with no number for k = 0 and k
 * + 1 in the text after that.
 */
#include "forms/extension/KeyForms.h"

#include "platform/core/Profile.h"
#include "screens/ColumnFuncGrid.h"

#include <algorithm>
#include <cstdio>

namespace {

// The result is dereferenced untested, so viewClass must name a row of the table.
const ExtensionFormDef& RowOf(const char* viewClass) {
  return *FindExtensionFormDef(viewClass);
}

const char* const kPfStation = "Ext. Jack Flexible Pf Station";

} // namespace

// ---- flexible CO buttons ------------------------------------------------------------------------

CViewExtJackFlexCoBtn::CViewExtJackFlexCoBtn(CPC470Doc* doc)
    : CFlexCoKeyForm(RowOf("CViewExtJackFlexCoBtn").form, doc) {}

// ---- flexible PF buttons ------------------------------------------------------------------------

CViewExtJackFlexPfBtn::CViewExtJackFlexPfBtn(CPC470Doc* doc)
    : CFlexPfKeyForm(RowOf("CViewExtJackFlexPfBtn").form, doc) {}

std::string CViewExtJackFlexPfBtn::StationTitle() const {
  return kPfStation;
}

// k = 1 gives "Ext. Jack Flexible Pf Station Jack2-2": the jack number is k + 1, the "-2" is
// fixed.
std::string CViewExtJackFlexPfBtn::StationSection(int k) const {
  if (k == 0)
    return kPfStation;
  return std::string(kPfStation) + " Jack" + std::to_string(k + 1) + "-2";
}

// ---- DSS consoles -------------------------------------------------------------------------------

CViewDssConsole::CViewDssConsole(CPC470Doc* doc)
    : CDssConsoleForm(RowOf("CViewDssConsole").form, doc) {}

std::string CViewDssConsole::DssSection(int k) const {
  return k == 0 ? "Dss Console Dss" : "Dss Console Dss" + std::to_string(k + 1);
}
// The first console does not build on DssSection: k = 0 gives "Dss Console Co", k = 1 gives "Dss
// Console Dss2 Co".
std::string CViewDssConsole::CoSection(int k) const {
  return k == 0 ? "Dss Console Co" : DssSection(k) + " Co";
}
std::string CViewDssConsole::PfSection(int k) const {
  return k == 0 ? "Dss Console Pf" : DssSection(k) + " Pf";
}
