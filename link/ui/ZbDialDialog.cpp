/*
 * Shows the dial dialog and joins it to the call logic in CDialCall. User input goes from the
 * controls to m_machine, and Refresh carries the machine's fields back to the controls, so the
 * dialog decides nothing about the call itself. While it is open, CTelephonyApi::m_pDialDlg points
 * to it, and frames and commands are passed on only in that time. InstallDialDialog must run
 * before the dialog can be opened by its class name; it also gives the telephony layer its ways to
 * wait and to wake the UI thread. The two editors at the end change the caller's data only on OK.
 */
#include "link/ui/ZbDialDialog.h"

#include "link/ui/TelNumberSelectDlg.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/DialogRegistry.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace zb::modem;

namespace {

using D = CDialDlg;
// The calling card edit and the last three edits are hidden and read-only, yet Refresh fills them
// like the visible ones, so they hold the current forms of the number.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::GroupBox, D::IDC_WHERE_GROUP, 7, 5, 276, 92, "Where to Dial:"},
    {zb::DlgClass::Static, D::IDC_COUNTRY_LABEL, 15, 20, 62, 8, "&Country Code:"},
    {zb::DlgClass::ComboBox, D::IDC_COUNTRY, 80, 18, 140, 120, nullptr,
     zb::dlg::DropDownList | zb::dlg::VScroll | zb::dlg::TabStop},
    {zb::DlgClass::Static, D::IDC_AREA_LABEL, 15, 36, 62, 8, "&Area Code:"},
    {zb::DlgClass::Edit, D::IDC_AREA_CODE, 80, 34, 50, 12, nullptr,
     zb::dlg::Border | zb::dlg::TabStop | zb::dlg::AutoHScroll},
    {zb::DlgClass::Static, D::IDC_NUMBER_LABEL, 15, 52, 62, 8, "&Phone Number:"},
    {zb::DlgClass::Edit, D::IDC_PHONE_NUMBER, 80, 50, 140, 12, nullptr,
     zb::dlg::Border | zb::dlg::TabStop | zb::dlg::AutoHScroll},
    {zb::DlgClass::Button, D::IDC_TEL_BOOK, 226, 49, 50, 14, "TEL &Book", zb::dlg::TabStop},
    {zb::DlgClass::Static, D::IDC_PASSWORD_LABEL, 15, 70, 62, 8, "Pass&word :"},
    {zb::DlgClass::Edit, D::IDC_PASSWORD, 80, 68, 70, 12, nullptr,
     zb::dlg::Password | zb::dlg::Border | zb::dlg::TabStop | zb::dlg::AutoHScroll},
    {zb::DlgClass::CheckBox, D::IDC_SAVE_PASSWORD, 160, 69, 100, 10, "Sa&ve Password",
     zb::dlg::TabStop},
    {zb::DlgClass::GroupBox, D::IDC_HOW_GROUP, 7, 100, 276, 58, "How to Dial:"},
    {zb::DlgClass::CheckBox, D::IDC_USE_COUNTRY_AREA, 15, 113, 200, 10,
     "&Use Country Code and Area Code", zb::dlg::TabStop},
    {zb::DlgClass::Static, D::IDC_LOCATION_LABEL, 15, 130, 62, 8, "&Your Location:"},
    {zb::DlgClass::ComboBox, D::IDC_LOCATION, 80, 128, 110, 100, nullptr,
     zb::dlg::DropDownList | zb::dlg::VScroll | zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_DIAL_PROPERTIES, 196, 127, 80, 14, "Dialing P&roperties...",
     zb::dlg::TabStop},
    {zb::DlgClass::Static, D::IDC_CARD_LABEL, 15, 145, 50, 8, "Calling Card: ", zb::dlg::Hidden},
    {zb::DlgClass::Edit, D::IDC_CALLING_CARD, 80, 143, 110, 12, nullptr,
     zb::dlg::ReadOnly | zb::dlg::Hidden},
    {zb::DlgClass::GroupBox, D::IDC_USING_GROUP, 7, 161, 276, 50, "Connect Using:"},
    {zb::DlgClass::Static, D::IDC_CAPI_LABEL, 15, 175, 62, 8, "CAPI Line:"},
    {zb::DlgClass::CheckBox, D::IDC_USE_CAPI, 80, 174, 110, 10, "Use CAPI &Interface",
     zb::dlg::TabStop},
    {zb::DlgClass::Static, D::IDC_LINE_ICON, 250, 171, 26, 14, nullptr, zb::dlg::Center},
    {zb::DlgClass::Static, D::IDC_LINE_LABEL, 15, 192, 62, 8, "TAPI &Line:"},
    {zb::DlgClass::ComboBox, D::IDC_LINE, 80, 190, 110, 100, nullptr,
     zb::dlg::DropDownList | zb::dlg::VScroll | zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CONFIGURE_LINE, 196, 189, 80, 14, "Con&figure Line...",
     zb::dlg::TabStop},
    {zb::DlgClass::DefButton, D::IDC_DIAL, 176, 217, 50, 14, "&Dial", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CANCEL, 233, 217, 50, 14, "Cancel", zb::dlg::TabStop},
    {zb::DlgClass::Edit, D::IDC_CANONICAL, 7, 217, 50, 12, nullptr,
     zb::dlg::ReadOnly | zb::dlg::Hidden},
    {zb::DlgClass::Edit, D::IDC_DISPLAYABLE, 60, 217, 50, 12, nullptr,
     zb::dlg::ReadOnly | zb::dlg::Hidden},
    {zb::DlgClass::Edit, D::IDC_DIALABLE, 113, 217, 50, 12, nullptr,
     zb::dlg::ReadOnly | zb::dlg::Hidden},
};
// Template 245.
const zb::DlgTemplate kTemplate{"Dial", 290, 238, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CDialDlg", kTemplate};

// A local static exists from its first use on, so SetEditors may be called at any point of the
// start-up. While the function is empty, EditDevConfig falls back to the built-in editor; the
// locations editor below works the same way.
CDialDlg::ConfigEditor& ConfigEditorFn() {
  static CDialDlg::ConfigEditor editor;
  return editor;
}
CDialDlg::LocationsEditor& LocationsEditorFn() {
  static CDialDlg::LocationsEditor editor;
  return editor;
}

// Rebuilds the list only when its texts differ, so a refresh that merely moves the selection
// leaves the items alone. An index of -1 shows no selection. Setting the index does not emit
// activated, the signal the constructor connects, so nothing comes back to the machine as a user's
// choice.
void SetCombo(QComboBox* box, const std::vector<std::string>& items, int index) {
  if (!box)
    return;
  QStringList list;
  for (const std::string& s : items)
    list << zb::toQString(s);
  QStringList now;
  for (int i = 0; i < box->count(); ++i)
    now << box->itemText(i);
  if (now != list) {
    box->clear();
    box->addItems(list);
  }
  box->setCurrentIndex(index);
}

// setText moves the cursor to the end and drops the selection. Skipping it for an equal text lets
// the user type in the middle of a number while the machine answers each key with a refresh.
void SetEdit(QLineEdit* edit, const std::string& text) {
  if (edit && edit->text() != zb::toQString(text))
    edit->setText(zb::toQString(text));
}

} // namespace

