// The options dialog's effects on the preview and on the full-size window, with the real dialog:
// each case changes a control as the user does (or through "Viewer.ini" at start) and looks at the
// views: background pixels, zoom filter, delayed filtering, mouse modes, the scale in the status
// texts, the orientation of the picture, the wheel, the quick zoom, the icons and the display mode.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorSpace>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <exiv2/exiv2.hpp>
#include <functional>

#include "platform/color/ColorCodec.h"
#include "platform/imageview/ImageView.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/ui/Styles.h"
#include "platform/sys/SpecialFolders.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestWidgets.h"
#include "viewer/main/MainForm.h"
#include "viewer/preview/PreviewPart.h"
#include "viewer/preview/tests/PathRows.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/ColorButton.h"
#include "viewer/options/ViewerOptions.h"
#include "viewer/preview/PreviewWindows.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestExif.h"

using namespace korvana;
using korvana::viewer::TBigPicture;
using korvana::viewer::TMainForm1;
using korvana::viewer::TViewerOptions;

using korvana::test::WhenModal;

namespace {

using korvana::test::Solid;
using korvana::test::Quadrants;
using korvana::test::Jpeg;
using korvana::test::WithExif;

QColor Rgb(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

bool Near(QColor a, QColor b, int tolerance = 30) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Describe(QColor c) { return c.name().toStdString(); }


class PreviewOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(SettingsFolder()).removeRecursively();
    QDir(LocalSettingsFolder()).removeRecursively();
    QDir().mkpath(SettingsFolder());
    dir = test::freshDir("preview-options");
    TMainForm1::OverrideExeFolder(test::freshDir("exe"));
  }
  void TearDown() override {
    viewer::SetViewerOptions(nullptr);
    options.reset();
    viewer::SetMainForm1(nullptr);
    form.reset();
    TMainForm1::OverrideExeFolder({});
  }
  // The main window and the options dialog as the program makes them (the dialog reads
  // "Viewer.ini" when it exists), with a file list stand-in whose rows carry their paths.
  void start() {
    form = std::make_unique<TMainForm1>(QStringList{});
    viewer::SetMainForm1(form.get());
    options = std::make_unique<TViewerOptions>(form.get());
    viewer::SetViewerOptions(options.get());
    model = new QStandardItemModel(form.get());
    list = new QTreeView(form->FormLeftMiddleSplitter);
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    form->FormLeftMiddleSplitter->addWidget(list);
    settle();
    form->Preview->SetPreviewListViews(list, nullptr);
    form->resize(1400, 900);
    form->show();
    form->SetTabControl1Width(820);
    settle();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir + "/" + name;
    test::writeAll(path, bytes);
    return path;
  }
  void setFiles(const QStringList& paths) { test::SetPathRows(model, paths); }
  void preview(int row) {
    list->selectionModel()->clearSelection();
    list->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form->Preview->VirtualExplorerListview1Click();
    form->Preview->FlushPreviewLoad();
    settle();
  }
  int selectedRow() {
    const auto rows = list->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
  }
  // Opens the full-size window from the preview and runs inspect on it while it shows.
  void inFullSize(const std::function<void(TBigPicture*)>& inspect) {
    bool seen = false;
    WhenModal modal([&](QWidget* w) {
      auto* big = qobject_cast<TBigPicture*>(w);
      ASSERT_NE(big, nullptr) << w->objectName().toStdString();
      seen = true;
      inspect(big);
    });
    form->Preview->Image1DblClick();
    EXPECT_TRUE(seen) << "no full-size window showed";
  }
  TBigPicture* bigPicture() { return form->findChild<TBigPicture*>(); }
  static QColor pixel(ImageView* view, QPoint at) { return view->viewport()->grab().toImage().pixelColor(at); }
  static void wheel(ImageView* view, int delta) {
    const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
    QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
  }
  static void press(ImageView* view, QEvent::Type type) {
    const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }

  QString dir;
  std::unique_ptr<TMainForm1> form;
  std::unique_ptr<TViewerOptions> options;
  QStandardItemModel* model = nullptr;
  QTreeView* list = nullptr;
};

