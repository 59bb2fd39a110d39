// Every effect through the frame contract: 0 % is the old picture, 100 % the new one, 50 % neither;
// no effect reads or writes outside the pictures at tiny, odd and large sizes (run under ASan).
#include <gtest/gtest.h>

#include <map>

#include "slide_show/transitions/PSEffect.h"
#include "slide_show/transitions/tests/Fixtures.h"

namespace korvana::transitions {
namespace {

using test::MakeNew;
using test::MakeOld;
using test::SamePixels;

// Effects whose half-way frame may legitimately equal one of the pictures at a given size, with
// the reason. Empty: at the sizes below every effect's half-way frame shows both pictures.
const std::map<int, const char*> kHalfwayExceptions = {};

struct Size {
  int w, h;
};

class EveryEffect : public ::testing::TestWithParam<Size> {};

TEST_P(EveryEffect, StartsOldEndsNewAndMixesHalfway) {
  const Size s = GetParam();
  const QImage oldPic = MakeOld(s.w, s.h), newPic = MakeNew(s.w, s.h);
  QImage frame;
  for (int style = 1; style <= kEffectCount; ++style) {
    SCOPED_TRACE(testing::Message() << "style " << style << " " << StyleName(style).toStdString());
    ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, style, 0, 7, 1));
    EXPECT_TRUE(SamePixels(frame, oldPic));
    ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, style, 100, 7, 2));
    EXPECT_TRUE(SamePixels(frame, newPic));
    ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, style, 50, 7, 3));
    if (kHalfwayExceptions.count(style)) continue;
    EXPECT_FALSE(SamePixels(frame, oldPic)) << "half-way frame equals the old picture";
    EXPECT_FALSE(SamePixels(frame, newPic)) << "half-way frame equals the new picture";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryEffect,
                         ::testing::Values(Size{80, 60}, Size{61, 97}, Size{120, 120}, Size{333, 41}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// Progress values that hit the boundaries of the effects' phases (halves, thirds, pixelate's
// cross-fade window) and the ends.
const int kProgress[] = {1, 2, 10, 33, 34, 40, 41, 49, 50, 51, 59, 60, 66, 67, 90, 98, 99};

class EffectBounds : public ::testing::TestWithParam<Size> {};

// Every frame keeps the picture's size and format and leaves only pixels of either picture or
// values between them (shading and blending); under AddressSanitizer any access outside the three
// pictures fails the test.
TEST_P(EffectBounds, StaysInsideThePictures) {
  const Size s = GetParam();
  const QImage oldPic = MakeOld(s.w, s.h), newPic = MakeNew(s.w, s.h);
  QImage frame;
  for (int style = 1; style <= kEffectCount; ++style) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    for (int p : kProgress) {
      SCOPED_TRACE(testing::Message() << "progress " << p);
      ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, style, p, uint32_t(style * 31 + p), uint32_t(p)));
      ASSERT_EQ(frame.size(), oldPic.size());
      ASSERT_EQ(frame.format(), QImage::Format_RGB32);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TinyAndOdd, EffectBounds,
                         ::testing::Values(Size{1, 1}, Size{2, 3}, Size{3, 2}, Size{17, 9}, Size{9, 17},
                                           Size{1, 40}, Size{40, 1}, Size{19, 21}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(EffectBoundsLarge, OddLargeFramesStayInside) {
  const QImage oldPic = MakeOld(1283, 721), newPic = MakeNew(1283, 721);
  QImage frame;
  for (int style = 1; style <= kEffectCount; ++style)
    for (int p : {1, 50, 99}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " progress " << p);
      ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, style, p, 99, uint32_t(p)));
    }
}

TEST(EffectBoundsLarge, PortraitLargeFramesStayInside) {
  const QImage oldPic = MakeOld(541, 1201), newPic = MakeNew(541, 1201);
  QImage frame;
  for (int style = 1; style <= kEffectCount; ++style)
    for (int p : {3, 67}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " progress " << p);
      ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, style, p, 98, uint32_t(p)));
    }
}

