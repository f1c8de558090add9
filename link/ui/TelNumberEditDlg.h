#pragma once
// The entry dialog of the telephone book: one name and one telephone number. Its texts come from
// language section "TelNumberAdd" when it opens with an empty name, else from "TelNumberEdit".
// The edits take no control characters (a line break or tab would split the entry in the book
// file or in the list; a refused key or paste beeps), the name at most 256 characters, the
// number at most 32. OK ends it only with both texts given.

#include "platform/qt/MachineDialog.h"

#include <string>

class CTelNumberEditDlg : public CMachineDialog {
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

  // DoModal: ID_OK or ID_CANCEL (Escape, the close box and Cancel).
  // Texts, limits, the given name and number, focus on the name edit.
  void OnInitDialog() override;
  void OnOK();

  // The section the texts come from.
  const char* SectionName() const;

  // The texts as given, and after OK as typed (both non-empty then).
  std::string m_name;
  std::string m_number;
};
