#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QDir>
#include <QElapsedTimer>

#include "shared/lists/GridTextFile.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

QByteArray CrLfLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) out += l.toUtf8() + "\r\n";
  return out;
}

// The "Open With" table as the dialog fills it on first use.
GridCells OpenWithTable() {
  GridCells g(3, 10);
  g.setCell(0, 0, QStringLiteral("Program Name"));
  g.setCell(1, 0, QStringLiteral("Path"));
  g.setCell(2, 0, QStringLiteral("Parameters"));
  for (int r = 1; r <= 9; ++r) g.setCell(0, r, QStringLiteral("%1.").arg(r));
  return g;
}

TEST(GridTextFile, OpenWithTableIs32LinesColumnByColumn) {
  QStringList expected = {QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("Program Name")};
  for (int r = 1; r <= 9; ++r) expected << QStringLiteral("%1.").arg(r);
  expected << QStringLiteral("Path");
  for (int r = 1; r <= 9; ++r) expected << QString();
  expected << QStringLiteral("Parameters");
  for (int r = 1; r <= 9; ++r) expected << QString();
  ASSERT_EQ(expected.size(), 32);

  const QString dir = test::freshDir(QStringLiteral("grid"));
  const QString file = dir + QStringLiteral("/ExternalProgramConfigs.ini");
  ASSERT_TRUE(SaveGridToFile(OpenWithTable(), file));
  EXPECT_EQ(test::readAll(file), CrLfLines(expected));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ExternalProgramConfigs.ini")});

  GridCells loaded;
  QString error;
  ASSERT_TRUE(LoadGridFromFile(&loaded, file, &error)) << error.toStdString();
  EXPECT_EQ(loaded, OpenWithTable());
}

TEST(GridTextFile, CellsRoundTripInColumnMajorOrder) {
  GridCells g(2, 3);
  g.setCell(0, 0, QStringLiteral("c0r0"));
  g.setCell(0, 1, QStringLiteral("c0r1"));
  g.setCell(0, 2, QString());
  g.setCell(1, 0, QString::fromUtf8("caf\xC3\xA9"));
  g.setCell(1, 1, QStringLiteral("  blanks  "));
  g.setCell(1, 2, QStringLiteral("\"quoted\" -x \"%1\""));
  const QByteArray bytes = GridTextBytes(g);
  EXPECT_EQ(bytes, CrLfLines({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("c0r0"), QStringLiteral("c0r1"),
                              QString(), QString::fromUtf8("caf\xC3\xA9"), QStringLiteral("  blanks  "),
                              QStringLiteral("\"quoted\" -x \"%1\"")}));
  GridCells back;
  ASSERT_TRUE(LoadGridFromBytes(&back, bytes));
  EXPECT_EQ(back, g);
}

TEST(GridTextFile, LineBreakInACellIsNotWritten) {
  const QString dir = test::freshDir(QStringLiteral("grid-break"));
  const QString file = dir + QStringLiteral("/ExternalProgramConfigs.ini");
  test::writeAll(file, "previous");
  for (const QString& bad : {QStringLiteral("my\nprog"), QStringLiteral("my\rprog")}) {
    GridCells g = OpenWithTable();
    g.setCell(0, 3, bad);
    QString error;
    EXPECT_FALSE(SaveGridToFile(g, file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::readAll(file), QByteArray("previous"));
  }
}

TEST(GridTextFile, ReadsAsFarAsConsistent) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool ok;
    int columns, rows;
    QStringList column0;  // expected cells of column 0, top to bottom
    QStringList column1;
  };
  // The grid starts as 2 x 2 holding "old" everywhere.
  const Case cases[] = {
      {"exact", CrLfLines({"2", "2", "a", "b", "c", "d"}), true, 2, 2, {"a", "b"}, {"c", "d"}},
      {"extra lines ignored", CrLfLines({"2", "2", "a", "b", "c", "d", "e", "f"}), true, 2, 2, {"a", "b"}, {"c", "d"}},
      {"fewer lines", CrLfLines({"2", "2", "a", "b", "c"}), false, 2, 2, {"a", "b"}, {"c", "old"}},
      {"counts only", CrLfLines({"2", "3"}), false, 2, 3, {"old", "old", ""}, {"old", "old", ""}},
      {"grows", CrLfLines({"1", "3", "x", "y", "z"}), true, 1, 3, {"x", "y", "z"}, {}},
      {"bad column count", CrLfLines({"three", "2", "a"}), false, 2, 2, {"old", "old"}, {"old", "old"}},
      {"negative column count", CrLfLines({"-1", "2"}), false, 2, 2, {"old", "old"}, {"old", "old"}},
      {"bad row count", CrLfLines({"1", "x", "a"}), false, 1, 2, {"old", "old"}, {}},
      {"row count missing", CrLfLines({"3"}), false, 3, 2, {"old", "old"}, {"old", "old"}},
      {"count too large for an integer", CrLfLines({"99999999999", "1"}), false, 2, 2, {"old", "old"}, {"old", "old"}},
      {"empty file", QByteArray(), false, 2, 2, {"old", "old"}, {"old", "old"}},
      {"blanks around counts", CrLfLines({" 2 ", "1", "a", "b"}), true, 2, 1, {"a"}, {"b"}},
      {"zero columns", CrLfLines({"0", "5"}), true, 0, 5, {}, {}},
      {"LF line ends", QByteArray("2\n1\na\nb\n"), true, 2, 1, {"a"}, {"b"}},
      {"UTF-8 mark", QByteArray("\xEF\xBB\xBF" "1\r\n1\r\nm\r\n"), true, 1, 1, {"m"}, {}},
      {"Windows-1252 cell", QByteArray("1\r\n1\r\ncaf\xE9\r\n"), true, 1, 1, {QString::fromUtf8("caf\xC3\xA9")}, {}},
      {"no final line end", QByteArray("1\r\n2\r\na\r\nb"), true, 1, 2, {"a", "b"}, {}},
  };
  for (const Case& c : cases) {
    GridCells g(2, 2);
    for (int col = 0; col < 2; ++col)
      for (int row = 0; row < 2; ++row) g.setCell(col, row, QStringLiteral("old"));
    QString error;
    EXPECT_EQ(LoadGridFromBytes(&g, c.bytes, &error), c.ok) << c.what;
    EXPECT_EQ(error.isEmpty(), c.ok) << c.what << ": " << error.toStdString();
    EXPECT_EQ(g.columnCount(), c.columns) << c.what;
    EXPECT_EQ(g.rowCount(), c.rows) << c.what;
    for (int row = 0; row < c.column0.size(); ++row) EXPECT_EQ(g.cell(0, row), c.column0[row]) << c.what << " row " << row;
    for (int row = 0; row < c.column1.size(); ++row) EXPECT_EQ(g.cell(1, row), c.column1[row]) << c.what << " row " << row;
  }
}

