// sections: "SoftInstall" "FileSelect"
#include "maintenance/software/ui/SoftInstallDlg.h"

#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/ZbTelephonyApi.h"
#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/ui/RomSoftFile.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

namespace {

using D = CSoftInstallDlg;

// The three radios share one Group flag and so form a single choice. The version, file and status
// lines start empty and are filled by the machine, which can also change the Start button's
// caption.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::GroupBox, D::IDC_CONNECT_GROUP, 7, 4, 246, 26, "Connect"},
    {zb::DlgClass::Radio, D::IDC_LOCAL, 15, 15, 60, 10, "Local", zb::dlg::Group | zb::dlg::TabStop},
    {zb::DlgClass::Radio, D::IDC_REMOTE, 90, 15, 60, 10, "Remote"},
    {zb::DlgClass::Radio, D::IDC_DIRECT, 165, 15, 80, 10, "Direct Remote"},
    {zb::DlgClass::Static, D::IDC_VERSION, 7, 36, 246, 8, "", zb::dlg::NoPrefix},
    {zb::DlgClass::Static, D::IDC_FILE_NAME, 7, 48, 246, 18, "", zb::dlg::NoPrefix},
    {zb::DlgClass::Static, D::IDC_STATUS, 7, 70, 246, 18, "", zb::dlg::NoPrefix},
    {zb::DlgClass::Progress, D::IDC_PROGRESS, 7, 92, 246, 10, nullptr, zb::dlg::Border},
    {zb::DlgClass::Button, D::IDC_FILE_LOAD, 7, 110, 56, 14, "File Load", zb::dlg::TabStop},
    {zb::DlgClass::DefButton, D::IDC_START, 70, 110, 56, 14, "Start", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_RECONNECT, 133, 110, 56, 14, "Reconnect", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CANCEL, 197, 110, 56, 14, "Cancel", zb::dlg::TabStop},
};
// Template 233.
const zb::DlgTemplate kTemplate{"Software Install", 260, 131, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CSoftInstallDlg", kTemplate};

// The position in this array is the choice number used throughout: Choice returns it,
// m_choiceAllowed is indexed by it and ConnectAsChosen branches on it. A change of order has to be
// made in all of them.
const int kRadios[] = {D::IDC_LOCAL, D::IDC_REMOTE, D::IDC_DIRECT};

// Connects as the Start and Reconnect buttons do: the local login, the login and the relayed
// connection (the Connect commands' rows), or the PC's own call.
bool ConnectAsChosen(int choice) {
  if (choice == 0)
    RunCommand(ID_CONNECT_LOCAL);
  else if (choice == 1)
    RunCommand(ID_CONNECT_REMOTE);
  else
    PlaceDirectCall();
  // Success is read from the frame's connection state and not from the command. A connection of
  // any kind counts, even one that stood before or differs from the choice.
  return FrameState().m_connKind != CONN_NONE;
}

} // namespace

CSoftInstallDlg::CSoftInstallDlg(QWidget* parent)
    : CSoftInstallDlg(theRomSoftReader, theRomImage, parent) {}

CSoftInstallDlg::CSoftInstallDlg(CRomSoftReader& reader, CRomImage& image, QWidget* parent)
    : CMachineDialog(parent, kTemplate, Closing::MachineOnly), m_install(this, reader, image) {
  PumpTimersOf(m_install);
  OnClicked(this, m_controls, IDC_FILE_LOAD, [this] { OnFileLoad(); });
  OnClicked(this, m_controls, IDC_START, [this] { OnStart(); });
  OnClicked(this, m_controls, IDC_RECONNECT, [this] { OnReconnect(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { OnCancel(); });
}

// Works in a fixed order: find the choice and the radios allowed, show them, set the texts, then
// start the machine.
void CSoftInstallDlg::OnInitDialog() {
  // The choice by the connection that stands; with none, the dialled one is offered while a
  // telephony interface exists, and chosen when it is ISDN.
  int choice = 0;
  const CTelephonyApi* api = TelephonyApi();
  switch (FrameState().m_connKind) {
  case CONN_REMOTE:
    choice = 1;
    // A standing remote connection leaves Remote as the only radio that can be enabled; a direct
    // one does the same for Direct Remote below.
    m_choiceAllowed[0] = m_choiceAllowed[2] = false;
    break;
  case CONN_DIRECT:
    choice = 2;
    m_choiceAllowed[0] = m_choiceAllowed[1] = false;
    break;
  case CONN_NONE:
    // With CAPI available, Direct Remote is chosen and all three radios stay allowed. With only
    // the other telephony interface, Local is chosen and all three stay allowed. With neither, or
    // with no API object, Local is chosen and Direct Remote is barred.
    if (api && api->CapiAvailable())
      choice = 2;
    else if (!api || !api->TelephonyAvailable())
      m_choiceAllowed[2] = false;
    break;
  // Every other kind of connection keeps Local chosen and bars only Direct Remote.
  default:
    m_choiceAllowed[2] = false;
    break;
  }
  if (auto* r = m_controls.radio(kRadios[choice]))
    r->setChecked(true);
  // Must follow the switch, because it reads the flags cleared there. In each branch the chosen
  // index stays allowed, so the checked radio is not greyed out here.
  EnableChoice(true);
  std::string prefix = "QM-ZB470 Software Version:";
  std::string ok = "OK";
  if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("SoftInstall"),
                                               {{IDC_FILE_LOAD, "FileLoad"},
                                                {IDC_START, "Start"},
                                                {IDC_RECONNECT, "Reconnect"},
                                                {IDC_CANCEL, "Cancel"},
                                                {IDC_LOCAL, "local"},
                                                {IDC_REMOTE, "Remote"},
                                                {IDC_DIRECT, "Direct"},
                                                {IDC_CONNECT_GROUP, "connect"}})) {
    prefix = s->GetValue("Version", "");
    ok = s->GetValue("Ok", "");
  }
  // The machine gets its texts before it starts, so that what it shows first can already use them.
  m_install.SetTexts(prefix, ok);
  m_install.OnInitDialog();
}

