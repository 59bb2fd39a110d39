// The built Associate.exe, run as the Viewer runs it: its registry entries, output and exit code.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "associate/FileRegGroups.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

struct Result {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

// The program under test: the one in the build's program folder, as the Viewer finds it.
QString AssociateExe() {
  const QString inBinDir = test::binDir() + "/Associate.exe";
  if (!test::binDir().isEmpty() && QFileInfo::exists(inBinDir)) return inBinDir;
  return QStringLiteral(KORVANA_ASSOCIATE_EXE);
}

Result RunAssociateExe(const QStringList& args, const QString& registryDir, const QString& version = "10") {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KORVANA_REGISTRY_DIR", registryDir);
  env.insert("KORVANA_WINDOWS_VERSION", version);
  p.setProcessEnvironment(env);
  p.start(AssociateExe(), args);
  Result r;
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return r;
  r.exitCode = p.exitCode();
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

QStringList Tokens(int selected) {
  QStringList tokens;
  for (int n = 1; n <= 23; ++n) tokens << (n == selected ? QStringLiteral("FR%1").arg(n) : QStringLiteral("0"));
  return tokens;
}

std::optional<QString> Text(const QString& dir, const QString& key, const QString& name = {}) {
  TRegistry reg(RootKey::HKEY_LOCAL_MACHINE, dir);
  if (!reg.openKeyReadOnly("Software\\Classes\\" + key)) return std::nullopt;
  QString text;
  if (reg.readString(name, &text) != RegStatus::Ok) return std::nullopt;
  return text;
}

}  // namespace

TEST(AssociateProgram, RegistersJpegForTheViewerBesideItAndUnregisteringRestores) {
  ASSERT_TRUE(QFileInfo::exists(AssociateExe()));
  const QString dir = test::freshDir("e2e") + "/Korvana Registry";
  {
    TRegistry reg(RootKey::HKEY_LOCAL_MACHINE, dir);
    ASSERT_TRUE(reg.openKey("Software\\Classes\\.jpg", true));
    ASSERT_TRUE(reg.writeString("", "PhotoViewer.FileAssoc.Jpeg"));
  }
  Result r = RunAssociateExe(QStringList{"/register"} + Tokens(2), dir);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  const QString folder = QFileInfo(AssociateExe()).canonicalPath();
  for (const char* ext : {".jpg", ".jpe", ".jpeg"}) EXPECT_EQ(Text(dir, ext), "Korvana.jpegfile") << ext;
  EXPECT_EQ(Text(dir, ".jpg", "Korvana.bak"), "PhotoViewer.FileAssoc.Jpeg");
  EXPECT_EQ(Text(dir, "Korvana.jpegfile\\Shell\\Open\\Command"), "\"" + folder + "/Viewer.exe\" \"%1\"");
  EXPECT_EQ(Text(dir, "Korvana.jpegfile\\DefaultIcon"), folder + "/Viewer.exe,0");
  EXPECT_EQ(Text(dir, ".png"), std::nullopt);

  r = RunAssociateExe(QStringList{"/unregister"} + Tokens(2), dir);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Text(dir, ".jpg"), "PhotoViewer.FileAssoc.Jpeg");
  EXPECT_EQ(Text(dir, ".jpg", "Korvana.bak"), std::nullopt);
  EXPECT_FALSE(TRegistry(RootKey::HKEY_LOCAL_MACHINE, dir).keyExists("Software\\Classes\\Korvana.jpegfile"));
}

TEST(AssociateProgram, TwoRunsAtTheSameTimeKeepEachOthersEntries) {
  const QString dir = test::freshDir("e2e-two") + "/reg";
  QStringList first{"/register"}, second{"/register"};
  for (int n = 1; n <= 23; ++n) {
    first << (n <= 11 ? QStringLiteral("FR%1").arg(n) : QStringLiteral("0"));
    second << (n > 11 ? QStringLiteral("FR%1").arg(n) : QStringLiteral("0"));
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KORVANA_REGISTRY_DIR", dir);
  env.insert("KORVANA_WINDOWS_VERSION", "11");
  QProcess a, b;
  a.setProcessEnvironment(env);
  b.setProcessEnvironment(env);
  a.start(AssociateExe(), first);
  b.start(AssociateExe(), second);
  ASSERT_TRUE(a.waitForFinished(120000));
  ASSERT_TRUE(b.waitForFinished(120000));
  EXPECT_EQ(a.exitCode(), 0);
  EXPECT_EQ(b.exitCode(), 0);
  for (const FileRegGroup& group : FileRegGroups()) {
    for (const QString& ext : group.extensions) {
      const QString progId = AssociationProgIdFor(ext).progId;
      EXPECT_EQ(Text(dir, ext), progId) << ext.toStdString();
      EXPECT_TRUE(Text(dir, progId + "\\Shell\\Open\\Command").has_value()) << ext.toStdString();
    }
  }
}

TEST(AssociateProgram, OlderWindowsWritesBelowTheClassesRoot) {
  const QString dir = test::freshDir("e2e-old") + "/reg";
  const Result r = RunAssociateExe(QStringList{"/register"} + Tokens(18), dir, "8.1");
  EXPECT_EQ(r.exitCode, 0);
  TRegistry reg(RootKey::HKEY_CLASSES_ROOT, dir);
  ASSERT_TRUE(reg.openKey(".png", false));
  QString text;
  EXPECT_EQ(reg.readString("", &text), RegStatus::Ok);
  EXPECT_EQ(text, "Korvana.pngfile");
  EXPECT_FALSE(QFileInfo::exists(RegistryFilePath(dir, RootKey::HKEY_LOCAL_MACHINE)));
}

TEST(AssociateProgram, PrintsTheFailureLineAndEndsWithExitCode1) {
  const QString base = test::freshDir("e2e-fail");
  test::writeAll(base + "/reg", "a file where the store's folder must be");
  const Result r = RunAssociateExe(QStringList{"/register"} + Tokens(2), base + "/reg");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Oops, Failed to set registry data\n");
}

TEST(AssociateProgram, WithoutArgumentsChangesNothingAndSucceedsSilently) {
  const QString dir = test::freshDir("e2e-none") + "/reg";
  for (const QStringList& args : {QStringList{}, QStringList{"/help"}, QStringList{"/register"} + Tokens(0)}) {
    const Result r = RunAssociateExe(args, dir);
    EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
  EXPECT_FALSE(QFileInfo::exists(dir));
}
