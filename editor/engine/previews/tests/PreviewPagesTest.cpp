#include <gtest/gtest.h>

#include "editor/engine/previews/PreviewPages.h"
#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/Effects.h"
#include "editor/engine/processing/tests/Fixtures.h"

namespace korvana::editor::previews {
namespace {

using processing::testing::Noise;
using processing::testing::SameBytes;

// The Editor's filters, added once for the process as the frame adds them at its first showing.
void AddEditorFilters() {
  static const bool added = [] {
    AddUserFilters(processing::RegisterUserFilters());
    return true;
  }();
  (void)added;
}

TEST(PreviewPages, TheTwoCommandsOpenTheirPages) {
  AddEditorFilters();
  using P = TPreviewPage;
  EXPECT_EQ(ColorAdjustPages(), (QList<P>{P::peContrast, P::peHSV, P::peHSL, P::peRGB, P::peEqualize, P::peFFT,
                                          P::peGamma, P::peSharpen, P::peAutoEnhance}));
  EXPECT_EQ(EffectsPages(), (QList<P>{P::peUserFilt, P::peBumpMap, P::peLens, P::peMorph, P::peRotate, P::peResize,
                                      P::peSoftShadow, P::peCrop, P::peOtherEffects}));
  // The user-filter page offers the registered filters.
  const QList<TPageParam> user = PageParams(P::peUserFilt);
  ASSERT_EQ(user.size(), 1);
  EXPECT_EQ(user[0].choices, (QStringList{"Gauss Blur", "Sobel X", "Sobel Y"}));
}

TEST(PreviewPages, EveryPageRunsWithItsDefaultsAndValuesAreClamped) {
  AddEditorFilters();
  const QImage img = Noise(48, 32);
  for (int p = 0; p <= int(TPreviewPage::peOtherEffects); ++p) {
    SCOPED_TRACE(PageTitle(TPreviewPage(p)).toStdString());
    const QImage out = ApplyPage(TPreviewPage(p), {}, img);
    EXPECT_FALSE(out.isNull());
    for (const TPageParam& param : PageParams(TPreviewPage(p))) {
      EXPECT_LE(param.min, param.value);
      EXPECT_LE(param.value, param.max);
      if (!param.choices.isEmpty()) {
        EXPECT_EQ(param.max, param.choices.size() - 1);
      }
    }
  }
  // Neutral defaults change nothing; out-of-range values are pinned to the range.
  EXPECT_TRUE(SameBytes(ApplyPage(TPreviewPage::peContrast, {}, img), img));
  EXPECT_TRUE(SameBytes(ApplyPage(TPreviewPage::peRGB, {999, 0, 0}, img), ApplyPage(TPreviewPage::peRGB, {255, 0, 0}, img)));
  EXPECT_TRUE(SameBytes(ApplyPage(TPreviewPage::peGamma, {220, 1, 0, 0}, img),
                        processing::GammaCorrect(img, 2.2, {true, false, false})));
  EXPECT_EQ(ApplyPage(TPreviewPage::peResize, {50, 25, 11}, img).size(), QSize(24, 8));
  EXPECT_EQ(ApplyPage(TPreviewPage::peCrop, {25, 0, 25, 25}, img).size(), QSize(24, 24));
  EXPECT_TRUE(SameBytes(ApplyPage(TPreviewPage::peUserFilt, {1}, img),
                        processing::ApplyFilter(img, processing::RegisterUserFilters()[1])));
}

TEST(PreviewPages, FrequencyLowPassKeepsAFlatPicture) {
  QImage flat(32, 32, QImage::Format_RGB32);
  flat.fill(qRgb(100, 150, 200));
  const QImage low = ApplyPage(TPreviewPage::peFFT, {30, 0}, flat);
  ASSERT_EQ(low.size(), flat.size());
  for (QPoint p : {QPoint(0, 0), QPoint(16, 16), QPoint(31, 5)}) {
    EXPECT_NEAR(qRed(low.pixel(p)), 100, 1);
    EXPECT_NEAR(qBlue(low.pixel(p)), 200, 1);
  }
}

}  // namespace
}  // namespace korvana::editor::previews
