// sections: "ScreenList" "ScreenEdit"
#include "editors/ui/ScreenList.h"

#include "editors/ui/GridTextForm.h"
#include "screens/model/PC470Doc.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

// A free function, so the command that opens the list can ask for the caption before a list
// exists.
std::string ScreenListCaption() {
  const CLngSection* s = FindLngSection("ScreenList");
  return s != nullptr ? s->GetValue("Title", std::string("Screen List"))
                      : std::string("Screen List");
}

std::string EditScreenCaption(const std::string& description) {
  const CLngSection* s = FindLngSection("ScreenEdit");
  const std::string title =
      s != nullptr ? s->GetValue("Title", std::string()) : std::string("Screen Edit");
  return title + " - " + description;
}

CZbScreenList::CZbScreenList(CPC470Doc* doc)
    : CNumberedListForm(doc, IDC_EDIT, IDC_CANCEL, IDC_GRID) {}

void CZbScreenList::OnInitialUpdate() {
  m_section = "Systemdata\\Screen List";
  SetSectionTexts("ScreenList");
  // Every section of the table by its title, or its name when it has none.
  const CLngTable& table = FrameState().m_lngTable;
  // One entry for each section, in table order. OnButtonEdit takes the row less one as the
  // section's index, so leaving out or sorting entries would open the wrong section.
  std::vector<std::string> descriptions;
  for (int n = 0; n < table.GetLngSectionCount(); ++n) {
    const CLngSection* s = table.GetLngSection(n);
    descriptions.push_back(s->m_strTitle.empty() ? s->m_strName : s->m_strTitle);
  }
  FillList(EditorText("ScreenList", "ScreenID", "Screen ID"),
           EditorText("ScreenList", "Description", "Description"), descriptions);
}

void CZbScreenList::OnButtonEdit() {
  const int row = m_grid.GetRowSel();
  // Row 0 holds the captions, so a selection there opens nothing.
  if (row < 1 || row >= m_grid.GetRows())
    return;
  // Set before the view is opened, because a new editor reads the index through a pointer during
  // its initial update. Row 3 stands for section 2.
  FrameState().m_editScreenIndex = row - 1;
  m_grid.SetCol(1);
  const std::string description = m_grid.GetTextMatrix(row, 1);
  if (CPC470Doc* doc = GetDocument())
    doc->OpenView("CChildFrame", "CZbEditScreen", EditScreenCaption(description));
}
