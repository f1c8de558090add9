/*
 * Each mouse, key or wheel handler works out which tab the input could reach and passes it to
 * MayChangeTo before QTabBar sees the event. A refused event is accepted and goes no further. An
 * allowed one goes to the base class, whose currentChanged signal runs m_onSelChange unless
 * m_silent is above zero.
 */
#include "forms/base/FormTabCtrl.h"

#include "platform/qt/TextEdge.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace {
constexpr size_t kCaptionMax = 127; // the tab caption buffer holds 128 bytes with its end
}

CFormTabCtrl::CFormTabCtrl(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("1149"));
  setDrawBase(true);
  setExpanding(false);
  connect(this, &QTabBar::currentChanged, this, [this](int) {
    if (m_silent == 0 && m_onSelChange)
      m_onSelChange();
  });
}

int CFormTabCtrl::InsertItem(int index, const std::string& caption) {
  // The first tab put into an empty bar becomes current and emits currentChanged; blocked here, it
  // can't start a page change while the strip is being filled.
  const QSignalBlocker block(this);
  return insertTab(index, zb::toQString(caption.substr(0, kCaptionMax)));
}

int CFormTabCtrl::SetCurSel(int index) {
  if (index < 0 || index >= count())
    return -1;
  const int previous = currentIndex();
  // setCurrentIndex emits currentChanged before it returns, so the counter must be raised around
  // exactly this call.
  ++m_silent;
  setCurrentIndex(index);
  --m_silent;
  return previous;
}

bool CFormTabCtrl::MayChangeTo(int target) {
  // tabAt gives -1 for a click beside the tabs; neither that nor a click on the current tab leaves
  // the page.
  if (target < 0 || target == currentIndex())
    return true;
  return !(m_onSelChanging && m_onSelChanging());
}

void CFormTabCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && !MayChangeTo(tabAt(e->position().toPoint()))) {
    e->accept();
    return;
  }
  QTabBar::mousePressEvent(e);
}

void CFormTabCtrl::keyPressEvent(QKeyEvent* e) {
  int target = -1;
  switch (e->key()) {
  case Qt::Key_Left:
  case Qt::Key_Up:
    target = currentIndex() - 1;
    break;
  case Qt::Key_Right:
  case Qt::Key_Down:
    target = currentIndex() + 1;
    break;
  case Qt::Key_Home:
    target = 0;
    break;
  case Qt::Key_End:
    target = count() - 1;
    break;
  default:
    break;
  }
  // At the ends no question is asked: with 3 tabs, Right on tab 2 gives 3, and Left on tab 0 gives
  // -1.
  if (target >= 0 && target < count() && !MayChangeTo(target)) {
    e->accept();
    return;
  }
  QTabBar::keyPressEvent(e);
}

#if QT_CONFIG(wheelevent)
void CFormTabCtrl::wheelEvent(QWheelEvent* e) {
  // A wheel turn may step to a neighbour tab: ask as for any other change.
  if (count() > 1 && !MayChangeTo(currentIndex() == 0 ? 1 : currentIndex() - 1)) {
    e->accept();
    return;
  }
  QTabBar::wheelEvent(e);
}
#endif
