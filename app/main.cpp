// ZB470PC: programs and maintains a ZB470 telephone exchange.
#include "platform/core/Trace.h"

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFd[2] = {-1, -1};

void onTerminate(int) {
  char c = 1;
  [[maybe_unused]] auto n = ::write(g_signalFd[0], &c, 1);
}

// SIGTERM and SIGINT close the main window the ordinary way, so the program ends as it does when
// the user closes it (a desktop session logging out sends SIGTERM).
void closeOnTerminate(QMainWindow* window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFd) != 0)
    return;
  auto* notifier = new QSocketNotifier(g_signalFd[1], QSocketNotifier::Read, window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
    char c;
    [[maybe_unused]] auto n = ::read(g_signalFd[1], &c, 1);
    window->close();
  });
  struct sigaction sa = {};
  sa.sa_handler = onTerminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("ZB470PC"));
  window.resize(800, 600);
  closeOnTerminate(&window);
  window.show();
  ZB_TRACE("main window shown");
  return app.exec();
}
