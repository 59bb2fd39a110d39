// scripts/install-desktop.sh in a private data folder: the seven entries and icons, the Viewer's
// entry as Associate writes it (one template), its registered types kept, and --remove.
#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/ini/IniDocument.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

const char* const kPrograms[][2] = {{"viewer", "Viewer.exe"},   {"carovex", "Carovex.exe"}, {"dellomar", "Dellomar.exe"},
                                    {"search", "Search.exe"},   {"editor", "Editor.exe"},   {"tavisk", "Tavisk.exe"},
                                    {"associate", "Associate.exe"}};

class InstallDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::freshDir("install-desktop");
    env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root);
    env.insert("XDG_DATA_HOME", root + "/data");
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("KORVANA_REGISTRY_DIR", root + "/registry");
    apps = root + "/data/applications";
    icons = root + "/data/icons/hicolor/scalable/apps";
  }
  int Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(60000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  int Script(const QStringList& args) { return Run("bash", QStringList{test::sourceDir() + "/scripts/install-desktop.sh"} + args); }
  QString Entry(const char* id) { return QString::fromUtf8(test::readAll(apps + "/korvana-" + id + ".desktop")); }

  QString root, apps, icons;
  QProcessEnvironment env;
};

TEST_F(InstallDesktop, InstallsEveryProgramAndRemovesThemAgain) {
  // A program folder whose path needs quoting.
  const QString bin = root + "/my \"programs\" 100%";
  QDir().mkpath(bin);
  ASSERT_EQ(Script({bin}), 0);
  for (const auto& [id, exe] : kPrograms) {
    SCOPED_TRACE(id);
    const IniDocument entry(Entry(id));
    EXPECT_EQ(entry.Value("Desktop Entry", "Type"), "Application");
    EXPECT_EQ(entry.Value("Desktop Entry", "Icon"), QString("korvana-") + id);
    EXPECT_EQ(entry.Value("Desktop Entry", "TryExec"), bin + "/" + exe);
    EXPECT_TRUE(entry.Value("Desktop Entry", "Exec").value_or("").startsWith(
        "\"" + root + "/my \\\\\"programs\\\\\" 100%%/" + exe + "\""));
    EXPECT_TRUE(entry.Value("Desktop Entry", "Name").value_or("").startsWith("Korvana "));
    EXPECT_EQ(test::readAll(icons + "/korvana-" + id + ".svg"),
              test::readAll(test::sourceDir() + "/desktop/icons/korvana-" + id + ".svg"));
  }
  EXPECT_EQ(IniDocument(Entry("viewer")).Value("Desktop Entry", "Exec").value_or("").right(3), " %f");

  ASSERT_EQ(Script({"--remove"}), 0);
  EXPECT_TRUE(QDir(apps).entryList({"korvana-*"}).isEmpty());
  EXPECT_TRUE(QDir(icons).entryList({"korvana-*"}).isEmpty());
}

TEST_F(InstallDesktop, TheViewersEntryIsTheOneAssociateWritesAndKeepsItsTypes) {
  QStringList tokens{"/register"};
  for (int n = 1; n <= 23; ++n) tokens << (n == 18 ? "FR18" : "0");
  ASSERT_EQ(Run(test::binDir() + "/Associate.exe", tokens), 0);
  const QString written = Entry("viewer");
  ASSERT_TRUE(written.contains("\nMimeType=image/png;\n")) << written.toStdString();

  // Installing the menu entries over it changes nothing in it.
  ASSERT_EQ(Script({test::binDir()}), 0);
  EXPECT_EQ(Entry("viewer"), written);
}

}  // namespace
