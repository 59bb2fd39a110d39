#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "platform/sys/Launcher.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/windows/core/OpenWithTable.h"
#include "shared/windows/tests/StubProgram.h"
#include "shared/windows/tests/TestPrint.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QByteArray DefaultFileBytes() {
  QByteArray b = "3\r\n10\r\nProgram Name\r\n";
  for (int n = 1; n <= 9; ++n) b += QByteArray::number(n) + ".\r\n";
  b += "Path\r\n";
  for (int n = 1; n <= 9; ++n) b += "\r\n";
  b += "Parameters\r\n";
  for (int n = 1; n <= 9; ++n) b += "\r\n";
  return b;
}

TEST(OpenWithTable, FreshTableWritesTheThirtyTwoLineFile) {
  const QString dir = test::freshDir("fresh");
  const QString file = dir + "/ExternalProgramConfigs.ini";
  GridCells grid;
  ASSERT_TRUE(LoadOpenWithGrid(&grid, file));  // no file yet
  EXPECT_EQ(grid, DefaultOpenWithGrid());
  ASSERT_TRUE(SaveGridToFile(grid, file));
  const QByteArray bytes = test::readAll(file);
  EXPECT_EQ(bytes, DefaultFileBytes());
  EXPECT_EQ(bytes.count("\r\n"), 32);
}

TEST(OpenWithTable, ChangeRowTakesTheNameWithoutExtension) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"/opt/tools/editor.exe", "editor"},
      {"/usr/bin/gimp", "gimp"},
      {"/opt/a.b/tool.sh.bak", "tool.sh"},
      {"/opt/.hidden", ".hidden"},
  };
  for (const Case& c : cases) {
    GridCells grid = DefaultOpenWithGrid();
    ASSERT_TRUE(ChangeOpenWithRow(&grid, 3, c.path, "-v")) << c.path;
    EXPECT_EQ(grid.cell(0, 3), c.name) << c.path;
    EXPECT_EQ(grid.cell(1, 3), c.path);
    EXPECT_EQ(grid.cell(2, 3), "-v");
    const TOpenWithItemState item = OpenWithItemState(grid, 3);
    EXPECT_EQ(item.caption, c.name);
    EXPECT_TRUE(item.enabled);
  }
}

TEST(OpenWithTable, ChangeRowRefusesEmptyPathAndFixedRows) {
  for (int row : {0, 10, -1}) {
    GridCells grid = DefaultOpenWithGrid();
    EXPECT_FALSE(ChangeOpenWithRow(&grid, row, "/usr/bin/gimp", "")) << row;
    EXPECT_EQ(grid, DefaultOpenWithGrid()) << row;
  }
  GridCells grid = DefaultOpenWithGrid();
  EXPECT_FALSE(ChangeOpenWithRow(&grid, 2, "", "-x"));
  EXPECT_EQ(grid, DefaultOpenWithGrid());
}

TEST(OpenWithTable, ItemStateFollowsThePlaceholderRule) {
  struct Case {
    int row;
    const char* name;
    const char* path;
    bool enabled;
  } cases[] = {
      {1, "1.", "/usr/bin/gimp", false},  // a typed path without "Change" keeps the item off
      {2, "&2.", "", false},              // "&" does not count
      {4, "4", "", true},
      {5, "", "", true},                  // an empty name: enabled, empty caption
      {6, "5.", "", true},                // another row's placeholder is a name
      {9, "Viewer &Tool", "/x", true},
  };
  for (const Case& c : cases) {
    GridCells grid = DefaultOpenWithGrid();
    grid.setCell(0, c.row, c.name);
    grid.setCell(1, c.row, c.path);
    const TOpenWithItemState item = OpenWithItemState(grid, c.row);
    EXPECT_EQ(item.caption, c.name) << c.row;
    EXPECT_EQ(item.enabled, c.enabled) << c.row << " " << c.name;
  }
}

