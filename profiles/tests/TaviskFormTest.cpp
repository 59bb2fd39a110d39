#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>

#include "platform/sys/MessageHooks.h"
#include "platform/sys/ProcessList.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "profiles/TaviskForm.h"
#include "profiles/TaviskOptions.h"
#include "tests/support/TestEnv.h"

namespace korvana::profiles {
namespace {

using test::freshDir;
using test::readAll;
using test::ScopedEnv;
using test::writeAll;

// Other programs of the suite may run on this machine while the tests do.
bool NothingRuns(const QString&) { return false; }

class TaviskFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = freshDir("settings");
    log = freshDir("log") + "/messages.txt";
  }
  QStringList messages() const {
    return QString::fromUtf8(readAll(log)).split('\n', Qt::SkipEmptyParts);
  }
  // Answers the next boxes from the queue and records them.
  std::unique_ptr<ScopedEnv> answer(const QString& answers) {
    auto env = std::make_unique<ScopedEnv>("KORVANA_MESSAGE_ANSWERS", answers);
    ResetMessageAnswerQueue();
    return env;
  }

  QString settings;
  QString log;
};

TEST_F(TaviskFormTest, TabsControlsAndStartStates) {
  writeAll(settings + "/Search.ini", "s");
  TTaviskForm form(settings);
  form.SetProcessTest(NothingRuns);
  form.show();
  ASSERT_EQ(form.PageControl1->count(), 5);
  const QStringList captions{"Viewer", "Carovex", "Editor", "Search", "Dellomar"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(form.PageControl1->tabText(i), captions[i]);
    ProfileTab& tab = form.Tab(i);
    EXPECT_EQ(tab.ComboBox->objectName(), captions[i] + "ComboBox");
    EXPECT_EQ(tab.CurrentConfigResetButton->objectName(), captions[i] + "CurrentConfigResetButton");
    EXPECT_FALSE(tab.LoadButton->isEnabled());
    EXPECT_FALSE(tab.SaveButton->isEnabled());
    EXPECT_FALSE(tab.DeleteButton->isEnabled());
    // Reset is offered only where the main settings file exists.
    EXPECT_EQ(tab.CurrentConfigResetButton->isEnabled(), i == 3) << i;
    EXPECT_EQ(tab.Edit->maxLength(), 50);
  }
  EXPECT_EQ(form.PageControl1->currentIndex(), 0);
  EXPECT_EQ(form.windowTitle(), "Korvana Tavisk");
  EXPECT_EQ(form.Tab(2).LoadButton->text(), "Load Profile");
  EXPECT_EQ(form.Tab(2).LoadButton->toolTip(), "Loads Selected Profile");
}

TEST_F(TaviskFormTest, TypedForbiddenCharactersAreDroppedAndPastedOnesRefused) {
  ScopedEnv logEnv("KORVANA_MESSAGE_LOG", log);
  TTaviskForm form(settings);
  form.SetProcessTest(NothingRuns);
  form.show();
  ProfileTab& tab = form.Tab(0);
  QTest::keyClicks(tab.Edit, "a:b?c");
  EXPECT_EQ(tab.Edit->text(), "abc");
  EXPECT_TRUE(tab.SaveButton->isEnabled());
  tab.Edit->clear();
  EXPECT_FALSE(tab.SaveButton->isEnabled());

  for (const QString& pasted : {QString(".."), QString("a/b")}) {
    tab.Edit->setText(pasted);  // as a paste does: no key filter
    tab.SaveButton->click();
  }
  EXPECT_FALSE(QFileInfo::exists(settings + "/Profiles"));
  EXPECT_EQ(tab.ComboBox->count(), 0);
  const QStringList m = messages();
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m[0].contains("Sorry, invalid profile name"));
}

TEST_F(TaviskFormTest, SaveLoadDeleteAndTheListsSurviveARestart) {
  ScopedEnv logEnv("KORVANA_MESSAGE_LOG", log);
  writeAll(settings + "/Editor.ini", "first");
  {
    TTaviskForm form(settings);
    form.SetProcessTest(NothingRuns);
    form.show();
    ProfileTab& tab = form.Tab(2);
    tab.Edit->setText("p1");
    tab.SaveButton->click();
    EXPECT_EQ(tab.ComboBox->count(), 1);
    EXPECT_EQ(tab.GroupBox->title(), "Current Profile: p1");
    EXPECT_TRUE(tab.Edit->text().isEmpty());
    EXPECT_FALSE(tab.SaveButton->isEnabled());
    EXPECT_EQ(readAll(settings + "/Profiles/Editor/p1/Editor.ini"), "first");

    writeAll(settings + "/Editor.ini", "second");
    tab.ComboBox->setCurrentIndex(0);
    emit tab.ComboBox->activated(0);
    EXPECT_TRUE(tab.LoadButton->isEnabled());
    EXPECT_TRUE(tab.DeleteButton->isEnabled());
    EXPECT_EQ(tab.Edit->text(), "p1");
    tab.LoadButton->click();
    EXPECT_EQ(readAll(settings + "/Editor.ini"), "first");
    EXPECT_FALSE(tab.LoadButton->isEnabled());
    EXPECT_TRUE(tab.CurrentConfigResetButton->isEnabled());
    form.close();
  }
  const QByteArray ini = readAll(settings + "/Tavisk.ini");
  ASSERT_GE(ini.size(), 2);
  EXPECT_EQ(ini.left(2), QByteArray("\xFF\xFE"));

  TTaviskForm again(settings);
  again.SetProcessTest(NothingRuns);
  again.show();
  ProfileTab& tab = again.Tab(2);
  ASSERT_EQ(tab.ComboBox->count(), 1);
  EXPECT_EQ(tab.ComboBox->itemText(0), "p1");
  EXPECT_EQ(tab.GroupBox->title(), "Current Profile: p1");

  // Delete: No keeps it, Yes removes folder and item and keeps the caption.
  tab.ComboBox->setCurrentIndex(0);
  emit tab.ComboBox->activated(0);
  auto answers = answer("No,Yes");
  tab.DeleteButton->click();
  EXPECT_TRUE(QFileInfo::exists(settings + "/Profiles/Editor/p1"));
  tab.DeleteButton->click();
  EXPECT_FALSE(QFileInfo::exists(settings + "/Profiles/Editor/p1"));
  EXPECT_EQ(tab.ComboBox->count(), 0);
  EXPECT_FALSE(tab.LoadButton->isEnabled());
  EXPECT_FALSE(tab.DeleteButton->isEnabled());
  EXPECT_EQ(tab.GroupBox->title(), "Current Profile: p1");
}

