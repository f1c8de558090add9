/*
 * Re-applies the content's minimum size on each resize, setting it only when it differs to avoid
 * needless further resizing.
 */
#include "screens/MaintenanceFrame.h"

#include "screens/ChildFrame.h"

CMaintenanceFrame::CMaintenanceFrame() {
  setAttribute(Qt::WA_DeleteOnClose);
}

void CMaintenanceFrame::resizeEvent(QResizeEvent* e) {
  QMdiSubWindow::resizeEvent(e);
  if (widget() == nullptr)
    return;
  const QSize min = ChildFrameMinimumSize(*this);
  if (min != minimumSize())
    setMinimumSize(min);
}