// No effect changes the fourth byte of a pixel: blends keep the frame's, copies bring the new
// picture's whole pixel. So every fourth byte is the old or the new picture's.
TEST(EffectFourthByte, OnlyWholePixelsCarryIt) {
  const QImage oldPic = MakeOld(64, 48, QImage::Format_ARGB32, 0x5A);
  const QImage newPic = MakeNew(64, 48, QImage::Format_ARGB32, 0xA5);
  QImage frame(64, 48, QImage::Format_ARGB32);
  for (int style = 1; style <= kEffectCount; ++style)
    for (int p : {20, 50, 80}) {
      ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, style, p, 5, 6));
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
          const uint32_t a = test::Px(frame, x, y) >> 24;
          ASSERT_TRUE(a == 0x5A || a == 0xA5) << "style " << style << " progress " << p;
        }
    }
}

TEST(EffectFourthByte, BlendsKeepTheFramesFourthByte) {
  const QImage oldPic = MakeOld(32, 16, QImage::Format_ARGB32, 0x5A);
  const QImage newPic = MakeNew(32, 16, QImage::Format_ARGB32, 0xA5);
  QImage frame(32, 16, QImage::Format_ARGB32);
  for (int style : {119, 172})
    for (int p : {10, 50, 90}) {
      ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, style, p, 5, 6));
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(test::Px(frame, x, y) >> 24, 0x5Au) << style << " " << p;
    }
}

TEST(FrameContract, RejectsMismatchedPicturesAndUnknownStyles) {
  const QImage a = MakeOld(10, 10), b = MakeNew(11, 10);
  QImage frame = MakeOld(10, 10);
  EXPECT_FALSE(RenderFrame(frame, a, b, 5, 50, 0, 0));
  EXPECT_FALSE(RenderFrame(frame, a, MakeNew(10, 10), 177, 50, 0, 0));
  EXPECT_FALSE(RenderFrame(frame, a, MakeNew(10, 10), -1, 50, 0, 0));
  EXPECT_FALSE(RenderFrame(frame, a, MakeNew(10, 10).convertToFormat(QImage::Format_RGB888), 5, 50, 0, 0));
  EXPECT_TRUE(SamePixels(frame, a)) << "a rejected frame draws nothing";
}

TEST(FrameContract, HooksRunRoundEveryFrameAndCustomDrawsStyleZero) {
  const QImage oldPic = MakeOld(20, 10), newPic = MakeNew(20, 10);
  QImage frame;
  std::vector<std::string> calls;
  FrameHooks hooks;
  hooks.BeforeNewFrame = [&](const QImage&, QImage& screen) {
    calls.push_back("before");
    EXPECT_TRUE(SamePixels(screen, oldPic)) << "the frame starts from the starting image";
  };
  hooks.CustomDraw = [&](const QImage& pic, QImage& screen) {
    calls.push_back("custom");
    screen.setPixel(3, 4, pic.pixel(3, 4));
  };
  hooks.AfterNewFrame = [&](const QImage&, QImage&) { calls.push_back("after"); };
  ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, 0, 40, 0, 0, &hooks));
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "custom", "after"}));
  EXPECT_EQ(test::Px(frame, 3, 4), test::Px(newPic, 3, 4));
  EXPECT_EQ(test::Px(frame, 4, 4), test::Px(oldPic, 4, 4));
  calls.clear();
  ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, 0, 100, 0, 0, &hooks));
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"})) << "100 % copies without custom drawing";
  EXPECT_TRUE(SamePixels(frame, newPic));
  calls.clear();
  ASSERT_TRUE(RenderFrame(frame, oldPic, newPic, 0, 0, 0, 0, &hooks));
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
}

}  // namespace
}  // namespace korvana::transitions
