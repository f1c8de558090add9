#pragma once
// The system speed-dial form: the 700 entries of the table on seven pages of 100, with the
// Handling button that opens the call handling table, the export and import of the whole table
// as a text file, and a commit that records which entries changed so that an online commit
// writes only their element ranges.

#include "forms/base/PagedForm.h"

#include <QPointer>
#include <string>

class QAbstractButton;

class CViewSysSpeedDial : public CPagedForm {
  Q_OBJECT
public:
  explicit CViewSysSpeedDial(CPC470Doc* doc);

  void OnInitialUpdate() override;

  // Opens or activates the call handling table and gives the focus back to the grid.
  void OnButtonHandling();
  void OnButtonImport();
  void OnButtonExport();

  // The file dialog: fileName starts the dialog and receives the chosen name; open 1 for
  // opening, 0 for saving. 1 when the user confirmed.
  int SelectTxtFile(std::string& fileName, int open);
  // Writes every entry of the working image to m_txtpath (reports what went wrong). 0, or the
  // file-error cause, or 2 for a field that could not be quoted.
  int ExportTxtFile();
  // Reads m_txtpath into the working image (reports what went wrong). 0, or the file-error
  // cause, or 2 for a field whose quotes could not be made single.
  int ImportTxtFile();
  // Records the entries whose elements differ between the committed and the working image:
  // each run of consecutive changed entries extends the record it continues, else becomes a
  // record of its own.
  void CollectChangedEntries();

  QPointer<QAbstractButton> m_btnimport;
  QPointer<QAbstractButton> m_btnhandling;
  QPointer<QAbstractButton> m_btnexport;
  std::string m_txtpath; // the file last chosen for Import or Export

protected:
  void BeforeCommit() override { CollectChangedEntries(); }
  int WriteCommitToPbx() override { return WriteChangedRangesToPbx(); }
  void RefreshGrid() override;
  void JumpTarget(const std::string& entryText, int& page, ItemJump& how) override;
  void OnPageEntered(int k) override;
};

// The form's row of the System forms.
const SettingFormDef& SpeedDialFormDef();
