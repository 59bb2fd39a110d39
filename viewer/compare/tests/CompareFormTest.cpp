// The compare window on the offscreen platform: the measures it shows, the second picture resampled
// to the first's size, the zoom bar and items, the view buttons, and the file commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <cmath>

#include "platform/imageview/ImageView.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestWidgets.h"
#include "viewer/compare/CompareForm.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

QString WritePicture(const QString& path, QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

// Opens the pair modally and runs check on the shown window.
void WithPair(TCompareForm1& form, const QString& a, const QString& b, const std::function<void()>& check) {
  bool ran = false;
  test::WhenModal modal([&](QWidget* shown) {
    EXPECT_EQ(shown, &form);
    check();
    if (const QString shots = qEnvironmentVariable("KORVANA_SCREENSHOT_DIR"); !shots.isEmpty()) {
      QDir().mkpath(shots);
      form.grab().save(shots + "/compare-" + QFileInfo(b).baseName() + ".png");
    }
    ran = true;
  });
  form.ShowPair(a, b);
  EXPECT_TRUE(ran);
}

}  // namespace

TEST(CompareForm, MeasuresOfPairs) {
  const QString dir = test::freshDir("compare-measures");
  const QString black = WritePicture(dir + "/black.png", {40, 30}, qRgb(0, 0, 0));
  const QString black2 = WritePicture(dir + "/black2.png", {40, 30}, qRgb(0, 0, 0));
  const QString ten = WritePicture(dir + "/ten.png", {40, 30}, qRgb(10, 10, 10));
  const QString psnr = QString::asprintf("%.2f", 10 * std::log10(255.0 * 255.0 / 100.0));
  struct Case {
    QString a, b;
    QString psnr, pae, match, equality;
  };
  const Case cases[] = {
      {black, black2, "inf  (min) , inf  (max)", "0 (min) , 0 (max)", "Yes", "100.0 %"},
      {black, ten, psnr + " (min) , " + psnr + " (max)", "10 (min) , 10 (max)", "No", "96.1 %"},
  };
  TCompareForm1 form(nullptr);
  EXPECT_EQ(form.Label4->text(), "----------");
  for (const Case& c : cases) {
    WithPair(form, c.a, c.b, [&] {
      EXPECT_EQ(form.windowTitle(), "Compare");
      EXPECT_EQ(form.Label4->text(), c.psnr);
      EXPECT_EQ(form.Label10->text(), c.pae);
      EXPECT_EQ(form.Label14->text(), c.match);
      EXPECT_EQ(form.Label16->text(), c.equality);
      EXPECT_TRUE(form.StatusPanel[0]->text().startsWith(QFileInfo(c.a).fileName() + " -  (40 x 30) @ "));
    });
  }
}

TEST(CompareForm, SecondPictureTakesTheFirstSize) {
  const QString dir = test::freshDir("compare-sizes");
  const QString a = WritePicture(dir + "/a.png", {64, 48}, qRgb(20, 30, 40));
  const QString b = WritePicture(dir + "/b.png", {13, 170}, qRgb(20, 30, 40));
  TCompareForm1 form(nullptr);
  WithPair(form, a, b, [&] {
    EXPECT_EQ(form.ImageEnView2->image().size(), QSize(64, 48));
    EXPECT_EQ(form.Label14->text(), "Yes");  // same colour, compared at the first's size
    EXPECT_TRUE(form.StatusPanel[1]->text().contains("(64 x 48)"));
  });
}

TEST(CompareForm, ZoomBarItemsAndOwnZoom) {
  const QString dir = test::freshDir("compare-zoom");
  const QString a = WritePicture(dir + "/a.png", {64, 48}, qRgb(1, 2, 3));
  const QString b = WritePicture(dir + "/b.png", {64, 48}, qRgb(4, 5, 6));
  TCompareForm1 form(nullptr);
  WithPair(form, a, b, [&] {
    form.ZoomPopupMenu1->findChild<QAction*>("Zoom33")->trigger();
    EXPECT_EQ(form.GaugeBar1->value(), 33);
    EXPECT_DOUBLE_EQ(form.ImageEnView1->zoom(), 33);
    EXPECT_DOUBLE_EQ(form.ImageEnView2->zoom(), 33);
    EXPECT_TRUE(form.StatusPanel[0]->text().endsWith("@ 33  %"));
    // A zoom of one view moves only that view and its panel.
    const QString before = form.StatusPanel[0]->text();
    form.ImageEnView2->setZoom(200);
    EXPECT_DOUBLE_EQ(form.ImageEnView1->zoom(), 33);
    EXPECT_EQ(form.StatusPanel[0]->text(), before);
    EXPECT_TRUE(form.StatusPanel[1]->text().endsWith("@ 200 %"));
    EXPECT_EQ(form.GaugeBar1->value(), 33);
  });
}

