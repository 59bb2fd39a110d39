// Hand-offs of selected results: exact list bytes, the sibling started without arguments, nothing
// done when the sibling is missing or nothing is selected.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "search/core/ResultHandOffs.h"
#include "shared/windows/tests/StubProgram.h"
#include "tests/support/TestEnv.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace korvana;
using namespace korvana::search;
using korvana::test::freshDir;
using korvana::test::readAll;


TEST(ResultHandOffs, ListsWrittenByteExactAndSiblingStarted) {
  const QString exe = freshDir("handoff-bin");
  const QString settings = freshDir("handoff-settings");
  const QStringList paths = {"/photos/a.jpg", QString::fromUtf8("/photos/\xC3\xA9t\xC3\xA9 2.png")};
  struct Case {
    THandOffTarget target;
    const char* exe;
    const char* list;
  };
  for (const Case& c : {Case{THandOffTarget::Editor, "Editor.exe", "EditorFiles.txt"},
                        Case{THandOffTarget::Dellomar, "Dellomar.exe", "DellomarFiles.txt"},
                        Case{THandOffTarget::Carovex, "Carovex.exe", "CustomShow.txt"}}) {
    const QString stub = test::InstallStub(exe, c.exe);
    EXPECT_EQ(HandResultsTo(c.target, exe, settings, paths), THandOffOutcome::Started) << c.exe;
    EXPECT_EQ(readAll(settings + "/" + c.list), korvana::test::Utf16Lines(paths)) << c.list;
    const auto calls = test::WaitForStubCalls(stub);
    ASSERT_EQ(calls.size(), 1) << c.exe;
    EXPECT_TRUE(calls[0].isEmpty()) << c.exe;
  }
}

TEST(ResultHandOffs, MissingSiblingOrEmptySelectionDoNothing) {
  const QString exe = freshDir("handoff-none");
  const QString settings = freshDir("handoff-none-settings");
  EXPECT_EQ(HandResultsTo(THandOffTarget::Editor, exe, settings, {"/a.jpg"}), THandOffOutcome::SiblingMissing);
  EXPECT_FALSE(QFile::exists(settings + "/EditorFiles.txt"));
  const QString stub = test::InstallStub(exe, "Editor.exe");
  EXPECT_EQ(HandResultsTo(THandOffTarget::Editor, exe, settings, {}), THandOffOutcome::NothingSelected);
  EXPECT_FALSE(QFile::exists(settings + "/EditorFiles.txt"));
  EXPECT_TRUE(test::StubCalls(stub).isEmpty());
  // A list that cannot be written starts nothing.
  korvana::test::writeAll(settings + "/blocker", "a file where the folder should be");
  EXPECT_EQ(HandResultsTo(THandOffTarget::Editor, exe, settings + "/blocker", {"/a.jpg"}),
            THandOffOutcome::WriteFailed);
  EXPECT_TRUE(test::StubCalls(stub).isEmpty());
}

TEST(ResultHandOffs, PathsWithLineBreaksAreNeverWritten) {
  const QString exe = freshDir("handoff-nl");
  const QString settings = freshDir("handoff-nl-settings");
  test::InstallStub(exe, "Editor.exe");
  EXPECT_EQ(HandResultsTo(THandOffTarget::Editor, exe, settings, {"/a.jpg", "/b\n.jpg"}), THandOffOutcome::Started);
  EXPECT_EQ(readAll(settings + "/EditorFiles.txt"), korvana::test::Utf16Lines({"/a.jpg"}));
}

TEST(ResultHandOffs, VflAndExplorerFolder) {
  const QString file = freshDir("vfl") + "/list.VFL";
  ASSERT_TRUE(SaveResultsAsVfl(file, {"/x/1.jpg", "/x/2.jpg"}));
  EXPECT_EQ(readAll(file), korvana::test::Utf16Lines({"/x/1.jpg", "/x/2.jpg"}));
  EXPECT_EQ(ExplorerFolderOf("/x/y/1.jpg"), "/x/y/");
  EXPECT_EQ(ExplorerFolderOf(""), "");
  EXPECT_FALSE(StartTavisk(freshDir("no-tavisk")));
}
