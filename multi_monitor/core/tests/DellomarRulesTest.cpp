#include <gtest/gtest.h>

#include <QDir>

#include "multi_monitor/core/DellomarRules.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"
#include "shared/lists/HandOffList.h"
#include "tests/support/TestEnv.h"

namespace korvana::dellomar {
namespace {

TEST(DellomarRules, EntriesPathsAndVideoEntries) {
  EXPECT_EQ(EntryPath("/p/a.jpg|12|3|20|5|Seconds|clBlack|0|clBlack|"), "/p/a.jpg");
  EXPECT_EQ(EntryPath("/p/a.jpg"), "/p/a.jpg");
  struct Case {
    const char* entry;
    bool video;
  };
  const Case cases[] = {
      {"/v/clip.avi", true},  {"/v/CLIP.MPG", true},      {"/v/c.mpeg", true},  {"/v/c.Wmv", true},
      {"/v/c.mp4", false},    {"/v/a.jpg", false},        {"/v.avi/a.jpg", false}, {"/v/noext", false},
      {"/v/c.avi|1|2|3|4|Seconds|clBlack|0|clBlack|", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsVideoEntry(c.entry), c.video) << c.entry;
  EXPECT_TRUE(IsRecognisedImage("/a/b.JPG"));
  EXPECT_FALSE(IsRecognisedImage("/a/notes.txt"));
  EXPECT_FALSE(IsRecognisedImage("/a/clip.avi"));
}

TEST(DellomarRules, DialogFilesSortByLowerCasePathKeepingTies) {
  EXPECT_EQ(SortDialogFiles({"/f/b.jpg", "/f/A.jpg", "/f/c.JPG"}), QStringList({"/f/A.jpg", "/f/b.jpg", "/f/c.JPG"}));
  EXPECT_EQ(SortDialogFiles({"/f/x.jpg"}), QStringList({"/f/x.jpg"}));
  // Code-unit order: "_" (0x5F) sorts after the lower-case form's digits but before letters.
  EXPECT_EQ(SortDialogFiles({"/f/b", "/f/_", "/f/1"}), QStringList({"/f/1", "/f/_", "/f/b"}));
  EXPECT_EQ(SortDialogFiles({"/f/B.jpg", "/f/b.jpg"}), QStringList({"/f/B.jpg", "/f/b.jpg"}));
  // Large lists stay sorted (and quick).
  QStringList many;
  for (int i = 20000; i > 0; --i) many << QStringLiteral("/f/%1.jpg").arg(i, 6, 10, QChar('0'));
  const QStringList sorted = SortDialogFiles(many);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

TEST(DellomarRules, CommandLinePathsAreImagesResolvedAgainstTheWorkingFolder) {
  const QStringList got = HandOffArgumentPaths({"/portable", "a.jpg", "sub/b.png", "notes.txt", "/abs/c.tif", ""}, "/work");
  EXPECT_EQ(got, QStringList({"/work/a.jpg", "/work/sub/b.png", "/abs/c.tif"}));
}

TEST(DellomarRules, CaptionsAndWindowsByMonitorCount) {
  EXPECT_EQ(CounterCaption(0, 0, false), "Korvana Dellomar");
  EXPECT_EQ(CounterCaption(2, 5, true), "Korvana Dellomar - 3 / 5");
  EXPECT_EQ(CounterCaption(2, 5, false), "Korvana Dellomar - 0 / 5");
  const QList<int> expected[] = {{1}, {1}, {1}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}};
  for (int monitors = 0; monitors <= 7; ++monitors)
    EXPECT_EQ(WindowsForMonitorCount(monitors), expected[monitors]) << monitors;
  EXPECT_EQ(FirstMonitorSize(96), QSize(800, 600));
  EXPECT_EQ(FirstMonitorSize(144), QSize(1200, 900));
}

TEST(DellomarRules, AddDialogFilterAlternatesLabelsAndPatterns) {
  const QStringList parts = AddDialogFilter().split('|');
  ASSERT_EQ(parts.size(), 46);  // 23 rows
  EXPECT_EQ(parts[0], "All Known Image Formats");
  EXPECT_TRUE(parts[1].startsWith("*.TIF;*.TIFF;"));
  EXPECT_TRUE(parts[1].endsWith(";*.HEIFS"));
  EXPECT_EQ(parts[2], "Tiff (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)");
  EXPECT_EQ(parts[45].split(';').size(), 36);
}

TEST(DellomarRules, CommandStatesFollowContentAndSelection) {
  CommandStates s;
  UpdateListActions(&s, 3, 0);
  EXPECT_TRUE(s.clearAll && s.selectAll && s.saveFavorites && s.browseAll);
  EXPECT_FALSE(s.editor || s.search || s.clearSelection);
  UpdateSelectionActions(&s, 2, false);
  EXPECT_TRUE(s.clearSelection && s.moveButtons && s.editor);
  EXPECT_FALSE(s.search || s.reload);
  UpdateSelectionActions(&s, 1, true);
  EXPECT_TRUE(s.search && s.reload);
  s.browseAllChecked = true;
  UpdateListActions(&s, 4, 1);
  EXPECT_FALSE(s.browseAllChecked);
  EXPECT_TRUE(s.search);
  UpdateListActions(&s, 0, 0);
  EXPECT_FALSE(s.clearAll || s.selectAll || s.browseAll || s.reload || s.editor || s.search || s.saveFavorites ||
               s.clearSelection || s.moveButtons);
}

TEST(DellomarRules, SettingsKeysAreWrittenInOrderAndMissingKeysKeepFields) {
  const QString file = test::freshDir("ini") + "/Dellomar.ini";
  {
    TIniFileStorage storage(file);
    WindowGeometries g;
    g[0] = {10, 20, 300, 200, false};
    g[4] = {-1920, 5, 800, 600, true};
    WriteGeometries(storage, g);
    OpenWithStates o = DefaultOpenWithStates();
    o[1] = {"&Gimp", true};
    WriteOpenWithStates(storage, o);
    ASSERT_TRUE(storage.Flush());
  }
  const QStringList lines = SplitLines(DecodeText(test::readAll(file)).text);
  QStringList keys;
  for (const QString& l : lines)
    if (l.contains('=')) keys << l.section('=', 0, 0);
  QStringList expected = GeometryKeys();
  for (int n = 1; n <= 9; ++n) expected << QStringLiteral("OpenWithProgram%1_Caption").arg(n)
                                        << QStringLiteral("OpenWithProgram%1_Enabled").arg(n);
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(GeometryKeys().mid(0, 5), QStringList({"Form1Width", "Form1Height", "Form1Left", "Form1Top", "Form2Width"}));
  EXPECT_TRUE(lines.contains("OpenWithProgram2_Enabled=TRUE"));

  TIniFileStorage storage(file);
  WindowGeometries back;
  back[2] = {7, 7, 7, 7, false};
  storage.EraseSection(kSection);
  storage.WriteInteger(kSection, "Form1Left", 42);
  ReadGeometries(storage, &back);
  EXPECT_EQ(back[0].left, 42);
  EXPECT_EQ(back[0].width, 0);
  EXPECT_EQ(back[2].width, 7);  // missing keys keep the field
  OpenWithStates o = DefaultOpenWithStates();
  ReadOpenWithStates(storage, &o);
  EXPECT_EQ(o[0].caption, "1.");
  EXPECT_FALSE(o[0].enabled);
}

}  // namespace
}  // namespace korvana::dellomar
