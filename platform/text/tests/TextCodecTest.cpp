#include <gtest/gtest.h>

#include <QFile>

#include "platform/text/TextCodec.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

TEST(TextCodec, DecodesByMarkThenUtf8ThenCp1252) {
  struct Case {
    QByteArray bytes;
    QString text;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {QByteArray("\xFF\xFE" "a\0\xE9\0", 6), QString::fromUtf8("a\xC3\xA9"), TextEncoding::Utf16LE},
      {QByteArray("\xFF\xFE" "a\0b", 5), "a", TextEncoding::Utf16LE},  // odd byte count
      {QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"), TextEncoding::Utf8Bom},
      {QByteArray("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"), TextEncoding::SystemCodePage},
      {QByteArray("caf\xE9 \x80"), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), TextEncoding::SystemCodePage},
      {QByteArray(), QString(), TextEncoding::SystemCodePage},
  };
  for (const Case& c : cases) {
    const DecodedText d = DecodeText(c.bytes);
    EXPECT_EQ(d.text, c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(d.encoding, c.encoding) << c.bytes.toHex().constData();
  }
}

TEST(TextCodec, EncodesWithMarkAndRoundTrips) {
  const QString text = QString::fromUtf8("a\xC3\xA9\r\n");
  EXPECT_EQ(EncodeText(text, TextEncoding::Utf16LE), QByteArray("\xFF\xFE" "a\0\xE9\0\r\0\n\0", 10));
  EXPECT_EQ(EncodeText(text, TextEncoding::Utf8Bom), QByteArray("\xEF\xBB\xBF" "a\xC3\xA9\r\n"));
  for (auto e : {TextEncoding::SystemCodePage, TextEncoding::Utf8Bom, TextEncoding::Utf16LE}) {
    const DecodedText d = DecodeText(EncodeText(text, e));
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.encoding, e);
  }
}

TEST(TextCodec, SplitsAndJoinsLines) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (QStringList{"a", ""}));
  EXPECT_EQ(SplitLines("no end"), (QStringList{"no end"}));
  EXPECT_TRUE(SplitLines("").isEmpty());
  EXPECT_EQ(JoinLinesCrLf({"a", "b"}), "a\r\nb\r\n");
}

TEST(TextCodec, AtomicWriteReplacesWholeAndFailsWithoutTouchingTarget) {
  const QString dir = test::freshDir("atomic");
  const QString path = dir + "/sub/file.txt";
  ASSERT_TRUE(WriteFileAtomic(path, "first"));
  ASSERT_TRUE(WriteFileAtomic(path, "second"));
  EXPECT_EQ(test::readAll(path), "second");
  // A folder in the way of the target: the write fails and reports why.
  QString error;
  EXPECT_FALSE(WriteFileAtomic(dir + "/sub", "x", &error));
  EXPECT_FALSE(error.isEmpty());
  QByteArray bytes;
  EXPECT_TRUE(ReadFileBytes(path, &bytes));
  EXPECT_EQ(bytes, "second");
  EXPECT_FALSE(ReadFileBytes(path, &bytes, 3));
  EXPECT_FALSE(ReadFileBytes(dir + "/missing", &bytes));
}
