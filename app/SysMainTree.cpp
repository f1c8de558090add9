// sections: "SystemDataTree" "LIMTSystemDataTree" "System" "ISDN" "ISDNCo" "ISDNExt"
// sections: "AnalogCoLine" "Extension" "HuntingGroup" "LCR" "ARS" "TRS"
// sections: "LIMTSystem" "LIMTExtension" "LIMTProprietaryTelephone"
#include "app/SysMainTree.h"

#include "shell/AppPaths.h"
#include "screens/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/FrameState.h"
#include "shell/UiBridge.h"
#include "platform/qt/TextEdge.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTreeWidget>
#include <algorithm>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::TreeView, CZbSysMainTree::IDC_TREE, 0, 0, 129, 197, nullptr,
     zb::dlg::Border | zb::dlg::TabStop | zb::dlg::LinesAtRoot},
};
const zb::DlgTemplate kTemplate{nullptr, 129, 197, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CZbSysMainTree", kTemplate};

const char kDisplaySequence[] = "YVQ";  // toggles the hidden display mode
const char kLcdSmdrSequence[] = "WQJX"; // opens the LCD/SMDR message editor

// Each item carries its command id under this role; 0 marks a node that only groups others.
constexpr int kDataRole = Qt::UserRole;

QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const std::string& text,
                         int command) {
  // Both constructors append the item and give it to the tree or parent, so the order of the calls
  // is the order on screen and no item is deleted by hand.
  auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, zb::toQString(text));
  item->setData(0, kDataRole, command);
  return item;
}

// One leaf per pair of a leaf section, in file order, with the commands firstId, firstId + 1,
// ...; the dealer tree leaves out the last pair (the form caption's "WindowCaption").
void addLeaves(QTreeWidget* tree, QTreeWidgetItem* parent, const char* section, int firstId,
               bool allButLast) {
  const CLngSection* s = FindLngSection(section);
  if (s == nullptr)
    return;
  // The id comes from the position alone: with 4 pairs and firstId 1231 the leaves post 1231 to
  // 1234, and with allButLast they stop at 1233. Reordering the pairs of a section therefore
  // changes which command each text opens.
  int n = allButLast ? s->m_nPairs - 1 : s->m_nPairs;
  for (int i = 0; i < n; ++i)
    addNode(tree, parent, s->GetValueAt(i, std::string()), firstId + i);
}

// A node's text: its key in the tree section, else the built-in text.
std::string nodeText(const CLngSection* treeSection, const char* key, const char* builtIn) {
  // A key with an empty value is treated like a missing one, so a node never ends up without text
  // as long as builtIn has some.
  std::string text = treeSection != nullptr ? treeSection->GetValue(key, std::string()) : "";
  return text.empty() ? std::string(builtIn) : text;
}

std::string titleOf(const CLngSection* treeSection) {
  return nodeText(treeSection, "Title", "System Program Menu");
}

std::string modelPrefix(const std::string& model) {
  // "QM-ZB470E(X)" gives "QM-ZB470E". A name without a bracket gives an empty prefix, which
  // matches none of the models compared below.
  size_t p = model.find('(');
  return p == std::string::npos ? std::string() : model.substr(0, p);
}

} // namespace

void RegisterSysMainTree() {
  RegisterViewClass("CZbSysMainTree", [](CPC470Doc* doc) { return new CZbSysMainTree(doc); });
}

CZbSysMainTree::CZbSysMainTree(CPC470Doc* doc) : m_pDoc(doc) {
  m_controls.build(this, kTemplate);
  m_tree = m_controls.treeView(IDC_TREE);
  // Records the size the template gave, before any layout or resize changes it.
  setProperty("templateSize", size());
  if (m_tree != nullptr) {
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    // Two filters are needed: key presses arrive at the tree itself, mouse events at its viewport.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
  }
}

// A missing item and a grouping node both give 0, so callers need one test for "nothing to post".
int CZbSysMainTree::CommandOf(const QTreeWidgetItem* item) {
  return item != nullptr ? item->data(0, kDataRole).toInt() : 0;
}

