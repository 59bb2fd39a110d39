#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QDir>
#include <QFile>
#include <limits>

#include "shared/core/SizeText.h"
#include "tests/support/TestEnv.h"

namespace korvana {
namespace {

TEST(SizeInKBRoundedUp, TruncatesTowardZeroThenAddsOneForARemainder) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 0},          {1, 1},       {1023, 1},   {1024, 1},       {1025, 2},
      {2048, 2},       {-1, 1},      {-1024, -1}, {-1025, 0},      {5000000000LL, 4882813},
      {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() / 1024 + 1},
      {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min() / 1024},
  };
  for (const auto& [bytes, kb] : cases) EXPECT_EQ(SizeInKBRoundedUp(bytes), kb) << bytes;
}

FormatSettings Separators(const char* thousands, const char* decimal) {
  FormatSettings s = LocaleFormatSettings();
  s.thousandSeparator = QString::fromUtf8(thousands);
  s.decimalSeparator = QString::fromUtf8(decimal);
  return s;
}

struct SizeCase {
  TSizeFormatType kind;
  int decimals;
  std::int64_t bytes;
  const char* english;  // thousands ",", decimal "."
  const char* german;   // thousands ".", decimal ","
};

TEST(FormatSizeText, KindsUnitsDecimalsAndSeparators) {
  const std::int64_t KB = 1024, MB = KB * KB, GB = MB * KB;
  const SizeCase cases[] = {
      {sfAuto, 2, 500, "1 KB", "1 KB"},
      {sfAuto, 2, 0, "0 KB", "0 KB"},
      {sfAuto, 2, -1, "1 KB", "1 KB"},  // the missing-file value
      {sfAuto, 2, MB, "1,024 KB", "1.024 KB"},  // 1024 is not above 1024
      {sfAuto, 2, MB + 1, "1.00 MB", "1,00 MB"},
      {sfAuto, 2, 1572864, "1.50 MB", "1,50 MB"},
      {sfAuto, 2, 1152 * KB, "1.13 MB", "1,13 MB"},  // 1.125 rounds half away from zero
      {sfAuto, 2, 1048575 * KB, "1,024.00 MB", "1.024,00 MB"},  // 1023.999 carries into the integer part
      {sfAuto, 2, GB, "1,024.00 MB", "1.024,00 MB"},
      {sfAuto, 2, GB + KB, "1.00 GB", "1,00 GB"},
      {sfAuto, 2, 2 * 1024 * GB, "2,048.00 GB", "2.048,00 GB"},  // stays in GB above 1024 GB
      {sfAuto, 0, 1572864, "2 MB", "2 MB"},
      {sfAuto, 3, 1572864, "1.500 MB", "1,500 MB"},
      {sfByte, 2, 1234567, "1,234,567 bytes", "1.234.567 bytes"},
      {sfByte, 2, 999, "999 bytes", "999 bytes"},
      {sfByte, 2, -1, "-1 bytes", "-1 bytes"},
      {sfKB, 2, 1048577, "1,025 KB", "1.025 KB"},
      {sfKB, 2, 1, "1 KB", "1 KB"},
      {sfMB, 2, 1, "0.00 MB", "0,00 MB"},  // 1 KB / 1024
      {sfMB, 2, 10 * MB, "10.00 MB", "10,00 MB"},
      {sfMB, 1, 1536 * KB + 1, "1.5 MB", "1,5 MB"},  // from 1537 KB: 1.50097...
      {sfGB, 2, 3 * GB / 2, "1.50 GB", "1,50 GB"},
      {sfGB, 2, 1, "0.00 GB", "0,00 GB"},
      {sfGB, 2, 1000 * 1024 * GB, "1,024,000.00 GB", "1.024.000,00 GB"},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(FormatSizeText(c.kind, c.decimals, c.bytes, Separators(",", ".")), QString::fromUtf8(c.english))
        << "kind " << c.kind << " bytes " << c.bytes;
    EXPECT_EQ(FormatSizeText(c.kind, c.decimals, c.bytes, Separators(".", ",")), QString::fromUtf8(c.german))
        << "kind " << c.kind << " bytes " << c.bytes;
  }
}

