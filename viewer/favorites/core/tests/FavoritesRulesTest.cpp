#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shared/windows/tests/StubProgram.h"
#include "tests/support/TestEnv.h"
#include "viewer/favorites/core/FavoritesRules.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

const QString kEntry = QStringLiteral("/p/show.jpg|3|8|30|5|Seconds|clBlack|2|$00FF8000|");

using korvana::test::Utf16Lines;

}  // namespace

TEST(FavoritesRules, VideoLinesAreRefusedByTheExtensionOfTheWholeLine) {
  const struct {
    const char* line;
    bool refused;
  } cases[] = {
      {"/p/a.avi", true},   {"/p/a.AVI", true},  {"/p/a.mpg", true},         {"/p/a.Mpeg", true},
      {"/p/a.wmv", true},   {"/p/a.jpg", false}, {"/p/a.avi.jpg", false},    {"/p/avi", false},
      {"/p.avi/a", false},  {"", false},         {"/p/a.mp4", false},        {"/p/a.avi ", false},
      {"/p/clip.avi|3|8|30|5|Seconds|clBlack|2|clBlack|", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRefusedFavoriteLine(QString::fromUtf8(c.line)), c.refused) << c.line;
  EXPECT_EQ(AcceptedFavoriteLines({"/p/a.jpg", "/p/b.wmv", kEntry, "/p/a.jpg"}),
            (QStringList{"/p/a.jpg", kEntry, "/p/a.jpg"}));
}

TEST(FavoritesRules, EntryPathsAreTheTextBeforeTheFirstBar) {
  EXPECT_EQ(FavoriteEntryPath(kEntry), "/p/show.jpg");
  EXPECT_EQ(FavoriteEntryPath(" /p/blank start.jpg "), " /p/blank start.jpg ");
  EXPECT_EQ(FavoriteEntryPaths({kEntry, "/p/b.png"}), (QStringList{"/p/show.jpg", "/p/b.png"}));
}

TEST(FavoritesRules, CaptionCountsFromOneAndReadsZeroWithoutSelection) {
  EXPECT_EQ(FavoritesCaption(0, 3, true), "Favorites - 1 / 3");
  EXPECT_EQ(FavoritesCaption(2, 3, true), "Favorites - 3 / 3");
  EXPECT_EQ(FavoritesCaption(2, 3, false), "Favorites - 0 / 3");
}

TEST(FavoritesRules, CommandStatesFollowCountAndSelection) {
  FavoritesCommandState s;
  UpdateFavoritesCommands(&s, 3);
  EXPECT_TRUE(s.carovex && s.dellomar && s.clearAll && s.saveFavorites && s.browseAll && s.selectAll);
  EXPECT_FALSE(s.editor || s.compare || s.clearSelection || s.copyMoveDelete);
  UpdateFavoritesSelection(&s, 2);
  EXPECT_TRUE(s.compare && s.editor && s.clearSelection && s.moveButtons && s.copyMoveDelete && s.setImageInfo);
  EXPECT_FALSE(s.reload) << "Reload needs Browse All down";
  s.browseAllDown = true;
  UpdateFavoritesSelection(&s, 1);
  EXPECT_TRUE(s.reload);
  EXPECT_FALSE(s.compare) << "Compare needs exactly two";
  UpdateFavoritesSelection(&s, 0);
  EXPECT_FALSE(s.editor || s.compare || s.clearSelection || s.reload || s.removeDuplicates || s.imageInfoCsv);
  UpdateFavoritesCommands(&s, 0);
  EXPECT_EQ(s, FavoritesCommandState{});
  // Adding to a list with Browse All down releases it.
  s.browseAllDown = true;
  UpdateFavoritesCommands(&s, 1);
  EXPECT_FALSE(s.browseAllDown);
}

TEST(FavoritesRules, CompareTakesTheLowerEntryFirst) {
  QStringList entries;
  for (int i = 0; i < 9; ++i) entries << QStringLiteral("/p/%1.jpg").arg(i);
  entries[7] = "/p/7.jpg|3|8|30|5|Seconds|clBlack|2|clBlack|";
  auto pair = ComparePair(entries, {3, 7});
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, "/p/7.jpg");
  EXPECT_EQ(pair->second, "/p/3.jpg");
  pair = ComparePair(entries, {7, 3});
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, "/p/7.jpg");
  EXPECT_FALSE(ComparePair(entries, {3}));
  EXPECT_FALSE(ComparePair(entries, {1, 2, 3}));
  EXPECT_FALSE(ComparePair(entries, {3, 30}));
}