// The scale shown after " - 1:" in a status text; 0 when the text has none.
int ScaleIn(const QString& text) {
  const QRegularExpressionMatch m = QRegularExpression(" - 1:(\\d+)").match(text);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

TEST_F(PreviewOptionsTest, BackgroundColoursPaintThePreviewAndTheFullSizeView) {
  start();
  setFiles({write("small.jpg", Jpeg(Solid(40, 30, Qt::darkGray)))});
  const TColor colours[] = {0x0000FF, 0xFF0000, 0x00C000, 0x8040C0};
  for (const TColor previewColour : colours) {
    const TColor fullColour = previewColour ^ 0xFFFFFF;
    options->PreviewBackgroundColor->SetSelectedColor(previewColour);
    options->FullScreenBackgroundColor->SetSelectedColor(fullColour);
    preview(0);
    ASSERT_TRUE(form->Preview->Image1->hasImage());
    const QPoint corner(form->Preview->Image1->viewport()->width() - 4, form->Preview->Image1->viewport()->height() - 4);
    EXPECT_TRUE(Near(pixel(form->Preview->Image1, corner), Rgb(previewColour)))
        << Describe(pixel(form->Preview->Image1, corner)) << " for " << Describe(Rgb(previewColour));
    inFullSize([&](TBigPicture* big) {
      const QPoint at(big->Image1->viewport()->width() - 4, big->Image1->viewport()->height() - 4);
      EXPECT_TRUE(Near(pixel(big->Image1, at), Rgb(fullColour)))
          << Describe(pixel(big->Image1, at)) << " for " << Describe(Rgb(fullColour));
    });
  }
}

TEST_F(PreviewOptionsTest, StyleBackgroundWinsOverTheOptionColours) {
  start();
  setFiles({write("small.jpg", Jpeg(Solid(40, 30, Qt::darkGray)))});
  options->PreviewBackgroundColor->SetSelectedColor(0x0000FF);
  options->FullScreenBackgroundColor->SetSelectedColor(0x00FF00);
  preview(0);
  inFullSize([](TBigPicture*) {});  // the full-size window exists from now on
  {
    const QSignalBlocker quiet(options->StyleComboBox);  // no restart question
    options->StyleComboBox->setCurrentIndex(3);
  }
  form->SetStyle();
  const QColor style = ActiveStyleColors().generalBackground;
  ASSERT_FALSE(Near(style, Rgb(0x0000FF)));
  EXPECT_EQ(form->Preview->Image1->backgroundColor(), style);
  EXPECT_EQ(bigPicture()->Image1->backgroundColor(), style);
  preview(0);
  const QPoint corner(form->Preview->Image1->viewport()->width() - 4, form->Preview->Image1->viewport()->height() - 4);
  EXPECT_TRUE(Near(pixel(form->Preview->Image1, corner), style)) << Describe(pixel(form->Preview->Image1, corner));
  korvana::SetStyle(0);
}

TEST_F(PreviewOptionsTest, ZoomFiltersAndDelayFollowTheirLists) {
  start();
  setFiles({write("small.jpg", Jpeg(Solid(40, 30, Qt::darkGray)))});
  preview(0);
  inFullSize([](TBigPicture*) {});
  TBigPicture* big = bigPicture();
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(options->ZoomFilterForPreview->count(), kZoomFilterCount);
  for (int i = 0; i < kZoomFilterCount; ++i) {
    options->ZoomFilterForPreview->setCurrentIndex(i);
    options->ZoomFilterForFullScreen->setCurrentIndex(kZoomFilterCount - 1 - i);
    EXPECT_EQ(form->Preview->Image1->zoomFilter(), static_cast<ZoomFilter>(i)) << i;
    EXPECT_EQ(ZoomFilterName(form->Preview->Image1->zoomFilter()), options->ZoomFilterForPreview->itemText(i));
    EXPECT_EQ(big->Image1->zoomFilter(), static_cast<ZoomFilter>(kZoomFilterCount - 1 - i)) << i;
  }
  struct Case {
    bool previewDelay, fullDelay;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
    if (options->DelayedFilteringForPreview->isChecked() != c.previewDelay) options->DelayedFilteringForPreview->click();
    if (options->DelayedFilteringForFullScreen->isChecked() != c.fullDelay) options->DelayedFilteringForFullScreen->click();
    EXPECT_EQ(form->Preview->Image1->delayZoomFilter(), c.previewDelay);
    EXPECT_EQ(big->Image1->delayZoomFilter(), c.fullDelay);
  }
}

TEST_F(PreviewOptionsTest, FullSizeWindowMadeLaterTakesTheSettingsChosenBefore) {
  start();
  setFiles({write("small.jpg", Jpeg(Solid(40, 30, Qt::darkGray)))});
  ASSERT_EQ(bigPicture(), nullptr);
  options->ZoomFilterForFullScreen->setCurrentIndex(5);
  options->DelayedFilteringForFullScreen->click();
  options->MouseInteractForFullScreen->setCurrentIndex(2);
  options->FullScreenBackgroundColor->SetSelectedColor(0x0000FF);
  preview(0);
  inFullSize([](TBigPicture* big) {
    EXPECT_EQ(big->Image1->zoomFilter(), ZoomFilter::Lanczos3);
    EXPECT_FALSE(big->Image1->delayZoomFilter());
    EXPECT_EQ(big->Image1->mouseInteract(), ImageView::MouseInteract(ImageView::SelectZoom));
    EXPECT_EQ(big->Image1->backgroundColor(), Rgb(0x0000FF));
  });
}

TEST_F(PreviewOptionsTest, MouseModesAndSmoothScrollSetTheViewsInteraction) {
  start();
  setFiles({write("small.jpg", Jpeg(Solid(40, 30, Qt::darkGray)))});
  preview(0);
  inFullSize([](TBigPicture*) {});
  TBigPicture* big = bigPicture();
  struct Case {
    int interact;
    bool smooth;
    ImageView::MouseInteract expected;
  };
  const Case cases[] = {
      {2, false, ImageView::SelectZoom},
      {0, false, ImageView::Scroll},
      {1, false, ImageView::Scroll},
      {2, true, ImageView::SelectZoom | ImageView::MovingScroll},
      {0, true, ImageView::Scroll | ImageView::MovingScroll},
  };
  for (const Case& c : cases) {
    options->MouseInteractForPreview->setCurrentIndex(c.interact);
    options->MouseInteractForFullScreen->setCurrentIndex(c.interact);
    if (options->SmoothScrollForPreview->isChecked() != c.smooth) options->SmoothScrollForPreview->click();
    if (options->SmoothScrollForFullScreen->isChecked() != c.smooth) options->SmoothScrollForFullScreen->click();
    EXPECT_EQ(form->Preview->Image1->mouseInteract(), c.expected) << c.interact << " " << c.smooth;
    EXPECT_EQ(big->Image1->mouseInteract(), c.expected) << c.interact << " " << c.smooth;
  }
}

TEST_F(PreviewOptionsTest, JpegScaleChoicesShowInTheStatusTexts) {
  start();
  setFiles({write("large.jpg", Jpeg(Quadrants(1600, 1200)))});
  struct Case {
    int choice;
    int scale;  // 0: the decoder's own choice
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 8}, Case{0, 0}}) {
    options->JpegScaleForPreview->setCurrentIndex(c.choice);
    options->JpegScaleForFullScreen->setCurrentIndex(4 - c.choice);
    preview(0);
    ASSERT_TRUE(form->Preview->Image1->hasImage()) << c.choice;
    const int shown = ScaleIn(form->StatusText(3));
    if (c.scale) {
      EXPECT_EQ(shown, c.scale) << form->StatusText(3).toStdString();
    }
    // Whatever the choice, the text names the reduction the picture was decoded at.
    ASSERT_GT(shown, 0) << form->StatusText(3).toStdString();
    EXPECT_EQ(form->Preview->Image1->image().width() * shown, 1600) << c.choice;
    const int fullChoice = 4 - c.choice;
    inFullSize([&](TBigPicture* big) {
      const QString text = big->StatusPanel[2]->text();
      const int fullScale = ScaleIn(text);
      ASSERT_GT(fullScale, 0) << text.toStdString();
      EXPECT_TRUE(text.startsWith("large.jpg -  (1600 x 1200)")) << text.toStdString();
      if (fullChoice > 0) {
        EXPECT_EQ(fullScale, 1 << (fullChoice - 1)) << text.toStdString();
      }
      EXPECT_EQ(big->Image1->image().width() * fullScale, 1600) << text.toStdString();
    });
  }
}