TEST(OpenWithTable, ClearAllRestoresPlaceholdersAndEmptiesRows) {
  GridCells grid = DefaultOpenWithGrid();
  for (int row = 1; row <= 9; ++row) ChangeOpenWithRow(&grid, row, QString("/opt/p%1").arg(row), "-a");
  grid.setCell(1, 0, "Changed header");
  ClearOpenWithGrid(&grid);
  EXPECT_EQ(grid, DefaultOpenWithGrid());
  for (int row = 1; row <= 9; ++row) EXPECT_FALSE(OpenWithItemState(grid, row).enabled) << row;
}

TEST(OpenWithTable, LoadingKeepsOtherProgramsFilesUnchanged) {
  const QString file = test::freshDir("other") + "/ExternalProgramConfigs.ini";
  GridCells written = DefaultOpenWithGrid();
  ChangeOpenWithRow(&written, 1, "/usr/bin/gimp", "--new-instance \"a b\"");
  ChangeOpenWithRow(&written, 9, "/opt/ümlaut tool/run", "");
  ASSERT_TRUE(SaveGridToFile(written, file));
  const QByteArray before = test::readAll(file);
  GridCells read;
  ASSERT_TRUE(LoadOpenWithGrid(&read, file));
  EXPECT_EQ(read, written);
  ASSERT_TRUE(SaveGridToFile(read, file));
  EXPECT_EQ(test::readAll(file), before);
}

TEST(OpenWithTable, DamagedFilesReadAsFarAsConsistent) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool ok;
    int columns, rows;
    QString topLeft;  // after the header rule
    QString row1Path;
  } cases[] = {
      {"empty", "", false, 3, 10, "Program Name", ""},
      {"bad count", "x\r\n10\r\n", false, 3, 10, "Program Name", ""},
      {"short", "3\r\n10\r\nName\r\n1.\r\n", false, 3, 10, "Name", ""},
      {"top-left empty", "3\r\n2\r\n\r\nmine\r\nPath\r\n/p\r\nP\r\n-x\r\n", true, 3, 10, "Program Name", "/p"},
      {"smaller grid", "2\r\n2\r\nN\r\nmine\r\nPath\r\n/p\r\n", true, 2, 2, "N", "/p"},
  };
  for (const Case& c : cases) {
    const QString file = test::freshDir(QString("damaged-%1").arg(c.name)) + "/ExternalProgramConfigs.ini";
    test::writeAll(file, c.bytes);
    GridCells grid;
    QString error;
    EXPECT_EQ(LoadOpenWithGrid(&grid, file, &error), c.ok) << c.name;
    EXPECT_EQ(c.ok, error.isEmpty()) << c.name << ": " << error.toStdString();
    EXPECT_EQ(grid.columnCount(), c.columns) << c.name;
    EXPECT_EQ(grid.rowCount(), c.rows) << c.name;
    EXPECT_EQ(grid.cell(0, 0), c.topLeft) << c.name;
    EXPECT_EQ(grid.cell(1, 1), c.row1Path) << c.name;
  }
}

TEST(OpenWithTable, StampSeesAnotherWritersChange) {
  const QString file = test::freshDir("stamp") + "/ExternalProgramConfigs.ini";
  const TFileStamp absent = TFileStamp::Of(file);
  EXPECT_EQ(absent, TFileStamp::Of(file));
  ASSERT_TRUE(SaveGridToFile(DefaultOpenWithGrid(), file));
  const TFileStamp first = TFileStamp::Of(file);
  EXPECT_NE(first, absent);
  EXPECT_EQ(first, TFileStamp::Of(file));
  // Same length, replaced through a rename: the inode differs even within one clock tick.
  GridCells other = DefaultOpenWithGrid();
  other.setCell(0, 1, "1:");
  ASSERT_TRUE(SaveGridToFile(other, file));
  EXPECT_NE(TFileStamp::Of(file), first);
}

class OpenWithStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshDir("start");
    log = dir + "/launch.log";
    qputenv("KORVANA_LAUNCH_LOG", log.toLocal8Bit());
  }
  void TearDown() override { qunsetenv("KORVANA_LAUNCH_LOG"); }
  QString dir, log;
};

