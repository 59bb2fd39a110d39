#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sys/SpecialFolders.h"
#include "platform/sys/Trash.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using test::ScopedEnv;

TEST(SpecialFolders, XdgBaseFoldersFollowTheVariablesWhenAbsolute) {
  const QString home = test::freshDir("fake-home");
  ScopedEnv homeEnv("HOME", home);
  struct Case {
    std::optional<QString> config, data;
    QString roaming, local;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, home + "/.config", home + "/.local/share"},
      {QString(""), QString(""), home + "/.config", home + "/.local/share"},
      {QString("/x/conf"), QString("/x/data"), "/x/conf", "/x/data"},
      {QString("/x/conf/"), QString("/x/data//"), "/x/conf", "/x/data"},
      {QString("relative/conf"), QString("./data"), home + "/.config", home + "/.local/share"},
  };
  for (const Case& c : cases) {
    ScopedEnv config("XDG_CONFIG_HOME", c.config);
    ScopedEnv data("XDG_DATA_HOME", c.data);
    EXPECT_EQ(RoamingAppDataFolder(), c.roaming) << c.config.value_or("<unset>").toStdString();
    EXPECT_EQ(LocalAppDataFolder(), c.local) << c.data.value_or("<unset>").toStdString();
  }
  EXPECT_EQ(HomeFolder(), home);
  EXPECT_FALSE(QFileInfo::exists(home + "/.config"));  // nothing is created
}

TEST(SpecialFolders, UserDirsComeFromUserDirsFile) {
  const QString home = test::freshDir("user-dirs-home");
  ScopedEnv homeEnv("HOME", home);
  ScopedEnv config("XDG_CONFIG_HOME", home + "/conf");
  // Without the file: the usual names below home.
  EXPECT_EQ(PicturesFolder(), home + "/Pictures");
  EXPECT_EQ(DocumentsFolder(), home + "/Documents");
  EXPECT_EQ(DesktopFolder(), home + "/Desktop");
  test::writeAll(home + "/conf/user-dirs.dirs",
                 "# written by xdg-user-dirs-update\n"
                 "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                 "XDG_PICTURES_DIR=\"/data/Bilder\"\n"
                 "XDG_DOCUMENTS_DIR=relative-and-unquoted\n");
  EXPECT_EQ(DesktopFolder(), home + "/Schreibtisch");
  EXPECT_EQ(PicturesFolder(), "/data/Bilder");
  EXPECT_EQ(DocumentsFolder(), home + "/Documents");  // a malformed line is ignored
  // A hostile file: binary garbage and a huge line.
  test::writeAll(home + "/conf/user-dirs.dirs", QByteArray(3000, '\0') + QByteArray(200000, '"') + "\nXDG_PICTURES_DIR=\"$HOME\"\n");
  EXPECT_EQ(PicturesFolder(), home);
}

TEST(Trash, FilesFoldersAndLinksGoToTheTrash) {
  const QString dir = test::freshDir("trash-src");
  const QString trashFiles = LocalAppDataFolder() + "/Trash/files";
  const QString file = dir + "/photo.jpg";
  const QString folder = dir + "/album";
  const QString link = dir + "/link.jpg";
  test::writeAll(file, "jpeg");
  test::writeAll(folder + "/inner.png", "png");
  ASSERT_TRUE(QFile::link(file, link));

  QString error;
  ASSERT_TRUE(MoveToTrash(link, &error)) << error.toStdString();
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(file));  // the link's target stays
  ASSERT_TRUE(MoveToTrash(file, &error)) << error.toStdString();
  ASSERT_TRUE(MoveToTrash(folder, &error)) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_TRUE(QFileInfo::exists(trashFiles + "/photo.jpg"));
  EXPECT_TRUE(QFileInfo::exists(trashFiles + "/album/inner.png"));
  EXPECT_TRUE(QFileInfo::exists(LocalAppDataFolder() + "/Trash/info/photo.jpg.trashinfo"));
}

TEST(Trash, MissingDataFolderIsMadeNotTheCurrentFolder) {
  const QString dir = test::freshDir("trash-nodata");
  const QString data = dir + "/not/yet/data";
  ScopedEnv env("XDG_DATA_HOME", data);
  const QString oldCwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir));
  test::writeAll(dir + "/a.jpg", "a");
  QString error;
  const bool ok = MoveToTrash(dir + "/a.jpg", &error);
  QDir::setCurrent(oldCwd);
  ASSERT_TRUE(ok) << error.toStdString();
  EXPECT_TRUE(QFileInfo::exists(data + "/Trash/files/a.jpg"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/files"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/info"));
  EXPECT_EQ(QFileInfo(data + "/Trash").permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(Trash, MissingItemIsAnErrorAndTouchesNothing) {
  const QString dir = test::freshDir("trash-missing");
  for (const QString& path : {dir + "/none.jpg", QString(), dir + "/no/such/folder"}) {
    QString error;
    EXPECT_FALSE(MoveToTrash(path, &error)) << path.toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(SpecialFolders, SettingsFoldersAreInsideTheCleanedXdgFolders) {
  const QString home = test::freshDir("settings-home");
  ScopedEnv homeEnv("HOME", home);
  const QString cfg = home + "/cfg";
  const QString data = home + "/data dir";
  struct Case {
    std::optional<QString> config, data;
    QString roaming, local;
  };
  const Case cases[] = {
      {cfg, data, cfg, data},
      {cfg + "/", data + "//", cfg, data},  // trailing "/" dropped
      {std::nullopt, std::nullopt, home + "/.config", home + "/.local/share"},
      {QString(), QString(), home + "/.config", home + "/.local/share"},  // empty: unset
      {QString("relative/cfg"), QString("./data"), home + "/.config", home + "/.local/share"},
      {cfg + "/a/../b", data, cfg + "/b", data},
  };
  for (const Case& c : cases) {
    ScopedEnv config("XDG_CONFIG_HOME", c.config);
    ScopedEnv dataEnv("XDG_DATA_HOME", c.data);
    EXPECT_EQ(SettingsFolder(), c.roaming + "/Korvana Viewer") << c.config.value_or("<unset>").toStdString();
    EXPECT_EQ(LocalSettingsFolder(), c.local + "/Korvana Viewer");
  }
  // The settings folders never create anything.
  ScopedEnv config("XDG_CONFIG_HOME", home + "/deep/config");
  EXPECT_EQ(SettingsFolder(), home + "/deep/config/Korvana Viewer");
  EXPECT_FALSE(QFileInfo::exists(home + "/deep/config"));
}