TEST_F(PreviewOptionsTest, ExifOrientationOptionsTurnEachViewOnItsOwn) {
  start();
  setFiles({write("six.jpg", WithExif(Jpeg(Quadrants(64, 32)), "Exif.Image.Orientation", "6"))});
  struct Case {
    bool previewOn, fullOn;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    if (options->RotatebyEXIFOrientationForPreview->isChecked() != c.previewOn)
      options->RotatebyEXIFOrientationForPreview->click();
    if (options->RotatebyEXIFOrientationForFullScreen->isChecked() != c.fullOn)
      options->RotatebyEXIFOrientationForFullScreen->click();
    preview(0);
    const QImage shown = form->Preview->Image1->image();
    EXPECT_EQ(shown.size(), c.previewOn ? QSize(32, 64) : QSize(64, 32)) << c.previewOn;
    // Turned clockwise: the blue bottom-left quadrant comes to the top left.
    EXPECT_TRUE(Near(shown.pixelColor(4, 4), c.previewOn ? QColor(Qt::blue) : QColor(Qt::red), 60))
        << Describe(shown.pixelColor(4, 4));
    inFullSize([&](TBigPicture* big) {
      const QImage full = big->Image1->image();
      EXPECT_EQ(full.size(), c.fullOn ? QSize(32, 64) : QSize(64, 32)) << c.fullOn;
      EXPECT_TRUE(Near(full.pixelColor(4, 4), c.fullOn ? QColor(Qt::blue) : QColor(Qt::red), 60))
          << Describe(full.pixelColor(4, 4));
    });
  }
}

