#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "shared/windows/tests/StubProgram.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"
#include "viewer/association/AssociationPage.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

class AssociationPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = test::freshDir("page-exe");
    launchLog = exe + "/launch.log";
    messageLog = exe + "/message.log";
    qputenv("KORVANA_LAUNCH_LOG", launchLog.toLocal8Bit());
    qputenv("KORVANA_MESSAGE_LOG", messageLog.toLocal8Bit());
    page.SetExeFolder(exe);
  }
  void TearDown() override {
    qunsetenv("KORVANA_LAUNCH_LOG");
    qunsetenv("KORVANA_MESSAGE_LOG");
    qunsetenv("KORVANA_WINDOWS_VERSION");
  }
  QStringList Lines(const QString& file) const {
    return QString::fromUtf8(test::readAll(file)).split('\n', Qt::SkipEmptyParts);
  }
  void Tick(std::initializer_list<int> boxes) {
    page.DeSelectAllButtonClick();
    for (int n : boxes) page.FileReg[n - 1]->setChecked(true);
  }
  std::array<bool, 23> States() const { return page.Boxes(); }
  QString exe, launchLog, messageLog;
  TAssociationPage page;
};

TEST_F(AssociationPageTest, BoxesCaptionsAndButtons) {
  for (int n = 1; n <= 23; ++n) {
    QCheckBox* box = page.findChild<QCheckBox*>(QString("FileReg%1").arg(n));
    ASSERT_EQ(box, page.FileReg[n - 1]) << n;
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), AssociationGroup(n).caption);
    EXPECT_EQ(box->toolTip(), AssociationGroup(n).hint);
  }
  EXPECT_EQ(page.SelectAllButton->text(), "Select All");
  EXPECT_EQ(page.DeSelectAllButton->text(), "Deselect All");
  EXPECT_EQ(page.RegisterButton->text(), "Register Selected");
  EXPECT_EQ(page.UnRegisterButton->text(), "UnRegister Selected");
  QTest::mouseClick(page.SelectAllButton, Qt::LeftButton);
  for (QCheckBox* box : page.FileReg) EXPECT_TRUE(box->isChecked());
  QTest::mouseClick(page.DeSelectAllButton, Qt::LeftButton);
  for (QCheckBox* box : page.FileReg) EXPECT_FALSE(box->isChecked());
}

TEST_F(AssociationPageTest, NothingTickedStartsNothingAndSaysNothing) {
  page.RegisterButtonClick();
  page.UnRegisterButtonClick();
  EXPECT_TRUE(Lines(launchLog).isEmpty());
  EXPECT_TRUE(Lines(messageLog).isEmpty());
}

TEST_F(AssociationPageTest, MissingToolWarnsAndLeavesTheBoxes) {
  for (void (TAssociationPage::*click)() : {&TAssociationPage::RegisterButtonClick, &TAssociationPage::UnRegisterButtonClick}) {
    Tick({2, 23});
    const auto before = States();
    (page.*click)();
    EXPECT_EQ(States(), before);
  }
  const QStringList messages = Lines(messageLog);
  ASSERT_EQ(messages.size(), 2);
  for (const QString& m : messages) EXPECT_TRUE(m.startsWith("Warning\tOK\tAssociate.exe is missing\t")) << m;
  EXPECT_TRUE(Lines(launchLog).isEmpty());
}

TEST_F(AssociationPageTest, RegisterKeepsUnregisterClearsTheBoxes) {
  const QString tool = test::InstallStub(exe, "Associate.exe");
  Tick({22});
  page.RegisterButtonClick();
  EXPECT_TRUE(page.FileReg[21]->isChecked());
  page.UnRegisterButtonClick();
  for (QCheckBox* box : page.FileReg) EXPECT_FALSE(box->isChecked());
  QStringList tokens;
  for (int n = 1; n <= 23; ++n) tokens << (n == 22 ? "FR22" : "0");
  // The page starts the tool twice, in this order; it does not wait for either run, so the two
  // started processes may record their runs in either order.
  const QStringList starts = Lines(launchLog);
  ASSERT_EQ(starts.size(), 2);
  EXPECT_TRUE(starts[0].endsWith("\t" + tool + "\t/register\t" + tokens.join('\t'))) << starts[0];
  EXPECT_TRUE(starts[1].endsWith("\t" + tool + "\t/unregister\t" + tokens.join('\t'))) << starts[1];
  const QList<QStringList> calls = test::WaitForStubCalls(tool, 2);
  ASSERT_EQ(calls.size(), 2);
  EXPECT_TRUE(calls.contains(QStringList{"/register"} + tokens));
  EXPECT_TRUE(calls.contains(QStringList{"/unregister"} + tokens));
}

TEST_F(AssociationPageTest, ElevatedFromWindowsTenOnPlainOpenBefore) {
  const QString tool = test::InstallStub(exe, "Associate.exe");
  const std::pair<const char*, const char*> cases[] = {{"10", "runas"}, {"2019", "runas"}, {"8.1", "open"}, {"7", "open"}};
  for (const auto& [version, verb] : cases) {
    qputenv("KORVANA_WINDOWS_VERSION", version);
    Tick({1});
    page.RegisterButtonClick();
    EXPECT_TRUE(Lines(launchLog).last().startsWith(QString(verb) + "\t" + tool + "\t/register\tFR1\t0")) << version;
  }
}

TEST_F(AssociationPageTest, UnregisterThatCouldNotStartKeepsTheBoxes) {
  // A tool that cannot be started: not executable, and no desktop opener on the PATH.
  test::writeAll(exe + "/Associate.exe", "not a program");
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", test::freshDir("empty-bin").toLocal8Bit());
  Tick({5, 6});
  const auto before = States();
  page.UnRegisterButtonClick();
  qputenv("PATH", path);
  EXPECT_EQ(States(), before);
  const QStringList messages = Lines(messageLog);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Warning\tOK\tAssociate.exe is missing\t")) << messages[0].toStdString();
}

TEST_F(AssociationPageTest, ToolWithoutItsRunBitIsNeverOpenedAsADocument) {
  // Associate.exe copied without its run bit, and a desktop opener that would "open" it.
  test::writeAll(exe + "/Associate.exe", "#!/bin/sh\nexit 0\n");
  QFile::setPermissions(exe + "/Associate.exe", QFile::ReadOwner | QFile::WriteOwner);
  const QString bin = test::freshDir("opener-bin");
  const QString opened = bin + "/opened";
  test::writeAll(bin + "/xdg-open", ("#!/bin/sh\necho \"$@\" > '" + opened + "'\n").toUtf8());
  QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", (bin + ":" + QString::fromLocal8Bit(path)).toLocal8Bit());
  for (const char* version : {"10", "7"}) {  // "runas" and "open"
    qputenv("KORVANA_WINDOWS_VERSION", version);
    Tick({3, 14});
    const auto before = States();
    page.UnRegisterButtonClick();
    EXPECT_EQ(States(), before) << version << ": the boxes were cleared";
  }
  qputenv("PATH", path);
  QTest::qWait(300);
  EXPECT_FALSE(QFile::exists(opened)) << "the tool was handed to the desktop's opener";
  const QStringList messages = Lines(messageLog);
  ASSERT_EQ(messages.size(), 2);
  for (const QString& m : messages) EXPECT_TRUE(m.startsWith("Warning\tOK\tAssociate.exe is missing\t")) << m.toStdString();
}

}  // namespace
