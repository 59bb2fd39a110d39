#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QDir>

#include "shared/lists/VflFile.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

TEST(VflFile, ExactBytesOfPlainAndEntryLines) {
  EXPECT_EQ(VflBytes({}), Hex("fffe"));
  EXPECT_EQ(VflBytes({QStringLiteral("/a"), QStringLiteral("/b|")}),
            Hex("fffe 2f00 6100 0d00 0a00 2f00 6200 7c00 0d00 0a00"));
  // Lines that would break the file into other lines are left out.
  EXPECT_EQ(VflBytes({QStringLiteral("/a\r\n/evil"), QStringLiteral("/a")}), Hex("fffe 2f00 6100 0d00 0a00"));
}

TEST(VflFile, ReadsByByteOrderMark) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList lines;
  };
  const QString e = QString::fromUtf8("\xC3\xA9");
  const Case cases[] = {
      {"UTF-16LE", Hex("fffe 2f00 e900 0d00 0a00 7800 7c00 0d00 0a00"), {QStringLiteral("/") + e, QStringLiteral("x|")}},
      {"UTF-16BE", Hex("feff 002f 00e9 000d 000a 0078 007c 000d 000a"), {QStringLiteral("/") + e, QStringLiteral("x|")}},
      {"UTF-16BE odd byte", Hex("feff 002f 00"), {QStringLiteral("/")}},
      {"UTF-8 mark", QByteArray("\xEF\xBB\xBF/\xC3\xA9\r\nx|\r\n"), {QStringLiteral("/") + e, QStringLiteral("x|")}},
      {"no mark, UTF-8", QByteArray("/\xC3\xA9\r\n"), {QStringLiteral("/") + e}},
      {"no mark, Windows-1252", QByteArray("/\xE9\r\n"), {QStringLiteral("/") + e}},
      {"empty lines kept inside", Hex("fffe 6100 0d00 0a00 0d00 0a00 6200 0d00 0a00"),
       {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {"no final line end", Hex("fffe 6100 0d00 0a00 6200"), {QStringLiteral("a"), QStringLiteral("b")}},
      {"NUL line dropped", Hex("fffe 6100 0000 0d00 0a00 6200 0d00 0a00"), {QStringLiteral("b")}},
      {"mark only", Hex("fffe"), {}},
      {"nothing", QByteArray(), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseVflBytes(c.bytes), c.lines) << c.what;
}

TEST(VflFile, WriteReadRoundTripAndRefusals) {
  const QString dir = test::freshDir(QStringLiteral("vfl"));
  const QString file = dir + QStringLiteral("/Show.VFL");
  const QStringList lines = {QStringLiteral("/pics/a.jpg"),
                             QStringLiteral("/pics/b.jpg|12|8|30|5|Seconds|clBlack|0|$00FF8000|"),
                             QString::fromUtf8("/pics/\xE6\x97\xA5\xE6\x9C\xAC.png"), QStringLiteral("/pics/b.jpg|")};
  QStringList withBad = lines;
  withBad.insert(1, QStringLiteral("/pics/line\nbreak.jpg"));
  QStringList refused;
  ASSERT_TRUE(WriteVflFile(file, withBad, &refused));
  EXPECT_EQ(refused, QStringList{QStringLiteral("/pics/line\nbreak.jpg")});
  EXPECT_EQ(test::readAll(file), VflBytes(lines));
  QStringList read;
  ASSERT_TRUE(ReadVflFile(file, &read));
  EXPECT_EQ(read, lines);
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Show.VFL")});

  QString error;
  EXPECT_FALSE(ReadVflFile(dir + QStringLiteral("/missing.vfl"), &read, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(VflFile, PathsOfLines) {
  const QStringList lines = {QStringLiteral("/a.jpg"), QStringLiteral("/b.jpg|1|2|3|4|Hours|clRed|1|clBlue|"), QString(),
                             QStringLiteral("|orphan|"), QStringLiteral("/c.jpg|")};
  EXPECT_EQ(VflPaths(lines), (QStringList{QStringLiteral("/a.jpg"), QStringLiteral("/b.jpg"), QStringLiteral("/c.jpg")}));
}

}  // namespace
}  // namespace korvana
