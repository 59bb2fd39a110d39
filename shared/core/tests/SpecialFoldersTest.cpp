#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "shared/core/SpecialFolders.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<QString> value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) old_ = qEnvironmentVariable(name);
    if (value) qputenv(name, value->toLocal8Bit());
    else qunsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) qputenv(name_, old_->toLocal8Bit());
    else qunsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<QString> old_;
};

struct FolderCase {
  std::optional<QString> configHome;
  std::optional<QString> dataHome;
  QString expectedRoaming;  // relative to HOME when it starts with "~"
  QString expectedLocal;
};

QString Expand(const QString& path, const QString& home) {
  return path.startsWith(QLatin1Char('~')) ? home + path.mid(1) : path;
}

TEST(SpecialFolders, XdgFoldersWithFallbacks) {
  const QString home = test::freshDir(QStringLiteral("home"));
  ScopedEnv homeEnv("HOME", home);
  const QString cfg = home + QStringLiteral("/cfg");
  const QString data = home + QStringLiteral("/data dir");
  const FolderCase cases[] = {
      {cfg, data, cfg, data},
      {cfg + QStringLiteral("/"), data + QStringLiteral("//"), cfg, data},  // trailing "/" dropped
      {std::nullopt, std::nullopt, QStringLiteral("~/.config"), QStringLiteral("~/.local/share")},
      {QString(), QString(), QStringLiteral("~/.config"), QStringLiteral("~/.local/share")},  // empty: unset
      {QStringLiteral("relative/cfg"), QStringLiteral("./data"), QStringLiteral("~/.config"),
       QStringLiteral("~/.local/share")},  // relative values are not valid XDG folders
      {cfg + QStringLiteral("/a/../b"), data, cfg + QStringLiteral("/b"), data},
  };
  for (const FolderCase& c : cases) {
    ScopedEnv a("XDG_CONFIG_HOME", c.configHome);
    ScopedEnv b("XDG_DATA_HOME", c.dataHome);
    const QString roaming = Expand(c.expectedRoaming, home);
    const QString local = Expand(c.expectedLocal, home);
    EXPECT_EQ(GetAppDataPath(false), roaming) << c.configHome.value_or(QStringLiteral("<unset>")).toStdString();
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA, false), roaming);
    EXPECT_EQ(GetLocalAppDataPath(false), local);
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA, false), local);
    EXPECT_EQ(SettingsFolder(), roaming + QStringLiteral("/Korvana Viewer"));
    EXPECT_EQ(LocalSettingsFolder(), local + QStringLiteral("/Korvana Viewer"));
  }
}

TEST(SpecialFolders, CreateOnlyWhenAsked) {
  const QString base = test::freshDir(QStringLiteral("create"));
  ScopedEnv a("XDG_CONFIG_HOME", base + QStringLiteral("/deep/config"));
  ScopedEnv b("XDG_DATA_HOME", base + QStringLiteral("/deep/data"));
  EXPECT_EQ(GetAppDataPath(false), base + QStringLiteral("/deep/config"));
  EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/deep/config")));
  EXPECT_EQ(SettingsFolder(), base + QStringLiteral("/deep/config/Korvana Viewer"));
  EXPECT_FALSE(QFileInfo::exists(SettingsFolder()));  // the settings folders never create anything

  EXPECT_EQ(GetAppDataPath(true), base + QStringLiteral("/deep/config"));
  EXPECT_TRUE(QFileInfo(base + QStringLiteral("/deep/config")).isDir());
  EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/deep/data")));
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, false), base + QStringLiteral("/deep/data"));
  EXPECT_TRUE(QFileInfo(base + QStringLiteral("/deep/data")).isDir());
}

TEST(SpecialFolders, UnknownFolderIsEmpty) {
  for (int csidl : {0, 5, 27, 29, 0x8000, -1}) EXPECT_EQ(GetSpecialFolderPath(csidl, true), QString()) << csidl;
}

}  // namespace
}  // namespace korvana