TEST_F(PreviewOptionsTest, MouseWheelChoiceZoomsOrSteps) {
  start();
  setFiles({write("a.jpg", Jpeg(Solid(40, 30, Qt::darkGray))), write("b.jpg", Jpeg(Solid(40, 30, Qt::gray)))});
  // Preview: "Zoom" steps the ladder, "Next / Previous Image" steps through the list.
  options->MouseWheelForPreview->setCurrentIndex(0);
  preview(0);
  ASSERT_DOUBLE_EQ(form->Preview->Image1->zoom(), 100);
  wheel(form->Preview->Image1, 120);
  EXPECT_DOUBLE_EQ(form->Preview->Image1->zoom(), 150);
  EXPECT_EQ(selectedRow(), 0);
  options->MouseWheelForPreview->setCurrentIndex(1);
  wheel(form->Preview->Image1, -120);
  form->Preview->FlushPreviewLoad();
  settle();
  EXPECT_EQ(selectedRow(), 1);
  wheel(form->Preview->Image1, 120);
  form->Preview->FlushPreviewLoad();
  settle();
  EXPECT_EQ(selectedRow(), 0);

  // Full-size window: "Zoom" from 100 % up to 150 % and back; the other choice asks for a step and
  // leaves the zoom alone.
  options->OriginalSize->click();  // 100 % at opening
  for (const int choice : {0, 1}) {
    options->MouseWheelForFullScreen->setCurrentIndex(choice);
    preview(0);
    inFullSize([&](TBigPicture* big) {
      int steps = 0;
      const QMetaObject::Connection counting =
          QObject::connect(big, &TBigPicture::stepRequested, big, [&steps](bool) { ++steps; });
      ASSERT_DOUBLE_EQ(big->Image1->zoom(), 100);
      wheel(big->Image1, 120);
      EXPECT_DOUBLE_EQ(big->Image1->zoom(), choice == 0 ? 150 : 100) << choice;
      EXPECT_EQ(steps, choice == 0 ? 0 : 1) << choice;
      if (choice == 0) {
        EXPECT_EQ(big->StatusPanel[1]->text(), QString("Zoom: 150 %"));
        wheel(big->Image1, -120);
        wheel(big->Image1, -120);
        EXPECT_DOUBLE_EQ(big->Image1->zoom(), 75);
      }
      QObject::disconnect(counting);
    });
  }
}

