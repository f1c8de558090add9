// sections: "SysDataEdit"
#include "editors/ui/ViewSysDataEdit.h"

#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <cstdio>
#include <unistd.h>

CViewSysDataEdit::CViewSysDataEdit(CPC470Doc* doc)
    : CTextFileEditView(doc, "SysDataEdit", "SysDataEdit") {}

bool CViewSysDataEdit::LoadSysDataFile() {
  m_filePath = AppPaths().FolderFile("SystemData.txt");
  std::vector<std::string> lines;
  if (!ReadTextFileLines(m_filePath, lines)) {
    // The cause is looked up only once the read has failed: a missing path gives not found, an
    // existing one without read permission gives access denied, and the rest get the generic
    // error.
    const int cause = ::access(m_filePath.c_str(), F_OK) != 0   ? FILE_ERR_NOT_FOUND
                      : ::access(m_filePath.c_str(), R_OK) != 0 ? FILE_ERR_ACCESS_DENIED
                                                                : FILE_ERR_GENERIC;
    UiBridge().MessageBox(FileErrorText(cause, m_filePath), MsgIcon::Exclamation, MB_OK_ONLY);
    return false;
  }
  m_file = ReadSysDataEditLines(lines);
  std::vector<std::pair<std::string, std::string>> rows;
  // The number is the row's position counted from 1, not a line number of the file, so the first
  // row shows 00001.
  for (size_t n = 0; n < m_file.m_rows.size(); ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", static_cast<int>(n + 1));
    rows.emplace_back(number, m_file.m_rows[n]);
  }
  FillGrid(rows);
  return true;
}

// Takes only the text column, in grid order, and hands it over with the m_file of the last
// successful load, whose m_rows filled the grid in that same order.
std::string CViewSysDataEdit::FileContent() {
  std::vector<std::string> rows;
  for (int r = 0; r < m_grid.GetDataRowCount(); ++r)
    rows.push_back(m_grid.GetCellText(r, 1));
  return WriteSysDataEditFile(m_file, rows);
}

std::string SysDataEditCaption() {
  const CLngSection* s = FindLngSection("SysDataEdit");
  return s != nullptr ? s->GetValue("Title", std::string("SystemData Edit"))
                      : std::string("SystemData Edit");
}
