/*
 * Builds the speed-dial form from its row in the System table and a page list worked out from the
 * entry count. The Handling button comes from that row too; the constructor only looks it up and
 * connects it.
 */
#include "forms/system/SpeedDialForm.h"

#include "forms/system/SystemForms.h"
#include "screens/model/SpeedDialTxt.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>

namespace {

// The call handling table's command.
constexpr int kCallHandlingCommand = 1403;

std::vector<FormPage> SpeedDialPages() {
  // The pages' sections live as long as the program: a page keeps a pointer to its name.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    // 700 entries at 100 a page give Page0 to Page6. The division drops a remainder, so a last
    // page that is not full would be left out.
    for (int p = 0; p < kSpeedDialEntries / kSpeedDialPageRows; ++p)
      out.push_back("System Speed Dial Page" + std::to_string(p));
    return out;
  }();
  std::vector<FormPage> pages;
  // The list must not grow after this, since that could invalidate the pointers taken here.
  for (const std::string& name : names)
    pages.emplace_back(name.c_str());
  return pages;
}

} // namespace

const SettingFormDef& SpeedDialFormDef() {
  return *FindSystemFormDef("CViewSysSpeedDial");
}

CViewSysSpeedDial::CViewSysSpeedDial(CPC470Doc* doc)
    : CSpeedDialPagedForm(SpeedDialFormDef(), SpeedDialPages(), kSpeedDialEntries, doc) {
  m_btnhandling = Controls().button(IDC_FORM_HANDLING);
  if (m_btnhandling != nullptr)
    connect(m_btnhandling, &QAbstractButton::clicked, this, [this] { OnButtonHandling(); });
}

void CViewSysSpeedDial::OnInitialUpdate() {
  SetButtonCaption(m_btnhandling, "ButtonHandling");
  CSpeedDialPagedForm::OnInitialUpdate();
}

void CViewSysSpeedDial::OnButtonHandling() {
  UiBridge().PostCommand(kCallHandlingCommand);
  if (QWidget* grid = m_grid.GetSafeWidget())
    grid->setFocus(Qt::OtherFocusReason);
}