TEST_F(PreviewOptionsTest, FullSizeQuickZoomUsesItsLevelWhileTheButtonIsDown) {
  start();
  setFiles({write("a.jpg", Jpeg(Solid(40, 30, Qt::darkGray)))});
  options->OriginalSize->click();
  struct Case {
    int interact;
    const char* level;
    double whileDown;
  };
  for (const Case c : {Case{1, "400", 400}, Case{1, "50", 50}, Case{0, "400", 100}}) {
    options->MouseInteractForFullScreen->setCurrentIndex(c.interact);
    options->QuickZoomLevelForFullScreen->setCurrentText(c.level);
    preview(0);
    inFullSize([&](TBigPicture* big) {
      ASSERT_DOUBLE_EQ(big->Image1->zoom(), 100);
      press(big->Image1, QEvent::MouseButtonPress);
      EXPECT_DOUBLE_EQ(big->Image1->zoom(), c.whileDown) << c.interact << " " << c.level;
      press(big->Image1, QEvent::MouseButtonRelease);
      EXPECT_DOUBLE_EQ(big->Image1->zoom(), 100);
      EXPECT_EQ(big->PrevZoomLevelForFullScreen, 0);
    });
  }
}

TEST_F(PreviewOptionsTest, ShowRatingBoxSetsTheItemsAndDrawsTheIconsInTheFullSizeView) {
  start();
  setFiles({write("rated.jpg", WithExif(Jpeg(Solid(300, 200, Qt::darkGray)), "Exif.Image.Rating", "3"))});
  options->OriginalSize->click();
  preview(0);
  QImage without;
  inFullSize([&](TBigPicture* big) {
    EXPECT_FALSE(big->ShowRatingColorLabels1->isChecked());
    without = big->Image1->viewport()->grab().toImage();
  });
  QAction* mainItem = form->findChild<QAction*>("ShowRatingColorLabels1");
  ASSERT_NE(mainItem, nullptr);
  ASSERT_FALSE(mainItem->isChecked());
  options->ShowRatingandColorLabels->click();
  EXPECT_TRUE(mainItem->isChecked());
  EXPECT_TRUE(bigPicture()->ShowRatingColorLabels1->isChecked());
  EXPECT_TRUE(bool(form->VirtualExplorerEasyListview1->OnItemThumbnailDraw));
  preview(0);
  inFullSize([&](TBigPicture* big) {
    const QImage with = big->Image1->viewport()->grab().toImage();
    ASSERT_EQ(with.size(), without.size());
    // The rating icon sits at the top left; the rest of the view is as before.
    int changedInCorner = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) changedInCorner += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(changedInCorner, 10);
    const QPoint far(with.width() - 3, with.height() - 3);
    EXPECT_EQ(with.pixel(far), without.pixel(far));
  });
  options->ShowRatingandColorLabels->click();
  EXPECT_FALSE(mainItem->isChecked());
  EXPECT_FALSE(bigPicture()->ShowRatingColorLabels1->isChecked());
  EXPECT_FALSE(bool(form->VirtualExplorerEasyListview1->OnItemThumbnailDraw));
  // The full-size window's own item copies its check to the option and the main window's item.
  for (const bool on : {true, false}) {
    bigPicture()->ShowRatingColorLabels1->trigger();
    EXPECT_EQ(options->ShowRatingandColorLabels->isChecked(), on);
    EXPECT_EQ(mainItem->isChecked(), on);
    EXPECT_EQ(bool(form->VirtualExplorerEasyListview1->OnItemThumbnailDraw), on);
  }
}

