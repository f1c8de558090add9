/*
 * Hosts setting forms as windows of an MDI area and creates their views by class name. Modules
 * register a factory per name; CreateView runs it and tags the view with that name so
 * IsViewOfClass can recognize it later. A CChildFrame holds one view and calls its OnInitialUpdate
 * and SaveWindowSize through Qt's meta-object, so views need no common base class. Closing runs
 * through closeEvent, which may refuse, and ends with the hook given to SetFormArea. The free
 * functions at the end restore and save frame sizes per profile section.
 */
#include "screens/ChildFrame.h"

#include "platform/core/Profile.h"
#include "platform/qt/WindowSize.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <algorithm>
#include <map>

namespace {

// A function-local static is built on first use, so registering works even during static
// initialization. The default view is present from the start.
std::map<std::string, ViewFactory>& viewClasses() {
  static std::map<std::string, ViewFactory> m{
      {"CZB470PCView", [](CPC470Doc* doc) -> QWidget* { return new CZB470PCView(doc); }}};
  return m;
}

// QPointer turns null when the area is destroyed, so the functions below see no area instead of a
// dangling pointer.
QPointer<QMdiArea> g_formArea;
std::function<void()> g_closedHook;

} // namespace

void SetFormArea(QMdiArea* area, std::function<void()> onFrameClosed) {
  g_formArea = area;
  // Passing a null area also drops the hook, along with whatever it captured.
  g_closedHook = area != nullptr ? std::move(onFrameClosed) : std::function<void()>();
}

QMdiArea* FormArea() {
  return g_formArea.data();
}

// Null without an area, without an active window, or when the active window is not a CChildFrame.
CChildFrame* ActiveChildFrame() {
  return g_formArea ? qobject_cast<CChildFrame*>(g_formArea->activeSubWindow()) : nullptr;
}

// Registering a name again replaces its earlier factory.
void RegisterViewClass(const std::string& className, ViewFactory factory) {
  viewClasses()[className] = std::move(factory);
}

// Returns null for an unknown name, an empty factory or a factory that yields nothing; callers
// have to check.
QWidget* CreateView(const std::string& className, CPC470Doc* doc) {
  auto it = viewClasses().find(className);
  QWidget* view = it == viewClasses().end() || !it->second ? nullptr : it->second(doc);
  if (view != nullptr)
    view->setProperty(kViewClassProperty, QString::fromStdString(className));
  return view;
}

bool IsViewOfClass(const QObject* view, const std::string& className) {
  if (view == nullptr)
    return false;
  // The tag covers views registered under a name that differs from their C++ class; inherits()
  // also accepts base classes and untagged views.
  return view->property(kViewClassProperty).toString().toStdString() == className ||
         view->inherits(className.c_str());
}

bool IsViewClassRegistered(const std::string& className) {
  auto it = viewClasses().find(className);
  return it != viewClasses().end() && it->second;
}

std::vector<std::string> RegisteredViewClasses() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : viewClasses())
    if (factory)
      names.push_back(name);
  return names;
}

