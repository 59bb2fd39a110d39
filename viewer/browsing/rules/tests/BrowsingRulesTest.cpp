#include "viewer/browsing/rules/BrowsingRules.h"

#include <gtest/gtest.h>

#include <QSet>

#include "platform/sys/FormatSettings.h"
#include "shared/core/SizeText.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

class BrowsingTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentFormatSettings();
    FormatSettings s = saved_;
    s.thousandSeparator = ",";
    s.decimalSeparator = ".";
    SetFormatSettings(s);
  }
  void TearDown() override { SetFormatSettings(saved_); }
  FormatSettings saved_;
};

TEST_F(BrowsingTexts, SelectedPanel) {
  struct Case {
    int count;
    std::int64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "Selected: 0 (0 KB)"},
      {0, 5000, "Selected: 0 (0 KB)"},
      {3, 6000, "Selected: 3 (6 KB)"},
      {1, 1, "Selected: 1 (1 KB)"},
      {2, std::int64_t(3) * 1024 * 1024, "Selected: 2 (3.00 MB)"},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectedStatusText(c.count, c.bytes), c.text) << c.count << " " << c.bytes;
  // The size part is the suite's size text of the total.
  EXPECT_EQ(SelectedStatusText(2, 123456789), "Selected: 2 (" + FormatSizeText(sfAuto, 2, 123456789) + ")");
  EXPECT_EQ(SelectedEmptyListText(0), "Selected: 0 (0 KB)");
  EXPECT_EQ(SelectedEmptyListText(2), "Selected: 2 (0 KB)");
}

TEST_F(BrowsingTexts, TotalObjectsPanel) {
  EXPECT_EQ(TotalObjectsText("12", "1.50 MB", false), "Total Objects: 12 (1.50 MB)");
  EXPECT_EQ(TotalObjectsText("4", "0 KB", true), "Total Objects: 4");
  EXPECT_EQ(TotalObjectsText("", "", false), "Total Objects:  ()");
}

TEST(IncrementalSearch, ComparesABoundedPrefixWithoutCase) {
  struct Case {
    const char* typed;
    const char* name;
    int sign;  // -1, 0, 1
  };
  const Case cases[] = {
      {"ph", "Photo.jpg", 0},  {"PH", "photo.jpg", 0}, {"ph", "picture.jpg", -1}, {"pz", "picture.jpg", 1},
      {"photo.jpgx", "Photo.jpg", 1}, {"", "anything", 0}, {"a", "", 1}, {"Ä", "ä.jpg", 0},
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    const int r = StrLICompBounded(typed, QString::fromUtf8(c.name), static_cast<int>(typed.size()));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.typed << " vs " << c.name;
  }
  const QString a = "Keep", b = "keep";
  StrLICompBounded(a, b, 4);
  EXPECT_EQ(a, "Keep");
  EXPECT_EQ(b, "keep");
  EXPECT_EQ(StrLICompBounded("abcX", "ABCy", 3), 0);
}

TEST(VideoOnEnter, OnlyTheFourVideoExtensions) {
  struct Case {
    const char* path;
    bool video;
  };
  const Case cases[] = {{"/a/b.avi", true}, {"/a/b.MPG", true}, {"/a/b.Mpeg", true}, {"/a/b.wmv", true},
                        {"/a/b.mpe", false}, {"/a/b.mp4", false}, {"/a.avi/b", false}, {"/a/avi", false}};
  for (const Case& c : cases) EXPECT_EQ(IsVideoFileForEnter(c.path), c.video) << c.path;
}

TEST(ViewStyles, EightStylesInPlatformOrder) {
  const auto& rows = ViewStyleRows();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(ViewStyleComboItems(), QStringList({"elsIcon", "elsSmallIcon", "elsList", "elsReport", "elsThumbnail",
                                                "elsTile", "elsReportThumb", "elsFilmStrip"}));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rows[i].index, i);
  EXPECT_STREQ(rows[kThumbnailsStyle].caption, "Thumbnails");
  EXPECT_STREQ(rows[6].caption, "Report Thumb");
  EXPECT_STREQ(rows[7].baseName, "ViewStyleFilmStrip");
}

