// The built Associate.exe as the desktop sees its work: xdg-mime (the freedesktop tool that file
// managers' defaults follow) is asked for the default application of a type before and after, in
// a private HOME and XDG folders with no desktop environment named, so xdg-mime reads the XDG files.
#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "associate/DesktopAssociation.h"
#include "platform/ini/IniDocument.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QStringList Tokens(std::initializer_list<int> selected) {
  QStringList tokens;
  for (int n = 1; n <= 23; ++n)
    tokens << (std::find(selected.begin(), selected.end(), n) != selected.end() ? QStringLiteral("FR%1").arg(n)
                                                                                : QStringLiteral("0"));
  return tokens;
}

class DesktopAssociationE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::freshDir("desktop-e2e");
    env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DISPLAY",
                             "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_DIRS"})
      env.remove(name);
    env.insert("HOME", root);
    env.insert("XDG_CONFIG_HOME", root + "/.config");
    env.insert("XDG_DATA_HOME", root + "/.local/share");
    env.insert("KORVANA_REGISTRY_DIR", root + "/.config/Korvana Registry");
    env.insert("KORVANA_WINDOWS_VERSION", "10");
    applications = root + "/.local/share/applications";
    QDir().mkpath(applications);
    QDir().mkpath(root + "/.config");
  }

  // Another image viewer the user has, and made the default of image/jpeg.
  void InstallOther(const QString& id) {
    test::writeAll(applications + "/" + id,
                   "[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\nMimeType=image/jpeg;image/png;\n");
  }

  QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
    }
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  QString QueryDefault(const QString& type) { return Run("xdg-mime", {"query", "default", type}); }
  void SetDefault(const QString& id, const QString& type) {
    int code = -1;
    Run("xdg-mime", {"default", id, type}, &code);
    ASSERT_EQ(code, 0);
  }
  int Associate(const QString& command, const QStringList& tokens) {
    int code = -1;
    const QString out = Run(test::binDir() + "/Associate.exe", QStringList{command} + tokens, &code);
    EXPECT_EQ(out, "");
    return code;
  }

  QString root, applications;
  QProcessEnvironment env;
};

TEST_F(DesktopAssociationE2E, RegisterMakesTheViewerTheDefaultAndUnregisterGivesThePreviousBack) {
  ASSERT_FALSE(QStandardPaths::findExecutable("xdg-mime").isEmpty()) << "xdg-utils is missing (scripts/install-deps.sh)";
  InstallOther("other-viewer.desktop");
  SetDefault("other-viewer.desktop", "image/jpeg");
  ASSERT_EQ(QueryDefault("image/jpeg"), "other-viewer.desktop");

  ASSERT_EQ(Associate("/register", Tokens({2})), 0);
  EXPECT_EQ(QueryDefault("image/jpeg"), kViewerDesktopId);
  const IniDocument entry(QString::fromUtf8(test::readAll(applications + "/" + kViewerDesktopId)));
  EXPECT_EQ(entry.Value("Desktop Entry", "Exec"), "\"" + test::binDir() + "/Viewer.exe\" %f");
  EXPECT_EQ(entry.Value("Desktop Entry", "MimeType"), "image/jpeg;");
  EXPECT_TRUE(QFileInfo::exists(root + "/.local/share/icons/hicolor/scalable/apps/korvana-viewer.svg"));
  EXPECT_EQ(QueryDefault("image/png"), "other-viewer.desktop");  // not registered, not taken

  ASSERT_EQ(Associate("/unregister", Tokens({2})), 0);
  EXPECT_EQ(QueryDefault("image/jpeg"), "other-viewer.desktop");
}

TEST_F(DesktopAssociationE2E, UnregisterLeavesADefaultThatTheUserChoseSince) {
  InstallOther("other-viewer.desktop");
  InstallOther("third-viewer.desktop");
  SetDefault("other-viewer.desktop", "image/png");
  ASSERT_EQ(Associate("/register", Tokens({18})), 0);
  ASSERT_EQ(QueryDefault("image/png"), kViewerDesktopId);
  SetDefault("third-viewer.desktop", "image/png");
  ASSERT_EQ(Associate("/unregister", Tokens({18})), 0);
  EXPECT_EQ(QueryDefault("image/png"), "third-viewer.desktop");
}

TEST_F(DesktopAssociationE2E, TwoRunsAtTheSameTimeBothReachTheDesktop) {
  QProcess a, b;
  for (QProcess* p : {&a, &b}) p->setProcessEnvironment(env);
  a.start(test::binDir() + "/Associate.exe", QStringList{"/register"} + Tokens({1, 2, 5, 6}));
  b.start(test::binDir() + "/Associate.exe", QStringList{"/register"} + Tokens({18, 20, 23}));
  ASSERT_TRUE(a.waitForFinished(120000));
  ASSERT_TRUE(b.waitForFinished(120000));
  EXPECT_EQ(a.exitCode(), 0);
  EXPECT_EQ(b.exitCode(), 0);
  for (const char* type : {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png", "image/webp",
                           "image/x-nikon-nef"})
    EXPECT_EQ(QueryDefault(type), kViewerDesktopId) << type;
  const QString types =
      IniDocument(QString::fromUtf8(test::readAll(applications + "/" + kViewerDesktopId))).Value("Desktop Entry", "MimeType").value_or("");
  for (const char* type : {"image/bmp;", "image/jpeg;", "image/png;", "image/x-canon-cr2;"})
    EXPECT_TRUE(types.contains(type)) << types.toStdString();
}

}  // namespace