// With no radio checked the answer is 0, the local connection.
int CSoftInstallDlg::Choice() const {
  for (int i = 0; i < 3; ++i)
    if (auto* r = m_controls.radio(kRadios[i]); r && r->isChecked())
      return i;
  return 0;
}

void CSoftInstallDlg::OnFileLoad() {
  std::string path = m_chooseFile ? m_chooseFile() : ChooseRomSoftFile(this, false);
  if (!path.empty())
    m_install.OnFileChosen(path);
}

void CSoftInstallDlg::OnStart() {
  m_install.OnStart();
}

// The choice goes along as an argument here; OnStart passes none, and the machine can ask for it
// through Choice.
void CSoftInstallDlg::OnReconnect() {
  m_install.OnReconnect(Choice());
}

void CSoftInstallDlg::OnCancel() {
  m_install.OnCancel();
}

void CSoftInstallDlg::EnableButtons(bool fileLoad, bool start, bool reconnect, bool cancel) {
  ::EnableButtons(m_controls, {{IDC_FILE_LOAD, fileLoad},
                               {IDC_START, start},
                               {IDC_RECONNECT, reconnect},
                               {IDC_CANCEL, cancel}});
}

// The machine's switch is combined with the flags from OnInitDialog. With the flags false, true,
// false, turning the choice on enables Remote alone, so a barred radio does not come back after a
// run.
void CSoftInstallDlg::EnableChoice(bool on) {
  for (int i = 0; i < 3; ++i)
    if (auto* r = m_controls.radio(kRadios[i]))
      r->setEnabled(on && m_choiceAllowed[i]);
}

void CSoftInstallDlg::SetStatusText(const std::string& text) {
  m_controls.setControlText(IDC_STATUS, zb::toQString(text));
}

void CSoftInstallDlg::SetCaptionText(const std::string& text) {
  m_controls.setControlText(IDC_VERSION, zb::toQString(text));
}

void CSoftInstallDlg::SetFileText(const std::string& text) {
  m_controls.setControlText(IDC_FILE_NAME, zb::toQString(text));
}

// The machine sets the scale itself and has to do so before it reports positions, since
// QProgressBar ignores values outside the range. A maximum of 0 makes Qt show a busy indicator.
void CSoftInstallDlg::SetProgressRange(int maximum) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setRange(0, maximum);
}

void CSoftInstallDlg::SetProgress(int position) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(position);
}

void CSoftInstallDlg::SetStartCaption(const std::string& text) {
  m_controls.setControlText(IDC_START, zb::toQString(text));
}

// A delay of 0 runs the step once control is back in the event loop, so repaints and clicks get
// their turn between steps. The timer fires once and must be armed again for another step. Passing
// this as context drops the call if the dialog is destroyed first.
void CSoftInstallDlg::ArmReadTimer() {
  QTimer::singleShot(0, this, [this] { m_install.OnReadTimer(); });
}

// The reconnect flag reaches only a replaced connect step; the built-in one acts alike for Start
// and Reconnect.
bool CSoftInstallDlg::Connect(int choice, bool reconnect) {
  if (m_connect)
    return m_connect(choice, reconnect);
  return ConnectAsChosen(choice);
}