// Replaces both editors together; an empty function brings the built-in one back.
void CDialDlg::SetEditors(ConfigEditor config, LocationsEditor locations) {
  ConfigEditorFn() = std::move(config);
  LocationsEditorFn() = std::move(locations);
}

CDialDlg::CDialDlg(CTelephonyApi& api, QWidget* parent)
    : CMachineDialog(parent, kTemplate), m_api(api), m_machine(api, this) {
  PumpTimersOf(m_machine);
  if (auto* edit = m_controls.lineEdit(IDC_PASSWORD))
    edit->setMaxLength(static_cast<int>(CDialCall::kMaxPasswordChars));
  // Uses textEdited and not textChanged, as only the first is limited to the user's own input:
  // what Refresh writes into an edit must not return to the machine as typing.
  auto onEdit = [this](int id, void (CDialCall::*handler)(const std::string&)) {
    if (auto* edit = m_controls.lineEdit(id))
      connect(edit, &QLineEdit::textEdited, this,
              [this, edit, handler] { (m_machine.*handler)(zb::fromQString(edit->text())); });
  };
  onEdit(IDC_PHONE_NUMBER, &CDialCall::OnPhoneNumberChange);
  onEdit(IDC_AREA_CODE, &CDialCall::OnAreaCodeChange);
  onEdit(IDC_PASSWORD, &CDialCall::OnPasswordChange);
  // The signal activated comes only from a choice by the user, also when the same item is chosen
  // again, and not from setCurrentIndex in SetCombo.
  auto onCombo = [this](int id, void (CDialCall::*handler)(int)) {
    if (auto* box = m_controls.comboBox(id))
      connect(box, QOverload<int>::of(&QComboBox::activated), this,
              [this, handler](int index) { (m_machine.*handler)(index); });
  };
  onCombo(IDC_COUNTRY, &CDialCall::OnCountrySelected);
  onCombo(IDC_LOCATION, &CDialCall::OnLocationSelected);
  onCombo(IDC_LINE, &CDialCall::OnLineSelected);
  auto onClick = [this](int id, std::function<void()> f) {
    OnClicked(this, m_controls, id, std::move(f));
  };
  onClick(IDC_DIAL, [this] { m_machine.OnDial(); });
  onClick(IDC_CANCEL, [this] { m_machine.OnCancelDial(); });
  onClick(IDC_CONFIGURE_LINE, [this] { m_machine.OnConfigureLine(); });
  onClick(IDC_DIAL_PROPERTIES, [this] { m_machine.OnDialingProperties(); });
  // Runs the telephone book modally inside the click. The machine hears of it only when a number
  // was chosen; after a cancel the number in the field stays.
  onClick(IDC_TEL_BOOK, [this] {
    std::string number;
    if (ChooseBookNumber(number))
      m_machine.OnTelBook(number);
  });
  onClick(IDC_USE_COUNTRY_AREA, [this] {
    m_machine.OnUseCountryArea(m_controls.checkBox(IDC_USE_COUNTRY_AREA)->isChecked());
  });
  onClick(IDC_USE_CAPI,
          [this] { m_machine.OnUseCapi(m_controls.checkBox(IDC_USE_CAPI)->isChecked()); });
  onClick(IDC_SAVE_PASSWORD, [this] {
    m_machine.OnSavePassword(m_controls.checkBox(IDC_SAVE_PASSWORD)->isChecked());
  });
}

