#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include "shared/core/TextFields.h"

namespace korvana {
namespace {

struct FieldCase {
  const char* text;
  int n;
  const char* expected;
};

TEST(GetDelimitedField, TakesFieldBeforeSeparatorNMinusOne) {
  const FieldCase cases[] = {
      {"a|b|c", 2, "a"},
      {"a|b|c", 3, "b"},
      {"a|b|c", 4, ""},  // c has no closing separator
      {"a|b|c|", 4, "c"},
      {"/pics/x.jpg|12|8|30|5|Seconds|clBlack|0|clBlack|", 2, "/pics/x.jpg"},
      {"/pics/x.jpg|12|8|30|5|Seconds|clBlack|0|clBlack|", 7, "Seconds"},
      {"/pics/x.jpg|12|8|30|5|Seconds|clBlack|0|clBlack|", 10, "clBlack"},
      {"/pics/x.jpg|12|8|30|5|Seconds|clBlack|0|clBlack|", 11, ""},
      {"|starts with bar", 2, ""},
      {"no separator", 2, ""},
      {"", 2, ""},
      {"a||b|", 3, ""},
      {"a||b|", 4, "b"},
      {"a|b|", 1, ""},
      {"a|b|", 0, ""},
      {"a|b|", -5, ""},
  };
  for (const FieldCase& c : cases)
    EXPECT_EQ(GetDelimitedField(QString::fromUtf8(c.text), QLatin1Char('|'), c.n), QString::fromUtf8(c.expected))
        << c.text << " n=" << c.n;
}

TEST(GetDelimitedField, OtherSeparatorsAndNonAsciiText) {
  EXPECT_EQ(GetDelimitedField(QStringLiteral("x;y;"), QLatin1Char(';'), 3), QStringLiteral("y"));
  EXPECT_EQ(GetDelimitedField(QStringLiteral("Bild äöü.jpg|1|"), QLatin1Char('|'), 2), QStringLiteral("Bild äöü.jpg"));
  // A separator that does not occur in the text gives nothing, also when another one does.
  EXPECT_EQ(GetDelimitedField(QStringLiteral("a|b|"), QLatin1Char(';'), 2), QString());
}

TEST(ListLinePath, PathBeforeFirstBarOrWholeLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b.jpg", "/a/b.jpg"},
      {"/a/b.jpg|1|2|3|4|Seconds|clBlack|0|clBlack|", "/a/b.jpg"},
      {"/a/b.jpg|", "/a/b.jpg"},
      {"|x|", ""},
      {"", ""},
  };
  for (const auto& [line, path] : cases) EXPECT_EQ(ListLinePath(QString::fromUtf8(line)), QString::fromUtf8(path)) << line;
}

TEST(StripQuotes, RemovesOneMatchingPairOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"\"", ""},
      {"''", ""},
      {"\"", "\""},
      {"'", "'"},
      {"'abc\"", "'abc\""},
      {"\"abc'", "\"abc'"},
      {"\"abc\"", "abc"},
      {"'abc'", "abc"},
      {"\"\"abc\"\"", "\"abc\""},
      {"abc", "abc"},
      {"`abc`", "`abc`"},
      {"", ""},
      {"\"a b\"c", "\"a b\"c"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StripQuotes(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(TextFields, PlaceholdersAndNamesWithoutExtension) {
  EXPECT_EQ(ReplacePlaceholder("<A>x<A>", "<A>", "<A><A>"), "<A><A>x<A><A>");  // inserted text is not searched
  EXPECT_EQ(ReplacePlaceholder("<a><A>", "<A>", "1"), "<a>1");                 // letter case counts
  EXPECT_EQ(ReplacePlaceholder("abc", "", "x"), "abc");
  const std::pair<const char*, const char*> names[] = {
      {"/d/Pic001.jpg", "Pic001"}, {"/d/noext", "noext"},       {"/d/Pic.001.jpg", "Pic.001"},
      {"/d/x.a.b.a", "x.b.a"},     {"/d/a.jpg.jpg", "a.jpg"},   {"/d/.hidden", ""},
      {"/d/A.JPG", "A"},           {"rel/b.tar.gz", "b.tar"},
  };
  for (const auto& [path, name] : names) EXPECT_EQ(NameWithoutExtension(path), name) << path;
}

}  // namespace
}  // namespace korvana