void CZbSysMainTree::OnInitialUpdate() {
  // Has to be set before SaveLoadWindowSize, which passes it on as the place of the stored size.
  m_profileSection = "Systemdata\\Main Tree";
  const CFrameState& state = FrameState();
  if (state.m_accessLevel == LEVEL_FULL)
    BuildDealerTree();
  else
    BuildLimitedTree();
  // The frame stands at the left edge of the MDI area, as wide as the tree and as high as the
  // area.
  QWidget* frame = parentWidget();
  // The view may sit at any depth inside its MDI window, so the search climbs until it meets one.
  // Outside an MDI area it ends with null, and the placing is skipped.
  while (frame != nullptr && qobject_cast<QMdiSubWindow*>(frame) == nullptr)
    frame = frame->parentWidget();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
    // What the window adds round its contents. It is added to the tree's width so that the frame
    // does not cut the tree off: a tree of 200 with a border of 10 needs 210.
    QSize border = sub->size() - sub->contentsRect().size();
    int height = sub->mdiArea() != nullptr ? sub->mdiArea()->viewport()->height() : sub->height();
    sub->setGeometry(0, 0, m_tree->width() + border.width(), std::max(height, 1));
  }
  // Comes last, so a restored size takes precedence over the default geometry set above.
  SaveLoadWindowSize(false);
}

void CZbSysMainTree::SaveWindowSize() {
  SaveLoadWindowSize(true);
}

void CZbSysMainTree::SaveLoadWindowSize(bool save) {
  if (save)
    SaveViewFrameSize(this, m_profileSection);
  else
    RestoreViewFrameSize(this, m_profileSection);
}

// Builds the tree for full access. Top-level nodes carry command 0 and appear in the order of the
// calls; the model name decides on the analog line node and on LCR or ARS. Nothing clears the tree
// first, so a second call would add every node again.
void CZbSysMainTree::BuildDealerTree() {
  const CLngSection* t = FindLngSection("SystemDataTree");
  setWindowTitle(zb::toQString(titleOf(t)));
  QTreeWidget* tree = m_tree;

  QTreeWidgetItem* system = addNode(tree, nullptr, nodeText(t, "System", "System"), 0);
  addLeaves(tree, system, "System", ID_FORM_SYSTEM_FIRST, true);
  system->setExpanded(true);

  QTreeWidgetItem* isdn = addNode(tree, nullptr, nodeText(t, "ISDN", "ISDN"), 0);
  // Entry 0 of this section is a form of its own, while entries 1 and 2 are only headings whose
  // leaves come from other sections. Without the section the ISDN node stays empty.
  if (const CLngSection* s = FindLngSection("ISDN")) {
    // A shorter section gives empty texts for the nodes it lacks.
    addNode(tree, isdn, s->GetValueAt(0, std::string()), ID_FORM_ISDN_PORT);
    QTreeWidgetItem* co = addNode(tree, isdn, s->GetValueAt(1, std::string()), 0);
    addLeaves(tree, co, "ISDNCo", ID_FORM_ISDN_CO_FIRST, true);
    QTreeWidgetItem* ext = addNode(tree, isdn, s->GetValueAt(2, std::string()), 0);
    addLeaves(tree, ext, "ISDNExt", ID_FORM_ISDN_EXT_FIRST, true);
  }

  const std::string& model = AppPaths().m_strModel;
  const std::string prefix = modelPrefix(model);
  // The first four models match by the part before the bracket, whatever follows it. The last one
  // must match in full, so the same prefix with another suffix does not get the node.
  if (prefix == "QM-ZB470CE" || prefix == "QM-ZB470AL" || prefix == "QM-ZB470NZ" ||
      prefix == "QM-ZB470E" || model == "QM-ZB470SP(SP)") {
    QTreeWidgetItem* co = addNode(tree, nullptr, nodeText(t, "AnalogCoLine", "Analog CO Line"), 0);
    addLeaves(tree, co, "AnalogCoLine", ID_FORM_ANALOG_CO_FIRST, true);
  }

  QTreeWidgetItem* ext = addNode(tree, nullptr, nodeText(t, "Extension", "Extension"), 0);
  addLeaves(tree, ext, "Extension", ID_FORM_EXTENSION_FIRST, true);
  QTreeWidgetItem* hunt = addNode(tree, nullptr, nodeText(t, "HuntingGroup", "Hunting Group"), 0);
  addLeaves(tree, hunt, "HuntingGroup", ID_FORM_HUNTING_GROUP_FIRST, true);
  // Each model gets exactly one of the two nodes: LCR for this prefix, ARS for the rest, including
  // names without a bracket.
  if (prefix == "QM-ZB470E") {
    QTreeWidgetItem* lcr = addNode(tree, nullptr, nodeText(t, "LCR", "LCR"), 0);
    addLeaves(tree, lcr, "LCR", ID_FORM_LCR_FIRST, true);
  } else {
    QTreeWidgetItem* ars = addNode(tree, nullptr, nodeText(t, "ARS", "ARS"), 0);
    addLeaves(tree, ars, "ARS", ID_FORM_ARS_FIRST, true);
  }
  QTreeWidgetItem* trs = addNode(tree, nullptr, nodeText(t, "TRS", "TRS"), 0);
  addLeaves(tree, trs, "TRS", ID_FORM_TRS_FIRST, true);
}