// Covers a dialog that is destroyed without OnEnd. The comparison keeps it from clearing a pointer
// that meanwhile belongs to another dialog.
CDialDlg::~CDialDlg() {
  if (m_api.m_pDialDlg == this)
    m_api.m_pDialDlg = nullptr;
}

void CDialDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, FindLngSection("ConnectDirectRemote"),
                    {{IDC_WHERE_GROUP, "WhereToDial"},
                     {IDC_COUNTRY_LABEL, "CountryCode"},
                     {IDC_AREA_LABEL, "EreaCode"},
                     {IDC_NUMBER_LABEL, "PhoneNumber"},
                     {IDC_TEL_BOOK, "TelBook"},
                     {IDC_PASSWORD_LABEL, "Password"},
                     {IDC_SAVE_PASSWORD, "SavePassword"},
                     {IDC_HOW_GROUP, "HowToDial"},
                     {IDC_USE_COUNTRY_AREA, "UseCountryArea"},
                     {IDC_LOCATION_LABEL, "YourLocation"},
                     {IDC_DIAL_PROPERTIES, "DialProperty"},
                     {IDC_USING_GROUP, "ConnectUsing"},
                     {IDC_CAPI_LABEL, "CapiLine"},
                     {IDC_USE_CAPI, "UseCapiLine"},
                     {IDC_LINE_LABEL, "TapiLine"},
                     {IDC_CONFIGURE_LINE, "ConfigureLine"},
                     {IDC_DIAL, "Dial"},
                     {IDC_CANCEL, "Cancel"}});
  // Both settings come before the machine starts: OnFrame and OnCommand drop what arrives while
  // m_open is false, so anything that reaches the dialog during the start would be lost.
  m_open = true;
  m_api.m_pDialDlg = this;
  m_machine.OnInitDialog();
}

