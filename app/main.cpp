// ZB470PC: programs and maintains a ZB470 telephone exchange.
#include "app/MainFrame.h"
#include "app/ProgrammingApp.h"

#include <QApplication>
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
// the user closes it (a desktop session logging out sends SIGTERM). Before the main window exists
// they end the event loop of whatever dialog start-up shows.
void closeOnTerminate(QApplication& app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFd) != 0)
    return;
  auto* notifier = new QSocketNotifier(g_signalFd[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
    char c;
    [[maybe_unused]] auto n = ::read(g_signalFd[1], &c, 1);
    if (CMainFrame* frame = MainFrame(); frame != nullptr && frame->isVisible())
      frame->close();
    else
      QApplication::exit(0);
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
  CZbApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZB470PC"));
  closeOnTerminate(qapp);
  CProgrammingApp app;
  // The command line is not acted on: no file is opened from it.
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 0;
  }
  int code = qapp.exec();
  int exitCode = app.ExitInstance();
  return code != 0 ? code : exitCode;
}
