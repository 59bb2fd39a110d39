// The registry store through its TRegistry interface: keys, values, persistence, failures and
// writers that run at the same time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <thread>
#include <vector>

#include "platform/registry/Registry.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QString StoreDir(const char* name) { return test::freshDir(name) + QStringLiteral("/Korvana Registry"); }

}  // namespace

TEST(Registry, WritesAndReadsTextAndNumbersAndDefaults) {
  const QString dir = StoreDir("values");
  TRegistry reg(RootKey::HKEY_CURRENT_USER, dir);
  ASSERT_TRUE(reg.openKey("Control Panel\\Desktop", true));
  EXPECT_EQ(reg.currentPath(), "Control Panel\\Desktop");
  EXPECT_TRUE(reg.writeString("Wallpaper", "/home/u/Viewer.bmp"));
  EXPECT_TRUE(reg.writeInteger("WallpaperStyle", 10));
  EXPECT_TRUE(reg.writeString("", "default text"));

  // A second object, as another program would, sees it all.
  TRegistry other(RootKey::HKEY_CURRENT_USER, dir);
  ASSERT_TRUE(other.openKey("control panel\\DESKTOP", false));
  EXPECT_EQ(other.currentPath(), "Control Panel\\Desktop");
  QString text;
  quint32 number = 0;
  EXPECT_EQ(other.readString("wallpaper", &text), RegStatus::Ok);
  EXPECT_EQ(text, "/home/u/Viewer.bmp");
  EXPECT_EQ(other.readInteger("WallpaperStyle", &number), RegStatus::Ok);
  EXPECT_EQ(number, 10u);
  EXPECT_EQ(other.readString("", &text), RegStatus::Ok);
  EXPECT_EQ(text, "default text");
  EXPECT_EQ(other.valueNames(), (QStringList{"Wallpaper", "WallpaperStyle", ""}));

  struct Case {
    QString name;
    bool asText;
    RegStatus status;
  };
  const Case cases[] = {
      {"WallpaperStyle", true, RegStatus::WrongType},
      {"Wallpaper", false, RegStatus::WrongType},
      {"TileWallpaper", true, RegStatus::NotFound},
      {"TileWallpaper", false, RegStatus::NotFound},
  };
  for (const Case& c : cases) {
    text = "unchanged";
    const RegStatus s = c.asText ? other.readString(c.name, &text) : other.readInteger(c.name, &number);
    EXPECT_EQ(s, c.status) << c.name.toStdString();
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(other.lastStatus(), c.status);
    EXPECT_FALSE(other.lastError().isEmpty());
  }
  EXPECT_EQ(other.dataType("WALLPAPERSTYLE"), RegDataType::Integer);
  EXPECT_EQ(other.dataType("Wallpaper"), RegDataType::String);
  EXPECT_EQ(other.dataType("none"), RegDataType::Unknown);
  EXPECT_TRUE(other.valueExists(""));

  EXPECT_TRUE(other.deleteValue("WALLPAPER"));
  EXPECT_FALSE(other.deleteValue("Wallpaper"));
  EXPECT_EQ(other.lastStatus(), RegStatus::NotFound);
  EXPECT_FALSE(reg.valueExists("Wallpaper"));
}

TEST(Registry, ValueCallsNeedAnOpenWritableKey) {
  const QString dir = StoreDir("nokey");
  TRegistry reg(RootKey::HKEY_CURRENT_USER, dir);
  QString text;
  EXPECT_FALSE(reg.writeString("a", "b"));
  EXPECT_EQ(reg.lastStatus(), RegStatus::NoKey);
  EXPECT_EQ(reg.readString("a", &text), RegStatus::NoKey);
  EXPECT_FALSE(reg.openKey("Missing\\Key", false));
  EXPECT_EQ(reg.lastStatus(), RegStatus::NoKey);
  EXPECT_FALSE(reg.hasCurrentKey());
  EXPECT_FALSE(QFileInfo::exists(dir)) << "reading must not create the store";

  ASSERT_TRUE(reg.createKey("Software\\Korvana"));
  ASSERT_TRUE(reg.openKeyReadOnly("software\\korvana"));
  EXPECT_FALSE(reg.writeString("a", "b"));
  EXPECT_EQ(reg.lastStatus(), RegStatus::ReadOnly);
  EXPECT_FALSE(reg.deleteValue("a"));
  EXPECT_EQ(reg.lastStatus(), RegStatus::ReadOnly);

  // A failed open closes the key that was open, so nothing lands in the wrong key.
  ASSERT_TRUE(reg.openKey("\\Software\\Korvana", false));
  EXPECT_FALSE(reg.openKey("\\Nowhere", false));
  EXPECT_FALSE(reg.writeString("a", "b"));
  EXPECT_EQ(reg.lastStatus(), RegStatus::NoKey);

  const QString tooLong(kRegMaxValueNameLength + 1, u'v');
  ASSERT_TRUE(reg.openKey("\\Software\\Korvana", false));
  EXPECT_FALSE(reg.writeString(tooLong, "x"));
  EXPECT_EQ(reg.lastStatus(), RegStatus::InvalidName);
  EXPECT_FALSE(reg.openKey("a\\\\b", true));
  EXPECT_EQ(reg.lastStatus(), RegStatus::InvalidName);
}

