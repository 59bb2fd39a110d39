#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include "shared/lists/CustomShowEntry.h"

namespace korvana {
namespace {

TEST(CustomShowEntry, ParsesPlainAndFullLines) {
  struct Case {
    const char* line;
    CustomShowEntry entry;
  };
  const Case cases[] = {
      {"/pics/a.jpg", {QStringLiteral("/pics/a.jpg"), std::nullopt}},
      {"", {QString(), std::nullopt}},
      {"/pics/b.jpg|12|8|30|5|Seconds|clBlack|0|$00FF8000|",
       {QStringLiteral("/pics/b.jpg"),
        CustomShowSettings{12, 8, 30, 5, QStringLiteral("Seconds"), QStringLiteral("clBlack"), 0, QStringLiteral("$00FF8000")}}},
      {"/x.png|176|200|200|600|hours|$00123456|10|clWhite|",
       {QStringLiteral("/x.png"),
        CustomShowSettings{176, 200, 200, 600, QStringLiteral("hours"), QStringLiteral("$00123456"), 10, QStringLiteral("clWhite")}}},
      {"/x.png|0|1|1|1|Minutes|clBlack|0|clBlack|extra|fields|",
       {QStringLiteral("/x.png"),
        CustomShowSettings{0, 1, 1, 1, QStringLiteral("Minutes"), QStringLiteral("clBlack"), 0, QStringLiteral("clBlack")}}},
  };
  for (const Case& c : cases) {
    CustomShowEntry entry;
    QString error;
    ASSERT_TRUE(ParseCustomShowEntry(QString::fromUtf8(c.line), &entry, &error)) << c.line << ": " << error.toStdString();
    EXPECT_EQ(entry, c.entry) << c.line;
    EXPECT_EQ(IsCustomShowEntryLine(QString::fromUtf8(c.line)), c.entry.settings.has_value()) << c.line;
  }
}

TEST(CustomShowEntry, BadFieldsAreReportedByField) {
  struct Case {
    const char* line;
    const char* fieldMention;
  };
  const Case cases[] = {
      {"/pics/a.jpg|", "field 2"},  // a path and a single "|": the style field is empty
      {"/a.jpg|x|8|30|5|Seconds|clBlack|0|clBlack|", "field 2"},
      {"/a.jpg|1|8.5|30|5|Seconds|clBlack|0|clBlack|", "field 3"},
      {"/a.jpg|1|8||5|Seconds|clBlack|0|clBlack|", "field 4"},
      {"/a.jpg|1|8|30|99999999999|Seconds|clBlack|0|clBlack|", "field 5"},
      {"/a.jpg|1|8|30|5|Days|clBlack|0|clBlack|", "field 6"},
      {"/a.jpg|1|8|30|5|SECONDS|clBlack|0|clBlack|", "field 6"},
      {"/a.jpg|1|8|30|5|Seconds|clBlack|wide|clBlack|", "field 8"},
      {"/a.jpg|1|8|30|5|Seconds|clBlack|0|clBlack", "field 9"},  // the frame colour is not closed
      {"/a.jpg|1|8|30|5|Seconds||0|clBlack|", "field 7"},
      {"/a.jpg|1|8|30|5|Seconds|", "field 7"},
  };
  for (const Case& c : cases) {
    CustomShowEntry entry{QStringLiteral("unchanged"), std::nullopt};
    QString error;
    EXPECT_FALSE(ParseCustomShowEntry(QString::fromUtf8(c.line), &entry, &error)) << c.line;
    EXPECT_TRUE(error.contains(QLatin1String(c.fieldMention))) << c.line << ": " << error.toStdString();
    EXPECT_EQ(entry.path, QStringLiteral("unchanged")) << c.line;
  }
}

TEST(CustomShowEntry, FormatsNineClosedFields) {
  const CustomShowSettings s{12, 8, 30, 5, QStringLiteral("Seconds"), QStringLiteral("clBlack"), 0, QStringLiteral("$00FF8000")};
  EXPECT_EQ(FormatCustomShowEntry({QStringLiteral("/pics/b.jpg"), s}),
            QStringLiteral("/pics/b.jpg|12|8|30|5|Seconds|clBlack|0|$00FF8000|"));
  EXPECT_EQ(FormatCustomShowEntry({QStringLiteral("/pics/b.jpg"), std::nullopt}), QStringLiteral("/pics/b.jpg"));
  // Paths that cannot be told apart from the fields or the line ends are never formatted.
  for (const QString& bad : {QString(), QStringLiteral("/a|b.jpg"), QStringLiteral("/a\nb.jpg"), QStringLiteral("/a\rb.jpg")}) {
    EXPECT_EQ(FormatCustomShowEntry({bad, s}), QString()) << bad.toStdString();
    EXPECT_EQ(FormatCustomShowEntry({bad, std::nullopt}), QString()) << bad.toStdString();
  }
  CustomShowSettings badColour = s;
  badColour.frameColor = QStringLiteral("cl|Black");
  EXPECT_EQ(FormatCustomShowEntry({QStringLiteral("/a.jpg"), badColour}), QString());
}

TEST(CustomShowEntry, RoundTripAndPath) {
  const CustomShowEntry entries[] = {
      {QStringLiteral("/a.jpg"), std::nullopt},
      {QString::fromUtf8("/b \xC3\xA9.jpg"), CustomShowSettings{}},
      {QStringLiteral("/c.jpg"), CustomShowSettings{-1, 1, 1, 600, QStringLiteral("minutes"), QStringLiteral("clDefault"), 10, QStringLiteral("$01FFFFFF")}},
  };
  for (const CustomShowEntry& e : entries) {
    const QString line = FormatCustomShowEntry(e);
    CustomShowEntry back;
    ASSERT_TRUE(ParseCustomShowEntry(line, &back)) << line.toStdString();
    EXPECT_EQ(back, e) << line.toStdString();
    EXPECT_EQ(CustomShowEntryPath(line), e.path);
  }
  EXPECT_EQ(CustomShowEntryPath(QStringLiteral("|1|")), QString());
}

}  // namespace
}  // namespace korvana
