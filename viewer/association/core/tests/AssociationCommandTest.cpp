#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "platform/registry/Registry.h"
#include "shared/windows/tests/StubProgram.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"
#include "viewer/association/core/AssociationCommand.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

TAssociationBoxes Ticked(std::initializer_list<int> boxes) {
  TAssociationBoxes b{};
  for (int n : boxes) b[n - 1] = true;
  return b;
}

QString Zeros(int count) {
  QStringList z;
  for (int i = 0; i < count; ++i) z << "0";
  return z.join(' ');
}

TEST(AssociationCommand, TokensFollowTheTickedBoxes) {
  QStringList all;
  for (int n = 1; n <= 23; ++n) all << QString("FR%1").arg(n);
  struct Case {
    TAssociationCommand command;
    TAssociationBoxes boxes;
    QString text;
  } cases[] = {
      {TAssociationCommand::Register, Ticked({22}), "/register " + Zeros(21) + " FR22 0"},
      {TAssociationCommand::Register, Ticked({23}), "/register " + Zeros(22) + " FR23"},
      {TAssociationCommand::Register, Ticked({2, 23}), "/register 0 FR2 " + Zeros(20) + " FR23"},
      {TAssociationCommand::Unregister, Ticked({1}), "/unregister FR1 " + Zeros(22)},
      {TAssociationCommand::Register, Ticked({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                              21, 22, 23}),
       "/register " + all.join(' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssociationParameterText(c.command, c.boxes), c.text);
    const QStringList args = AssociationArguments(c.command, c.boxes);
    EXPECT_EQ(args.size(), 24);
    EXPECT_EQ(args.join(' '), c.text);
  }
  EXPECT_FALSE(AnyBoxTicked(TAssociationBoxes{}));
  EXPECT_TRUE(AnyBoxTicked(Ticked({23})));
}

TEST(AssociationCommand, CaptionsAndHints) {
  EXPECT_STREQ(AssociationGroup(1).caption, "*.BMP;*.RLE;*.DIB");
  EXPECT_STREQ(AssociationGroup(22).caption, "*.DDS;*.HEIC;*.HEIF;*.HEICS;*.AVCS;*.HEIFS");
  EXPECT_STREQ(AssociationGroup(23).caption, "*.CRW;*.CR2;*.CR3;*.DNG;*.NEF;*.RAW;*.RAF;*.X3F...");
  // The hint is the full list: 36 camera-raw extensions, beginning as the caption does.
  const QString hint = AssociationGroup(23).hint;
  EXPECT_EQ(hint.split(';').size(), 36);
  EXPECT_TRUE(hint.startsWith("*.CRW;*.CR2;*.CR3;*.DNG;*.NEF;*.RAW;*.RAF;*.X3F;*.ORF"));
  EXPECT_TRUE(hint.endsWith(";*.IIQ;*.SRW"));
  int extensions = 0;
  for (int n = 1; n <= 23; ++n) {
    const TAssociationGroup& g = AssociationGroup(n);
    extensions += QString(g.hint).split(';').size();
    if (n != 23) {
      EXPECT_STREQ(g.caption, g.hint) << n;
    }
    for (const QString& mask : QString(g.hint).split(';')) EXPECT_TRUE(mask.startsWith("*.")) << n;
  }
  EXPECT_EQ(extensions, 88);
}

TEST(AssociationCommand, PortableOnlyArgumentDisablesThePage) {
  struct Case {
    QStringList args;
    bool usable;
  } cases[] = {
      {{}, true}, {{"/portable"}, false}, {{"/Portable"}, true}, {{"/portable", "x"}, true}, {{"/p/a.jpg"}, true}};
  for (const Case& c : cases) EXPECT_EQ(AssociationPageUsable(c.args), c.usable) << c.args;
}

class RunAssociateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = test::freshDir("assoc-exe");
    log = exe + "/launch.log";
    qputenv("KORVANA_LAUNCH_LOG", log.toLocal8Bit());
  }
  void TearDown() override { qunsetenv("KORVANA_LAUNCH_LOG"); }
  QStringList LogLines() const {
    return QString::fromUtf8(test::readAll(log)).split('\n', Qt::SkipEmptyParts);
  }
  QString exe, log;
};

