#include <gtest/gtest.h>

#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"
#include "tests/support/TestEnv.h"
#include "viewer/main/settings/ColumnStates.h"

using namespace korvana;
using namespace korvana::viewer;

TEST(ColumnStates, ParseValues) {
  struct Case {
    const char* text;
    int columns;
    std::optional<ColumnStateValue> expected;
  };
  const Case cases[] = {
      {"1,0,0,250", 4, ColumnStateValue{1, 0, 0, 250}},
      {"0,3,1,75", 4, ColumnStateValue{0, 3, 1, 75}},
      {"\"1,2,2,100\"", 4, ColumnStateValue{1, 2, 2, 100}},
      {"'1,2,2,100'", 4, ColumnStateValue{1, 2, 2, 100}},
      {" 1, 2 ,2,100 ", 4, ColumnStateValue{1, 2, 2, 100}},
      {"2,1,1,10", 4, ColumnStateValue{2, 1, 1, 10}},  // neither shown nor hidden: kept as is
      {"1,4,0,250", 4, std::nullopt},                  // no column 4
      {"1,-1,0,250", 4, std::nullopt},
      {"1,0,0", 4, std::nullopt},
      {"1,0,0,250,9", 4, std::nullopt},
      {"1,0,x,250", 4, std::nullopt},
      {"1,0,0,", 4, std::nullopt},
      {"", 4, std::nullopt},
      {"\"1,0,0,250", 4, std::nullopt},
      {"1,0,-2,250", 4, std::nullopt},
      {"1,0,0,-250", 4, std::nullopt},
      {"1,0,0,99999999999", 4, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColumnStateValue(c.text, c.columns), c.expected) << c.text;
}

TEST(ColumnStates, FormatRoundTrips) {
  const ColumnStateValue values[] = {{1, 0, 0, 250}, {0, 5, 2, 0}, {1, 12, 11, 3000}};
  for (const ColumnStateValue& v : values) EXPECT_EQ(ParseColumnStateValue(FormatColumnStateValue(v), 13), v);
  EXPECT_EQ(FormatColumnStateValue({1, 0, 0, 250}), "1,0,0,250");
}

TEST(ColumnStates, SectionAppliedOnlyWithOneLinePerColumnAndBadLinesSkipped) {
  using Lines = QList<QPair<QString, QString>>;
  const Lines full = {{"0", "1,0,0,250"}, {"1", "0,1,2,80"}, {"2", "1,2,1,90"}};
  auto states = ColumnStatesToApply(full, 3);
  ASSERT_TRUE(states.has_value());
  ASSERT_EQ(states->size(), 3u);
  EXPECT_EQ((*states)[1], (ColumnStateValue{0, 1, 2, 80}));

  EXPECT_FALSE(ColumnStatesToApply(full.mid(0, 2), 3).has_value());  // one line fewer
  EXPECT_FALSE(ColumnStatesToApply(full, 4).has_value());
  EXPECT_FALSE(ColumnStatesToApply({}, 3).has_value());

  const Lines withBad = {{"0", "1,0,0,250"}, {"1", "garbage"}, {"2", "1,7,1,90"}, {"3", "1,3,3,40"}};
  states = ColumnStatesToApply(withBad, 4);
  ASSERT_TRUE(states.has_value());
  ASSERT_EQ(states->size(), 2u);
  EXPECT_EQ((*states)[0].column, 0);
  EXPECT_EQ((*states)[1].column, 3);

  // Lines apply in file order, whatever their keys say.
  const Lines reordered = {{"2", "1,2,0,10"}, {"0", "1,0,1,20"}, {"1", "1,1,2,30"}};
  states = ColumnStatesToApply(reordered, 3);
  ASSERT_TRUE(states.has_value());
  EXPECT_EQ((*states)[0].column, 2);
  EXPECT_EQ((*states)[2].column, 1);
}

TEST(ColumnStates, SaveErasesSectionKeepsTheRestAndTheEncoding) {
  const QString dir = test::freshDir("colstates");
  // A new file is UTF-16LE with its mark.
  const QString fresh = dir + "/new/ViewerWindowColumnStates.ini";
  ASSERT_TRUE(SaveColumnStates(fresh, "Column State", {{1, 0, 0, 250}, {0, 1, 1, 60}}));
  EXPECT_TRUE(test::readAll(fresh).startsWith("\xFF\xFE"));
  EXPECT_EQ(ReadColumnStateLines(fresh, "Column State"),
            (QList<QPair<QString, QString>>{{"0", "1,0,0,250"}, {"1", "0,1,1,60"}}));

  // An existing file in UTF-8 stays UTF-8; a stale key beyond the new columns disappears; other
  // sections stay.
  const QString existing = dir + "/ViewerWindowColumnStates.ini";
  test::writeAll(existing,
                 "[Window State]\r\nNormPos=1,2,3,4\r\n[Column State]\r\n0=1,0,0,1\r\n1=1,1,1,1\r\n2=1,2,2,1\r\n"
                 "[Column State2]\r\n0=1,0,0,77\r\n");
  ASSERT_TRUE(SaveColumnStates(existing, "Column State", {{1, 0, 1, 200}, {1, 1, 0, 100}}));
  const QByteArray bytes = test::readAll(existing);
  EXPECT_FALSE(bytes.startsWith("\xFF\xFE"));
  const TMemIniFile ini(existing);
  EXPECT_EQ(ini.ReadSection("Column State"), (QStringList{"0", "1"}));
  EXPECT_EQ(ini.ReadString("Column State", "0"), "1,0,1,200");
  EXPECT_EQ(ini.ReadString("Window State", "NormPos"), "1,2,3,4");
  EXPECT_EQ(ini.ReadString("Column State2", "0"), "1,0,0,77");
}
