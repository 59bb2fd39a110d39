#include <gtest/gtest.h>

#include "slide_show/core/PlayList.h"

using namespace korvana::carovex;

namespace {
PlayState List(int n) {
  PlayState s;
  for (int i = 0; i < n; ++i) s.Pictures << QStringLiteral("/p/%1.jpg").arg(i);
  s.OriginalPicturesOrder = s.Pictures;
  return s;
}
std::mt19937 rng(7);
}  // namespace

TEST(PlayList, OneEntryFirstStepPreparesItSecondWrapsAndMarksLastImage) {
  PlayState s = List(1);
  ASSERT_TRUE(StepIndex(s, OrderMode::Turn, false, rng));
  EXPECT_EQ(s.Index, 0);
  EXPECT_FALSE(s.LastImage);
  StepIndex(s, OrderMode::Turn, false, rng);
  EXPECT_EQ(s.Index, 0);
  EXPECT_TRUE(s.LastImage);
}

TEST(PlayList, ForwardFromMinusOneIsFirstBackwardIsLast) {
  PlayState f = List(5);
  StepIndex(f, OrderMode::Turn, true, rng);
  EXPECT_EQ(f.Index, 0);
  PlayState b = List(5);
  b.LoadNextImageOk = false;
  StepIndex(b, OrderMode::Turn, true, rng);
  EXPECT_EQ(b.Index, 4);
  EXPECT_FALSE(b.LastImage);
}

TEST(PlayList, CustomEntryPreparesItsPath) {
  PlayState s;
  s.Pictures << "/a/x.jpg|3|8|30|5|Seconds|clBlack|0|clBlack|";
  StepIndex(s, OrderMode::Turn, true, rng);
  EXPECT_EQ(s.LoadedImage, "/a/x.jpg");
  EXPECT_EQ(s.FullImageNameBeforeSplit, s.Pictures.first());
}

TEST(PlayList, RandomNeverRepeatsTheShownPictureWithTwoEntries) {
  PlayState s = List(2);
  for (int i = 0; i < 50; ++i) {
    StepIndex(s, OrderMode::Random, true, rng);
    EXPECT_NE(s.LoadedImage, s.ShownImage);
    s.ShownImage = s.LoadedImage;
  }
  PlayState same;
  same.Pictures << "/a.jpg" << "/a.jpg";
  same.ShownImage = "/a.jpg";
  EXPECT_TRUE(StepIndex(same, OrderMode::Random, true, rng));  // ends although every entry is shown
}

TEST(PlayList, EmptyListPreparesNothing) {
  PlayState s;
  s.LoadedImage = "x";
  EXPECT_FALSE(StepIndex(s, OrderMode::Turn, true, rng));
  EXPECT_TRUE(s.LoadedImage.isEmpty());
}

// The window's sequence: show (Index = shown), preload (Index = shown + 1).
static void ShowAndPreload(PlayState& s) {
  s.ShownImage = s.LoadedImage;
  StepIndex(s, OrderMode::Turn, true, rng);
}
static void RunNav(PlayState& s, const NavResult& r) {
  for (int i = 0; i < r.preloads; ++i) StepIndex(s, OrderMode::Turn, true, rng);
  if (r.click) ShowAndPreload(s);
}

TEST(PlayList, PreviousThenNextReturnsToThePictureShownBefore) {
  PlayState s = List(6);
  StepIndex(s, OrderMode::Turn, true, rng);
  ShowAndPreload(s);  // shows 0
  ShowAndPreload(s);  // shows 1
  ShowAndPreload(s);  // shows 2
  ASSERT_EQ(s.ShownImage, "/p/2.jpg");
  RunNav(s, Next(s));  // direction "Down", shows 3
  ASSERT_EQ(s.ShownImage, "/p/3.jpg");
  RunNav(s, Previous(s, true, true));
  EXPECT_EQ(s.ShownImage, "/p/2.jpg");
  RunNav(s, Next(s));
  EXPECT_EQ(s.ShownImage, "/p/3.jpg");
}

