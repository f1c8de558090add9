#pragma once
// A second child frame class the program keeps though nothing creates it yet: a child frame
// with the minimum-size rule of CChildFrame (the view's form plus the borders plus 4 pixels each
// way), applied on every resize, also while the client area is empty.

#include <QMdiSubWindow>

class CMaintenanceFrame : public QMdiSubWindow {
  Q_OBJECT
public:
  CMaintenanceFrame();

protected:
  void resizeEvent(QResizeEvent* e) override;
};
