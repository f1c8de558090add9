// sections: "PC2PBX" "FileSelect"
#include "maintenance/ui/Pc2PbxDlg.h"

#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/ui/RomSoftFile.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QProgressBar>

#include <algorithm>

namespace {

// In the template's units the 226 wide rows end at 7 + 226 = 233, which leaves a margin of 7 in
// the width of 240. The three 60 wide buttons start at 7, 90 and 173, so the gaps are 23 and the
// last button ends at 233 too.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CPc2PbxDlg::IDC_FILE_NAME, 7, 7, 226, 18, "FileName", zb::dlg::NoPrefix},
    {zb::DlgClass::Static, CPc2PbxDlg::IDC_STATUS, 7, 30, 226, 8, "status", zb::dlg::NoPrefix},
    {zb::DlgClass::Progress, CPc2PbxDlg::IDC_PROGRESS, 7, 42, 226, 10, nullptr, zb::dlg::Border},
    {zb::DlgClass::Button, CPc2PbxDlg::IDC_FILE_LOAD, 7, 60, 60, 14, "File Load", zb::dlg::TabStop},
    {zb::DlgClass::Button, CPc2PbxDlg::IDC_START, 90, 60, 60, 14, "Start", zb::dlg::TabStop},
    {zb::DlgClass::Button, CPc2PbxDlg::IDC_CANCEL, 173, 60, 60, 14, "Cancel", zb::dlg::TabStop},
};
// Template 230.
const zb::DlgTemplate kTemplate{"down load", 240, 81, "MS Sans Serif", 8, kControls};

} // namespace

CPc2PbxDlg::CPc2PbxDlg(QWidget* parent) : CPc2PbxDlg(theRomSoftReader, theRomImage, parent) {}

// The download receives this dialog as its view. The pump's callbacks use m_download, so
// m_download has to stay declared before m_wake: it is then built first and destroyed last.
CPc2PbxDlg::CPc2PbxDlg(CRomSoftReader& reader, CRomImage& image, QWidget* parent)
    : QDialog(parent), m_download(this, reader, image),
      m_wake(
          this, [this] { return m_download.NextDueMs(); }, [this] { m_download.RunDueTimers(); }) {
  // The controls must exist before the lookups below, which connect just the buttons they find.
  m_controls.build(this, kTemplate);
  if (auto* b = m_controls.button(IDC_FILE_LOAD))
    connect(b, &QAbstractButton::clicked, this, [this] { OnFileLoad(); });
  if (auto* b = m_controls.button(IDC_START))
    connect(b, &QAbstractButton::clicked, this, [this] { OnStart(); });
  if (auto* b = m_controls.button(IDC_CANCEL))
    connect(b, &QAbstractButton::clicked, this, [this] { OnCancel(); });
  // Progress positions are thousandths of the whole: SetProgress(250) fills a quarter of the bar.
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setRange(0, 1000);
}

CPc2PbxDlg::~CPc2PbxDlg() {
  m_wake.Stop();
}

// Returns the number given to EndDialog, since exec tells only accepted from rejected. If the loop
// ends without EndDialog, m_result still holds its initial 2, a cancel.
int CPc2PbxDlg::DoModal() {
  OnInitDialog();
  exec();
  return m_result;
}

void CPc2PbxDlg::OnInitDialog() {
  // With the section every text comes from it (a missing key gives an empty text); without it
  // the template's texts stay.
  if (const CLngSection* s = FindLngSection("PC2PBX")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", "")));
    static const struct {
      int id;
      const char* key;
    } kTexts[] = {{IDC_FILE_LOAD, "FileLoad"}, {IDC_START, "Start"}, {IDC_CANCEL, "Cancel"}};
    for (const auto& t : kTexts)
      m_controls.setControlText(t.id, zb::toQString(s->GetValue(t.key, "")));
  }
  // Clears the template's placeholder text before the download starts up, so that a status set by
  // the download is not wiped.
  SetStatusText("");
  m_download.OnInitDialog();
}

std::string CPc2PbxDlg::FileFilter() {
  return RomSoftFileFilter();
}

std::string CPc2PbxDlg::ChooseFile() {
  return m_chooseFile ? m_chooseFile() : ChooseRomSoftFile(this, false);
}

void CPc2PbxDlg::OnFileLoad() {
  std::string path = ChooseFile();
  // An empty path means that no file was chosen; the download is not told and keeps its state.
  if (!path.empty())
    m_download.OnFileChosen(path);
}

void CPc2PbxDlg::OnStart() {
  m_download.OnStart();
}

void CPc2PbxDlg::OnCancel() {
  m_download.OnCancel();
}

// Each call sets all three buttons, so the caller passes the complete state and not just a change.
void CPc2PbxDlg::EnableButtons(bool fileLoad, bool start, bool cancel) {
  const std::pair<int, bool> states[] = {
      {IDC_FILE_LOAD, fileLoad}, {IDC_START, start}, {IDC_CANCEL, cancel}};
  for (auto [id, on] : states)
    if (auto* b = m_controls.button(id))
      b->setEnabled(on);
}

void CPc2PbxDlg::SetStatusText(const std::string& text) {
  m_controls.setControlText(IDC_STATUS, zb::toQString(text));
}

void CPc2PbxDlg::SetFileText(const std::string& text) {
  m_controls.setControlText(IDC_FILE_NAME, zb::toQString(text));
}

void CPc2PbxDlg::SetProgress(int position) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(position);
}

// One call arms one single shot, so every further chunk needs a new call. With the dialog as
// context object, Qt drops a pending shot when the dialog is destroyed.
void CPc2PbxDlg::ArmReadTimer() {
  // Chunked work, not a poll: it runs once the events waiting (painting among them) are done.
  QTimer::singleShot(0, this, [this] { m_download.OnReadTimer(); });
}

void CPc2PbxDlg::TimersChanged() {
  m_wake.Update();
}

// m_result is set before done ends the modal loop, because DoModal reads it afterwards. done is
// called directly since accept and reject are overridden to do nothing.
void CPc2PbxDlg::EndDialog(int result) {
  m_wake.Stop();
  m_result = result;
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void CPc2PbxDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
}
