#pragma once
// The software install dialog (template 233, "Software Install"): the connection choice, the
// version line, the file, the status, the progress bar and File Load, Start, Reconnect, Cancel.
// A control table that forwards to the install's state machine (CSoftInstall) and fires its
// timers. Made on the runner's stack without a parent and run with DoModal; the program-wide
// reader and image (theRomSoftReader, theRomImage) offer the last file read at once.
//
// Esc, Enter and the close box never close it: only Cancel (cancel result) or Start after the
// install has completed (OK result) end it.

#include "maintenance/software/SoftInstall.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <string>

class CRomImage;
class CRomSoftReader;

class CSoftInstallDlg : public CMachineDialog, public CSoftInstall::IView {
  Q_OBJECT
public:
  enum {
    IDC_FILE_LOAD = 1028,
    IDC_START = 1268,
    IDC_VERSION = 1269,
    IDC_PROGRESS = 1270,
    IDC_STATUS = 1271,
    IDC_RECONNECT = 1272,
    IDC_CANCEL = 1273,
    IDC_FILE_NAME = 1276,
    IDC_LOCAL = 1301,
    IDC_REMOTE = 1302,
    IDC_DIRECT = 1303,
    IDC_CONNECT_GROUP = 1304,
  };

  explicit CSoftInstallDlg(QWidget* parent = nullptr);
  CSoftInstallDlg(CRomSoftReader& reader, CRomImage& image, QWidget* parent = nullptr);

  // Texts, the connection choice, the file shown.
  void OnInitDialog() override;

  void OnFileLoad();
  void OnStart();
  void OnReconnect();
  void OnCancel();
  // The checked radio: 0 local, 1 remote, 2 direct.
  int Choice() const override;

  // The open-file dialog and the connect step; tests put their own in their place. Without one,
  // the connect step runs the command of the choice (Local: the local connect, Remote: the
  // relayed connection) from the command table, or places the PC's own call (Direct Remote).
  std::function<std::string()> m_chooseFile;
  std::function<bool(int, bool)> m_connect;

  CSoftInstall& Install() { return m_install; }

  // CSoftInstall::IView
  void EnableButtons(bool fileLoad, bool start, bool reconnect, bool cancel) override;
  void SetStatusText(const std::string& text) override;
  void SetCaptionText(const std::string& text) override;
  void SetFileText(const std::string& text) override;
  void SetProgressRange(int maximum) override;
  void SetProgress(int position) override;
  void SetStartCaption(const std::string& text) override;
  void ArmReadTimer() override;
  bool Connect(int choice, bool reconnect) override;
  void EnableChoice(bool on) override;

private:
  CSoftInstall m_install;
  bool m_choiceAllowed[3] = {true, true, true};
};
