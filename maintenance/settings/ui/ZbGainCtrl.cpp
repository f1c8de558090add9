// sections: "GainControlData"
#include "maintenance/settings/ui/ZbGainCtrl.h"

#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "screens/model/PC470Doc.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMdiArea>

#include <vector>

namespace {

namespace dlg = zb::dlg;

// The rows' y positions in dialog units, shared by both columns: lists 0 and 8 stand at 35, lists
// 7 and 15 at 210.
constexpr int kRowY[8] = {35, 60, 85, 110, 135, 160, 185, 210};
constexpr int kDropHeight = 100; // the dropped list, dialog units

// Template 139: the buttons, the two "(dB)" statics, and a label and a list a row, the first
// eight lists on the left, the others on the right.
const zb::DlgTemplate& GainTemplate() {
  // Built once, at the first call; being static, the table and the form outlive each view that is
  // made from them.
  static const std::vector<zb::DlgControl> controls = [] {
    std::vector<zb::DlgControl> c = {
        {zb::DlgClass::Button, CZbGainCtrl::IDC_SAVE, 0, 0, 50, 14, "SAVE", dlg::TabStop},
        {zb::DlgClass::Button, CZbGainCtrl::IDC_CANCEL, 53, 0, 50, 14, "Cancel", dlg::TabStop},
        {zb::DlgClass::Static, -1, 146, 20, 20, 8, "(dB)"},
        {zb::DlgClass::Static, -1, 360, 20, 20, 8, "(dB)"},
    };
    for (int n = 0; n < kGainListCount; ++n) {
      const CGainList& list = kGainLists[n];
      const bool left = n < 8;
      // List 9 is in the right column at row 9 % 8 = 1, so its label stands at y 60 and its combo
      // box, like that of list 1, at 59.
      const int y = kRowY[n % 8];
      c.push_back(
          {zb::DlgClass::Static, list.label, left ? 3 : 195, y, left ? 128 : 150, 14, list.text});
      c.push_back({zb::DlgClass::ComboBox, list.combo, left ? 131 : 345, n % 8 == 1 ? 59 : y, 55,
                   kDropHeight, nullptr, dlg::DropDownList | dlg::VScroll | dlg::TabStop});
    }
    return c;
  }();
  static const zb::DlgTemplate form{nullptr, 401, 241, "Arial", 8, controls};
  return form;
}
const zb::DlgTemplateRegistration kRegistration{"CZbGainCtrl", &GainTemplate};

} // namespace

// The English caption stands in only for a missing section; for a missing key GetValue is handed
// an empty default.
std::string GainControlCaption() {
  const CLngSection* s = FindLngSection("GainControlData");
  return s != nullptr ? s->GetValue("Title", std::string()) : std::string("Gain Control Data");
}

CZbGainCtrl::CZbGainCtrl(CPC470Doc* doc) : CMyFormView(GainTemplate(), doc) {
  m_gain.fill(kGainNoSelection);
  m_btnSave = Controls().button(IDC_SAVE);
  m_btnCancel = Controls().button(IDC_CANCEL);
  // The entries must be in the boxes before OnInitialUpdate, since ShowSelections checks each
  // index against the box's count.
  for (const CGainList& list : kGainLists)
    if (QComboBox* box = Controls().comboBox(list.combo))
      for (const std::string& entry : GainListEntries(list))
        box->addItem(zb::toQString(entry));
  if (m_btnSave != nullptr) {
    m_btnSave->setEnabled(false);
    connect(m_btnSave, &QAbstractButton::clicked, this, [this] { OnSave(); });
  }
  if (m_btnCancel != nullptr)
    connect(m_btnCancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
}

void CZbGainCtrl::OnInitialUpdate() {
  // Qt selects the first entry when a combo box gets its entries, so without this call the lists
  // would show values that nobody read.
  ShowSelections(); // no selection yet
  // Must be set before LoadWindowSize, which looks up the stored size under this section.
  m_section = "Systemdata\\Gain Control";
  if (const CLngSection* s = FindLngSection("GainControlData")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", std::string())));
    Controls().setControlText(IDC_SAVE, zb::toQString(s->GetValue("Save", std::string())));
    Controls().setControlText(IDC_CANCEL, zb::toQString(s->GetValue("Cancel", std::string())));
    for (const CGainList& list : kGainLists)
      Controls().setControlText(list.label, zb::toQString(s->GetValue(list.key, std::string())));
  }
  SetGainWords(m_data, GainWords{});
  // The frame at the top left, as small as the form allows, then the stored size.
  if (QWidget* frame = GetParentFrame()) {
    frame->move(0, 0);
    frame->resize(frame->minimumSize());
  }
  LoadWindowSize();

  CGainTransfer transfer;
  if (!transfer.Possible()) {
    Report(transfer.Problem());
    return;
  }
  const int result = transfer.Read(m_data);
  if (result != 0) {
    // The lists would show defaults as if read: nothing is shown, and Save stays disabled.
    Report(CGainTransfer::ErrorText(result));
    return;
  }
  // The raw words are kept beside the unpacked indices because PackGainWords needs them as its
  // base when the form saves.
  m_read = GainWordsOf(m_data);
  m_gain = UnpackGainWords(m_read);
  ShowSelections();
  m_bRead = true;
  if (m_btnSave != nullptr)
    m_btnSave->setEnabled(true);
}

void CZbGainCtrl::OnSave() {
  if (!m_bRead)
    return;
  GetSelections();
  const GainWords words = PackGainWords(m_gain, m_read);
  // m_data takes the new words before the transfer, m_read only after it succeeded. After a failed
  // write the next Save therefore packs again from the words the exchange last confirmed.
  SetGainWords(m_data, words);
  CGainTransfer transfer;
  // The -1 marks a transfer that was not possible and was not tried; a negative result is
  // explained by Problem(), a positive one by its error text.
  const int result = transfer.Possible() ? transfer.Write(m_data) : -1;
  if (result != 0) {
    Report(result < 0 ? transfer.Problem() : CGainTransfer::ErrorText(result));
    return;
  }
  // The exchange holds the words now: they are what a later Save keeps for a list without a
  // selection.
  m_read = words;
  CPC470Doc* doc = GetDocument();
  // Reached only after a successful write, so a refused change never gets into the document's
  // image.
  if (FrameState().m_bDataLoaded != 0 && doc != nullptr)
    m_data.CopyItemTo(doc->m_sysData, kGainItem);
}

void CZbGainCtrl::OnCancel() {
  if (CChildFrame* frame = GetParentFrame())
    frame->CloseWithoutQuestion();
}

void CZbGainCtrl::LoadWindowSize() {
  RestoreViewFrameSize(this, m_section);
}

// A list whose box is missing keeps its former index in m_gain.
void CZbGainCtrl::GetSelections() {
  for (int n = 0; n < kGainListCount; ++n)
    if (QComboBox* box = Controls().comboBox(kGainLists[n].combo))
      m_gain[static_cast<size_t>(n)] = box->currentIndex();
}

void CZbGainCtrl::ShowSelections() {
  for (int n = 0; n < kGainListCount; ++n)
    if (QComboBox* box = Controls().comboBox(kGainLists[n].combo)) {
      const int index = m_gain[static_cast<size_t>(n)];
      // An index past the end shows as no selection: index 6 in a list of four entries gives -1.
      // GetSelections then reads that -1 back, and a Save keeps what m_read holds for the list.
      box->setCurrentIndex(index < box->count() ? index : -1);
    }
}

void CZbGainCtrl::Report(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
}