TEST(Registry, PathsAreRelativeToTheOpenKeyUnlessTheyStartAtTheRoot) {
  const QString dir = StoreDir("paths");
  TRegistry reg(RootKey::HKEY_LOCAL_MACHINE, dir);
  ASSERT_TRUE(reg.openKey("Software\\Classes", true));
  ASSERT_TRUE(reg.openKey("Korvana.jpegfile\\Shell", true));
  EXPECT_EQ(reg.currentPath(), "Software\\Classes\\Korvana.jpegfile\\Shell");
  EXPECT_TRUE(reg.keyExists("\\SOFTWARE\\classes\\korvana.JPEGFILE"));
  EXPECT_FALSE(reg.keyExists("Software"));  // relative: below ...\Shell
  reg.closeKey();
  EXPECT_TRUE(reg.keyExists("Software\\Classes\\Korvana.jpegfile\\Shell"));
  EXPECT_TRUE(reg.keyExists(""));
  ASSERT_TRUE(reg.openKey("", false));  // the root itself
  EXPECT_EQ(reg.currentPath(), "");
  EXPECT_EQ(reg.keyNames(), QStringList{"Software"});
}

TEST(Registry, DeletesKeysWithTheirSubkeys) {
  const QString dir = StoreDir("delete");
  TRegistry reg(RootKey::HKEY_CLASSES_ROOT, dir);
  for (const char* path : {"Korvana.jpegfile\\DefaultIcon", "Korvana.jpegfile\\Shell\\Open\\Command", "Other", "Korvana.jpegfiles"}) {
    ASSERT_TRUE(reg.createKey(path)) << path;
  }
  ASSERT_TRUE(reg.openKey("Korvana.jpegfile\\Shell\\Open\\Command", false));
  reg.closeKey();
  EXPECT_EQ(reg.keyNames(), (QStringList{"Korvana.jpegfile", "Korvana.jpegfiles", "Other"}));

  ASSERT_TRUE(reg.openKey("Korvana.jpegfile\\Shell\\Open\\Command", false));
  EXPECT_TRUE(reg.deleteKey("\\KORVANA.JPEGFILE"));
  // The open key went with its parent: writing into it fails instead of bringing it back.
  EXPECT_FALSE(reg.writeString("", "\"x\" \"%1\""));
  EXPECT_EQ(reg.lastStatus(), RegStatus::NoKey);
  reg.closeKey();
  EXPECT_FALSE(reg.keyExists("Korvana.jpegfile"));
  EXPECT_FALSE(reg.keyExists("Korvana.jpegfile\\Shell\\Open"));
  EXPECT_EQ(reg.keyNames(), (QStringList{"Korvana.jpegfiles", "Other"}));

  EXPECT_FALSE(reg.deleteKey("Korvana.jpegfile"));
  EXPECT_EQ(reg.lastStatus(), RegStatus::NoKey);
  EXPECT_FALSE(reg.deleteKey("\\"));
  EXPECT_EQ(reg.lastStatus(), RegStatus::InvalidName);
  EXPECT_TRUE(reg.keyExists("Other"));
}

