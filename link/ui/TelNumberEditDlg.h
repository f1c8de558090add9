#pragma once
// The entry dialog of the telephone book: one name and one telephone number. Its texts come from
// language section "TelNumberAdd" when it opens with an empty name, else from "TelNumberEdit".
// The edits take no control characters (a line break or tab would split the entry in the book
// file or in the list; a refused key or paste beeps), the name at most 256 characters, the
// number at most 32. OK ends it only with both texts given.

#include "platform/qt/DialogTemplate.h"

#include <QDialog>
#include <string>

class CTelNumberEditDlg : public QDialog {
  Q_OBJECT

public:
  enum {
    IDC_OK = 1,
    IDC_CANCEL = 2,
    IDC_NAME_LABEL = 1163,
    IDC_NUMBER_LABEL = 1164,
    IDC_NAME = 1165,
    IDC_NUMBER = 1166,
  };

  CTelNumberEditDlg(QWidget* parent, const std::string& name, const std::string& number);

  // ID_OK or ID_CANCEL (shell/UiBridge.h).
  int DoModal();
  // Texts, limits, the given name and number, focus on the name edit. DoModal calls it; tests
  // that drive the dialog without a modal loop call it themselves.
  void OnInitDialog();
  void OnOK();

  // The section the texts come from.
  const char* SectionName() const;
  const zb::DialogBuilder& Controls() const { return m_controls; }
  int Result() const { return m_result; }

  void reject() override;

  // The texts as given, and after OK as typed (both non-empty then).
  std::string m_name;
  std::string m_number;

private:
  void EndDialog(int result);

  zb::DialogBuilder m_controls;
  int m_result = 2; // ID_CANCEL
};