TEST(GridTextFile, HugeCountsAreCappedWithoutHugeWork) {
  // 2,000,000,000 x 2,000,000,000 cells promised, a handful present.
  GridCells g;
  EXPECT_FALSE(LoadGridFromBytes(&g, CrLfLines({"2000000000", "2000000000", "a", "b"})));
  EXPECT_EQ(g.columnCount(), kMaxGridColumns);
  EXPECT_EQ(g.rowCount(), kMaxGridCells / kMaxGridColumns);
  EXPECT_EQ(g.cell(0, 0), QStringLiteral("a"));
  EXPECT_EQ(g.cell(0, 1), QStringLiteral("b"));

  // Capped rows keep every kept cell in its place: column 1 starts after all declared rows of column 0.
  QStringList lines = {QStringLiteral("2"), QString::number(kMaxGridCells)};
  for (int i = 0; i < kMaxGridCells; ++i) lines << (i == 0 ? QStringLiteral("first") : QString());
  lines << QStringLiteral("second column");
  GridCells tall;
  EXPECT_FALSE(LoadGridFromBytes(&tall, CrLfLines(lines)));  // column 1 is short
  EXPECT_EQ(tall.columnCount(), 2);
  EXPECT_EQ(tall.rowCount(), kMaxGridCells / 2);
  EXPECT_EQ(tall.cell(0, 0), QStringLiteral("first"));
  EXPECT_EQ(tall.cell(1, 0), QStringLiteral("second column"));
}

TEST(GridTextFile, MissingFileIsAnError) {
  GridCells g = OpenWithTable();
  QString error;
  EXPECT_FALSE(LoadGridFromFile(&g, test::freshDir(QStringLiteral("grid-missing")) + QStringLiteral("/none.ini"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(g, OpenWithTable());
}

TEST(GridCells, ResizeKeepsTheOverlapAndIgnoresOutOfRange) {
  GridCells g(2, 2);
  g.setCell(0, 0, QStringLiteral("a"));
  g.setCell(1, 1, QStringLiteral("d"));
  g.setCell(5, 5, QStringLiteral("nowhere"));
  g.setCell(-1, 0, QStringLiteral("nowhere"));
  EXPECT_EQ(g.cell(5, 5), QString());
  g.resize(3, 1);
  EXPECT_EQ(g.cell(0, 0), QStringLiteral("a"));
  EXPECT_EQ(g.cell(1, 1), QString());
  g.resize(3, 3);
  EXPECT_EQ(g.cell(1, 1), QString());  // dropped cells do not come back
  EXPECT_EQ(g.cell(0, 0), QStringLiteral("a"));
  g.resize(-4, 2);
  EXPECT_EQ(g.columnCount(), 0);
  EXPECT_EQ(g.cell(0, 0), QString());
}

}  // namespace
}  // namespace korvana
