// Starts the real program offscreen on the shipped data folder, waits until its main window is
// shown, closes it the way a desktop session does and checks that the program ended cleanly and
// wrote its window placement back.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A profile that needs no dialog at start-up: the shipped folder chosen, the login dialog
// switched off and no limited-level password, so the program starts at the limited level.
void writeProfile(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("[Main]\nInstall Dir=" ZB_DATA_DIR "\nPasswd Dialog Display=1\nMaximized=0\n"
          "[Model and Language Select]\nModel Name=QM-ZB470NE(G)\nLanguage=English\n");
}

} // namespace

TEST(AppStart, OpensMainWindowAndExitsCleanlyWhenClosed) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  auto env = QProcessEnvironment::systemEnvironment();
  QString profile = env.value("ZB470PC_PROFILE", runtime.filePath("ZB470PC.ini"));
  QFile::remove(profile);
  writeProfile(profile);
  env.insert("ZB470PC_PROFILE", profile);
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZB470PC_TRACE", "1");
  // The control libraries registered beside that profile, as the set-up does.
  for (const char* lib : {ZEVGRID_LIB, ZEVTAB_LIB}) {
    QProcess reg;
    reg.setProcessEnvironment(env);
    reg.start(ZBREGSVR_EXE, {lib});
    ASSERT_TRUE(reg.waitForFinished(10000)) << lib;
    ASSERT_EQ(reg.exitCode(), 0) << lib << ": " << reg.readAllStandardError().constData();
  }

  QProcess proc;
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

  QFile f(profile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray ini = f.readAll();
  EXPECT_TRUE(ini.contains("BeforeWindowWidth=")) << ini.constData();
  EXPECT_TRUE(ini.contains("AreaCode=Not Valid")) << ini.constData();
}