TEST_F(TaviskFormTest, ARunningProgramRefusesLoadSaveAndResetButNotDelete) {
  ScopedEnv logEnv("KORVANA_MESSAGE_LOG", log);
  // A process whose executable is named "Viewer.exe".
  const QString bin = freshDir("bin") + "/Viewer.exe";
  ASSERT_TRUE(QFile::copy("/bin/sleep", bin));
  QFile::setPermissions(bin, QFile::permissions("/bin/sleep"));
  QProcess viewer;
  viewer.start(bin, {"30"});
  ASSERT_TRUE(viewer.waitForStarted());
  ASSERT_TRUE(QTest::qWaitFor([] { return IsProcessRunningName("Viewer.exe"); }, 5000));

  writeAll(settings + "/Viewer.ini", "current");
  QDir().mkpath(settings + "/Profiles/Viewer/p1");
  writeAll(settings + "/Profiles/Viewer/p1/Viewer.ini", "saved");
  writeAll(settings + "/Tavisk.ini", "");
  TTaviskForm form(settings);
  form.show();
  ProfileTab& tab = form.Tab(0);
  tab.ComboBox->addItem("p1");
  emit tab.ComboBox->activated(0);
  tab.LoadButton->click();
  tab.SaveButton->click();
  tab.CurrentConfigResetButton->click();
  EXPECT_EQ(readAll(settings + "/Viewer.ini"), "current");
  EXPECT_EQ(form.windowTitle(), "Korvana Tavisk");
  const QStringList m = messages();
  ASSERT_EQ(m.size(), 3);
  for (const QString& line : m) EXPECT_TRUE(line.contains("Close Viewer First")) << line.toStdString();

  auto answers = answer("Yes");
  tab.DeleteButton->click();
  EXPECT_FALSE(QFileInfo::exists(settings + "/Profiles/Viewer/p1"));
  viewer.kill();
  viewer.waitForFinished();
}

TEST_F(TaviskFormTest, ResetAsksAndDeletesTheCurrentFiles) {
  writeAll(settings + "/Search.ini", "s");
  writeAll(settings + "/SearchColumnStates.ini", "c");
  TTaviskForm form(settings);
  form.SetProcessTest(NothingRuns);
  form.show();
  ProfileTab& tab = form.Tab(3);
  tab.GroupBox->setTitle("Current Profile: x");
  auto answers = answer("No,Yes");
  tab.CurrentConfigResetButton->click();
  EXPECT_TRUE(QFileInfo::exists(settings + "/Search.ini"));
  tab.CurrentConfigResetButton->click();
  EXPECT_FALSE(QFileInfo::exists(settings + "/Search.ini"));
  EXPECT_FALSE(QFileInfo::exists(settings + "/SearchColumnStates.ini"));
  EXPECT_TRUE(tab.GroupBox->title().isEmpty());
  EXPECT_FALSE(tab.CurrentConfigResetButton->isEnabled());
}

TEST_F(TaviskFormTest, OptionsStyleIsReadOnlyFromAnExistingFileAndAChangeAsksForARestart) {
  ScopedEnv logEnv("KORVANA_MESSAGE_LOG", log);
  bool ended = false;
  {
    TOptionsForm options(settings, [&ended] { ended = true; });
    EXPECT_EQ(options.StyleComboBox->currentIndex(), 0);
    EXPECT_EQ(options.StyleComboBox->count(), 11);
  }
  EXPECT_FALSE(QFileInfo::exists(settings + "/Tavisk.ini"));  // nothing is written unless it closes

  writeAll(settings + "/Tavisk.ini", "[Tavisk Options]\r\nStyleComboBox_ItemIndex=3\r\n");
  TOptionsForm options(settings, [&ended] { ended = true; });
  EXPECT_EQ(options.StyleComboBox->currentIndex(), 3);

  auto answers = answer("Cancel,OK");
  options.StyleComboBox->setCurrentIndex(5);
  emit options.StyleComboBox->activated(5);
  EXPECT_FALSE(ended);
  options.StyleComboBox->setCurrentIndex(6);
  emit options.StyleComboBox->activated(6);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(QString::fromUtf8(readAll(settings + "/Tavisk.ini")).contains("StyleComboBox_ItemIndex=6"));
  const QStringList m = messages();
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m[0].contains("Tavisk restart required, close Tavisk now?"));
}

}  // namespace
}  // namespace korvana::profiles
