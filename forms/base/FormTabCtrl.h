#pragma once
// The page strip of a paged setting form: a tab bar whose page change the form may refuse.
// Before the user's click, key or wheel moves to another tab, the form's "selection changing"
// handler is asked; a true result keeps the current tab. After a change by the user the
// "selection changed" handler runs. SetCurSel selects a tab without asking and without telling,
// as a program-list jump does.

#include <QTabBar>
#include <functional>
#include <string>

class CFormTabCtrl : public QTabBar {
  Q_OBJECT
public:
  explicit CFormTabCtrl(QWidget* parent = nullptr);

  // Inserts a tab with its caption (bytes of the folder's code page; at most 127 of them are
  // shown). Returns its index.
  int InsertItem(int index, const std::string& caption);
  int GetCurSel() const { return currentIndex(); }
  // Selects a tab without a notification; the previous selection, -1 for an index outside.
  int SetCurSel(int index);

  // True refuses the change (OnSelchangingTab). Runs before every page change by the user.
  std::function<bool()> m_onSelChanging;
  // After a page change by the user (OnSelchangeTab).
  std::function<void()> m_onSelChange;

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
#if QT_CONFIG(wheelevent)
  void wheelEvent(QWheelEvent* e) override;
#endif

private:
  // Whether the user may move from the current tab to target.
  bool MayChangeTo(int target);
  int m_silent = 0;
};
