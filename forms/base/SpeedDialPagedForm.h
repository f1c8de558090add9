#pragma once
// The speed-dial forms of both levels: the first entries of the system speed-dial table on pages
// of 100 (all 700 on seven pages at the full level, 500 on five at the limited level), the export
// and import of those entries as a text file (screens/model/SpeedDialTxt.h, one page digit a page
// the form has), and a commit that records which entries of the whole table changed so that an
// online commit writes only their element ranges. The description lines are those of the first
// page, but after a jump to an item, which shows those of the page jumped to.

#include "forms/base/PagedForm.h"

#include <QPointer>
#include <string>
#include <vector>

class QAbstractButton;

class CSpeedDialPagedForm : public CPagedForm {
  Q_OBJECT
public:
  // entries: the entries the pages show and the text file holds (100 a page).
  CSpeedDialPagedForm(const SettingFormDef& def, std::vector<FormPage> pages, int entries,
                      CPC470Doc* doc);

  void OnInitialUpdate() override;

  void OnButtonImport();
  void OnButtonExport();

  // The file dialog: fileName starts the dialog and receives the chosen name; open 1 for
  // opening, 0 for saving. 1 when the user confirmed.
  int SelectTxtFile(std::string& fileName, int open);
  // Writes the form's entries of the working image to m_txtpath (reports what went wrong). 0,
  // or the file-error cause, or 2 for a field that could not be quoted.
  int ExportTxtFile();
  // Reads m_txtpath into the form's entries of the working image (reports what went wrong); the
  // entries beyond the form's stay as they are. 0, or the file-error cause, or 2 for a field
  // whose quotes could not be made single.
  int ImportTxtFile();
  // Records the entries of the whole table whose elements differ between the committed and the
  // working image: each run of consecutive changed entries extends the record it continues,
  // else becomes a record of its own.
  void CollectChangedEntries();

  int Entries() const { return m_entries; }

  QPointer<QAbstractButton> m_btnimport;
  QPointer<QAbstractButton> m_btnexport;
  std::string m_txtpath; // the file last chosen for Import or Export

protected:
  void BeforeCommit() override { CollectChangedEntries(); }
  int WriteCommitToPbx() override { return WriteChangedRangesToPbx(); }
  void RefreshGrid() override;
  void JumpTarget(const std::string& entryText, int& page, ItemJump& how) override;
  void OnPageEntered(int k) override;

private:
  int m_entries;
};
