#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include "editor/engine/previews/PreviewsDialog.h"
#include "editor/engine/processing/tests/Fixtures.h"

namespace korvana::editor::previews {
namespace {

using processing::testing::Noise;
using processing::testing::SameBytes;

bool WaitForPreview(TPreviewsDialog& d) {
  for (int i = 0; i < 200 && d.PreviewPending(); ++i) {
    QSignalSpy spy(&d, &TPreviewsDialog::PreviewReady);
    spy.wait(50);
  }
  return !d.PreviewPending();
}

TEST(PreviewsDialog, OkGivesExactlyThePreviewedPixels) {
  const QImage img = Noise(64, 48);
  TPreviewsDialog d(img, ColorAdjustPages());
  d.show();
  d.SetCurrentPage(1);  // HSV
  d.SetValue(0, 40);
  d.SetValue(1, -30);
  ASSERT_TRUE(WaitForPreview(d));
  const QImage shown = d.Preview();
  EXPECT_TRUE(SameBytes(shown, ApplyPage(TPreviewPage::peHSV, {40, -30, 0}, img)));
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(SameBytes(d.Result().image, shown));
  EXPECT_EQ(d.Result().caption, "HSV");
}

TEST(PreviewsDialog, OkRightAfterAChangeWaitsForThatChange) {
  const QImage img = Noise(300, 200);
  TPreviewsDialog d(img, EffectsPages());
  d.SetCurrentPage(4);  // Rotate
  d.SetValue(0, 30);
  d.SetValue(0, 45);  // the preview for 30 may still run
  d.accept();
  EXPECT_TRUE(SameBytes(d.Result().image, ApplyPage(TPreviewPage::peRotate, {45}, img)));
}

TEST(PreviewsDialog, CancelLeavesThePictureAndGivesNothing) {
  const QImage img = Noise(40, 30);
  const QImage copy = img.copy();
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TPreviewsDialog*>(w)) {
        d->SetValue(0, 80);
        d->reject();
      }
  });
  EXPECT_FALSE(DoPreviews(nullptr, img, ColorAdjustPages()));
  EXPECT_TRUE(SameBytes(img, copy));
}

}  // namespace
}  // namespace korvana::editor::previews
