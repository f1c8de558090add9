// sections: "HelpEdit"
#include "help/ui/EditHelp.h"

#include "help/HelpTexts.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The text box ends at 16 + 184 = 200, the template's height. These are only starting positions:
// OnInitialUpdate and resizeEvent place the box again in pixels.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::Button, CZbEditHelp::IDC_SAVE, 0, 0, 49, 14, "SAVE", zb::dlg::TabStop},
    {zb::DlgClass::Button, CZbEditHelp::IDC_CANCEL, 49, 0, 49, 14, "Cancel", zb::dlg::TabStop},
    {zb::DlgClass::Edit, CZbEditHelp::IDC_EDIT, 0, 16, 300, 184, nullptr,
     zb::dlg::Multiline | zb::dlg::AutoHScroll | zb::dlg::VScroll | zb::dlg::HScroll |
         zb::dlg::Border | zb::dlg::TabStop},
};
// Template 3039.
const zb::DlgTemplate kTemplate{nullptr, 300, 200, "Arial", 8, kControls};
// The template is registered as "CEditHelp", which differs from the C++ class name.
const zb::DlgTemplateRegistration kRegistration{"CEditHelp", kTemplate};

// The text box's text as the file holds it: lines joined by CR LF.
std::string EditText(const QPlainTextEdit& edit) {
  // The box separates lines with LF alone, so "a", LF, "b" becomes "a", CR LF, "b". A CR already
  // in the text is skipped, or it would be doubled before the LF.
  std::string text = zb::fromQString(edit.toPlainText());
  std::string out;
  // Each LF adds one byte; the extra sixteenth is an estimate, and the string still grows if the
  // lines are shorter.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n')
      out += "\r\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// The body as the text box shows it: lines without their CR.
QString BoxText(const std::string& body) {
  // Removes every CR, including one in the middle of a line.
  std::string text;
  text.reserve(body.size());
  for (char c : body)
    if (c != '\r')
      text += c;
  return zb::toQString(text);
}

void Inform(const std::string& text) {
  UiBridge().MessageBox(text, MsgIcon::Information, MB_OK_ONLY);
}

} // namespace

// Only the pointer is kept, so the int behind it must still exist when OnInitialUpdate reads it.
CZbEditHelp::CZbEditHelp(CPC470Doc* doc, const int* editIndex)
    : CMyFormView(kTemplate, doc), m_editIndex(editIndex) {
  m_btnSave = Controls().button(IDC_SAVE);
  m_btnCancel = Controls().button(IDC_CANCEL);
  m_edit = Controls().textEdit(IDC_EDIT);
  if (m_edit != nullptr) {
    m_edit->setObjectName(QString::number(IDC_EDIT));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The Tab key types a tab instead of moving to the next control.
    m_edit->setTabChangesFocus(false);
    // Typing and pasting stop at kMaxChars characters: what a change adds past them is cut off.
    connect(m_edit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) {
              // The document reports the change before textChanged fires, so LimitText finds its
              // position and length here.
              m_lastChange = {position, added};
            });
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { LimitText(); });
  }
  if (m_btnSave != nullptr)
    connect(m_btnSave, &QAbstractButton::clicked, this, [this] { OnButtonSave(); });
  if (m_btnCancel != nullptr)
    connect(m_btnCancel, &QAbstractButton::clicked, this, [this] { OnButtonCancel(); });
}

void CZbEditHelp::OnInitialUpdate() {
  m_section = "Systemdata\\Edit Help";
  // Copied once: a later choice in the help list does not move this editor to another entry.
  m_entryIndex = m_editIndex != nullptr ? *m_editIndex : 0;
  if (const CLngSection* s = FindLngSection("HelpEdit")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", std::string())));
    if (m_btnSave != nullptr)
      m_btnSave->setText(zb::toQString(s->GetValue("Save", std::string())));
    if (m_btnCancel != nullptr)
      m_btnCancel->setText(zb::toQString(s->GetValue("Cancel", std::string())));
  }
  if (m_edit == nullptr)
    return;
  m_edit->setGeometry(0, kBandHeight, width(), std::max(height() - kBandHeight, 0));
  std::vector<std::string> lines;
  if (!ReadTextFileLines(AppPaths().FolderFile("easyhelp.txt"), lines)) {
    Inform("Open Error");
    return;
  }
  // If the entry does not exist, the header stays empty and the box shows no text; saving is then
  // refused.
  const long header = HelpHeaderLine(lines, m_entryIndex);
  m_header = header >= 0 ? lines[static_cast<size_t>(header)] : std::string();
  m_loading = true; // the file's text is taken whole, as long as it is
  m_edit->setPlainText(BoxText(HelpEntryBodyText(lines, m_entryIndex)));
  m_loading = false;
  // Save and Cancel both go by this flag, so loading must not count as an edit.
  m_edit->document()->setModified(false);
  SaveLoadWindowSize(false);
}

