#pragma once
// The MDI child frame of every form, and the views the document opens by class name.
//
// A form's view is a QWidget registered under its design class name (CViewSysTimers,
// CZbSysMainTree, ...) with RegisterViewClass; the document's OpenView creates it from there.
// Forms that differ only in their data are one C++ class under several names, so "a view of this
// class" is IsViewOfClass, never a test of the C++ class name. A view may offer
//   Q_INVOKABLE void SaveWindowSize()   called when its frame is destroyed
//   Q_INVOKABLE void OnInitialUpdate()  called once its frame is made
// and a "templateSize" property (QSize) giving the size of its form; the frame keeps itself at
// least that large plus its borders and 4 pixels.

#include "platform/qt/WindowSize.h"

#include <QMdiSubWindow>
#include <QSize>
#include <functional>
#include <string>
#include <vector>

class CColumnFunc;
class QMdiArea;
class CPC470Doc;

// The smallest outer size of a child frame: its view's form plus the frame's borders plus 4
// pixels each way (an empty size without a view).
QSize ChildFrameMinimumSize(const QMdiSubWindow& frame);

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
public:
  CChildFrame();

  // Runs the view's initial update and its minimum size.
  void OnInitialUpdate();
  // Closes the frame as the main frame's Close Forms do: no question about edits.
  bool CloseWithoutQuestion();
  // Whether the form holds edits not yet committed: the flag, or the help editor's text box
  // (an edit with the object name "1184") marked as modified.
  bool HasUnsavedEdits() const;
  // The smallest outer size: the view's form plus the frame's borders plus 4 pixels each way.
  QSize MinimumFrameSize() const;

  int m_bModified = 0;
  CColumnFunc* m_pColumnFunc = nullptr; // the form grid's column function (the grid owns it)
  // Set by the form's grid: whether an in-place cell editor is open, and ending it with commit
  // (non-zero when it ended, 0 when the value was refused and the editor stays).
  std::function<bool()> m_hasCellEditor;
  std::function<int(int commit)> m_endCellEdit;

protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // The close question and size saving; false keeps the frame open.
  bool DestroyWindow();

private:
  bool m_bNoQuestion = false;
};

// The MDI area the forms live in (the main frame's) and what to do after a form's frame closed
// (the main frame puts its Window menu right); null when there is none.
void SetFormArea(QMdiArea* area, std::function<void()> onFrameClosed = {});
QMdiArea* FormArea();
// The frame of the active form, or null.
CChildFrame* ActiveChildFrame();

using ViewFactory = std::function<QWidget*(CPC470Doc* doc)>;
void RegisterViewClass(const std::string& className, ViewFactory factory);
// A new view of that class, or null when none is registered. The view carries the class name
// it was made under as its property kViewClassProperty (forms of the form table are one C++
// class under many view-class names).
QWidget* CreateView(const std::string& className, CPC470Doc* doc);
inline constexpr const char* kViewClassProperty = "viewClass";
// Whether view was made under that view-class name, or is a Qt class of that name or derived
// from one.
bool IsViewOfClass(const QObject* view, const std::string& className);
// Whether a view class of that name is registered.
bool IsViewClassRegistered(const std::string& className);
// The names of the registered view classes, in ascending order.
std::vector<std::string> RegisteredViewClasses();

// Resizes a form's frame to size, no larger than the MDI area it lies in, and moves it back into
// the area where it reaches beyond it, so that its close box stays in reach.
void FitFrameIntoArea(QWidget* frame, QSize size);

// The size of a view's frame kept in the profile section of the view: restored from
// "BeforeWindowWidth"/"BeforeWindowHeight" (else "WindowWidth"/"WindowHeight"; a value of 1 or
// more replaces the current one) and fitted into the MDI area, maximised when
// "Systemdata"/"Maximized" is not 0; saved back when the frame goes.
void RestoreViewFrameSize(QWidget* view, const std::string& profileSection);
void SaveViewFrameSize(QWidget* view, const std::string& profileSection);
// The same for any window: ProfileWindowSize and SaveWindowSize (platform/qt/WindowSize.h).

// The template's default view: an empty form, shown only when a further document window opens.
class CZB470PCView : public QWidget {
  Q_OBJECT
public:
  explicit CZB470PCView(CPC470Doc* doc = nullptr);
  Q_INVOKABLE void OnInitialUpdate();
  Q_INVOKABLE void SaveWindowSize();
  void RestoreWindowSize();
  std::string m_profileSection;
  CPC470Doc* m_pDoc;
};
