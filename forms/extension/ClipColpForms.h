#pragma once
// The CLIP/COLP number forms: the seven entries of CLIP and COLP numbers (each a business and a
// private number) of a port on each page, the two ISDN extension ports on screen 6 and twelve
// extension jack ports on screen 10, with the row copy buttons and a header grid whose layout
// all pages of a form share. Both forms exchange the whole table of their ports with a text
// file (forms/extension/ClipColpText.h). Leaving a page runs no check; every page shows the
// description lines of the first page.

#include "forms/extension/ClipColpText.h"
#include "forms/extension/ExtJackForms.h"

class CClipColpForm : public CExtJackPagedForm {
  Q_OBJECT
public:
  CClipColpForm(const ExtensionFormDef& def, ClipColpTable table, CPC470Doc* doc);

  void OnInitialUpdate() override;

  // Ends an open cell edit, lets the user choose the file and exports to it or imports it.
  void OnButtonExport();
  void OnButtonImport();
  // Writes the whole table of the form's ports from the working image to m_txtpath. 1.
  int ExportTxtFile();
  // Reads m_txtpath into the working image: the entries it gives, every other entry of the
  // form's ports emptied. 1.
  int ImportTxtFile();

  ClipColpTable Table() const { return m_table; }

  QPointer<QAbstractButton> m_btnimport;
  QPointer<QAbstractButton> m_btnexport;
  // The file last chosen in this form: where the next file dialog starts.
  std::string m_txtpath;

protected:
  void OnPageEntered(int k) override;

private:
  // Ends an open cell edit and lets the user choose the file (starting at m_txtpath, which
  // receives the choice). True when a file was chosen.
  bool ChooseTxtFile(bool open);

  ClipColpTable m_table;
};

// The two ISDN extension ports: the first page's section shows page 0, any other page 1.
class CViewIsdnExtCLIPCOLP : public CClipColpForm {
  Q_OBJECT
public:
  explicit CViewIsdnExtCLIPCOLP(CPC470Doc* doc);
};

// The twelve extension jack ports: a jump shows the page of its section; another section keeps
// the page shown.
class CViewExtJackCLIPCOLP : public CClipColpForm {
  Q_OBJECT
public:
  explicit CViewExtJackCLIPCOLP(CPC470Doc* doc);

protected:
  void JumpTarget(const std::string& entryText, int& page, ItemJump& how) override;
};