// Builds the tree for the other access levels and uses every pair of its sections. The first ids
// 1231, 1236 and 1241 lie five apart, so a sixth pair in "LIMTSystem" would post 1236, the command
// of the first "LIMTExtension" leaf.
void CZbSysMainTree::BuildLimitedTree() {
  const CLngSection* t = FindLngSection("LIMTSystemDataTree");
  setWindowTitle(zb::toQString(titleOf(t)));
  QTreeWidget* tree = m_tree;
  QTreeWidgetItem* system = addNode(tree, nullptr, nodeText(t, "System", "System"), 0);
  addLeaves(tree, system, "LIMTSystem", 1231, false);
  system->setExpanded(true);
  QTreeWidgetItem* ext = addNode(tree, nullptr, nodeText(t, "Extension", "Extension"), 0);
  addLeaves(tree, ext, "LIMTExtension", 1236, false);
  // Added after the extension leaves, so it stands below them under the same parent.
  QTreeWidgetItem* pt =
      addNode(tree, ext, nodeText(t, "ProprietaryTelephone", "Proprietary Telephone"), 0);
  addLeaves(tree, pt, "LIMTProprietaryTelephone", 1241, false);
  // All nodes with children start open here; in the full tree only System does.
  ext->setExpanded(true);
  pt->setExpanded(true);
}

void CZbSysMainTree::Post(int id) {
  UiBridge().PostCommand(id);
}

// Follows both key sequences side by side and handles Enter; true means that the key is used up.
// Qt's codes for the letter keys equal the capital ASCII letters, so they compare directly with
// the strings. Y, V, Q with Ctrl and Alt held takes m_displayKeyPos from 0 to 3 and posts. In Y,
// Y, V, Q the second Y sets it back to 0, V and Q then fail to match, and nothing is posted.
bool CZbSysMainTree::OnKeyDown(int key, bool ctrlAndAlt) {
  // A wrong key, or any key without both Ctrl and Alt, starts a sequence over; it is not tried
  // as a new first letter.
  if (ctrlAndAlt && key == kDisplaySequence[m_displayKeyPos])
    ++m_displayKeyPos;
  else
    m_displayKeyPos = 0;
  if (ctrlAndAlt && key == kLcdSmdrSequence[m_lcdSmdrKeyPos])
    ++m_lcdSmdrKeyPos;
  else
    m_lcdSmdrKeyPos = 0;
  // The position is reset as soon as the sequence is complete, so the next key is compared with
  // the first letter again and not with the end of the string.
  if (m_displayKeyPos == 3) {
    Post(ID_TOGGLE_UNMASK_CELLS);
    m_displayKeyPos = 0;
  }
  if (m_lcdSmdrKeyPos == 4) {
    Post(ID_SOFT_LCD_SMDR_MESSAGES);
    m_lcdSmdrKeyPos = 0;
  }
  // Other keys, those of a sequence included, go on to the tree, so arrows and letter search keep
  // working.
  if (key != Qt::Key_Return && key != Qt::Key_Enter)
    return false;
  QTreeWidgetItem* item = m_tree->currentItem();
  if (item == nullptr)
    return true;
  // Enter opens the form of a leaf; on a grouping node it opens or closes the branch instead.
  if (int id = CommandOf(item))
    Post(id);
  else
    item->setExpanded(!item->isExpanded());
  return true;
}

void CZbSysMainTree::OnDblClkTree() {
  // The first click of the pair has already made the item current. The caller must set m_dblClickX
  // beforehand, because clicks left of kMinDblClickX post nothing.
  int id = CommandOf(m_tree->currentItem());
  if (id != 0 && m_dblClickX >= kMinDblClickX)
    Post(id);
}

bool CZbSysMainTree::eventFilter(QObject* watched, QEvent* event) {
  if (m_tree != nullptr) {
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
      // Both modifiers must be down; a further one such as Shift does no harm.
      if (OnKeyDown(k->key(), (k->modifiers() & both) == both))
        return true;
    } else if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonDblClick) {
      auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() == Qt::LeftButton) {
        // Keeps the low 16 bits as an unsigned value, so an x of -1 becomes 65535 and passes the
        // minimum test.
        m_dblClickX = static_cast<unsigned>(m->position().toPoint().x()) & 0xFFFFu;
        OnDblClkTree();
      }
    }
  }
  // A double-click is passed on even after a command was posted, so the tree still does its own
  // handling, such as opening a branch.
  return QWidget::eventFilter(watched, event);
}

void CZbSysMainTree::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The tree fills the whole view. The check covers a resize that arrives before the constructor
  // has set m_tree.
  if (m_tree != nullptr)
    m_tree->setGeometry(rect());
}