CChildFrame::CChildFrame() {
  // Qt deletes the frame after an accepted close, so pointers to it must not be kept beyond that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

void CChildFrame::OnInitialUpdate() {
  setMinimumSize(MinimumFrameSize());
  // The method is found by its exact signature and must be a slot or Q_INVOKABLE. A view without
  // it is skipped without notice.
  if (QWidget* view = widget())
    if (view->metaObject()->indexOfMethod("OnInitialUpdate()") >= 0)
      QMetaObject::invokeMethod(view, "OnInitialUpdate", Qt::DirectConnection);
}

QSize ChildFrameMinimumSize(const QMdiSubWindow& frame) {
  QWidget* view = frame.widget();
  if (view == nullptr)
    return QSize();
  QSize form = view->property("templateSize").toSize();
  if (!form.isValid())
    form = view->sizeHint().expandedTo(view->minimumSize());
  QSize border = frame.size() - frame.contentsRect().size();
  if (!border.isValid() || border.width() < 0 || border.height() < 0)
    border = QSize();
  // For the default view's 185 by 93 and a border of 8 by 30, the minimum is 197 by 127.
  return form + border + QSize(4, 4);
}

QSize CChildFrame::MinimumFrameSize() const {
  return ChildFrameMinimumSize(*this);
}

void CChildFrame::resizeEvent(QResizeEvent* e) {
  QMdiSubWindow::resizeEvent(e);
  if (widget() != nullptr && !contentsRect().isEmpty()) {
    QSize min = MinimumFrameSize();
    // Set only on a real change, so that a resize caused by the new minimum does not set it again
    // and again.
    if (min != minimumSize())
      setMinimumSize(min);
  }
}

// The frame's own flag decides first. Otherwise the view's edit control with the object name
// "1184" is asked, and the first of the three types found gives the answer.
bool CChildFrame::HasUnsavedEdits() const {
  if (m_bModified)
    return true;
  QWidget* view = widget();
  if (view == nullptr)
    return false;
  const QString id = QStringLiteral("1184");
  if (auto* e = view->findChild<QPlainTextEdit*>(id))
    return e->document()->isModified();
  if (auto* e = view->findChild<QTextEdit*>(id))
    return e->document()->isModified();
  if (auto* e = view->findChild<QLineEdit*>(id))
    return e->isModified();
  return false;
}

// Despite its name it destroys nothing: it returns whether the close may go on. The view's size is
// saved only after the question is settled, while the window still exists.
bool CChildFrame::DestroyWindow() {
  if (!m_bNoQuestion && HasUnsavedEdits()) {
    UiBridge().Beep();
    // messages: 21601
    if (UiBridge().MessageBox(GetMessageText(21601), MsgIcon::Question, MB_YES_NO) != ID_YES)
      return false;
  }
  if (QWidget* view = widget())
    if (view->metaObject()->indexOfMethod("SaveWindowSize()") >= 0)
      QMetaObject::invokeMethod(view, "SaveWindowSize", Qt::DirectConnection);
  return true;
}

void CChildFrame::closeEvent(QCloseEvent* e) {
  // An open cell edit is ended first, so its value is accepted or refused before unsaved edits are
  // checked. m_bNoQuestion skips this step as well as the question in DestroyWindow.
  if (!m_bNoQuestion && m_hasCellEditor && m_endCellEdit && m_hasCellEditor() &&
      m_endCellEdit(1) == 0) {
    e->ignore(); // the grid refused the value and said so
    return;
  }
  if (!DestroyWindow()) {
    e->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(e);
  // Runs only for a close that really happened and while the area still exists.
  if (e->isAccepted() && g_formArea && g_closedHook)
    g_closedHook();
}

bool CChildFrame::CloseWithoutQuestion() {
  m_bNoQuestion = true;
  bool closed = close();
  // After a refused close the frame lives on, so the next ordinary close must ask again.
  if (!closed)
    m_bNoQuestion = false;
  return closed;
}

// --- The default view ---

CZB470PCView::CZB470PCView(CPC470Doc* doc) : m_pDoc(doc) {
  auto* text = new QLabel(QStringLiteral("ZB470PC"), this);
  text->move(8, 8);
  // ChildFrameMinimumSize reads this property; without it the size hint would decide.
  setProperty("templateSize", QSize(185, 93));
  resize(185, 93);
}

void CZB470PCView::OnInitialUpdate() {
  m_profileSection = "Systemdata\\PC View";
  RestoreWindowSize();
}

void CZB470PCView::RestoreWindowSize() {
  RestoreViewFrameSize(this, m_profileSection);
}

void CZB470PCView::SaveWindowSize() {
  SaveViewFrameSize(this, m_profileSection);
}

namespace {

// Climbs the parents because the view need not be a direct child of its MDI window. Null when it
// is in none.
QWidget* frameOf(QWidget* view) {
  QWidget* frame = view != nullptr ? view->parentWidget() : nullptr;
  while (frame != nullptr && qobject_cast<QMdiSubWindow*>(frame) == nullptr)
    frame = frame->parentWidget();
  return frame;
}

} // namespace

// Shrinks the size to the area, then moves the frame inside it. In an area of 800 by 600, a size
// of 1000 by 500 becomes 800 by 500 and x becomes 0.
void FitFrameIntoArea(QWidget* frame, QSize size) {
  const QWidget* area = frame->parentWidget();
  if (area != nullptr && area->width() > 0 && area->height() > 0)
    size = size.boundedTo(area->size());
  frame->resize(size);
  if (area == nullptr)
    return;
  // The frame can stay larger than the area because of its minimum size. The inner max keeps the
  // upper bound at 0 then, as std::clamp requires it not to lie below the lower one.
  const QPoint at(std::clamp(frame->x(), 0, std::max(0, area->width() - frame->width())),
                  std::clamp(frame->y(), 0, std::max(0, area->height() - frame->height())));
  if (at != frame->pos())
    frame->move(at);
}

void RestoreViewFrameSize(QWidget* view, const std::string& profileSection) {
  QWidget* frame = frameOf(view);
  if (frame == nullptr)
    return;
  // The normal size is applied before maximizing, so the frame has it to return to.
  FitFrameIntoArea(frame, ProfileWindowSize(profileSection, frame->size()));
  if (zb::profile().getInt("Systemdata", "Maximized", 0) != 0)
    frame->showMaximized();
}

void SaveViewFrameSize(QWidget* view, const std::string& profileSection) {
  // An empty section means the view has not set its own yet, and nothing is saved.
  if (!profileSection.empty())
    SaveWindowSize(frameOf(view), profileSection);
}
