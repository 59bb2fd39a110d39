#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QDir>
#include <QFile>

#include "shared/lists/HandOffList.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

QStringList FilesIn(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(HandOffList, ExactBytes) {
  struct Case {
    QStringList paths;
    QByteArray bytes;
  };
  const Case cases[] = {
      {{}, Hex("fffe")},
      {{QStringLiteral("/a"), QStringLiteral("/b")}, Hex("fffe 2f00 6100 0d00 0a00 2f00 6200 0d00 0a00")},
      {{QStringLiteral("/é")}, Hex("fffe 2f00 e900 0d00 0a00")},
      {{QString::fromUtf8("/\xF0\x9F\x98\x80")}, Hex("fffe 2f00 3dd8 00de 0d00 0a00")},  // surrogate pair
      {{QStringLiteral(" /x y ")}, Hex("fffe 2000 2f00 7800 2000 7900 2000 0d00 0a00")},  // blanks kept
  };
  for (const Case& c : cases) EXPECT_EQ(HandOffListBytes(c.paths), c.bytes) << c.paths.join('|').toStdString();
}

TEST(HandOffList, WritesAtomicallyAndRefusesLineBreaks) {
  const QString dir = test::freshDir(QStringLiteral("handoff"));
  const QString file = dir + QStringLiteral("/EditorFiles.txt");
  test::writeAll(file, "old list");
  const QStringList paths = {QStringLiteral("/p/1.jpg"), QStringLiteral("/p/bad\nname.jpg"), QString(),
                             QStringLiteral("/p/cr\rname.jpg"), QStringLiteral("/p/nul") + QChar(0) + QStringLiteral("x"),
                             QStringLiteral("/p/2.jpg")};
  QStringList refused;
  QString error;
  ASSERT_TRUE(WriteHandOffList(file, paths, &refused, &error)) << error.toStdString();
  EXPECT_EQ(refused, (QStringList{paths[1], paths[2], paths[3], paths[4]}));
  EXPECT_EQ(test::readAll(file), HandOffListBytes({QStringLiteral("/p/1.jpg"), QStringLiteral("/p/2.jpg")}));
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("EditorFiles.txt")});  // no temporary file left

  QStringList read;
  ASSERT_TRUE(ReadHandOffList(file, &read));
  EXPECT_EQ(read, (QStringList{QStringLiteral("/p/1.jpg"), QStringLiteral("/p/2.jpg")}));

  ASSERT_TRUE(WriteHandOffList(file, {}));
  EXPECT_EQ(test::readAll(file), Hex("fffe"));
  ASSERT_TRUE(ReadHandOffList(file, &read));
  EXPECT_TRUE(read.isEmpty());
}

TEST(HandOffList, FailedWriteLeavesTargetAlone) {
  const QString dir = test::freshDir(QStringLiteral("handoff-fail"));
  // The target's folder is a plain file: nothing can be created below it.
  test::writeAll(dir + QStringLiteral("/file"), "x");
  QString error;
  EXPECT_FALSE(WriteHandOffList(dir + QStringLiteral("/file/EditorFiles.txt"), {QStringLiteral("/a")}, nullptr, &error));
  EXPECT_FALSE(error.isEmpty());
  // The target is a folder: it is not replaced.
  QDir(dir).mkdir(QStringLiteral("DellomarFiles.txt"));
  EXPECT_FALSE(WriteHandOffList(dir + QStringLiteral("/DellomarFiles.txt"), {QStringLiteral("/a")}));
  EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/DellomarFiles.txt")).isDir());
}

TEST(HandOffList, ParsesHostileBytes) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList paths;
  };
  const Case cases[] = {
      {"empty file", QByteArray(), {}},
      {"mark only", Hex("fffe"), {}},
      {"odd byte count", Hex("fffe 6100 0d00 0a00 62"), {QStringLiteral("a")}},
      {"no final line end", Hex("fffe 6100 0d00 0a00 6200"), {QStringLiteral("a"), QStringLiteral("b")}},
      {"LF and lone CR", Hex("fffe 6100 0a00 6200 0d00 6300"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
      {"empty lines skipped", Hex("fffe 0d00 0a00 6100 0d00 0a00 0d00 0a00 0d00 0a00 6200 0d00 0a00"),
       {QStringLiteral("a"), QStringLiteral("b")}},
      {"NUL inside a line", Hex("fffe 6100 0000 7800 0d00 0a00 6200 0d00 0a00"), {QStringLiteral("b")}},
      {"no mark, UTF-8", QByteArray("/a\xC3\xA9\r\n/b\r\n"), {QString::fromUtf8("/a\xC3\xA9"), QStringLiteral("/b")}},
      {"no mark, Windows-1252", QByteArray("/caf\xE9\r\n"), {QString::fromUtf8("/caf\xC3\xA9")}},
      {"UTF-8 mark", QByteArray("\xEF\xBB\xBF/u\r\n"), {QStringLiteral("/u")}},
      // Without a mark UTF-16 is read as 8-bit text; the NULs make every line unusable.
      {"UTF-16 without mark", Hex("6100 0d00 0a00"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHandOffList(c.bytes), c.paths) << c.what;
}

TEST(HandOffList, LongLineAndLimits) {
  const QString dir = test::freshDir(QStringLiteral("handoff-big"));
  const QString longPath = QStringLiteral("/") + QString(5 * 1024 * 1024, QLatin1Char('x'));  // 10 MB in UTF-16
  const QString file = dir + QStringLiteral("/DellomarFiles.txt");
  ASSERT_TRUE(WriteHandOffList(file, {longPath, QStringLiteral("/short")}));
  QStringList read;
  ASSERT_TRUE(ReadHandOffList(file, &read));
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[0].size(), longPath.size());
  EXPECT_EQ(read[1], QStringLiteral("/short"));

  const QString huge = dir + QStringLiteral("/huge.txt");
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(kMaxListFileBytes + 1));  // sparse
  }
  QString error;
  EXPECT_FALSE(ReadHandOffList(huge, &read, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(ReadHandOffList(dir + QStringLiteral("/missing.txt"), &read));
}

TEST(HandOffList, TakeClaimsReadsAndDeletes) {
  const QString dir = test::freshDir(QStringLiteral("handoff-take"));
  const QString file = dir + QStringLiteral("/EditorFiles.txt");
  const QStringList paths = {QStringLiteral("/pics/a b.jpg"), QString::fromUtf8("/pics/\xC3\xBC.png")};
  ASSERT_TRUE(WriteHandOffList(file, paths));
  QStringList taken;
  ASSERT_TRUE(TakeHandOffList(file, &taken));
  EXPECT_EQ(taken, paths);
  EXPECT_TRUE(FilesIn(dir).isEmpty());  // neither the list nor the claimed copy is left

  EXPECT_FALSE(TakeHandOffList(file, &taken));
  EXPECT_TRUE(taken.isEmpty());

  // A file that is not a list at all is claimed and removed all the same, without a crash.
  test::writeAll(file, QByteArray("\xFF\xFE\x00", 3));
  ASSERT_TRUE(TakeHandOffList(file, &taken));
  EXPECT_TRUE(taken.isEmpty());
  EXPECT_TRUE(FilesIn(dir).isEmpty());
}

}  // namespace
}  // namespace korvana
