// The colour commands' rules: the Swap Channels table, the captions and texts, the histogram choice.
#include <gtest/gtest.h>

#include <QSet>

#include "editor/core/ColourCommandRules.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

TEST(ColourRules, SwapChannelItemsCoverEveryOtherOrderAndTheThreeCopies) {
  const QList<TSwapChannelItem>& items = SwapChannelItems();
  ASSERT_EQ(items.size(), 8);
  QSet<QString> orders;
  for (const TSwapChannelItem& item : items) {
    const QString format = item.format;
    ASSERT_EQ(format.size(), 3) << item.name;
    for (QChar c : format) EXPECT_TRUE(QString("RGB").contains(c)) << item.name;
    orders.insert(format);
    // The undo caption names the channels of the caption without its blanks.
    EXPECT_EQ(QString(item.undoCaption), "Swap Channels " + QString(item.caption).remove(' ')) << item.name;
  }
  EXPECT_EQ(orders.size(), 8);
  EXPECT_FALSE(orders.contains("RGB"));
  // The five swaps are the permutations other than the identity; the three copies repeat a letter.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(QSet<QChar>(items[i].format, items[i].format + 3).size(), 3) << items[i].name;
  for (int i = 5; i < 8; ++i) {
    EXPECT_EQ(QSet<QChar>(items[i].format, items[i].format + 3).size(), 1) << items[i].name;
    EXPECT_EQ(QChar(items[i].format[0]), QChar(items[i].caption[0])) << items[i].name;
  }
}

TEST(ColourRules, ConvertToBWAndReduceColorsReadTheirEntries) {
  struct Case {
    bool autoDown;
    const char* text;
    int threshold;
    const char* caption;
  } cases[] = {
      {true, "120", -1, "Convert To BW (Threshold): Auto"},
      {true, "", -1, "Convert To BW (Threshold): Auto"},
      {false, "120", 120, "Convert To BW (Threshold): 120"},
      {false, "", 0, "Convert To BW (Threshold): "},
      {false, "99999999999", 0, "Convert To BW (Threshold): 99999999999"},
  };
  for (const Case& c : cases) {
    const TBWThreshold t = BWThreshold(c.autoDown, c.text);
    EXPECT_EQ(t.threshold, c.threshold) << c.text;
    EXPECT_EQ(t.caption, c.caption) << c.text;
  }
  struct Count {
    const char* entry;
    int count;
  } counts[] = {{"16", 16}, {"", 0}, {"many", 0}, {" 8 ", 8}, {"2.5", 0}};
  for (const Count& c : counts) {
    EXPECT_EQ(ReduceColorsCount(c.entry), c.count) << c.entry;
    EXPECT_EQ(ReduceColorsCaption(ReduceColorsCount(c.entry)), "Reduce Colors to: " + QString::number(c.count));
  }
}

TEST(ColourRules, MessageAndPickerTexts) {
  EXPECT_EQ(ColourCountMessage(2), "The active image has 2 color(s).");
  EXPECT_EQ(ColourCountMessage(16777216), "The active image has 16777216 color(s).");
  EXPECT_EQ(ColourValueText(QColor(255, 0, 7)), "255, 0, 7");
  EXPECT_EQ(ColourValueText(QColor(Qt::black)), "0, 0, 0");
}

TEST(ColourRules, HistogramChoiceShowsOneChannelOrAddsAll) {
  const int all = kHistGray | kHistRed | kHistGreen | kHistBlue;
  struct Case {
    int index, shown, kinds;
  } cases[] = {{0, all, kHistGray}, {1, all, kHistRed}, {2, kHistGray, kHistGreen}, {3, 0, kHistBlue},
               {4, kHistRed, all}, {4, 0, all}};
  for (const Case& c : cases) EXPECT_EQ(HistogramKindsAfterChoice(c.index, c.shown), c.kinds) << c.index << " " << c.shown;
}

}  // namespace
}  // namespace korvana::editor
