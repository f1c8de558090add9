#pragma once
// The "Dial" dialog (template 245) of the PC's own call to a remote exchange: where to dial
// (country, area code, number, the telephone book, the exchange's password), how to dial (the
// canonical form, the dialling location, Dialing Properties), and the interface (a modem line
// with Configure Line, or the ISDN interface). A control table that forwards to the state
// machine CDialCall (link/DialCall.h). The telephony manager runs it (InstallDialDialog) and
// holds it while it runs, to send the password and to close it at a hang-up.

#include "link/DialCall.h"
#include "link/PbxListener.h"
#include "link/ZbTelephonyApi.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <string>

class CDialDlg : public CMachineDialog,
                 public CPbxListener,
                 public CDialCall::IView,
                 public IDialDialog {
  Q_OBJECT

public:
  enum {
    IDC_COUNTRY = 1000,
    IDC_LINE = 1001,
    IDC_CONFIGURE_LINE = 1002,
    IDC_DIAL_PROPERTIES = 1003,
    IDC_PHONE_NUMBER = 1004,
    IDC_DIAL = 1005,
    IDC_AREA_CODE = 1006,
    IDC_CALLING_CARD = 1007,
    IDC_USE_COUNTRY_AREA = 1008,
    IDC_LOCATION = 1009,
    IDC_CANONICAL = 1010,
    IDC_DISPLAYABLE = 1011,
    IDC_DIALABLE = 1012,
    IDC_COUNTRY_LABEL = 1013,
    IDC_AREA_LABEL = 1014,
    IDC_NUMBER_LABEL = 1015,
    IDC_LOCATION_LABEL = 1016,
    IDC_CARD_LABEL = 1017,
    IDC_LINE_LABEL = 1018,
    IDC_LINE_ICON = 1022,
    IDC_CAPI_LABEL = 1023,
    IDC_USE_CAPI = 1024,
    IDC_PASSWORD_LABEL = 1028,
    IDC_PASSWORD = 1029,
    IDC_SAVE_PASSWORD = 1031,
    IDC_TEL_BOOK = 1039,
    IDC_WHERE_GROUP = 1102,
    IDC_HOW_GROUP = 1103,
    IDC_USING_GROUP = 1104,
    IDC_CANCEL = 1290,
  };

  explicit CDialDlg(CTelephonyApi& api, QWidget* parent = nullptr);
  ~CDialDlg() override;

  // Texts from "ConnectDirectRemote", then the machine's opening (which may end the dialog at
  // once: DoModal then runs no loop).
  void OnInitDialog() override;

  CDialCall& Machine() { return m_machine; }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;
  // CDialCall::IView
  void Refresh() override;
  bool EditDevConfig(zb::modem::DevConfig& config) override;
  bool EditLocations(zb::modem::Locations& locations) override;
  // IDialDialog
  void SendPassword() override;
  void PostCommand(int id) override;

  void reject() override;

  // The editors of Configure Line and Dialing Properties and the telephone book; tests replace
  // them (null: the program's own).
  using ConfigEditor = std::function<bool(QWidget*, zb::modem::DevConfig&)>;
  using LocationsEditor = std::function<bool(QWidget*, zb::modem::Locations&)>;
  static void SetEditors(ConfigEditor config, LocationsEditor locations);

protected:
  // The manager no longer holds the dialog.
  void OnEnd() override;

private:
  void OnCommand(int id);

  CTelephonyApi& m_api;
  CDialCall m_machine;
  bool m_open = false; // from OnInitDialog to the end
  bool m_refreshing = false;
};

// Registers the dial dialog (kDialDialogClass, for the program's telephony manager), installs the
// manager's event pump and the wake of the modem layer's events (a queued call on the
// user-interface thread).
void InstallDialDialog();

// The program's own editors: Configure Line and Dialing Properties.
bool EditModemConfig(QWidget* parent, zb::modem::DevConfig& config);
bool EditDialingLocations(QWidget* parent, zb::modem::Locations& locations);
