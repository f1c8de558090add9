// sections: "HelpList" "HelpEdit"
#include "help/ui/HelpList.h"

#include "help/HelpTexts.h"
#include "screens/model/PC470Doc.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

namespace {

// The key's text of a section; empty without the section or the key.
std::string SectionText(const char* section, const char* key) {
  const CLngSection* s = FindLngSection(section);
  return s != nullptr ? s->GetValue(key, std::string()) : std::string();
}

// An empty text takes the fallback as well, so a key that is there without a value still gives its
// column a caption.
std::string TextOr(const std::string& text, const char* fallback) {
  return text.empty() ? std::string(fallback) : text;
}

} // namespace

std::string HelpEditCaption(const std::string& description) {
  const std::string title =
      FindLngSection("HelpEdit") != nullptr ? SectionText("HelpEdit", "Title") : "Help Edit";
  return title + " - " + description;
}

// The pointer itself is kept, so the int it points to must outlive the form; a null one is allowed
// and is checked in OnButtonEdit.
CZbHelpList::CZbHelpList(CPC470Doc* doc, int* editIndex)
    : CNumberedListForm(doc, IDC_EDIT, IDC_CANCEL, IDC_GRID), m_editIndex(editIndex) {}

void CZbHelpList::OnInitialUpdate() {
  m_section = "Systemdata\\Help List";
  SetSectionTexts("HelpList");
  std::vector<std::string> lines;
  if (!ReadTextFileLines(AppPaths().FolderFile("easyhelp.txt"), lines)) {
    UiBridge().MessageBox("Open Error", MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  std::vector<std::string> descriptions;
  // The descriptions keep the order of the headers, because OnButtonEdit turns a grid row back
  // into an entry index by position alone.
  for (const HelpHeader& h : ListHelpHeaders(lines))
    descriptions.push_back(h.description);
  FillList(TextOr(SectionText("HelpList", "HelpID"), "Screen ID"),
           TextOr(SectionText("HelpList", "Description"), "Description"), descriptions);
}

void CZbHelpList::OnButtonEdit() {
  const int row = m_grid.GetRowSel();
  // The caption row, or a list without entries: nothing to edit.
  if (row < 1 || row >= m_grid.GetRows())
    return;
  // Row 0 is the caption row, so row 3 stores index 2. The index is written before OpenView, since
  // the editor reads it while it builds itself.
  if (m_editIndex != nullptr)
    *m_editIndex = row - 1;
  m_grid.SetCol(1);
  const std::string description = m_grid.GetTextMatrix(row, 1);
  if (CPC470Doc* doc = GetDocument())
    doc->OpenView("CChildFrame", "CZbEditHelp", HelpEditCaption(description));
}
