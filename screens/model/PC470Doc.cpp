/*
 * Ties the two data images, the screen description and the field mapper into one document, and
 * registers it as the one screen items work on. Item reads and writes arrive through the mapper
 * and extension calls, which pass to CFieldMapper. The static item tables, indexed by screen id,
 * answer which screens touch the same data, and the title patterns lead a label lookup to its
 * language section. Views register in a list that UpdateAllViews walks to announce changes.
 */
#include "screens/model/PC470Doc.h"

#include "shell/FrameState.h"
#include "shell/UiBridge.h"
#include "fieldmap/FieldMapper.h"
#include "screens/model/ScreenDefs.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Ids 10001 to 10060 map to rows 0 to 59 of the item tables. The range and the 60 rows have to
// change together, because knownScreen is the check made before indexing.
constexpr int kFirstScreenId = 10001;
constexpr int kLastScreenId = 10060;

bool knownScreen(int id) {
  return id >= kFirstScreenId && id <= kLastScreenId;
}

// The ids of one row up to its first -1.
std::vector<int> rowIds(const int (&row)[32]) {
  // A row with no -1 is also valid: the loop then ends after all 32 entries.
  std::vector<int> out;
  for (int v : row) {
    if (v == -1)
      break;
    out.push_back(v);
  }
  return out;
}

// A longer pattern must stand before a shorter one it contains. With "Dss Console Dss2" placed
// first, the title "Dss Console Dss2 Co" would get the section "Dss Console Dss" instead of "Dss
// Console Co".
struct TitlePattern {
  const char* pattern;
  const char* section; // null: the pattern itself
};

// Tested in this order; the first pattern the title contains names the section.
constexpr TitlePattern kTitlePatterns[] = {
    {"Ext. Jack CLIP/COLP Number", nullptr},
    {"Ext. ISDN CLIP/COLP Number", nullptr},
    {"Ext. Jack Flexible Co Button", nullptr},
    {"LIMT Flexible Co Button", nullptr},
    {"Ext. Jack Flexible Pf Button", nullptr},
    {"Ext. Jack Flexible Pf Station", nullptr},
    {"LIMT Flexible Pf Button", nullptr},
    {"LIMT Flexible Pf Station", nullptr},
    {"Dss Console Dss2 Co", "Dss Console Co"},
    {"Dss Console Dss2 Pf", "Dss Console Pf"},
    {"Dss Console Dss2", "Dss Console Dss"},
    {"Dss Console Dss3 Co", "Dss Console Co"},
    {"Dss Console Dss3 Pf", "Dss Console Pf"},
    {"Dss Console Dss3", "Dss Console Dss"},
    {"Dss Console Dss4 Co", "Dss Console Co"},
    {"Dss Console Dss4 Pf", "Dss Console Pf"},
    {"Dss Console Dss4", "Dss Console Dss"},
    {"LIMT Dss Console 2 Co", "LIMT Dss Console Co"},
    {"LIMT Dss Console 2 Pf", "LIMT Dss Console Pf"},
    {"LIMT Dss Console 2", "LIMT Dss Console"},
    {"LIMT Dss Console 3 Co", "LIMT Dss Console Co"},
    {"LIMT Dss Console 3 Pf", "LIMT Dss Console Pf"},
    {"LIMT Dss Console 3", "LIMT Dss Console"},
    {"LIMT Dss Console 4 Co", "LIMT Dss Console Co"},
    {"LIMT Dss Console 4 Pf", "LIMT Dss Console Pf"},
    {"LIMT Dss Console 4", "LIMT Dss Console"},
};
// Stops the build when an entry is added or dropped without this count being changed too.
static_assert(std::size(kTitlePatterns) == 26);

} // namespace

CPC470Doc::CPC470Doc(IProgressWindow* progress) {
  // Both images are built by now; then the screen description, then the mapper.
  m_screens = std::make_unique<CScreenDefs>(progress);
  m_bLoadCancelled = m_screens->m_bCancelled != 0;
  m_mapper = std::make_unique<CFieldMapper>();
  // The mapper is given the addresses of the two image members. They stay valid because the
  // document cannot be copied and the destructor drops the mapper before the members go.
  m_mapper->Init(&m_sysData, &m_workData);
  m_bClosing = 0;
  // Comes last, so that screen items cannot reach the document through the registration before its
  // screens and mapper exist.
  SetScreenDocument(this);
}

CPC470Doc::~CPC470Doc() {
  // The reverse of construction: the help topic, the mapper (it owns nothing), the screen
  // description; the images go with the members.
  if (ScreenDocument() == this)
    SetScreenDocument(nullptr);
  m_helpTopic.clear();
  m_mapper.reset();
  m_screens.reset();
}

int CPC470Doc::OnNewDocument() {
  return 1;
}

void CPC470Doc::OnCloseDocument() {
  m_bClosing = 1;
}

// The last two parameters, whether it was a save and the prompt id, have no effect on the text or
// the result.
int CPC470Doc::ReportSaveLoadException(const std::string& pathName, int cause,
                                       const std::string& fileName, bool, int) {
  std::string text = FileErrorText(cause, fileName.empty() ? pathName : fileName);
  if (text.empty())
    return 0;
  UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
  return 1;
}