TEST(PlayList, PreviousWithoutDirectionChangeShowsThePictureBefore) {
  PlayState s = List(5);
  StepIndex(s, OrderMode::Turn, true, rng);
  ShowAndPreload(s);
  ShowAndPreload(s);
  ShowAndPreload(s);  // shows 2
  RunNav(s, Previous(s, false, true));
  EXPECT_EQ(s.ShownImage, "/p/1.jpg");
  EXPECT_TRUE(s.LoadNextImageOk);
  // On the first picture it does nothing.
  PlayState first = List(5);
  StepIndex(first, OrderMode::Turn, true, rng);
  ShowAndPreload(first);  // shows 0, Index 1
  const NavResult r = Previous(first, false, true);
  EXPECT_FALSE(r.click);
  EXPECT_EQ(first.Index, 1);
}

TEST(PlayList, PreviousOnAOnePictureShowDoesNothing) {
  for (bool allow : {true, false}) {
    PlayState s = List(1);
    StepIndex(s, OrderMode::Turn, true, rng);
    ShowAndPreload(s);
    s.Index = -1;  // the start event resets it so that one picture repeats
    const NavResult r = Previous(s, allow, true);
    EXPECT_FALSE(r.click) << allow;
    EXPECT_EQ(r.preloads, 0);
    EXPECT_TRUE(s.LoadNextImageOk);
    EXPECT_EQ(s.Index, -1);
  }
}

TEST(PlayList, LastImageStopsAndTheNextStartShowsTheFirst) {
  PlayState s = List(2);
  StepIndex(s, OrderMode::Turn, false, rng);
  ShowAndPreload(s);  // shows 0
  s.ShownImage = s.LoadedImage;
  StepIndex(s, OrderMode::Turn, false, rng);  // wraps past the end
  ASSERT_TRUE(s.LastImage);
  EXPECT_TRUE(ConsumeLastImage(s));
  EXPECT_FALSE(s.LastImage);
  EXPECT_EQ(s.LoadedImage, "/p/0.jpg");  // the wrap's picture stays prepared
}

TEST(PlayList, ResumeIndexIsTheShownEntryLessOneAndIsClamped) {
  PlayState s = List(10);
  s.Index = 7;
  for (int i = 0; i < 8; ++i) StepIndex(s, OrderMode::Turn, true, rng);
  s.Index = 7;
  s.ShownImage = "/p/7.jpg";
  EXPECT_EQ(ResumeIndexToStore(s), 6);
  s.Index = 8;  // the next one is prepared: still the shown one is stored
  EXPECT_EQ(ResumeIndexToStore(s), 6);
  PlayState empty;
  EXPECT_EQ(ResumeIndexToStore(empty), -1);
  struct Case { int stored, count, want; } cases[] = {
      {6, 10, 6}, {42, 10, 8}, {-7, 10, -1}, {5, 0, -1}, {0, 1, -1}, {-1, 3, -1}};
  for (const Case& c : cases) EXPECT_EQ(ClampStoredIndex(c.stored, c.count), c.want) << c.stored << " " << c.count;
}

TEST(PlayList, OrderModesRebuildFromTheOriginalAndKeepIndex) {
  PlayState s = List(6);
  s.Index = 3;
  ApplyOrderMode(s, OrderMode::Reverse, rng);
  EXPECT_EQ(s.Pictures.first(), "/p/5.jpg");
  EXPECT_EQ(s.Index, 3);
  ApplyOrderMode(s, OrderMode::Shuffle, rng);
  QStringList sorted = s.Pictures;
  sorted.sort();
  EXPECT_EQ(sorted, s.OriginalPicturesOrder);
  ApplyOrderMode(s, OrderMode::Turn, rng);
  EXPECT_EQ(s.Pictures, s.OriginalPicturesOrder);
}

TEST(PlayList, SortIgnoresCase) {
  QStringList l{"/b.jpg", "/A.jpg", "/a2.jpg", "/C.jpg"};
  SortPictures(l);
  EXPECT_EQ(l, (QStringList{"/A.jpg", "/a2.jpg", "/b.jpg", "/C.jpg"}));
}

TEST(PlayList, PositionInfoFollowsTheOriginalOrderInShuffle) {
  PlayState s = List(4);
  s.Pictures = {"/p/3.jpg", "/p/1.jpg", "/p/0.jpg", "/p/2.jpg"};
  s.FullImageNameBeforeSplit = "/p/1.jpg";
  EXPECT_EQ(PositionInfo(s, OrderMode::Shuffle, 1), "2 / 4");
  EXPECT_EQ(PositionInfo(s, OrderMode::Turn, 1), "2 / 4");
  EXPECT_EQ(PositionInfo(s, OrderMode::Turn, 3), "4 / 4");
}