TEST_F(PreviewOptionsTest, DisplayModeChoicesReachTheFullSizeWindowAtOnce) {
  start();
  setFiles({write("large.jpg", Jpeg(Solid(3000, 2000, Qt::darkGray)))});
  struct Case {
    bool original, fullScreen;
    int comboIndex;
    const char* caption;
  };
  const Case cases[] = {
      {true, false, 1, "Original Size"},
      {false, true, 2, "Shrink To Fit"},
      {true, true, 2, "Original Size"},
      {false, false, 0, "Shrink To Fit"},
  };
  for (const Case& c : cases) {
    (c.original ? static_cast<QAbstractButton*>(options->OriginalSize) : options->ShrinkToFit)->click();
    if (options->FullScreenView->isChecked() != c.fullScreen) options->FullScreenView->click();
    TBigPicture* big = bigPicture();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->ComboBox2->currentIndex(), c.comboIndex) << c.original << c.fullScreen;
    EXPECT_EQ(big->ChangeWindowModeButton->text(), QString(c.caption));
    EXPECT_EQ(big->ShrinkToFit1->isChecked(), !c.original);
    EXPECT_EQ(big->OriginalSize1->isChecked(), c.original);
    EXPECT_EQ(big->FullScreenShown(), c.fullScreen);
    EXPECT_EQ(big->Unhide1->isVisible(), c.fullScreen);
    EXPECT_EQ(big->FullScreenView1->isVisible(), !c.fullScreen);
    preview(0);
    inFullSize([&](TBigPicture* shown) {
      EXPECT_EQ(shown->ToolBar1->isVisible(), !c.fullScreen) << c.original << c.fullScreen;
      EXPECT_EQ(shown->StatusBar1->isVisible(), !c.fullScreen);
      EXPECT_EQ(shown->windowFlags().testFlag(Qt::FramelessWindowHint), c.fullScreen);
      if (c.original) {
        EXPECT_DOUBLE_EQ(shown->Image1->zoom(), 100);
        EXPECT_FALSE(shown->Image1->autoShrink());
      } else {
        EXPECT_TRUE(shown->Image1->autoShrink());
        EXPECT_LT(shown->Image1->zoom(), 100);
      }
      EXPECT_EQ(shown->StatusPanel[1]->text(), QString("Zoom: %1 %").arg(shown->GaugeBar2->value()));
      EXPECT_EQ(shown->GaugeBar2->value(), qRound(shown->Image1->zoom()));
    });
  }
}

TEST_F(PreviewOptionsTest, SmallPictureGrowsInTheFullSizeWindowOnlyWithAutoFit) {
  start();
  setFiles({write("small.jpg", Jpeg(Solid(120, 80, Qt::darkGray)))});
  for (const bool autoFit : {false, true, false}) {
    if (options->AutoFitSmallImagesForFullScreen->isChecked() != autoFit) options->AutoFitSmallImagesForFullScreen->click();
    preview(0);
    inFullSize([&](TBigPicture* big) {
      if (autoFit) {
        EXPECT_GT(big->Image1->zoom(), 100);
      } else {
        EXPECT_DOUBLE_EQ(big->Image1->zoom(), 100);
      }
      EXPECT_EQ(big->GaugeBar2->value(), qRound(big->Image1->zoom())) << autoFit;
    });
  }
}

TEST_F(PreviewOptionsTest, SettingsReadAtStartReachTheViews) {
  test::writeAll(SettingsFolder() + "/Viewer.ini",
                 "[ViewerOptions]\r\n"
                 "ShrinkToFit_Checked=FALSE\r\n"
                 "OriginalSize_Checked=TRUE\r\n"
                 "FullScreenView_Checked=FALSE\r\n"
                 "FullScreenBackgroundColor_SelectedColor=$0000FF00\r\n"
                 "PreviewBackgroundColor_SelectedColor=$000000FF\r\n"
                 "ZoomFilterForPreview_ItemIndex=5\r\n"
                 "DelayedFilteringForPreview_Checked=FALSE\r\n"
                 "ZoomFilterForFullScreen_ItemIndex=11\r\n"
                 "DelayedFilteringForFullScreen_Checked=TRUE\r\n"
                 "MouseInteractForPreview_ItemIndex=2\r\n"
                 "ShowRatingandColorLabels_Checked=TRUE\r\n");
  start();
  EXPECT_EQ(form->Preview->Image1->zoomFilter(), ZoomFilter::Lanczos3);
  EXPECT_FALSE(form->Preview->Image1->delayZoomFilter());
  EXPECT_EQ(form->Preview->Image1->backgroundColor(), QColor(255, 0, 0));
  EXPECT_EQ(form->Preview->Image1->mouseInteract(), ImageView::MouseInteract(ImageView::SelectZoom));
  // The mode choice made the full-size window and put it into "Original Size".
  TBigPicture* big = bigPicture();
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->ComboBox2->currentIndex(), 1);
  EXPECT_TRUE(big->OriginalSize1->isChecked());
  EXPECT_EQ(big->Image1->zoomFilter(), ZoomFilter::BiCubic);
  EXPECT_TRUE(big->Image1->delayZoomFilter());
  EXPECT_EQ(big->Image1->backgroundColor(), QColor(0, 255, 0));
  EXPECT_TRUE(big->ShowRatingColorLabels1->isChecked());
  EXPECT_TRUE(form->findChild<QAction*>("ShowRatingColorLabels1")->isChecked());
}

}  // namespace

