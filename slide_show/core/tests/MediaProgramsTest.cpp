// The media-programs table and the start of background media and "Open With" programs: rows are
// found by the fixed file types, and a program gets the file as one argument, never through a shell.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/sys/Launcher.h"
#include "shared/lists/GridTextFile.h"
#include "shared/windows/core/OpenWithTable.h"
#include "shared/windows/tests/StubProgram.h"
#include "slide_show/core/MediaPrograms.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using namespace korvana::carovex;

TEST(MediaPrograms, RowsFollowTheFixedTypesInLowerCase) {
  struct Case { const char* file; int row; } cases[] = {
      {"/m/song.mp3", 11}, {"/m/CLIP.M2V", 3}, {"/m/a.b/clip.m2v", 3}, {"/m/list.xspf", 29}, {"/m/x.mpg", 1},
      {"/m/noext", 0},     {"/m/pic.jpg", 0},  {"/m/.mp3", 11},        {"/m/song.mp3.txt", 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MediaProgramRow(QString::fromLatin1(c.file)), c.row) << c.file;
  EXPECT_EQ(MediaFileTypes().size(), 29);
  EXPECT_EQ(MediaFileTypes().indexOf(".m2v", 3), 22) << "row 23 repeats .m2v";
}

TEST(MediaPrograms, GridIsMadeReadAndChanged) {
  const QString file = test::freshDir("media-grid") + "/CarovexProgramConfigs.ini";
  GridCells grid;
  ASSERT_TRUE(LoadMediaProgramsGrid(&grid, file));
  EXPECT_EQ(grid.columnCount(), 3);
  EXPECT_EQ(grid.rowCount(), 30);
  EXPECT_EQ(grid.cell(0, 0), "File Type");
  EXPECT_EQ(grid.cell(1, 0), "Path");
  EXPECT_EQ(grid.cell(2, 0), "Parameters");
  EXPECT_EQ(grid.cell(0, 11), ".mp3");
  EXPECT_FALSE(ChangeMediaRow(&grid, 11, QString(), "-q")) << "an empty path changes nothing";
  EXPECT_FALSE(ChangeMediaRow(&grid, 30, "/usr/bin/player", "-q"));
  ASSERT_TRUE(ChangeMediaRow(&grid, 11, "/usr/bin/player", "-q"));
  ASSERT_TRUE(SaveGridToFile(grid, file));
  GridCells again;
  ASSERT_TRUE(LoadMediaProgramsGrid(&again, file));
  EXPECT_EQ(again.cell(2, 11), "-q");
  EXPECT_EQ(again.cell(1, 11), "/usr/bin/player");
  ChangeAllMediaRows(&again, QString(), "x");
  for (int r = 1; r < 30; ++r) {
    EXPECT_TRUE(again.cell(1, r).isEmpty()) << r;
    EXPECT_EQ(again.cell(2, r), "x") << r;
  }
  EXPECT_EQ(again.cell(0, 0), "File Type") << "the header stays";
  // A damaged file: the counts are missing; the table still has its header and types.
  test::writeAll(file, "garbage\r\n");
  GridCells damaged;
  EXPECT_FALSE(LoadMediaProgramsGrid(&damaged, file));
  EXPECT_EQ(damaged.rowCount(), 30);
  EXPECT_EQ(damaged.cell(0, 3), ".m2v");
}

TEST(MediaPrograms, FileReachesTheProgramAsOneArgumentWithoutAShell) {
  const QString dir = test::freshDir("media-start");
  const QString stub = test::InstallStub(dir, "player");
  const QString media = dir + "/media";
  QDir().mkpath(media);
  QDir::setCurrent(media);
  GridCells grid;
  ASSERT_TRUE(LoadMediaProgramsGrid(&grid, dir + "/none.ini"));
  ASSERT_TRUE(ChangeMediaRow(&grid, 11, stub, "--volume \"50 %\" -x"));
  ASSERT_TRUE(ChangeMediaRow(&grid, 4, stub, QString()));
  struct Case { QString file; QStringList args; } cases[] = {
      {media + "/$(touch x).mp3", {"--volume", "50 %", "-x", media + "/$(touch x).mp3"}},
      {media + "/a b; touch y `touch z`.MP3", {"--volume", "50 %", "-x", media + "/a b; touch y `touch z`.MP3"}},
      {media + "/-rf.avi", {media + "/-rf.avi"}},
  };
  int calls = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(StartMediaProgram(grid, c.file), MediaStart::Program) << c.file.toStdString();
    const QList<QStringList> got = test::WaitForStubCalls(stub, ++calls);
    ASSERT_EQ(got.size(), calls);
    EXPECT_EQ(got.last(), c.args) << c.file.toStdString();
  }
  // "Open With" takes the same road for a picture.
  ASSERT_TRUE(StartOpenWithProgram(stub, "-n", media + "/$(touch x).jpg"));
  const QList<QStringList> got = test::WaitForStubCalls(stub, ++calls);
  ASSERT_EQ(got.size(), calls);
  EXPECT_EQ(got.last(), (QStringList{"-n", media + "/$(touch x).jpg"}));
  for (const char* n : {"x", "y", "z"}) {
    EXPECT_FALSE(QFile::exists(media + "/" + n)) << n;
    EXPECT_FALSE(QFile::exists(dir + "/" + n)) << n;
  }
  // No program for the type: the caller plays the file itself.
  EXPECT_EQ(StartMediaProgram(grid, media + "/song.ogg"), MediaStart::Association);
  EXPECT_EQ(StartMediaProgram(grid, media + "/pic.jpg"), MediaStart::Association);
  ASSERT_TRUE(ChangeMediaRow(&grid, 13, dir + "/missing-player", QString()));
  EXPECT_EQ(StartMediaProgram(grid, media + "/song.ogg"), MediaStart::Failed);
}
