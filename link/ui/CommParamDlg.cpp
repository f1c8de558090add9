// sections: "ParameterSet"
#include "link/ui/CommParamDlg.h"

#include "link/CommLink.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>

namespace {

constexpr unsigned kList = zb::dlg::DropDownList | zb::dlg::VScroll | zb::dlg::TabStop;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CCommParamDlg::IDC_PORT_LABEL, 7, 9, 44, 8, "Port"},
    {zb::DlgClass::ComboBox, CCommParamDlg::IDC_PORT, 55, 7, 88, 80, nullptr, kList},
    {zb::DlgClass::Static, CCommParamDlg::IDC_SPEED_LABEL, 7, 27, 44, 8, "Speed"},
    {zb::DlgClass::ComboBox, CCommParamDlg::IDC_SPEED, 55, 25, 88, 100, nullptr, kList},
    {zb::DlgClass::Static, CCommParamDlg::IDC_DBITS_LABEL, 7, 45, 44, 8, "Data Bits"},
    {zb::DlgClass::ComboBox, CCommParamDlg::IDC_DBITS, 55, 43, 88, 60, nullptr, kList},
    {zb::DlgClass::Static, CCommParamDlg::IDC_SBITS_LABEL, 7, 63, 44, 8, "Stop bits"},
    {zb::DlgClass::ComboBox, CCommParamDlg::IDC_SBITS, 55, 61, 88, 60, nullptr, kList},
    {zb::DlgClass::Static, CCommParamDlg::IDC_PARITY_LABEL, 7, 81, 44, 8, "Parity"},
    {zb::DlgClass::ComboBox, CCommParamDlg::IDC_PARITY, 55, 79, 88, 80, nullptr, kList},
    {zb::DlgClass::Static, CCommParamDlg::IDC_NEWLINE_LABEL, 7, 99, 44, 8, "NewLine"},
    {zb::DlgClass::ComboBox, CCommParamDlg::IDC_NEWLINE, 55, 97, 88, 60, nullptr, kList},
    {zb::DlgClass::DefButton, CCommParamDlg::IDC_OK, 151, 7, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, CCommParamDlg::IDC_CANCEL, 151, 24, 50, 14, "Cancel", zb::dlg::TabStop},
};
// Template 232.
const zb::DlgTemplate kTemplate{"comm param", 208, 118, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CCommParamDlg", kTemplate};

// The control of each list, in CommParamList order.
const int kListIds[COMM_LIST_COUNT] = {CCommParamDlg::IDC_PORT,   CCommParamDlg::IDC_SPEED,
                                       CCommParamDlg::IDC_DBITS,  CCommParamDlg::IDC_SBITS,
                                       CCommParamDlg::IDC_PARITY, CCommParamDlg::IDC_NEWLINE};

} // namespace