int CPC470Doc::OpenView(const std::string& frameClass, const std::string& viewClass,
                        const std::string& caption) {
  // Gives -1 while no view host is installed; otherwise the result is the host's own.
  if (m_pViewHost == nullptr)
    return -1;
  return m_pViewHost->OpenView(*this, frameClass, viewClass, caption);
}

void CPC470Doc::AddView(IDocView* view) {
  // Null and views already listed are ignored, so a view that adds itself twice is still updated
  // once and one removal is enough.
  if (view != nullptr && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
    m_views.push_back(view);
}

void CPC470Doc::RemoveView(IDocView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CPC470Doc::UpdateAllViews(IDocView* sender, int hint) {
  // A view may close or open others while it reloads: walk a copy, skip the ones gone.
  const std::vector<IDocView*> views = m_views;
  // The pointer is looked up in the live list before it is used, since a view from the copy may
  // have been destroyed meanwhile. Views added during the walk are not called in this round.
  for (IDocView* v : views)
    if (v != sender && std::find(m_views.begin(), m_views.end(), v) != m_views.end())
      v->OnUpdate(sender, hint);
}

std::string CPC470Doc::LabelSection(const std::string& screenTitle) {
  for (const TitlePattern& p : kTitlePatterns) {
    // The pattern may stand anywhere in the title, and case counts. A title that matches none is
    // its own section name.
    if (screenTitle.find(p.pattern) != std::string::npos)
      return p.section != nullptr ? p.section : p.pattern;
  }
  return screenTitle;
}

std::string CPC470Doc::GetLabel(const std::string& key, const std::string& screenTitle) const {
  const CLngSection* section = FindLngSection(LabelSection(screenTitle));
  if (section == nullptr)
    return key;
  std::string value = section->GetValue(key, std::string());
  return value.empty() ? key : value;
}

// The order of the arguments matters, because what b merely shows is not considered. If a shows
// item 7 and b edits it, the result is 1; with the two swapped it is 0, unless they share an
// edited item or b shows something a edits.
int CPC470Doc::ScreensShareData(int a, int b) {
  if (!knownScreen(a) || !knownScreen(b))
    return 0;
  std::vector<int> edited = rowIds(s_editedItems[b - kFirstScreenId]);
  auto editedByB = [&](int id) {
    return std::find(edited.begin(), edited.end(), id) != edited.end();
  };
  for (int id : rowIds(s_editedItems[a - kFirstScreenId]))
    if (editedByB(id))
      return 1;
  for (int id : rowIds(s_shownItems[a - kFirstScreenId]))
    if (editedByB(id))
      return 1;
  return 0;
}

int CPC470Doc::GetScreenItems(int id, int* out) {
  if (!knownScreen(id))
    return -1;
  int n = 0;
  auto add = [&](int item) {
    // Searches what has been written so far, which keeps each item once. Two rows of 32 give at
    // most 64 entries, and out is written without a further bound check, so the caller must
    // provide that room.
    if (std::find(out, out + n, item) == out + n)
      out[n++] = item;
  };
  for (int item : rowIds(s_editedItems[id - kFirstScreenId]))
    add(item);
  for (int item : rowIds(s_shownItems[id - kFirstScreenId]))
    add(item);
  std::sort(out, out + n, [](int a, int b) { return CompareIds(&a, &b) < 0; });
  return n;
}

int CPC470Doc::GetLinkedItems(int max, int* out) {
  std::vector<int> all;
  for (const auto& row : s_shownItems)
    for (int item : rowIds(row))
      if (std::find(all.begin(), all.end(), item) == all.end())
        all.push_back(item);
  // A negative max counts as 0, so nothing is copied. With 40 distinct items and a max of 25, the
  // first 25 found are copied and 25 is returned.
  int n = std::min(static_cast<int>(all.size()), std::max(max, 0));
  std::copy_n(all.begin(), n, out);
  return n;
}

int CPC470Doc::MapperGetText(std::string_view key, int row, std::string& text) {
  return m_mapper->GetText(key, row, text);
}

int CPC470Doc::MapperSetText(std::string_view key, int row, const std::string& text) {
  return m_mapper->SetText(key, row, text);
}

// Entries are appended, so whatever out already holds stays in front. The name must match exactly;
// an unknown one adds nothing and reports no error.
void CPC470Doc::ListExtensions(std::string_view list, std::vector<std::string>& out) {
  std::vector<std::string> entries;
  if (list == "DssExtension")
    m_mapper->ListDssExtensions(entries);
  else if (list == "HurryExtension")
    m_mapper->ListHurryExtensions(entries);
  else if (list == "VMExtension")
    m_mapper->ListVmExtensions(entries);
  else if (list == "PhantomExtension")
    m_mapper->ListPhantomExtensions(entries);
  else if (list == "FloatingExtension")
    m_mapper->ListFloatingExtensions(entries);
  out.insert(out.end(), entries.begin(), entries.end());
}

bool CPC470Doc::UnmaskCells() {
  return FrameState().m_bUnmaskCells != 0;
}

int CPC470Doc::IsPortSelectable(int row) {
  return m_mapper->IsPortSelectable(row);
}