void CDialDlg::Refresh() {
  // Setting a control can lead back here through its signals. The nested call returns at once and
  // the outer one finishes its pass.
  if (m_refreshing)
    return;
  m_refreshing = true;
  const CDialCall::Fields& f = m_machine.GetFields();
  SetCombo(m_controls.comboBox(IDC_LINE), f.lines, f.lineIndex);
  SetCombo(m_controls.comboBox(IDC_LOCATION), f.locations, f.locationIndex);
  SetCombo(m_controls.comboBox(IDC_COUNTRY), f.countries, f.countryIndex);
  SetEdit(m_controls.lineEdit(IDC_AREA_CODE), f.areaCode);
  SetEdit(m_controls.lineEdit(IDC_PHONE_NUMBER), f.phoneNumber);
  SetEdit(m_controls.lineEdit(IDC_PASSWORD), f.password);
  SetEdit(m_controls.lineEdit(IDC_CANONICAL), f.canonical);
  SetEdit(m_controls.lineEdit(IDC_DISPLAYABLE), f.displayable);
  SetEdit(m_controls.lineEdit(IDC_DIALABLE), f.dialable);
  SetEdit(m_controls.lineEdit(IDC_CALLING_CARD), f.callingCard);
  auto check = [this](int id, bool on, bool enabled) {
    if (auto* box = m_controls.checkBox(id)) {
      box->setChecked(on);
      box->setEnabled(enabled);
    }
  };
  check(IDC_USE_COUNTRY_AREA, f.useCountryArea, f.useCountryAreaEnabled);
  check(IDC_USE_CAPI, f.useCapi, f.useCapiEnabled);
  check(IDC_SAVE_PASSWORD, f.savePassword, true);
  auto enable = [this](int id, bool on) {
    if (QWidget* w = m_controls.control(id))
      w->setEnabled(on);
  };
  // The labels are switched together with their fields, so that a whole row looks disabled.
  for (int id : {IDC_COUNTRY_LABEL, IDC_COUNTRY, IDC_AREA_LABEL, IDC_AREA_CODE, IDC_LOCATION_LABEL,
                 IDC_LOCATION, IDC_CARD_LABEL})
    enable(id, f.countryControlsEnabled);
  enable(IDC_LINE, f.lineListEnabled);
  // A TAPI line can be configured only while CAPI is off, whatever configureEnabled says.
  enable(IDC_CONFIGURE_LINE, f.configureEnabled && !f.useCapi);
  enable(IDC_DIAL_PROPERTIES, f.propertiesEnabled);
  enable(IDC_DIAL, f.dialEnabled);
  // Number and password are locked together, through a flag of the opposite sense: inputLocked
  // true disables both.
  enable(IDC_PHONE_NUMBER, !f.inputLocked);
  enable(IDC_PASSWORD, !f.inputLocked);
  // A QLabel holds either a picture or a text, and setting one removes the other. An empty path or
  // a file that does not load therefore ends in the text "Tapi Comm" and leaves no stale picture.
  if (QLabel* icon = m_controls.label(IDC_LINE_ICON)) {
    icon->setVisible(f.iconVisible);
    QPixmap pixmap;
    if (!f.icon.empty() && pixmap.load(QString::fromStdString(f.icon)))
      icon->setPixmap(pixmap.scaled(icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
      icon->setText(QStringLiteral("Tapi Comm"));
  }
  m_refreshing = false;
}

// Frames can still arrive after the dialog has ended; they are dropped here and do not reach a
// machine whose call is over.
void CDialDlg::OnFrame(CPbxFrame& frame) {
  if (!m_open)
    return;
  m_machine.OnFrame(frame);
}

// Closes the gate for OnFrame and OnCommand and takes the dialog out of the telephony object, so
// commands that are still queued find m_open false and do nothing.
void CDialDlg::OnEnd() {
  m_open = false;
  if (m_api.m_pDialDlg == this)
    m_api.m_pDialDlg = nullptr;
}

bool CDialDlg::EditDevConfig(DevConfig& config) {
  return ConfigEditorFn() ? ConfigEditorFn()(this, config) : EditModemConfig(this, config);
}

bool CDialDlg::EditLocations(Locations& locations) {
  return LocationsEditorFn() ? LocationsEditorFn()(this, locations)
                             : EditDialingLocations(this, locations);
}

void CDialDlg::SendPassword() {
  m_machine.SendPassword();
}

// The command runs from the event loop, after the present handler has returned, so the machine can
// ask for the dialog's end from within its own code. The QPointer turns null if the dialog is
// deleted before the command's turn comes.
void CDialDlg::PostCommand(int id) {
  QPointer<CDialDlg> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, id] {
        if (self)
          self->OnCommand(id);
      },
      Qt::QueuedConnection);
}

void CDialDlg::OnCommand(int id) {
  if (!m_open)
    return;
  m_machine.OnCommand(id);
}

void CDialDlg::reject() {
  // Escape and the close box end the dialog with Cancel; the telephony manager hangs up and
  // deletes the call's link after any result but OK.
  m_machine.OnCommand(ID_CANCEL);
}

// --- Installation ---

namespace {

// May be called from any thread: the queued call is posted to the application object and runs in
// that object's thread. The telephony object is fetched only then, since it may have gone in the
// meantime. Without an application object nothing happens.
void WakeOnUiThread() {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app,
        [] {
          if (CTelephonyApi* api = TelephonyApi())
            api->DispatchEvents();
        },
        Qt::QueuedConnection);
}

