/*
 * Translates the program's own icon, button and result constants to QMessageBox and back, so
 * callers need no Qt types. The bridge class passes its calls to the same function without a
 * parent window.
 */
#include "app/QtUiBridge.h"

#include "platform/qt/TextEdge.h"

#include <QApplication>
#include <QMessageBox>

int ShowMessageBox(QWidget* parent, const std::string& text, MsgIcon icon, int buttons) {
  QMessageBox box(parent);
  box.setWindowTitle(QStringLiteral("ZB470PC"));
  box.setText(zb::toQString(text));
  switch (icon) {
  case MsgIcon::Information:
    box.setIcon(QMessageBox::Information);
    break;
  case MsgIcon::Exclamation:
    box.setIcon(QMessageBox::Warning);
    break;
  case MsgIcon::Stop:
    box.setIcon(QMessageBox::Critical);
    break;
  case MsgIcon::Question:
    box.setIcon(QMessageBox::Question);
    break;
  case MsgIcon::None:
    break;
  }
  switch (buttons) {
  case MB_OK_CANCEL:
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    break;
  case MB_YES_NO_CANCEL:
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    break;
  case MB_YES_NO:
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    break;
  // MB_OK_ONLY and any value not listed get a single OK, so the box can always be answered.
  default:
    box.setStandardButtons(QMessageBox::Ok);
    break;
  }
  // exec() blocks the caller but runs its own event loop, so timers and other events are still
  // handled while the box is open.
  switch (box.exec()) {
  case QMessageBox::Yes:
    return ID_YES;
  case QMessageBox::No:
    return ID_NO;
  case QMessageBox::Cancel:
    return ID_CANCEL;
  case QMessageBox::Ok:
    return ID_OK;
  default:
    // Escape or closing the box: Cancel where there is one, else No, else OK.
    return buttons == MB_YES_NO ? ID_NO : buttons == MB_OK_ONLY ? ID_OK : ID_CANCEL;
  }
}

int CQtUiBridge::MessageBox(const std::string& text, MsgIcon icon, int buttons) {
  return ShowMessageBox(nullptr, text, icon, buttons);
}

void CQtUiBridge::Beep() {
  QApplication::beep();
}