TEST(FormatSizeText, NoGroupingWithoutThousandSeparator) {
  EXPECT_EQ(FormatSizeText(sfByte, 2, 1234567, Separators("", ".")), QStringLiteral("1234567 bytes"));
  EXPECT_EQ(FormatSizeText(sfAuto, 2, 1048575LL * 1024, Separators("", ".")), QStringLiteral("1024.00 MB"));
  // Exact for byte counts that a double cannot hold.
  EXPECT_EQ(FormatSizeText(sfByte, 0, 9007199254740993LL, Separators(",", ".")), QStringLiteral("9,007,199,254,740,993 bytes"));
}

TEST(FormatSizeText, ProcessSeparatorsApplyToTheShortForm) {
  SetFormatSettings(Separators(",", "."));
  EXPECT_EQ(FormatSizeText(sfAuto, 2, 1572864), QStringLiteral("1.50 MB"));
  EXPECT_EQ(FormatSizeText(sfAuto, 2, 1048576), QStringLiteral("1,024 KB"));
  SetFormatSettings(Separators("\u202F", ","));
  EXPECT_EQ(FormatSizeText(sfAuto, 2, 1572864), QStringLiteral("1,50 MB"));
  EXPECT_EQ(FormatSizeText(sfAuto, 2, 1048576), QString(QStringLiteral("1") + QChar(0x202F) + QStringLiteral("024 KB")));
  // The switch of the decimal separator to "." reaches the size texts.
  SetDecimalSeparator(QStringLiteral("."));
  EXPECT_EQ(FormatSizeText(sfAuto, 2, 1572864), QStringLiteral("1.50 MB"));
}

TEST(FileSizeText, SizesOfFilesFoldersAndMissingPaths) {
  const QString dir = test::freshDir(QStringLiteral("filesize"));
  const QString big = dir + QStringLiteral("/big.bin");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(5000000000LL));  // sparse: takes no real space
  }
  test::writeAll(dir + QStringLiteral("/small.txt"), QByteArray("hello"));
  test::writeAll(dir + QStringLiteral("/star*name?.txt"), QByteArray("123"));
  test::writeAll(dir + QStringLiteral("/stars.txt"), QByteArray("1234567"));
  QFile::link(dir + QStringLiteral("/small.txt"), dir + QStringLiteral("/link.txt"));
  QDir(dir).mkdir(QStringLiteral("sub"));

  EXPECT_EQ(FileSizeText(big), QStringLiteral("5000000000"));
  EXPECT_EQ(FileSizeText(dir + QStringLiteral("/small.txt")), QStringLiteral("5"));
  EXPECT_EQ(FileSizeText(dir + QStringLiteral("/sub/../small.txt")), QStringLiteral("5"));
  EXPECT_EQ(FileSizeText(dir + QStringLiteral("/link.txt")), QStringLiteral("5"));
  EXPECT_EQ(FileSizeText(dir + QStringLiteral("/sub")), QStringLiteral("0"));
  EXPECT_EQ(FileSizeText(dir + QStringLiteral("/missing.jpg")), QStringLiteral("-1"));
  EXPECT_EQ(FileSizeText(QString()), QStringLiteral("-1"));
  // A "*" is a letter of the name, not a pattern that could match "stars.txt".
  EXPECT_EQ(FileSizeText(dir + QStringLiteral("/star*name?.txt")), QStringLiteral("3"));
  EXPECT_EQ(FileSizeText(dir + QStringLiteral("/star*")), QStringLiteral("-1"));

  const QString old = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir));
  EXPECT_EQ(FileSizeText(QStringLiteral("small.txt")), QStringLiteral("5"));
  QDir::setCurrent(old);
}

TEST(FileSizeDisplayText, MissingFileShowsNothing) {
  SetFormatSettings(Separators(",", "."));
  const QString dir = test::freshDir(QStringLiteral("display"));
  test::writeAll(dir + QStringLiteral("/a.bin"), QByteArray(1572864, 'x'));
  EXPECT_EQ(FileSizeDisplayText(dir + QStringLiteral("/a.bin")), QStringLiteral("1.50 MB"));
  EXPECT_EQ(FileSizeDisplayText(dir + QStringLiteral("/none.bin")), QString());
}

}  // namespace
}  // namespace korvana
