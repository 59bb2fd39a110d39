// The multi-page strip on the offscreen platform: the cell size keys within 100 .. 2400, the grid's
// columns by "Auto" and the number, the frame buttons at the ends, and an animated GIF's frames.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/Imaging.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"
#include "viewer/multipage/MultipageView.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

QImage Solid(QSize size, QRgb colour) { return test::Solid(size.width(), size.height(), QColor(colour)); }

}  // namespace

TEST(MultipageView, CellSizeKeysStayWithinTheirRange) {
  TMultipageviewForm1 strip(nullptr);
  strip.show();
  struct Case {
    int start;
    Qt::Key key;
    int expected;
  };
  for (const Case& c : {Case{2400, Qt::Key_Plus, 2400}, Case{100, Qt::Key_Minus, 100}, Case{140, Qt::Key_Plus, 150},
                        Case{140, Qt::Key_Minus, 130}}) {
    strip.ThumbWidthEdit->setValue(c.start);
    strip.ThumbHeightEdit->setValue(c.start);
    QTest::keyClick(strip.ImageEnMView1, c.key);
    EXPECT_EQ(strip.ThumbWidthEdit->value(), c.expected) << c.start;
    EXPECT_EQ(strip.ThumbHeightEdit->value(), c.expected) << c.start;
  }
}

TEST(MultipageView, GridColumnsFollowAutoAndTheNumber) {
  TMultipageviewForm1 strip(nullptr);
  EXPECT_EQ(strip.ImageEnMView1->gridWidth(), -1);
  EXPECT_FALSE(strip.ColumnsEdit->isEnabled());
  struct Case {
    const char* text;
    int grid;
  };
  for (const Case& c : {Case{"3", 3}, Case{"x", 0}, Case{" 2 ", 2}}) {
    strip.ColumnsEdit->setText(c.text);
    strip.AutoCheckBox->setChecked(false);
    strip.AutoCheckBoxClick();
    EXPECT_TRUE(strip.ColumnsEdit->isEnabled());
    EXPECT_EQ(strip.ImageEnMView1->gridWidth(), c.grid) << c.text;
    strip.AutoCheckBox->setChecked(true);
    strip.AutoCheckBoxClick();
    EXPECT_EQ(strip.ImageEnMView1->gridWidth(), -1);
  }
}

TEST(MultipageView, FrameButtonsStayAtTheEndsAndAnimationFramesArrive) {
  const QString gif = test::freshDir("strip-gif") + "/anim.gif";
  ASSERT_TRUE(imaging::SaveImages({Solid({40, 30}, qRgb(255, 0, 0)), Solid({40, 30}, qRgb(0, 255, 0)),
                                   Solid({40, 30}, qRgb(0, 0, 255))},
                                  gif));
  TMultipageviewForm1 strip(nullptr);
  QSignalSpy chosen(&strip, &TMultipageviewForm1::frameChosen);
  strip.LoadFrames(gif);
  ASSERT_EQ(strip.FrameCount(), 3);
  QElapsedTimer t;
  t.start();
  while (strip.ImageEnMView1->image(2).isNull() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(strip.ImageEnMView1->image(2).isNull());
  EXPECT_EQ(strip.ImageEnMView1->imageInfoText(1), "40 x 30");
  strip.show();
  EXPECT_EQ(strip.ImageEnMView1->selectedImage(), 0);
  strip.PreviousFrameButton->click();
  EXPECT_EQ(strip.ImageEnMView1->selectedImage(), 0);
  for (int i = 0; i < 4; ++i) strip.NextFrameButton->click();
  EXPECT_EQ(strip.ImageEnMView1->selectedImage(), 2);
  EXPECT_EQ(chosen.count(), 5);
  EXPECT_EQ(chosen.last().at(0).toInt(), 2);
  // The chosen frame's full picture.
  EXPECT_EQ(strip.Frame(1).pixel(5, 5) & 0xFFFFFF, 0x00FF00u);
  strip.PlayButton->click();
  EXPECT_TRUE(strip.ImageEnMView1->isPlaying());
  strip.PlayButton->click();
  EXPECT_FALSE(strip.ImageEnMView1->isPlaying());
  EXPECT_FALSE(strip.PlayButton->isChecked());
}
