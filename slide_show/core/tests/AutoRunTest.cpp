// Running at logon: the "Carovex" value of the Run key and the XDG autostart entry.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/registry/Registry.h"
#include "slide_show/core/AutoRun.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using namespace korvana::carovex;

namespace {
QString Stored() {
  TRegistry reg(RootKey::HKEY_CURRENT_USER);
  QString text;
  if (!reg.openKeyReadOnly(QString::fromLatin1(kRunKey))) return "<no key>";
  if (reg.readString("Carovex", &text) != RegStatus::Ok) return "<no value>";
  return text;
}
void Clean() {
  DeleteAutorunEntry();
  QFile::remove(AutostartEntryPath());
}
}  // namespace

TEST(AutoRun, CheckedWritesBothUncheckedRemovesBoth) {
  Clean();
  const QString folder = "/opt/korvana suite/bin";
  EXPECT_FALSE(AutorunEntryExists());
  EXPECT_TRUE(ApplyAutoRun(true, folder));
  EXPECT_EQ(Stored(), "\"/opt/korvana suite/bin/Carovex.exe\"");
  const QString entry = QString::fromUtf8(test::readAll(AutostartEntryPath()));
  EXPECT_TRUE(entry.contains("\nExec=\"/opt/korvana suite/bin/Carovex.exe\"\n")) << entry.toStdString();
  EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
  EXPECT_FALSE(ApplyAutoRun(true, folder)) << "an entry that is in place is left alone";
  EXPECT_TRUE(ApplyAutoRun(false, folder));
  EXPECT_FALSE(AutorunEntryExists());
  EXPECT_FALSE(QFile::exists(AutostartEntryPath()));
  // Unchecking when another tool removed the value does nothing; checking again writes it afresh.
  EXPECT_FALSE(ApplyAutoRun(false, folder));
  EXPECT_TRUE(ApplyAutoRun(true, folder));
  EXPECT_TRUE(AutorunEntryExists());
  Clean();
}

TEST(AutoRun, ValueNamingAnotherPathIsRewritten) {
  Clean();
  {
    TRegistry reg(RootKey::HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.openKey(QString::fromLatin1(kRunKey), true));
    ASSERT_TRUE(reg.writeString("Carovex", "\"/old/place/Carovex.exe\""));
  }
  EXPECT_TRUE(AutorunEntryExists());
  EXPECT_TRUE(ApplyAutoRun(true, "/new/place"));
  EXPECT_EQ(Stored(), "\"/new/place/Carovex.exe\"");
  EXPECT_TRUE(QString::fromUtf8(test::readAll(AutostartEntryPath())).contains("Exec=\"/new/place/Carovex.exe\""));
  Clean();
}

TEST(AutoRun, ExecQuotesCharactersTheLauncherWouldExpand) {
  struct Case { const char* path; const char* exec; } cases[] = {
      {"/a b/Carovex.exe", "Exec=\"/a b/Carovex.exe\""},
      {"/$HOME/Carovex.exe", "Exec=\"/\\\\$HOME/Carovex.exe\""},
      {"/100%/Carovex.exe", "Exec=\"/100%%/Carovex.exe\""},
      {"/q\"`/Carovex.exe", "Exec=\"/q\\\\\"\\\\`/Carovex.exe\""},
      {"/back\\slash/Carovex.exe", "Exec=\"/back\\\\\\\\slash/Carovex.exe\""},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(AutostartEntryText(QString::fromLatin1(c.path)).contains(QString::fromLatin1(c.exec) + "\n"))
        << c.path << "\n" << AutostartEntryText(QString::fromLatin1(c.path)).toStdString();
}
