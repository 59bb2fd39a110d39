// Metadata rules: operators, numbers, all/any, incomplete rows, and the mends for ">=" and "<=".
#include <gtest/gtest.h>

#include "search/core/MetadataRules.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace korvana;
using namespace korvana::search;
using korvana::imaging::MetadataEntry;
using korvana::imaging::TImageInfo;

namespace {

TImageInfo Info(std::initializer_list<std::pair<const char*, const char*>> exif, int width = 4000, int height = 3000) {
  TImageInfo info;
  info.paramsRead = info.metadataRead = true;
  info.params.width = width;
  info.params.height = height;
  for (const auto& [key, value] : exif) {
    MetadataEntry e;
    e.key = QString::fromLatin1(key);
    e.value = QString::fromUtf8(value);
    info.metadata.exif << e;
  }
  return info;
}

TMetadataRuleSet Rules(std::initializer_list<TMetadataRule> rows, bool any = false) {
  TMetadataRuleSet s;
  s.shown = rows;
  s.matchAny = any;
  return s;
}

}  // namespace

TEST(MetadataRules, Operators) {
  struct Case {
    TRuleOperator op;
    const char* field;
    const char* value;
    bool holds;
  };
  const Case cases[] = {
      {roContains, "Canon", "canon", true},
      {roContains, "\xC3\x89t\xC3\xA9", "\xC3\xA9T", true},  // every letter folded
      {roNotContaining, "Canon", "nik", true},
      {roNotContaining, "Canon", "ANO", false},
      {roIs, "Canon", "canon", false},
      {roIs, "Canon", "Canon", true},
      {roIs, "50.0 mm", "50 mm", false},
      {roIs, "1.50    ", "1.50", false},
      {roStartsWith, "1.50    ", "1.50", true},
      {roStartsWith, "Canon EOS", "canon", true},
      {roStartsWith, "\xC3\x89t\xC3\xA9", "\xC3\xA9", false},  // only A to Z are lowered
      {roEndsWith, "Canon EOS", "eos", true},
      {roEndsWith, "Canon EOS", "eo", false},
      {roAtLeast, "8.0", "5.6", true},
      {roAtLeast, "5.0", "5.6", false},
      {roAtMost, " -1 ", "0", true},
      {roAtLeast, "1e3", "999.5", true},
      {roAtMost, "12.00", "+12", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RuleHolds(c.op, QString::fromUtf8(c.field), QString::fromUtf8(c.value)), c.holds)
        << c.field << " " << RuleOperatorTexts()[c.op].toStdString() << " " << c.value;
}

TEST(MetadataRules, NumbersUseTheFullStopAndNothingElse) {
  for (const char* yes : {"3", "-2.5", "+0.5", ".5", "5.", "1e-3", " 7 ", "2E+2"})
    EXPECT_TRUE(ReadRuleNumber(yes).has_value()) << yes;
  for (const char* no : {"", " ", "50.0 mm", "1/250", "1/250 sec", "5,6", "2019:01:01", "inf", "nan", "0x10", "--1", "1e"})
    EXPECT_FALSE(ReadRuleNumber(no).has_value()) << no;
  EXPECT_DOUBLE_EQ(*ReadRuleNumber("1.25e1"), 12.5);
}

TEST(MetadataRules, NonNumberFieldFailsOnlyThatFile) {
  // The mend: "Focal Length >= 50" on a text "50.0 mm" does not hold; nothing stops.
  const TImageInfo photo = Info({{"Exif.Photo.FocalLength", "50/1"}, {"Exif.Image.Rating", "4"}});
  EXPECT_FALSE(RulesPass(Rules({{"Focal Length", ">=", "50"}}), photo));
  EXPECT_TRUE(RulesPass(Rules({{"XP Rating", ">=", "3"}}), photo));
  EXPECT_FALSE(RulesPass(Rules({{"XP Rating", ">=", "5"}}), photo));
  EXPECT_TRUE(RulesPass(Rules({{"XP Rating", "<=", "4"}}), photo));
  // A file without an F-number: -1.0 is a number, below 5.6.
  EXPECT_FALSE(RulesPass(Rules({{"FNumber", ">=", "5.6"}}), Info({})));
  EXPECT_TRUE(RulesPass(Rules({{"Megapixels", ">=", "12"}}), Info({})));
  EXPECT_FALSE(RulesPass(Rules({{"Megapixels", ">=", "1"}}), Info({}, 0, 0)));  // "<Megapixels>"
}

TEST(MetadataRules, ValueThatIsNotANumberIsRefusedAtFind) {
  EXPECT_FALSE(RuleValueError(Rules({{"XP Rating", ">=", "3"}})).has_value());
  const auto error = RuleValueError(Rules({{"Make", "Contains", "x"}, {"FNumber", "<=", "5,6"}}));
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->contains("5,6"));
  EXPECT_TRUE(error->contains("2"));
  // Rules that do not apply are never refused.
  EXPECT_FALSE(RuleValueError(Rules({{"FNumber", "<=", "x"}, {"", "is", "y"}})).has_value());
}

TEST(MetadataRules, AllAnyAndIncompleteRows) {
  const TImageInfo canon8 = Info({{"Exif.Image.Make", "Canon"}, {"Exif.Photo.FNumber", "8/1"}});
  const auto both = Rules({{"Make", "Contains", "canon"}, {"FNumber", ">=", "5.6"}});
  EXPECT_TRUE(RulesPass(both, canon8));
  const auto oneFails = Rules({{"Make", "Contains", "nikon"}, {"FNumber", ">=", "5.6"}});
  EXPECT_FALSE(RulesPass(oneFails, canon8));
  EXPECT_TRUE(RulesPass(Rules({{"Make", "Contains", "nikon"}, {"FNumber", ">=", "5.6"}}, true), canon8));
  EXPECT_FALSE(RulesPass(Rules({{"Make", "Contains", "nikon"}, {"FNumber", ">=", "9"}}, true), canon8));

  int reads = 0;
  const TImageInfoReader reader = [&](const QString&) {
    ++reads;
    return canon8;
  };
  // No rows, a row without a field, or a row with an empty value: every image passes unread.
  EXPECT_TRUE(MetadataRuleFilter(Rules({}), "/x.jpg", reader));
  EXPECT_TRUE(MetadataRuleFilter(Rules({{"Make", "is", "Nikon"}, {"", "Contains", ""}}), "/x.jpg", reader));
  EXPECT_TRUE(MetadataRuleFilter(Rules({{"Make", "is", ""}}), "/x.jpg", reader));
  EXPECT_EQ(reads, 0);
  // A value of blanks counts as given.
  EXPECT_FALSE(MetadataRuleFilter(Rules({{"Make", "is", " "}}), "/x.jpg", reader));
  EXPECT_FALSE(MetadataRuleFilter(oneFails, "/x.jpg", reader));
  EXPECT_EQ(reads, 2);  // one read per file for all rows
}