CCommParamDlg::CCommParamDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate), m_keys([this] { OnEmergencyDownload(); }) {
  PumpTimersOf(m_keys);
  OnClicked(this, m_controls, IDC_OK, [this] { OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
  // Every control watches the keys, the lists' drop-down views as well.
  for (int id : kListIds)
    if (QComboBox* list = m_controls.comboBox(id))
      list->view()->installEventFilter(this);
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>())
    w->installEventFilter(this);
}

QComboBox* CCommParamDlg::List(int list) const {
  return list >= 0 && list < COMM_LIST_COUNT ? m_controls.comboBox(kListIds[list]) : nullptr;
}

void CCommParamDlg::OnInitDialog() {
  // With the section every text comes from it (a missing key gives an empty text); without it
  // the template's texts stay.
  const CLngSection* section = ApplySectionTexts(this, m_controls, FindLngSection("ParameterSet"),
                                                 {{IDC_PORT_LABEL, "Port"},
                                                  {IDC_SPEED_LABEL, "Speed"},
                                                  {IDC_DBITS_LABEL, "DataBits"},
                                                  {IDC_SBITS_LABEL, "StopBits"},
                                                  {IDC_PARITY_LABEL, "Parity"},
                                                  {IDC_NEWLINE_LABEL, "NewLine"},
                                                  {IDC_OK, "Ok"},
                                                  {IDC_CANCEL, "Cancel"}});

  // Opening the link loads the saved settings, or writes the defaults on a first run. A link
  // opened only for that is closed again by Cancel.
  m_openedLink = CurrentCommLink() == nullptr;
  GetCommLink(LINK_SERIAL, -1);
  int saved[COMM_LIST_COUNT] = {};
  GetCommParam(saved[COMM_LIST_PORT], saved[COMM_LIST_SPEED], saved[COMM_LIST_DBITS],
               saved[COMM_LIST_SBITS], saved[COMM_LIST_PARITY], saved[COMM_LIST_NEWLINE]);

  for (int list = 0; list < COMM_LIST_COUNT; ++list) {
    QComboBox* box = List(list);
    if (box == nullptr)
      continue;
    box->clear();
    for (const CommParamItem& item : CommParamItems(list)) {
      std::string text = item.text;
      if (item.key != nullptr && section != nullptr)
        text = section->GetValue(item.key, item.text);
      QString shown = zb::toQString(text);
      if (list == COMM_LIST_PORT)
        shown += " (" + QFile::decodeName(CommDevicePath(item.value).c_str()) + ")";
      box->addItem(shown, item.value);
    }
    // A saved value that is not in the list leaves it without a selection.
    box->setCurrentIndex(FindCommParamItem(list, saved[list]));
  }
  // A long device path shows whole in the dropped list.
  if (QComboBox* ports = List(COMM_LIST_PORT))
    ports->view()->setMinimumWidth(ports->view()->sizeHintForColumn(0) + 8);
  if (QComboBox* first = List(COMM_LIST_PORT))
    first->setFocus();
}

int CCommParamDlg::ListValue(int list, int saved) const {
  const QComboBox* box = List(list);
  if (box == nullptr || box->currentIndex() < 0)
    return saved;
  return box->currentData().toInt();
}

void CCommParamDlg::OnOK() {
  int v[COMM_LIST_COUNT] = {};
  GetCommParam(v[COMM_LIST_PORT], v[COMM_LIST_SPEED], v[COMM_LIST_DBITS], v[COMM_LIST_SBITS],
               v[COMM_LIST_PARITY], v[COMM_LIST_NEWLINE]);
  for (int list = 0; list < COMM_LIST_COUNT; ++list)
    v[list] = ListValue(list, v[list]);
  SaveCommParam(v[COMM_LIST_PORT], v[COMM_LIST_SPEED], v[COMM_LIST_DBITS], v[COMM_LIST_SBITS],
                v[COMM_LIST_PARITY], v[COMM_LIST_NEWLINE]);
  // The current link goes (a connection in progress ends with it); the new one opens with
  // these settings.
  ResetCommLink();
  EndDialog(ID_OK);
}

void CCommParamDlg::OnEmergencyDownload() {
  int port = 0, speed = 0, dbits = 0, sbits = 0, parity = 0, crcode = 0;
  GetCommParam(port, speed, dbits, sbits, parity, crcode);
  RunEmergencyDownload(ListValue(COMM_LIST_PORT, port));
  // The settings still shown in the lists replace the download's.
  OnOK();
}

void CCommParamDlg::reject() {
  // No port stays open that was not open before: the next connection opens the device that the
  // settings name then.
  if (m_openedLink)
    DeleteCommLink();
  m_openedLink = false;
  EndDialog(ID_CANCEL);
}

void CCommParamDlg::EndDialog(int result) {
  m_keys.KillTimers();
  CMachineDialog::EndDialog(result);
}

bool CCommParamDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  auto* w = qobject_cast<QWidget*>(watched);
  // A key that a control leaves goes on to its parent, up to the dialog: the same event, seen
  // again by each of them, is counted once, where it was delivered first.
  const bool passedOn = event == m_lastKey && key->timestamp() == m_lastKeyTime && w != nullptr &&
                        m_lastKeyTarget != nullptr && w != m_lastKeyTarget &&
                        w->isAncestorOf(m_lastKeyTarget);
  m_lastKey = event;
  m_lastKeyTime = key->timestamp();
  m_lastKeyTarget = w;
  if (passedOn)
    return QDialog::eventFilter(watched, event);
  const std::string typed = zb::fromQString(key->text());
  for (char c : typed)
    m_keys.OnChar(c);
  if (!typed.empty())
    TimersChanged();
  return QDialog::eventFilter(watched, event);
}