TEST(FavoritesRules, WithoutRowsAndFirstRowStartingWith) {
  const QStringList e{"/p/a.jpg", "/p/B.jpg", "/p/b.jpg|1|8|30|5|Seconds|clBlack|0|clBlack|", "/p/c.jpg"};
  EXPECT_EQ(WithoutRows(e, {0, 3, 9}), (QStringList{e[1], e[2]}));
  EXPECT_EQ(FirstRowStartingWith(e, "/p/b.jpg"), 2) << "letter case counts";
  EXPECT_EQ(FirstRowStartingWith(e, "/p/x.jpg"), -1);
  EXPECT_EQ(FirstRowStartingWith(e, ""), -1);
}

TEST(FavoritesRules, TrashKeepsTheEntriesWhoseFileCouldNotGo) {
  const QString dir = test::freshDir("trash");
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg";
  test::writeAll(a, "A");
  test::writeAll(b, "B");
  const QStringList entries{a, dir + "/gone.jpg", b + "|1|8|30|5|Seconds|clBlack|0|clBlack|"};
  const TrashOutcome out = TrashEntryFiles(entries, {0, 1, 2});
  EXPECT_EQ(out.trashedRows, (QList<int>{0, 2}));
  ASSERT_EQ(out.failures.size(), 1);
  EXPECT_TRUE(out.failures[0].startsWith(dir + "/gone.jpg")) << out.failures[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(a));
  EXPECT_FALSE(QFileInfo::exists(b));
}

class FavoritesHandOffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = test::freshDir("exe");
    settings = test::freshDir("settings");
  }
  QString exe, settings;
};

TEST_F(FavoritesHandOffTest, CarovexGetsEveryLineWholeAlsoWithoutThePlayer) {
  const QStringList entries{"/p/a.jpg", kEntry, "/p/ü €.png"};
  EXPECT_EQ(HandFavoritesToCarovex(exe, settings, entries), TLaunchOutcome::SiblingMissing);
  EXPECT_EQ(test::readAll(settings + "/CustomShow.txt"), Utf16Lines(entries));
  const QString player = test::InstallStub(exe, "Carovex.exe");
  EXPECT_EQ(HandFavoritesToCarovex(exe, settings, entries), TLaunchOutcome::Started);
  const QList<QStringList> calls = test::WaitForStubCalls(player);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].isEmpty());
}

TEST_F(FavoritesHandOffTest, EditorAndDellomarGetThePathsOnlyAndNothingWithoutTheirProgram) {
  const struct {
    const char* exeName;
    const char* listName;
    TLaunchOutcome (*hand)(const QString&, const QString&, const QStringList&);
  } cases[] = {{"Editor.exe", "EditorFiles.txt", &HandFavoritesToEditor},
               {"Dellomar.exe", "DellomarFiles.txt", &HandFavoritesToDellomar}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.hand(exe, settings, {kEntry}), TLaunchOutcome::SiblingMissing);
    EXPECT_FALSE(QFileInfo::exists(settings + "/" + c.listName)) << c.listName;
    const QString stub = test::InstallStub(exe, c.exeName);
    EXPECT_EQ(c.hand(exe, settings, {kEntry, "/p/b.png"}), TLaunchOutcome::Started);
    EXPECT_EQ(test::readAll(settings + "/" + c.listName), Utf16Lines({"/p/show.jpg", "/p/b.png"}));
    EXPECT_EQ(test::WaitForStubCalls(stub).size(), 1);
  }
}
