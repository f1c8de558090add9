// Every dialog template of the program built offscreen in the display font: each label shows its
// whole text in the room it gets, and a label that had to grow for its text meets no other control
// and stays inside its dialog.
#include "app/PbxNameNumberDlg.h"
#include "app/ProgressWaitDlg.h"
#include "features/Features.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/FontFace.h"
#include "tests/ui/UiTestUtil.h"

#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>
#include <set>

namespace {

// The templates that must be there: the program's dialogs and forms with a template of their own.
const std::set<std::string> kProgramTemplates = {
    "CAboutDlg",           "CAlarmInformationDlg",
    "CClockIcDlg",         "CCommParamDlg",
    "CConnectDlg",         "CConnectRemoteDlg",
    "CDiagnosticDlg",      "CDialDlg",
    "CEditHelp",           "CEmergencyDownloadDlg",
    "CFixSectorEraseDlg",  "CIsdnConfigDlg",
    "CIsdnTraceDataDlg",   "CLangSelDlg",
    "CLcdSmdrDataDlg",     "CMemoryReadWriteDlg",
    "CModelLanguageDlg",   "COgmAllClearDlg",
    "CPasswordDlg",        "CPasswordDlg limited",
    "CPbx2PbxDlg",         "CPbx2PcDlg",
    "CPbxNameNumberDlg",   "CPc2PbxDlg",
    "CProgressWaitDlg",    "CSmdrMonitorDlg",
    "CSoftInstallDlg",     "CSoftwareCopyDlg",
    "CSysDataProgressDlg", "CSystemChangeDlg",
    "CSystemClockDlg",     "CTelNumberEditDlg",
    "CTelNumberSelectDlg", "CTextFileEditView",
    "CViewEasyHelp",       "CViewProgramList",
    "CVoiceMsgInfoDlg",    "CZbEditScreen",
    "CZbGainCtrl",         "CZbSysMainTree",
};

// Whether the label shows its whole text: wrapped at its words when it wraps.
bool ShowsWholeText(const QLabel& label) {
  if (label.text().isEmpty())
    return true;
  if (label.wordWrap())
    return label.minimumSizeHint().width() <= label.width() &&
           label.heightForWidth(label.width()) <= label.height();
  return label.sizeHint().width() <= label.width() && label.sizeHint().height() <= label.height();
}

std::string Describe(const QLabel& label) {
  const QRect r = label.geometry();
  return "label " + std::to_string(label.property("zbControlId").toInt()) + " \"" +
         label.text().toStdString() + "\" at " + std::to_string(r.x()) + "," +
         std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

class DialogLabelsTest : public ::testing::Test, public uitest::ShellFixture {};

TEST_F(DialogLabelsTest, EveryTemplateGivesEachLabelTheRoomItsTextNeeds) {
  // The faces drawn as the program draws them from its start.
  zb::installFontSubstitutes();
  // The program's features and the classes kept without a caller are linked in with their
  // templates.
  ASSERT_NE(&RegisterFeatures, nullptr);
  CPbxNameNumberDlg* keptNameNumber = nullptr;
  CProgressWaitDlg* keptProgress = nullptr;
  (void)keptNameNumber;
  (void)keptProgress;

  std::set<std::string> names;
  int labels = 0;
  for (const auto& [name, get] : zb::registeredTemplates()) {
    SCOPED_TRACE(name);
    names.insert(name);
    const zb::DlgTemplate& t = get();
    QDialog host;
    zb::DialogBuilder built;
    built.build(&host, t);
    const QRect dialog(QPoint(0, 0), host.size());
    for (size_t i = 0; i < t.controls.size(); ++i) {
      const zb::DlgControl& c = t.controls[i];
      if (c.cls != zb::DlgClass::Static)
        continue;
      const auto* label = qobject_cast<const QLabel*>(built.controlAt(i));
      ASSERT_NE(label, nullptr) << "label " << c.id;
      ++labels;
      EXPECT_TRUE(ShowsWholeText(*label)) << Describe(*label);
      const QRect box = built.mapRect(c.x, c.y, c.cx, c.cy);
      if (label->geometry() == box)
        continue;
      // A grown label stays in its dialog and meets no other control shown, but a group box
      // around it.
      EXPECT_TRUE(dialog.contains(label->geometry())) << Describe(*label);
      for (size_t j = 0; j < t.controls.size(); ++j) {
        const zb::DlgControl& o = t.controls[j];
        if (j == i || (o.style & zb::dlg::Hidden) ||
            (o.cls == zb::DlgClass::GroupBox && built.controlAt(j)->geometry().contains(box)))
          continue;
        EXPECT_FALSE(built.controlAt(j)->geometry().intersects(label->geometry()))
            << Describe(*label) << " meets control " << o.id;
      }
    }
  }
  for (const std::string& name : kProgramTemplates)
    EXPECT_TRUE(names.count(name)) << name << " is not registered";
  EXPECT_GT(labels, 80);
}

} // namespace