// Handles one round of events and waits at most about realMs for it. WaitForMoreEvents would block
// without end on an idle queue; the timer supplies the event that ends it. With realMs 50 and no
// other event it returns after some 50 ms, but any earlier event ends the wait sooner, so a caller
// that needs the full time has to call again.
void QtPump(int realMs) {
  QTimer limit;
  limit.setSingleShot(true);
  limit.start(realMs);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace

void InstallDialDialog() {
  // Without a telephony object the result is ID_CANCEL, the same as if the user had cancelled. The
  // cast gives both returns of the lambda the type int, which its deduced return type requires.
  RegisterDialogClass(kDialDialogClass, [] {
    CTelephonyApi* api = TelephonyApi();
    if (api == nullptr)
      return static_cast<int>(ID_CANCEL);
    CDialDlg dlg(*api);
    return dlg.DoModal();
  });
  CTelephonyApi::SetPump(&QtPump);
  CTelephonyApi::SetWake(&WakeOnUiThread);
}

// --- Configure Line ---

bool EditModemConfig(QWidget* parent, DevConfig& config) {
  // The dialog lives on the stack and owns the widgets created below, so they can still be read
  // after exec and go away when the function returns.
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Configure Line"));
  auto* form = new QFormLayout(&dlg);
  auto* speed = new QComboBox(&dlg);
  for (int s : {9600, 19200, 38400, 57600, 115200, 230400})
    speed->addItem(QString::number(s), s);
  // findData gives -1 for a speed that is not in the list, and max turns this into the first item:
  // 14400 would show as 9600, and OK would then store 9600.
  speed->setCurrentIndex(std::max(0, speed->findData(config.speed)));
  auto* flow = new QCheckBox(QStringLiteral("Hardware flow control (RTS/CTS)"), &dlg);
  flow->setChecked(config.hardwareFlow);
  auto* init = new QLineEdit(QString::fromStdString(config.init), &dlg);
  init->setMaxLength(60);
  auto* dialTone = new QCheckBox(QStringLiteral("Wait for dial tone before dialing"), &dlg);
  dialTone->setChecked(config.waitDialTone);
  auto* limit = new QSpinBox(&dlg);
  // The range has to be set before the value: a QSpinBox starts with 0 to 99 and would cut a limit
  // of 120 to 99.
  limit->setRange(kMinSetupLimitS, kMaxSetupLimitS);
  limit->setValue(config.setupLimitS);
  limit->setSuffix(QStringLiteral(" s"));
  form->addRow(QStringLiteral("Speed (bit/s):"), speed);
  form->addRow(QString(), flow);
  form->addRow(QStringLiteral("Init string:"), init);
  form->addRow(QString(), dialTone);
  form->addRow(QStringLiteral("Cancel the call if not connected within:"), limit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  // The OK button does not close the dialog by itself. After a refused init string the handler
  // returns without accept, and the user can correct the text.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
    if (!IsValidInitString(init->text().toStdString())) {
      UiBridge().MessageBox(InitRefusedText(init->text().toStdString()), MsgIcon::Exclamation,
                            MB_OK_ONLY);
      return;
    }
    dlg.accept();
  });
  if (dlg.exec() != QDialog::Accepted)
    return false;
  // The caller's config is first written here, so Cancel leaves it as it was.
  config.speed = speed->currentData().toInt();
  config.hardwareFlow = flow->isChecked();
  config.init = init->text().toStdString();
  config.waitDialTone = dialTone->isChecked();
  config.setupLimitS = limit->value();
  return true;
}

// --- Dialing Properties ---