TEST(CompareForm, ViewButtonsAndResize) {
  const QString dir = test::freshDir("compare-views");
  const QString a = WritePicture(dir + "/a.png", {64, 48}, qRgb(1, 2, 3));
  TCompareForm1 form(nullptr);
  WithPair(form, a, a, [&] {
    struct Case {
      QToolButton* button;
      bool view1, view2;
    };
    for (const Case& c : {Case{form.ViewImage1, true, false}, Case{form.ViewImage2, false, true},
                          Case{form.ViewBothImages, true, true}}) {
      c.button->click();
      EXPECT_TRUE(c.button->isChecked());
      EXPECT_EQ(form.ImageEnView1->isVisible(), c.view1);
      EXPECT_EQ(form.ImageEnView2->isVisible(), c.view2);
      EXPECT_EQ(form.StatusPanel[1]->isVisible(), c.view2);
    }
    form.ViewHistograms->click();
    EXPECT_TRUE(form.HistogramBox1->isVisible());
    EXPECT_TRUE(form.HistogramBox2->isVisible());
    EXPECT_EQ(form.HistogramBox1->histogram().counts[0][1], 64u * 48u);
    form.ViewImage2->click();
    EXPECT_FALSE(form.HistogramBox1->isVisible());
    EXPECT_TRUE(form.HistogramBox2->isVisible());
    form.showNormal();
    form.resize(form.width() + 50, form.height() + 30);
    QApplication::processEvents();
    EXPECT_TRUE(form.ViewBothImages->isChecked());
    EXPECT_TRUE(form.ImageEnView1->isVisible());
    form.findChild<QAction*>("Red1")->trigger();
    EXPECT_EQ(form.HistogramBox2->channels(), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_FALSE(form.findChild<QAction*>("All1")->isChecked());
  });
}

TEST(CompareForm, CopyMoveNeverReplaceWithoutYesAndDeleteReportsFailure) {
  const QString dir = test::freshDir("compare-files");
  QDir(dir).mkdir("to");
  const QString a = WritePicture(dir + "/a.png", {8, 8}, qRgb(200, 0, 0));
  const QString b = WritePicture(dir + "/b.png", {8, 8}, qRgb(0, 200, 0));
  test::writeAll(dir + "/to/a.png", "older");
  TCompareForm1 form(nullptr);
  form.BrowseForFolder = [&](QWidget*, const QString&) { return dir + "/to"; };
  WithPair(form, a, b, [&] {
    {
      test::ScopedMessages messages(dir, "No");
      form.CopyClick(1);
      EXPECT_EQ(test::readAll(dir + "/to/a.png"), "older");
      ASSERT_EQ(messages.Lines().size(), 1);
      EXPECT_TRUE(messages.Lines()[0].contains("Replace it?"));
    }
    {
      test::ScopedMessages messages(dir, "Yes");
      const QByteArray picture = test::readAll(a);
      form.MoveClick(1);
      EXPECT_EQ(test::readAll(dir + "/to/a.png"), picture);
      EXPECT_FALSE(QFile::exists(a));
    }
    {
      // Image 2 into the trash; then again, now missing: the failure is reported.
      test::ScopedMessages messages(dir, "Yes,Yes");
      form.DeleteClick(2);
      EXPECT_FALSE(QFile::exists(b));
      EXPECT_TRUE(QFile::exists(QDir::homePath() + "/.local/share/Trash/files/b.png"));
      form.DeleteClick(2);
      const QStringList lines = messages.Lines();
      ASSERT_EQ(lines.size(), 3);
      EXPECT_TRUE(lines[0].contains("Are you sure you want to move this file to the Recycle Bin?"));
      EXPECT_TRUE(lines[2].startsWith("Warning"));
      EXPECT_TRUE(lines[2].contains("failed to move"));
    }
    {
      test::ScopedMessages messages(dir, "No");
      test::writeAll(dir + "/keep.png", "x");
      form.CompareFile2 = dir + "/keep.png";
      form.DeleteClick(2);
      EXPECT_TRUE(QFile::exists(dir + "/keep.png"));
    }
  });
}
