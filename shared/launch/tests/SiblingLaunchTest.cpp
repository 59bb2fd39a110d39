#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"
#include "shared/windows/tests/StubProgram.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"
#include "shared/launch/SiblingLaunch.h"

using namespace korvana;

namespace {

using korvana::test::Utf16Lines;

// A private folder of executables next to a private settings folder.
class SiblingLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = test::freshDir("exe");
    settings = test::freshDir("settings");
  }
  QString Stub(const char* name) { return test::InstallStub(exe, name); }
  QString Setting(const char* name) const { return settings + "/" + name; }
  // Gives a detached start that should not happen time to show itself.
  static void Settle() { QThread::msleep(150); }
  QString exe, settings;
};

TEST_F(SiblingLaunchTest, HandOffListsAreByteExactAndStartTheProgramWithoutArguments) {
  struct Case {
    const char* exeName;
    const char* listName;
    TLaunchOutcome (*launch)(const QString&, const QString&, const QStringList&);
    QStringList paths;
  } cases[] = {
      {"Editor.exe", "EditorFiles.txt", &LaunchEditorWithFiles, {"/p/a b.jpg", "/p/ü€.png"}},
      {"Dellomar.exe", "DellomarFiles.txt", &LaunchDellomarWithFiles, {"/p/one.jpg", "/p/folder", "/p/two.tif"}},
      {"Editor.exe", "EditorFiles.txt", &LaunchEditorWithFiles, {}},
  };
  for (const Case& c : cases) {
    const QString program = Stub(c.exeName);
    test::writeAll(Setting(c.listName), "old list");
    ASSERT_EQ(c.launch(exe, settings, c.paths), TLaunchOutcome::Started) << c.exeName;
    EXPECT_EQ(test::readAll(Setting(c.listName)), Utf16Lines(c.paths)) << c.listName;
    const QList<QStringList> calls = test::WaitForStubCalls(program);
    ASSERT_EQ(calls.size(), 1) << c.exeName;
    EXPECT_TRUE(calls[0].isEmpty()) << calls[0].join('|').toStdString();
  }
  // The empty selection is the mark alone.
  EXPECT_EQ(test::readAll(Setting("EditorFiles.txt")), QByteArray("\xFF\xFE", 2));
}

TEST_F(SiblingLaunchTest, UnlistablePathsAreLeftOutOfTheList) {
  const QString program = Stub("Editor.exe");
  ASSERT_EQ(LaunchEditorWithFiles(exe, settings, {"/p/a.jpg", "/p/bad\nname.jpg", "/p/c.jpg"}), TLaunchOutcome::Started);
  EXPECT_EQ(test::readAll(Setting("EditorFiles.txt")), Utf16Lines({"/p/a.jpg", "/p/c.jpg"}));
  EXPECT_EQ(test::WaitForStubCalls(program).size(), 1);
}

TEST_F(SiblingLaunchTest, MissingSiblingsDoNothing) {
  EXPECT_EQ(LaunchEditorWithFiles(exe, settings, {"/p/a.jpg"}), TLaunchOutcome::SiblingMissing);
  EXPECT_EQ(LaunchDellomarWithFiles(exe, settings, {"/p/a.jpg"}), TLaunchOutcome::SiblingMissing);
  EXPECT_EQ(LaunchSearchForFolder(exe, "/p"), TLaunchOutcome::SiblingMissing);
  EXPECT_EQ(LaunchTavisk(exe), TLaunchOutcome::SiblingMissing);
  test::writeAll(Setting("CustomShow.txt"), "show");
  EXPECT_EQ(HandFolderToCarovex(exe, settings, "/p"), TLaunchOutcome::SiblingMissing);
  // The custom show is kept when the hand-off cannot happen.
  EXPECT_EQ(test::readAll(Setting("CustomShow.txt")), "show");
  EXPECT_EQ(QDir(settings).entryList(QDir::Files), QStringList{"CustomShow.txt"});
  // A folder under the program's name is no program.
  QDir(exe).mkdir("Editor.exe");
  EXPECT_EQ(LaunchEditorWithFiles(exe, settings, {}), TLaunchOutcome::SiblingMissing);
}

TEST_F(SiblingLaunchTest, HandOffThatCannotBeWrittenStartsNothing) {
  const QString program = Stub("Dellomar.exe");
  // The settings "folder" is a file: nothing can be written below it.
  const QString blocked = settings + "/blocked";
  test::writeAll(blocked, "x");
  EXPECT_EQ(LaunchDellomarWithFiles(exe, blocked, {"/p/a.jpg"}), TLaunchOutcome::HandOffFailed);
  Settle();
  EXPECT_TRUE(test::StubCalls(program).isEmpty());
}

TEST(CarovexFolderValue, AppendOrReplace) {
  struct Case {
    bool exists;
    const char* option;
    const char* stored;
    const char* expected;
  } cases[] = {
      {true, "TRUE", "/A", "/A;/B"},
      {true, "FALSE", "/A", "/B"},
      {true, "TRUE", "", "/B"},
      {true, "", "/A", "/B"},  // no key: the player's default, replace
      {true, "maybe", "/A", "/B"},
      {true, "yes", "/A;/C", "/A;/C;/B"},
      {false, "TRUE", "/A", "/B"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CarovexFolderValue(c.exists, c.option, c.stored, "/B"), c.expected) << c.option << " " << c.stored;
}

TEST_F(SiblingLaunchTest, CarovexWithoutSettingsFileCreatesOnlyTheFolderKey) {
  const QString program = Stub("Carovex.exe");
  test::writeAll(Setting("CustomShow.txt"), Utf16Lines({"/p/x.jpg"}));
  ASSERT_EQ(HandFolderToCarovex(exe, settings, "/home/u/My Pictures"), TLaunchOutcome::Started);
  EXPECT_EQ(test::readAll(Setting("Carovex.ini")), "[Carovex]\r\nFolder=/home/u/My Pictures\r\n");
  EXPECT_FALSE(QFile::exists(Setting("CustomShow.txt")));
  const QList<QStringList> calls = test::WaitForStubCalls(program);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].isEmpty());
}