TEST(Registry, KeepsOneFilePerRootKeyInTheFolderFromTheEnvironment) {
  const QString home = test::freshDir("folder");
  const QByteArray oldDir = qgetenv("KORVANA_REGISTRY_DIR");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  struct Case {
    QByteArray registryDir;
    QByteArray configHome;
    QString folder;
  };
  const Case cases[] = {
      {(home + "/explicit").toUtf8(), (home + "/cfg").toUtf8(), home + "/explicit"},
      {"", (home + "/cfg").toUtf8(), home + "/cfg/Korvana Registry"},
      {"", "relative/ignored", QDir::homePath() + "/.config/Korvana Registry"},
  };
  for (const Case& c : cases) {
    qputenv("KORVANA_REGISTRY_DIR", c.registryDir);
    qputenv("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(RegistryFolder(), c.folder);
  }
  qputenv("KORVANA_REGISTRY_DIR", home.toUtf8() + "/explicit");
  TRegistry user;
  EXPECT_EQ(user.folder(), home + "/explicit");
  ASSERT_TRUE(user.openKey("Software\\Microsoft\\Windows\\CurrentVersion\\Run", true));
  ASSERT_TRUE(user.writeString("Carovex", "\"/opt/k/Carovex.exe\""));
  TRegistry machine(RootKey::HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(machine.keyExists("Software\\Microsoft"));
  ASSERT_TRUE(machine.createKey("Software\\Classes"));
  EXPECT_TRUE(QFileInfo::exists(home + "/explicit/HKEY_CURRENT_USER.txt"));
  EXPECT_TRUE(QFileInfo::exists(home + "/explicit/HKEY_LOCAL_MACHINE.txt"));
  EXPECT_FALSE(QFileInfo::exists(home + "/explicit/HKEY_CLASSES_ROOT.txt"));
  EXPECT_TRUE(test::readAll(home + "/explicit/HKEY_CURRENT_USER.txt").contains("\"Carovex\"=sz:\"%22/opt/k/Carovex.exe%22\""));
  qputenv("KORVANA_REGISTRY_DIR", oldDir);
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(Registry, ReadsADamagedFileAsFarAsItIsConsistentAndWritesThatBack) {
  const QString dir = StoreDir("damaged");
  const QString file = RegistryFilePath(dir, RootKey::HKEY_CLASSES_ROOT);
  test::writeAll(file, "\xEF\xBB\xBF[.jpg]\r\n@=sz:\"jpegfile\"\r\n[.png]\r\n@=sz:\"pngf");
  TRegistry reg(RootKey::HKEY_CLASSES_ROOT, dir);
  ASSERT_TRUE(reg.openKey(".jpg", false));
  QString text;
  EXPECT_EQ(reg.readString("", &text), RegStatus::Ok);
  EXPECT_EQ(text, "jpegfile");
  ASSERT_TRUE(reg.openKey("\\.png", false));
  EXPECT_EQ(reg.readString("", &text), RegStatus::NotFound);
  ASSERT_TRUE(reg.writeString("", "pngfile"));
  TRegistry again(RootKey::HKEY_CLASSES_ROOT, dir);
  ASSERT_TRUE(again.openKey(".jpg", false));
  EXPECT_EQ(again.readString("", &text), RegStatus::Ok);
  EXPECT_EQ(text, "jpegfile");
  ASSERT_TRUE(again.openKey("\\.png", false));
  EXPECT_EQ(again.readString("", &text), RegStatus::Ok);
  EXPECT_EQ(text, "pngfile");
}

TEST(Registry, AStoreThatCannotBeWrittenReportsFailure) {
  const QString base = test::freshDir("broken");
  // A file where the store's folder must be.
  test::writeAll(base + "/file", "x");
  TRegistry blocked(RootKey::HKEY_CLASSES_ROOT, base + "/file");
  EXPECT_FALSE(blocked.openKey(".jpg", true));
  EXPECT_EQ(blocked.lastStatus(), RegStatus::IoError);
  EXPECT_FALSE(blocked.createKey(".jpg"));
  EXPECT_EQ(blocked.lastStatus(), RegStatus::IoError);
  EXPECT_FALSE(blocked.lastError().isEmpty());

  // A folder where a root key's file must be: neither read nor replaced.
  const QString dir = base + "/store";
  ASSERT_TRUE(QDir().mkpath(RegistryFilePath(dir, RootKey::HKEY_LOCAL_MACHINE)));
  TRegistry machine(RootKey::HKEY_LOCAL_MACHINE, dir);
  EXPECT_FALSE(machine.keyExists("Software"));
  EXPECT_EQ(machine.lastStatus(), RegStatus::IoError);
  EXPECT_FALSE(machine.openKey("Software\\Classes\\.jpg", true));
  EXPECT_EQ(machine.lastStatus(), RegStatus::IoError);
  EXPECT_TRUE(QFileInfo(RegistryFilePath(dir, RootKey::HKEY_LOCAL_MACHINE)).isDir());
  // Other roots of the same store still work.
  TRegistry user(RootKey::HKEY_CURRENT_USER, dir);
  EXPECT_TRUE(user.createKey("Software"));
}

TEST(Registry, WritersAtTheSameTimeKeepEachOthersKeys) {
  const QString dir = StoreDir("concurrent");
  constexpr int kWriters = 6;
  constexpr int kKeysEach = 25;
  std::vector<std::thread> threads;
  std::vector<int> failures(kWriters, 0);
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      TRegistry reg(RootKey::HKEY_CURRENT_USER, dir);  // one object per writer, as one per program
      for (int k = 0; k < kKeysEach; ++k) {
        const QString path = QStringLiteral("\\Writer%1\\Key%2").arg(w).arg(k);
        if (!reg.openKey(path, true) || !reg.writeInteger("n", quint32(w * 1000 + k))) ++failures[w];
      }
    });
  }
  for (auto& t : threads) t.join();
  TRegistry reg(RootKey::HKEY_CURRENT_USER, dir);
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_EQ(failures[w], 0);
    for (int k = 0; k < kKeysEach; ++k) {
      quint32 n = 0;
      ASSERT_TRUE(reg.openKey(QStringLiteral("\\Writer%1\\Key%2").arg(w).arg(k), false)) << w << " " << k;
      EXPECT_EQ(reg.readInteger("n", &n), RegStatus::Ok);
      EXPECT_EQ(n, quint32(w * 1000 + k));
    }
  }
}
