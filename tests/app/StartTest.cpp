// Starts the real program offscreen, waits until its main window is shown, closes it the way a
// desktop session does and checks that the program ended cleanly.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

TEST(AppStart, OpensMainWindowAndExitsCleanlyWhenClosed) {
  QProcess proc;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZB470PC_TRACE", "1");
  proc.setProcessEnvironment(env);
  proc.setReadChannel(QProcess::StandardError);
  proc.start(ZB470PC_EXE, {});
  ASSERT_TRUE(proc.waitForStarted(10000));

  QByteArray err;
  while (!err.contains("main window shown") && proc.state() == QProcess::Running) {
    if (!proc.waitForReadyRead(20000))
      break;
    err += proc.readAllStandardError();
  }
  ASSERT_TRUE(err.contains("main window shown")) << err.constData();

  ::kill(static_cast<pid_t>(proc.processId()), SIGTERM);
  ASSERT_TRUE(proc.waitForFinished(10000));
  EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(proc.exitCode(), 0);
}
