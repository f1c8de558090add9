/*
 * Runs a dialog from OnInitDialog through the modal loop to its result. EndDialog and done both
 * lead to Finish, and QDialog's accept and reject get there through the virtual done.
 */
#include "platform/qt/MachineDialog.h"

#include <QCloseEvent>

CMachineDialog::CMachineDialog(QWidget* parent, const zb::DlgTemplate& dialogTemplate,
                               Closing closing)
    : QDialog(parent), m_closing(closing) {
  m_controls.build(this, dialogTemplate);
}

CMachineDialog::~CMachineDialog() {
  StopPump();
  m_ended = true;
}

int CMachineDialog::DoModal() {
  OnInitDialog();
  // OnInitDialog may already have ended the dialog; exec would show it again and wait.
  if (!m_ended)
    exec();
  m_ended = true;
  return m_result;
}

void CMachineDialog::PumpTimers(std::function<long()> nextDueMs, std::function<void()> runDue) {
  m_pump.emplace(this, std::move(nextDueMs), std::move(runDue));
}

void CMachineDialog::StopPump() {
  if (m_pump)
    m_pump->Stop();
}

void CMachineDialog::TimersChanged() {
  if (m_pump && !m_ended)
    m_pump->Update();
}

void CMachineDialog::EndDialog(int result) {
  Finish(result, result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void CMachineDialog::done(int code) {
  Finish(code == QDialog::Accepted ? ID_OK : ID_CANCEL, code);
}

void CMachineDialog::Finish(int result, int code) {
  StopPump();
  const bool first = !m_ended;
  // Set before OnEnd, so that an end requested from inside OnEnd does not call it a second time.
  m_ended = true;
  m_result = result;
  if (first)
    OnEnd();
  // The base version by name: the virtual done would come back here without end.
  QDialog::done(code);
}

void CMachineDialog::accept() {
  if (m_closing != Closing::MachineOnly)
    QDialog::accept();
}

void CMachineDialog::reject() {
  if (m_closing != Closing::MachineOnly)
    QDialog::reject();
}

void CMachineDialog::closeEvent(QCloseEvent* event) {
  if (m_closing == Closing::MachineOnly)
    event->ignore();
  else
    QDialog::closeEvent(event);
}