TEST_F(OpenWithStart, FileNameReachesTheProgramAsOneUnchangedArgument) {
  const QString program = test::InstallStub(dir, "viewer tool");
  ASSERT_FALSE(program.isEmpty());
  struct Case {
    const char* parameters;
    const char* file;
    QStringList expected;
  } cases[] = {
      {"-v", "/P/a b.jpg", {"-v", "/P/a b.jpg"}},
      {"", "/P/quote\"d.jpg", {"/P/quote\"d.jpg"}},
      {"--x \"two words\"  -y", "/P/$HOME;rm -rf x.jpg", {"--x", "two words", "-y", "/P/$HOME;rm -rf x.jpg"}},
      {"$PATH", "/P/`id`.png", {"$PATH", "/P/`id`.png"}},
  };
  int runs = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(StartOpenWithProgram(program, c.parameters, c.file)) << c.file;
    const QList<QStringList> calls = test::WaitForStubCalls(program, ++runs);
    ASSERT_EQ(calls.size(), runs);
    EXPECT_EQ(calls.last(), c.expected) << c.parameters;
  }
}

TEST_F(OpenWithStart, EmptyPathOpensTheFileThroughItsAssociationNeverRunsIt) {
  // A picture marked executable (as on disks that mark every file so) must not be started.
  const QString picture = test::InstallStub(dir, "picture.jpg");
  const QString bin = test::freshDir("start-bin");
  const QString xdgOpen = test::InstallStub(bin, "xdg-open");
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
  const bool started = StartOpenWithProgram("", "-ignored", picture);
  qputenv("PATH", oldPath);
  ASSERT_TRUE(started);
  const QList<QStringList> calls = test::WaitForStubCalls(xdgOpen, 1);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0], QStringList{picture});
  QThread::msleep(100);
  EXPECT_TRUE(test::StubCalls(picture).isEmpty());
  EXPECT_EQ(QString::fromUtf8(test::readAll(log)).trimmed(), "open\t" + picture);
}

}  // namespace

TEST(OpenWithTable, MergeKeepsBothProgramsRowsAndFallsBackToOursOnAnotherShape) {
  const GridCells base = DefaultOpenWithGrid();
  GridCells ours = base, theirs = base;
  ASSERT_TRUE(ChangeOpenWithRow(&ours, 1, "/usr/bin/gimp", ""));
  ASSERT_TRUE(ChangeOpenWithRow(&ours, 3, "/usr/bin/krita", "-n"));
  ASSERT_TRUE(ChangeOpenWithRow(&theirs, 3, "/usr/bin/mypaint", ""));
  ASSERT_TRUE(ChangeOpenWithRow(&theirs, 7, "/usr/bin/darktable", ""));
  const GridCells merged = MergeOpenWithGrids(base, ours, theirs);
  EXPECT_EQ(merged.cell(0, 1), "gimp");
  EXPECT_EQ(merged.cell(1, 3), "/usr/bin/krita");  // both changed row 3: this program's save wins
  EXPECT_EQ(merged.cell(2, 3), "-n");
  EXPECT_EQ(merged.cell(0, 7), "darktable");
  EXPECT_EQ(merged.cell(0, 5), "5.");
  // Nothing changed here: the other program's table as it is.
  EXPECT_EQ(MergeOpenWithGrids(base, base, theirs), theirs);
  // A table of another size cannot be matched row by row.
  GridCells odd = theirs;
  odd.resize(3, 4);
  EXPECT_EQ(MergeOpenWithGrids(base, ours, odd), ours);
}

TEST(OpenWithTable, ProgramPathsWithLineBreaksCannotBeStored) {
  EXPECT_TRUE(IsStorableProgramPath("/opt/Ü tools/view er"));
  EXPECT_FALSE(IsStorableProgramPath("/opt/a\nb"));
  EXPECT_FALSE(IsStorableProgramPath("/opt/a\rb"));
}