bool EditDialingLocations(QWidget* parent, Locations& locations) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Dialing Properties"));
  auto* form = new QFormLayout(&dlg);
  auto* which = new QComboBox(&dlg);
  auto* name = new QLineEdit(&dlg);
  auto* country = new QComboBox(&dlg);
  // The visible text is name and calling code, while the item's data is the ISO code; store() uses
  // the latter to look the country up again.
  for (const Country& c : Countries())
    country->addItem(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(c.name)).arg(c.code),
                     QString::fromUtf8(c.iso));
  auto* area = new QLineEdit(&dlg);
  auto* local = new QLineEdit(&dlg);
  auto* longDistance = new QLineEdit(&dlg);
  auto* pulse = new QCheckBox(QStringLiteral("Pulse dialing"), &dlg);
  form->addRow(QStringLiteral("I am dialing from:"), which);
  form->addRow(QStringLiteral("Location name:"), name);
  form->addRow(QStringLiteral("Country:"), country);
  form->addRow(QStringLiteral("Area code:"), area);
  form->addRow(QStringLiteral("Outside line for local calls:"), local);
  form->addRow(QStringLiteral("Outside line for long distance calls:"), longDistance);
  form->addRow(QString(), pulse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  auto* newButton =
      buttons->addButton(QStringLiteral("New Location"), QDialogButtonBox::ActionRole);
  form->addRow(buttons);

  // Everything below works on this copy. The variable shown is the index of the location whose
  // values are in the fields, or -1 when the fields belong to none.
  Locations edited = locations;
  int shown = -1;
  // Takes the fields back into the location they came from. With shown at -1 it does nothing,
  // which keeps the still blank fields of the first show() from overwriting a location. A country
  // that cannot be found leaves the stored code as it is.
  auto store = [&] {
    if (shown < 0 || shown >= static_cast<int>(edited.list.size()))
      return;
    Location& l = edited.list[static_cast<size_t>(shown)];
    l.name = name->text().toStdString();
    const Country* c = FindCountryIso(country->currentData().toString().toStdString());
    l.country = c ? c->code : l.country;
    l.area = area->text().toStdString();
    l.localAccess = local->text().toStdString();
    l.longDistanceAccess = longDistance->text().toStdString();
    l.pulse = pulse->isChecked();
  };
  // Saves the fields of the location shown so far before it loads the next, so changes survive a
  // switch in the list. The index is used directly and has to lie within the list.
  auto show = [&](int index) {
    store();
    shown = index;
    const Location& l = edited.list[static_cast<size_t>(index)];
    name->setText(QString::fromStdString(l.name));
    const Country* c = FindCountry(l.country);
    country->setCurrentIndex(c ? country->findData(QString::fromUtf8(c->iso)) : 0);
    area->setText(QString::fromStdString(l.area));
    local->setText(QString::fromStdString(l.localAccess));
    longDistance->setText(QString::fromStdString(l.longDistanceAccess));
    pulse->setChecked(l.pulse);
  };
  auto fillWhich = [&] {
    // clear() and the first addItem() change the current index; with the signals blocked these
    // passing states are not announced.
    which->blockSignals(true);
    which->clear();
    for (const Location& l : edited.list)
      which->addItem(QString::fromStdString(l.name));
    which->setCurrentIndex(static_cast<int>(edited.current));
    which->blockSignals(false);
  };
  fillWhich();
  // Requires at least one location and a current index within the list, as the index is used as it
  // is.
  show(static_cast<int>(edited.current));
  // The lambdas may capture the locals by reference because they run only during exec, while this
  // function is still active.
  QObject::connect(which, QOverload<int>::of(&QComboBox::activated), &dlg, [&](int index) {
    show(index);
    edited.current = static_cast<size_t>(index);
  });
  QObject::connect(newButton, &QAbstractButton::clicked, &dlg, [&] {
    // Saves the fields first, since the new location starts as a copy of the current one and
    // should contain what was just typed. With two locations the new one is called "New Location
    // 3" and gets index 2.
    store();
    Location l = edited.list[edited.current];
    l.name = "New Location " + std::to_string(edited.list.size() + 1);
    edited.list.push_back(l);
    edited.current = edited.list.size() - 1;
    // The fields have been saved above, so the store() inside show() is switched off for this
    // change.
    shown = -1;
    fillWhich();
    show(static_cast<int>(edited.current));
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
    // Brings the fields into the copy first, so that the check also covers the text typed last.
    // The loop then tests all locations, not only the one on display.
    store();
    for (const Location& l : edited.list) {
      std::string cleaned;
      // Only the result of CleanDialString counts here; the cleaned text is thrown away and the
      // access codes stay as typed. An empty area code passes, as does "030", while "03-0" is
      // refused.
      if (l.name.empty() || !CleanDialString(l.localAccess, &cleaned) ||
          !CleanDialString(l.longDistanceAccess, &cleaned) ||
          l.area.find_first_not_of("0123456789") != std::string::npos) {
        UiBridge().MessageBox("Each location needs a name; the area code takes digits and the "
                              "outside-line codes dial characters only.",
                              MsgIcon::Exclamation, MB_OK_ONLY);
        return;
      }
    }
    dlg.accept();
  });
  if (dlg.exec() != QDialog::Accepted)
    return false;
  // Replaces the caller's list as a whole. On Cancel the added locations and the change of the
  // current one are dropped along with the edits.
  locations = edited;
  return true;
}
