#pragma once
// Drives the modal dialogs that come up while a command runs: each new one is handed to `handle`
// once it is the active modal widget. It looks from the event loop of whatever runs modally,
// as long as the driver lives.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace zbtest {

class ModalDriver {
public:
  explicit ModalDriver(std::function<void(QWidget*)> handle) : m_handle(std::move(handle)) {
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr || w == m_last)
        return;
      m_last = w;
      m_handle(w);
    });
    m_poll.start(5);
  }

private:
  std::function<void(QWidget*)> m_handle;
  // Guarded: the next dialog may be made where the last one stood.
  QPointer<QWidget> m_last;
  QTimer m_poll;
};

} // namespace zbtest