void CZbEditHelp::OnButtonSave() {
  if (m_edit == nullptr || !m_edit->document()->isModified())
    return;
  const std::string target = AppPaths().FolderFile("easyhelp.txt");
  const std::string temp = AppPaths().ModelLanguageFolder() + "/easyhelp.tmp";
  std::vector<std::string> lines;
  // The file is read afresh, so changes saved to other entries since this editor opened are kept.
  if (!ReadTextFileLines(target, lines)) {
    Inform("Open Error");
    return;
  }
  std::string content;
  // The body goes back only under the header seen at load. An empty m_header means that no entry
  // was found then.
  if (m_header.empty() || ReplaceHelpEntryBody(lines, m_entryIndex, m_header, EditText(*m_edit),
                                               content) != HelpReplaceResult::Ok) {
    // messages: 10602
    Inform(GetMessageText(10602));
    return;
  }
  switch (WriteTextFileReplacing(target, temp, content)) {
  case TEXT_WRITE_OK:
    // Only a successful write clears the flag; after an error the text still counts as unsaved and
    // Save can be tried again.
    m_edit->document()->setModified(false);
    break;
  case TEXT_WRITE_READ_ONLY:
    // messages: 10601
    Inform(target + "\n" + GetMessageText(10601));
    break;
  case TEXT_WRITE_OPEN_ERROR:
    Inform("Open Error tmp");
    break;
  default: // the write or the replace failed: the file is as it was
    Inform("Write Error");
    break;
  }
}

// Edited text is dropped only on Yes; another answer leaves the editor open with its text. Without
// edits it closes at once.
void CZbEditHelp::OnButtonCancel() {
  if (m_edit != nullptr && m_edit->document()->isModified()) {
    UiBridge().Beep();
    // messages: 21601
    if (UiBridge().MessageBox(GetMessageText(21601), MsgIcon::Question, MB_YES_NO) != ID_YES)
      return;
    m_edit->document()->setModified(false);
  }
  if (CChildFrame* frame = GetParentFrame())
    frame->CloseWithoutQuestion();
}

// m_section is set at the start of OnInitialUpdate, which must therefore run before a size is
// stored or restored under that name.
void CZbEditHelp::SaveLoadWindowSize(bool save) {
  if (save)
    SaveViewFrameSize(this, m_section);
  else
    RestoreViewFrameSize(this, m_section);
}

// The box fills the window below the band. A window 20 pixels high would give 20 - 30 = -10, so
// the height stops at 0.
void CZbEditHelp::resizeEvent(QResizeEvent* e) {
  CMyFormView::resizeEvent(e);
  if (m_edit != nullptr)
    m_edit->setGeometry(0, kBandHeight, e->size().width(),
                        std::max(e->size().height() - kBandHeight, 0));
}

// The cut comes from the end of the newly added text, never from the older text around it. Pasting
// 5 characters at position 10 into 99,998 makes 100,003: excess is 3, so positions 12 to 15 are
// removed and the first two pasted characters stay.
void CZbEditHelp::LimitText() {
  // characterCount includes the document's closing paragraph mark, hence the 1 taken off.
  const int excess = m_edit->document()->characterCount() - 1 - kMaxChars;
  const auto [position, added] = m_lastChange;
  // Reset before the cut, because removing text fires textChanged and enters this method again.
  m_lastChange = {0, 0};
  if (m_loading || excess <= 0 || added <= 0)
    return;
  // A file longer than the limit loads whole, so the excess can be larger than the change. With
  // 100,200 characters loaded, typing one gives an excess of 201 but cuts just that one; deleting
  // still works.
  const int cut = std::min(excess, added);
  QTextCursor c(m_edit->document());
  c.setPosition(position + added - cut);
  c.setPosition(position + added, QTextCursor::KeepAnchor);
  c.removeSelectedText();
}

void CZbEditHelp::OnEditCopy() {
  if (m_edit != nullptr)
    m_edit->copy();
}

void CZbEditHelp::OnEditCut() {
  if (m_edit != nullptr)
    m_edit->cut();
}

// A paste changes the document like typing, so LimitText trims it as well.
void CZbEditHelp::OnEditPaste() {
  if (m_edit != nullptr)
    m_edit->paste();
}

void CZbEditHelp::OnEditUndo() {
  if (m_edit != nullptr)
    m_edit->undo();
}

// Replaces the selection, if there is one, and counts towards the character limit.
void CZbEditHelp::OnInsertTab() {
  if (m_edit != nullptr)
    m_edit->textCursor().insertText(QStringLiteral("\t"));
}
