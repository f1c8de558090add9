#include "forms/base/FlexCoKeyForm.h"

#include "forms/base/KeyTableGuard.h"

CFlexCoKeyForm::CFlexCoKeyForm(const SettingFormDef& def, CPC470Doc* doc)
    : CPagedForm(def, def.pages, doc) {}

void CFlexCoKeyForm::OnScreenCopied() {
  MarkKeyTables(GetDocument(), KeyTables::CoKeys);
}

int CFlexCoKeyForm::CheckScreen() {
  return CheckKeyTables(GetDocument(), KeyTables::CoKeys);
}

void CFlexCoKeyForm::OnPageEntered(int) {
  // Every page explains its columns with the first page's lines.
  m_grid.LoadDescriptions(Pages().front());
}