TEST_F(PreviewOptionsTest, FullScreenViewOfTheShownWindowKeepsItsPictureAndEscapeEndsIt) {
  start();
  setFiles({write("large.jpg", Jpeg(Solid(3000, 2000, Qt::darkGray)))});
  preview(0);
  // The user's steps, each from the full-size window's own event loop: Ctrl+F ("Full Screen View"),
  // Ctrl+F again (back), Ctrl+F, then Escape.
  bool returned = false;
  QStringList seen;
  QPointer<TBigPicture> big;
  auto state = [&](const char* step) {
    seen << QStringLiteral("%1 returned=%2 visible=%3 picture=%4 full=%5 frameless=%6")
                .arg(step)
                .arg(returned)
                .arg(big && big->isVisible())
                .arg(big && big->Image1->hasImage())
                .arg(big && big->FullScreenShown())
                .arg(big && big->windowFlags().testFlag(Qt::FramelessWindowHint));
  };
  QTimer::singleShot(100, [&] {
    big = qobject_cast<TBigPicture*>(QApplication::activeModalWidget());
    state("shown");
    if (!big) return;
    big->FullScreenView1->trigger();
    QTimer::singleShot(100, [&] {
      state("full screen");
      if (big) big->Unhide1->trigger();
      QTimer::singleShot(100, [&] {
        state("back");
        if (big) big->FullScreenView1->trigger();
        QTimer::singleShot(100, [&] {
          if (!big) return;
          QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(big, &esc);
        });
      });
    });
  });
  form->Preview->Image1DblClick();
  returned = true;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(seen.join('\n').toStdString(), QStringList({"shown returned=0 visible=1 picture=1 full=0 frameless=0",
                                                        "full screen returned=0 visible=1 picture=1 full=1 frameless=1",
                                                        "back returned=0 visible=1 picture=1 full=0 frameless=0"})
                                               .join('\n')
                                               .toStdString());
  // Escape closed the window: nothing is modal any more, the main window takes input.
  ASSERT_NE(big, nullptr);
  EXPECT_FALSE(big->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

TEST_F(PreviewOptionsTest, ColourManagementBoxRedrawsTheShownPictureInItsColours) {
  const bool before = imaging::CmsEnabled();
  start();
  // Red and green primaries swapped: stored red is shown green once the profile is applied.
  QImage picture = Quadrants(64, 32);
  picture.setColorSpace(QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.30, 0.60), QPointF(0.64, 0.33),
                                    QPointF(0.15, 0.06), QColorSpace::TransferFunction::SRgb));
  const QString path = dir + "/swapped.png";
  ASSERT_TRUE(picture.save(path));
  setFiles({path});
  if (options->UseColorManagementSystem->isChecked()) options->UseColorManagementSystem->click();
  preview(0);
  for (bool on : {true, false}) {
    options->UseColorManagementSystem->click();
    ASSERT_EQ(imaging::CmsEnabled(), on);
    form->Preview->FlushPreviewLoad();
    settle();
    const QColor shown = form->Preview->Image1->image().pixelColor(4, 4);
    EXPECT_TRUE(Near(shown, on ? QColor(Qt::green) : QColor(Qt::red), 6)) << on << " " << Describe(shown);
  }
  imaging::EnableCMS = before;
}