TEST_F(RunAssociateTest, NothingTickedOrToolMissingStartsNothing) {
  EXPECT_EQ(RunAssociate(exe, TAssociationCommand::Register, {}, WindowsVersion::Windows10),
            TAssociateRun::NothingTicked);
  EXPECT_EQ(RunAssociate(exe, TAssociationCommand::Register, Ticked({2}), WindowsVersion::Windows10),
            TAssociateRun::ToolMissing);
  EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(RunAssociateTest, VerbFollowsTheWindowsVersion) {
  const QString tool = test::InstallStub(exe, "Associate.exe");
  struct Case {
    WindowsVersion version;
    const char* verb;
  } cases[] = {
      {WindowsVersion::Windows7, "open"},       {WindowsVersion::Windows81, "open"},
      {WindowsVersion::Windows10, "runas"},     {WindowsVersion::Windows11, "runas"},
      {WindowsVersion::Server2016, "runas"},    {WindowsVersion::Server2019, "runas"},
      {WindowsVersion::Server2022, "runas"},
  };
  const TAssociationBoxes boxes = Ticked({2, 23});
  const QStringList args = AssociationArguments(TAssociationCommand::Unregister, boxes);
  int runs = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(RunAssociate(exe, TAssociationCommand::Unregister, boxes, c.version), TAssociateRun::Started);
    EXPECT_EQ(LogLines().value(runs), QString(c.verb) + "\t" + tool + "\t" + args.join('\t'));
    ++runs;
  }
  const QList<QStringList> calls = test::WaitForStubCalls(tool, runs);
  ASSERT_EQ(calls.size(), runs);
  for (const QStringList& call : calls) EXPECT_EQ(call, args);
}

// The real tool beside a Viewer: what the page's start does to the registry.
TEST(AssociateContract, RegisterThenUnregisterJpegGroup) {
  const QString built = test::binDir() + "/Associate.exe";
  ASSERT_TRUE(QFileInfo::exists(built)) << built;
  const QString folder = test::freshDir("assoc-real");
  ASSERT_TRUE(QFile::copy(built, folder + "/Associate.exe"));
  const QString registry = RegistryFolder();
  QDir(registry).removeRecursively();
  {
    TRegistry reg(RootKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.openKey("Software\\Classes\\.jpg", true));
    ASSERT_TRUE(reg.writeString("", "OtherApp.jpg"));
  }
  auto defaultOf = [](const QString& key) {
    TRegistry reg(RootKey::HKEY_LOCAL_MACHINE);
    QString text;
    if (!reg.openKeyReadOnly("Software\\Classes\\" + key) || reg.readString("", &text) != RegStatus::Ok)
      return QString("<none>");
    return text;
  };
  auto waitFor = [&](const QString& key, const QString& value) {
    QElapsedTimer t;
    t.start();
    while (defaultOf(key) != value && t.elapsed() < 30000) QThread::msleep(50);
    return defaultOf(key);
  };
  ASSERT_EQ(RunAssociate(folder, TAssociationCommand::Register, Ticked({2}), WindowsVersion::Windows10),
            TAssociateRun::Started);
  for (const char* ext : {".jpeg", ".jpe", ".jpg"}) EXPECT_EQ(waitFor(ext, "Korvana.jpegfile"), "Korvana.jpegfile") << ext;
  {
    TRegistry reg(RootKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.openKeyReadOnly("Software\\Classes\\.jpg"));
    QString bak;
    EXPECT_EQ(reg.readString("Korvana.bak", &bak), RegStatus::Ok);
    EXPECT_EQ(bak, "OtherApp.jpg");
  }
  EXPECT_EQ(defaultOf("Korvana.jpegfile\\Shell\\Open\\Command"), "\"" + folder + "/Viewer.exe\" \"%1\"");
  ASSERT_EQ(RunAssociate(folder, TAssociationCommand::Unregister, Ticked({2}), WindowsVersion::Windows10),
            TAssociateRun::Started);
  EXPECT_EQ(waitFor(".jpg", "OtherApp.jpg"), "OtherApp.jpg");
  QElapsedTimer t;
  t.start();
  TRegistry reg(RootKey::HKEY_LOCAL_MACHINE);
  while (reg.keyExists("Software\\Classes\\Korvana.jpegfile") && t.elapsed() < 30000) QThread::msleep(50);
  EXPECT_FALSE(reg.keyExists("Software\\Classes\\Korvana.jpegfile"));
}

}  // namespace