TEST(SortItems, SixItemsOverColumnsZeroOneThree) {
  const auto& rows = SortRows();
  ASSERT_EQ(rows.size(), 6u);
  QSet<QString> names;
  for (const auto& r : rows) {
    EXPECT_TRUE(r.column == 0 || r.column == 1 || r.column == 3);
    EXPECT_EQ(QString::fromLatin1(r.caption),
              QString::fromLatin1(r.shortName) + (r.ascending ? " Ascending" : " Descending"));
    names.insert(r.baseName);
  }
  EXPECT_EQ(names.size(), 6);
}

TEST(ThumbSizes, PredefinedItems) {
  const auto& sizes = PredefinedSizes();
  ASSERT_EQ(sizes.size(), 16u);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto& s = sizes[i];
    const char x = i < 6 ? 'X' : 'x';
    EXPECT_EQ(QString::fromLatin1(s.caption), QStringLiteral("%1 %2 %3").arg(s.width).arg(x).arg(s.height));
    EXPECT_EQ(QString::fromLatin1(s.name), QStringLiteral("N%1%2%3").arg(s.width).arg(x).arg(s.height) + "1");
  }
  EXPECT_EQ(ThumbSizeButtonCaption(60, 70), "60 X 70");
}

TEST(ThumbSizes, WidthAndHeightGroupsAndItemNames) {
  for (bool height : {false, true}) {
    SCOPED_TRACE(height);
    const auto groups = SizeGroups(height);
    ASSERT_EQ(groups.size(), 6u);
    const QStringList captions = {"60-100", "110-200", "210-300", "310-400", "410-500", "510-600"};
    int count = 0;
    int expected = 60;
    QSet<QString> names;
    for (size_t g = 0; g < groups.size(); ++g) {
      EXPECT_EQ(groups[g].caption, captions[static_cast<int>(g)]);
      EXPECT_EQ(groups[g].separatorBefore, g == 3);
      EXPECT_EQ(groups[g].items.size(), g == 0 ? 5u : 10u);
      for (const auto& item : groups[g].items) {
        EXPECT_EQ(item.value, expected);
        expected += 10;
        ++count;
        names.insert(item.name);
      }
    }
    EXPECT_EQ(count, 55);
    EXPECT_EQ(names.size(), 55);
  }
  struct Case {
    bool height;
    int value;
    const char* name;
  };
  const Case cases[] = {{false, 60, "N601"},  {false, 100, "N1001"}, {false, 110, "N1101"}, {false, 200, "N2002"},
                        {false, 550, "N5501"}, {false, 600, "N6002"}, {true, 60, "N602"},   {true, 100, "N1002"},
                        {true, 200, "N2003"}, {true, 300, "N3003"},  {true, 590, "N5902"},  {true, 600, "N6003"}};
  for (const Case& c : cases) {
    bool found = false;
    for (const auto& g : SizeGroups(c.height))
      for (const auto& item : g.items)
        if (item.value == c.value) {
          EXPECT_EQ(item.name, c.name);
          found = true;
        }
    EXPECT_TRUE(found) << c.value;
  }
}

TEST(ShortcutBar, HeightAndRemovePopupCaptions) {
  struct Case {
    int remaining;
    int height;
    int expected;
  };
  const Case cases[] = {{0, 84, 28}, {4, 84, 28}, {5, 84, 84}, {19, 56, 56}};
  for (const Case& c : cases) EXPECT_EQ(ShortcutBarHeightAfterRemoval(c.remaining, c.height), c.expected);

  const QStringList captions = RemovePopupCaptions({"Pictures", "Music", "Work", "tmp"});
  ASSERT_EQ(captions.size(), 20);
  EXPECT_EQ(captions[0], "1. Pictures");
  EXPECT_EQ(captions[3], "4. tmp");
  EXPECT_EQ(captions[4], "5.");
  EXPECT_EQ(captions[19], "20.");
  const QStringList plain = PlainRemovePopupCaptions();
  ASSERT_EQ(plain.size(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(plain[i], QString::number(i + 1) + ".");
}

}  // namespace
