// sections: "SubMessage"
#include "editors/ui/ViewMessageEdit.h"

#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/TextFile.h"

CViewMessageEdit::CViewMessageEdit(CPC470Doc* doc)
    : CTextFileEditView(doc, "SubMessage", "MessageEdit") {}

bool CViewMessageEdit::LoadMessageFile() {
  // SaveFile writes to this path, so it is set even when the file cannot be read.
  m_filePath = AppPaths().FolderFile("Message.txt");
  std::vector<std::string> lines;
  if (!ReadTextFileLines(m_filePath, lines))
    lines.clear(); // a missing file: only the caption row, and a save writes an empty file
  m_file = ReadMessageEditLines(lines);
  std::vector<std::pair<std::string, std::string>> rows;
  for (size_t i = 0; i < m_file.m_lineKinds.size(); ++i)
    if (m_file.m_lineKinds[i] == 0)
      rows.emplace_back(m_file.m_lineHeads[i], m_file.m_lineTexts[i]);
  FillGrid(rows);
  return true;
}

// Passes the texts in grid order, which is the order of the kind 0 lines, together with the m_file
// kept from loading. Reordering rows would pair texts with the wrong lines.
std::string CViewMessageEdit::FileContent() {
  std::vector<std::string> rows;
  for (int r = 0; r < m_grid.GetDataRowCount(); ++r)
    rows.push_back(m_grid.GetCellText(r, 1));
  return WriteMessageEditFile(m_file, rows);
}

std::string MessageEditCaption() {
  const CLngSection* s = FindLngSection("SubMessage");
  return s != nullptr ? s->GetValue("Title", std::string("Sub-Message Edit"))
                      : std::string("Sub-Message Edit");
}
