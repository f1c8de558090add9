#include "forms/extension/ClipColpForms.h"

#include "fieldmap/FieldMapper.h"
#include "forms/base/TxtFileSelect.h"
#include "screens/ChildFrame.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>

CClipColpForm::CClipColpForm(const ExtensionFormDef& def, ClipColpTable table, CPC470Doc* doc)
    : CExtJackPagedForm(def, doc), m_table(table) {
  m_btnimport = Controls().button(IDC_FORM_IMPORT);
  m_btnexport = Controls().button(IDC_FORM_EXPORT);
  if (m_btnimport)
    connect(m_btnimport, &QAbstractButton::clicked, this, [this] { OnButtonImport(); });
  if (m_btnexport)
    connect(m_btnexport, &QAbstractButton::clicked, this, [this] { OnButtonExport(); });
}

void CClipColpForm::OnInitialUpdate() {
  CExtJackPagedForm::OnInitialUpdate();
  SetButtonCaption(m_btnimport, "ButtonImport");
  SetButtonCaption(m_btnexport, "ButtonExport");
}

void CClipColpForm::OnPageEntered(int k) {
  CExtJackPagedForm::OnPageEntered(k);
  // Every page describes its columns with the lines of the first.
  m_grid.LoadDescriptions(Pages().front());
}

bool CClipColpForm::ChooseTxtFile(bool open) {
  // A value the grid refuses goes back to the stored one; the file takes the working image.
  if (m_grid.m_edit != nullptr)
    m_grid.EndEdit(1, 0);
  CPC470Doc* doc = GetDocument();
  return doc != nullptr && SelectTxtFile(this, m_txtpath, open, TxtFileFilters(*doc));
}

void CClipColpForm::OnButtonExport() {
  if (ChooseTxtFile(false))
    ExportTxtFile();
}

void CClipColpForm::OnButtonImport() {
  if (ChooseTxtFile(true))
    ImportTxtFile();
}

int CClipColpForm::ExportTxtFile() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 1;
  std::vector<std::string> lines;
  int unreadable = 0;
  if (ClipColpExportLines(*doc->m_mapper, doc->m_workData, m_table, lines, unreadable) != 0) {
    ReportCsvQuoteFailure();
    return 1;
  }
  // The file is written beside its target and takes its place only when complete: a failure
  // leaves an earlier file of that name as it was.
  CTxtFileWriter writer;
  int cause = writer.Create(m_txtpath);
  for (size_t i = 0; cause == 0 && i < lines.size(); ++i)
    cause = writer.WriteLine(lines[i]);
  if (cause == 0)
    cause = writer.Finish();
  if (cause != 0) {
    writer.Abandon();
    ReportTxtFileError(cause, m_txtpath);
    return 1;
  }
  ReportUnreadEntries(unreadable);
  return 1;
}

int CClipColpForm::ImportTxtFile() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 1;
  std::vector<std::string> lines;
  if (const int cause = ReadTxtFileLines(m_txtpath, lines); cause != 0) {
    ReportTxtFileError(cause, m_txtpath);
    return 1;
  }
  CClipColpImport import(m_table);
  for (const std::string& line : lines)
    if (import.AddLine(line) != 0) {
      ReportCsvQuoteFailure(); // nothing stored
      return 1;
    }
  const int faulty = import.Store(*doc->m_mapper);
  if (faulty < 0) {
    // messages: 20001
    UiBridge().MessageBox(GetMessageText(20001), MsgIcon::Exclamation, MB_OK_ONLY);
    return 1; // the working image is as it was
  }
  m_grid.SetRedraw(false);
  m_grid.Reload(CurrentTitle(), 1, 0, 0, 0);
  m_grid.SetRedraw(true);
  ReportFaultyLines(faulty);
  // OK and Apply write the screen, whether or not a line was good.
  if (CChildFrame* frame = GetParentFrame())
    frame->m_bModified = 1;
  return 1;
}

CViewIsdnExtCLIPCOLP::CViewIsdnExtCLIPCOLP(CPC470Doc* doc)
    : CClipColpForm(*FindExtensionFormDef("CViewIsdnExtCLIPCOLP"), ClipColpTable::Isdn, doc) {}

CViewExtJackCLIPCOLP::CViewExtJackCLIPCOLP(CPC470Doc* doc)
    : CClipColpForm(*FindExtensionFormDef("CViewExtJackCLIPCOLP"), ClipColpTable::Jack, doc) {}

void CViewExtJackCLIPCOLP::JumpTarget(const std::string& entryText, int& page, ItemJump& how) {
  CPagedForm::JumpTarget(entryText, page, how);
  if (page < 0)
    page = m_page; // a section of no page keeps the page shown
  how = ItemJump::Column;
}