TEST_F(SiblingLaunchTest, CarovexAppendsOrReplacesAndKeepsTheFilesEncoding) {
  struct Case {
    const char* option;
    const char* expected;
  } cases[] = {{"TRUE", "/A;/B"}, {"FALSE", "/B"}, {nullptr, "/B"}};
  Stub("Carovex.exe");
  for (const Case& c : cases) {
    QStringList lines{"[Carovex]", "Folder=/A", "Pause=5", "", "[Carovex Options]"};
    if (c.option) lines << QString("AppendToCurrentFolders_Down=%1").arg(c.option);
    lines << "Other_Checked=TRUE";
    test::writeAll(Setting("Carovex.ini"), Utf16Lines(lines));
    ASSERT_EQ(HandFolderToCarovex(exe, settings, "/B"), TLaunchOutcome::Started);
    const QByteArray bytes = test::readAll(Setting("Carovex.ini"));
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE")) << "the player's UTF-16 file stays UTF-16";
    QStringList expected = lines;
    expected[1] = QString("Folder=%1").arg(c.expected);
    EXPECT_EQ(bytes, Utf16Lines(expected)) << DecodeText(bytes).text.toStdString();
  }
}

TEST_F(SiblingLaunchTest, CarovexThatCannotBeHandedAFolderKeepsTheCustomShow) {
  const QString program = Stub("Carovex.exe");
  test::writeAll(Setting("CustomShow.txt"), "show");
  for (const char* folder : {"", "/p/line\nbreak"})
    EXPECT_EQ(HandFolderToCarovex(exe, settings, folder), TLaunchOutcome::NothingToHand) << folder;
  // A settings file that cannot be replaced (its name is a folder).
  QDir(settings).mkdir("Carovex.ini");
  EXPECT_EQ(HandFolderToCarovex(exe, settings, "/B"), TLaunchOutcome::HandOffFailed);
  EXPECT_EQ(test::readAll(Setting("CustomShow.txt")), "show");
  Settle();
  EXPECT_TRUE(test::StubCalls(program).isEmpty());
}

TEST_F(SiblingLaunchTest, SearchGetsTheFolderAsItsOnlyArgument) {
  const QString program = Stub("Search.exe");
  const QStringList folders{"/home/u/My Pictures", "/p/quote\"and$dollar;semi", "/portable", "/"};
  const QStringList expected{"/home/u/My Pictures", "/p/quote\"and$dollar;semi", "/portable/", "/"};
  for (const QString& f : folders) ASSERT_EQ(LaunchSearchForFolder(exe, f), TLaunchOutcome::Started) << f.toStdString();
  const QList<QStringList> calls = test::WaitForStubCalls(program, folders.size());
  ASSERT_EQ(calls.size(), folders.size());
  QStringList got;
  for (const QStringList& c : calls) {
    ASSERT_EQ(c.size(), 1);
    got << c[0];
  }
  got.sort();
  QStringList want = expected;
  want.sort();
  EXPECT_EQ(got, want);
  // No folder selected: nothing started.
  QFile::remove(program + ".calls");
  EXPECT_EQ(LaunchSearchForFolder(exe, ""), TLaunchOutcome::NothingToHand);
  Settle();
  EXPECT_TRUE(test::StubCalls(program).isEmpty());
}

TEST_F(SiblingLaunchTest, TaviskStartsWithoutArguments) {
  const QString program = Stub("Tavisk.exe");
  ASSERT_EQ(LaunchTavisk(exe), TLaunchOutcome::Started);
  const QList<QStringList> calls = test::WaitForStubCalls(program);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].isEmpty());
}

TEST_F(SiblingLaunchTest, OpenWithHandsOnlyReadablePictures) {
  const QString tool = test::InstallStub(test::freshDir("tools"), "x");
  EXPECT_FALSE(RunOpenWithProgram(tool, "-v", "/P/movie.avi"));
  EXPECT_FALSE(RunOpenWithProgram(tool, "-v", "/P/notes.txt"));
  EXPECT_FALSE(RunOpenWithProgram(tool, "-v", ""));
  ASSERT_TRUE(RunOpenWithProgram(tool, "-v", "/P/a b.jpg"));
  const QList<QStringList> calls = test::WaitForStubCalls(tool);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0], (QStringList{"-v", "/P/a b.jpg"}));
}

TEST_F(SiblingLaunchTest, EveryStartIsLogged) {
  const QString log = settings + "/launch.log";
  qputenv("KORVANA_LAUNCH_LOG", log.toLocal8Bit());
  Stub("Search.exe");
  Stub("Tavisk.exe");
  LaunchSearchForFolder(exe, "/a b");
  LaunchTavisk(exe);
  qunsetenv("KORVANA_LAUNCH_LOG");
  EXPECT_EQ(QString::fromUtf8(test::readAll(log)),
            "open\t" + exe + "/Search.exe\t/a b\nopen\t" + exe + "/Tavisk.exe\n");
}

}  // namespace
