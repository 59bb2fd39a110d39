// The preview pane, the panes and the image commands of the main window on the offscreen platform,
// with a file list stand-in (an item view whose rows carry their paths); the options are set in the
// process's option values, as the options dialog would set them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <exiv2/exiv2.hpp>
#include <functional>

#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"
#include "platform/shell/ItemTags.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/sys/FormatSettings.h"
#include "platform/sys/MessageHooks.h"
#include "platform/ui/Dpi.h"
#include "viewer/export/ExportPart.h"
#include "viewer/preview/PreviewWindows.h"
#include "viewer/export/core/FileListExport.h"
#include "platform/sys/SpecialFolders.h"
#include "shared/windows/WallpaperForm.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestWidgets.h"
#include "viewer/commands/CommandsPart.h"
#include "viewer/favorites/FavoritesForm.h"
#include "viewer/fullsize/BigPicture.h"
#include "viewer/main/MainForm.h"
#include "viewer/preview/PreviewPart.h"
#include "viewer/preview/tests/PathRows.h"
#include "viewer/main/ViewerWindows.h"
#include "viewer/options/store/OptionValues.h"
#include "viewer/preview/core/PreviewRules.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestExif.h"

using namespace korvana;
using korvana::viewer::TMainForm1;
using korvana::viewer::TViewerOptionValues;
using korvana::viewer::ViewerOptionValues;

using korvana::test::WhenModal;

namespace {

using korvana::test::Solid;
using korvana::test::Quadrants;
using korvana::test::Jpeg;
using korvana::test::WithExif;

// ---------------------------------------------------------------------------------------------
// Fixtures made here

QByteArray ScanBytes(const QByteArray& jpeg) {
  int i = 2;
  while (i + 4 <= jpeg.size() && uchar(jpeg[i]) == 0xFF) {
    if (uchar(jpeg[i + 1]) == 0xDA) return jpeg.mid(i);
    i += 2 + ((uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]));
  }
  return {};
}

int ExivRating(const QString& path) {
  auto image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  auto it = image->exifData().findKey(Exiv2::ExifKey(0x4746, "Image"));
  return it == image->exifData().end() ? -1 : int(it->toLong());
}

bool Near(QColor a, QColor b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}


// ---------------------------------------------------------------------------------------------

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(SettingsFolder()).removeRecursively();
    dir = test::freshDir("preview");
    TMainForm1::OverrideExeFolder(test::freshDir("exe"));
    form = std::make_unique<TMainForm1>(QStringList{});
    viewer::SetMainForm1(form.get());
    // The options the preview reads, as a fresh start leaves them.
    TViewerOptionValues& options = ViewerOptionValues();
    options.Reset();
    options.SetJpegScaleForPreview(0);
    options.SetJpegScaleForFullScreen(0);
    options.SetMouseWheelForPreview(0);
    options.SetMouseInteractForPreview(0);
    // File list and thumbnail list stand-ins.
    model = new QStandardItemModel(form.get());
    list = new QTreeView(form->FormLeftMiddleSplitter);
    list->setObjectName("PreviewTestFileList");
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    form->FormLeftMiddleSplitter->addWidget(list);
    thumbModel = new QStandardItemModel(form.get());
    thumbs = new QTreeView(form->Panel4);
    thumbs->setModel(thumbModel);
    thumbs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    settle();  // the browsing views hand themselves in once the window's construction is over
    form->Preview->SetPreviewListViews(list, thumbs);
    form->resize(1400, 900);
    form->show();
    form->SetTabControl1Width(820);
    settle();
  }
  void TearDown() override {
    form.reset();
    viewer::SetMainForm1(nullptr);
    TMainForm1::OverrideExeFolder({});
    ViewerOptionValues().Reset();
  }
  // Waits until the strip's workers have delivered every frame (at most 20 s).
  static bool WaitForFrames(const MultiImageView* frames) {
    QElapsedTimer clock;
    clock.start();
    auto all = [frames] {
      for (int i = 0; i < frames->imageCount(); ++i)
        if (frames->image(i).isNull()) return false;
      return true;
    };
    while (!all() && clock.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return all();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir + "/" + name;
    test::writeAll(path, bytes);
    return path;
  }
  QString writeImage(const QString& name, const QImage& image) {
    const QString path = dir + "/" + name;
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
  }
  void setFiles(const QStringList& paths) { test::SetPathRows(model, paths); }
  void select(const QList<int>& rows) {
    list->selectionModel()->clearSelection();
    for (int r : rows)
      list->selectionModel()->select(model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // A click on the file list with these rows selected, waited for.
  void preview(const QList<int>& rows) {
    select(rows);
    form->Preview->VirtualExplorerListview1Click();
    form->Preview->FlushPreviewLoad();
    settle();
  }
  QStringList checkedZoomItems() {
    QStringList checked;
    for (QAction* a : form->Preview->ZoomPresets)
      if (a->isChecked()) checked << a->objectName();
    if (form->Preview->CustomZoom3->isChecked()) checked << "CustomZoom3";
    return checked;
  }
  bool enabled(const char* name) {
    if (QAction* a = form->findChild<QAction*>(name)) return a->isEnabled();
    if (QWidget* w = form->findChild<QWidget*>(name)) return w->isEnabled();
    ADD_FAILURE() << "no command " << name;
    return false;
  }

  QString dir;
  std::unique_ptr<TMainForm1> form;
  QStandardItemModel* model = nullptr;
  QTreeView* list = nullptr;
  QStandardItemModel* thumbModel = nullptr;
  QTreeView* thumbs = nullptr;
};

TEST_F(PreviewTest, SmallPictureShowsAt100OrFittedByTheOption) {
  const QString small = write("small.jpg", Jpeg(Solid(300, 200, Qt::darkCyan)));
  setFiles({small});
  ASSERT_GT(form->Panel3->width(), 300);
  ASSERT_GT(form->Panel3->height(), 200);

  preview({0});
  ASSERT_TRUE(form->Preview->Image1->hasImage());
  EXPECT_DOUBLE_EQ(form->Preview->Image1->zoom(), 100);
  EXPECT_EQ(form->Preview->GaugeBar1->value(), 100);
  EXPECT_EQ(checkedZoomItems(), QStringList{"N1003"});
  EXPECT_EQ(form->StatusText(3), "small.jpg -  (300 x 200) - 1:1 @ 100 %");
  EXPECT_TRUE(form->StatusText(2).startsWith("Loaded in: ")) << form->StatusText(2).toStdString();
  EXPECT_TRUE(form->StatusText(2).endsWith(" s"));

  ViewerOptionValues().SetAutoFitSmallImagesForPreview(true);
  preview({0});
  EXPECT_EQ(checkedZoomItems(), QStringList{"CustomZoom3"});
  EXPECT_GT(form->Preview->GaugeBar1->value(), 100);
  EXPECT_DOUBLE_EQ(form->Preview->Image1->zoom(), form->Preview->GaugeBar1->value());
  EXPECT_EQ(form->Preview->GaugeBar1->toolTip(), viewer::ZoomHint(form->Preview->GaugeBar1->value()));
}

TEST_F(PreviewTest, LargeJpegShrinksAtTheChosenScale) {
  const QString big = write("big.jpg", Jpeg(Quadrants(4000, 3000)));
  setFiles({big});
  struct Case {
    int choice;
    int denominator;  // 0: the Auto rule for the view's size
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}};
  for (const auto& c : cases) {
    ViewerOptionValues().SetJpegScaleForPreview(c.choice);
    preview({0});
    ASSERT_TRUE(form->Preview->Image1->hasImage()) << c.choice;
    const int denominator =
        c.denominator ? c.denominator : imaging::AutoJpegDenominator({4000, 3000}, form->Preview->Image1->viewport()->size());
    EXPECT_EQ(form->Preview->Image1->image().size(), imaging::ScaledJpegSize({4000, 3000}, denominator)) << c.choice;
    const int position = form->Preview->GaugeBar1->value();
    EXPECT_EQ(checkedZoomItems(), QStringList{"CustomZoom3"}) << c.choice;
    EXPECT_EQ(form->Preview->CustomZoom3->text(), viewer::CustomZoomCaption(position));
    EXPECT_DOUBLE_EQ(form->Preview->Image1->zoom(), position);
    // Automatic shrinking only shrinks: the decoded picture is fitted into the view or kept at 100 %.
    EXPECT_EQ(position, viewer::WholePercent(FitZoom(form->Preview->Image1->image().size(), form->Preview->Image1->viewport()->size(), false)))
        << c.choice;
    EXPECT_EQ(form->StatusText(3),
              QString("big.jpg -  (4000 x 3000) - 1:%1 @ %2%").arg(denominator).arg(QString::asprintf("%-4d", position)))
        << c.choice;
    EXPECT_EQ(form->Preview->GetUsedScaleForPreview(), denominator);
  }
}

TEST_F(PreviewTest, PictureThatFitsBelowTheBarMinimumKeepsItsTrueFitZoom) {
  const QString strip = writeImage("strip.png", Solid(30000, 40, Qt::darkGreen));
  setFiles({strip});
  preview({0});
  ASSERT_TRUE(form->Preview->Image1->hasImage());
  const double fit = FitZoom({30000, 40}, form->Preview->Image1->viewport()->size(), false);
  ASSERT_LT(fit, 5.0);
  EXPECT_NEAR(form->Preview->Image1->zoom(), fit, 1e-9);
  EXPECT_LE(ZoomedSize({30000, 40}, form->Preview->Image1->zoom()).width(), form->Preview->Image1->viewport()->width());
  EXPECT_EQ(form->Preview->GaugeBar1->value(), viewer::kGaugeMinimum);
  EXPECT_EQ(form->Preview->CustomZoom3->text(), viewer::CustomZoomCaption(viewer::WholePercent(fit)));
  EXPECT_EQ(checkedZoomItems(), QStringList{"CustomZoom3"});
}

TEST_F(PreviewTest, ZoomLadderKeepsExactlyOneItemChecked) {
  setFiles({write("a.jpg", Jpeg(Solid(200, 100, Qt::gray)))});
  preview({0});
  QList<int> up;
  for (int i = 0; i < 11; ++i) {
    form->Preview->ZoomInStep();
    up << int(form->Preview->Image1->zoom());
    EXPECT_EQ(checkedZoomItems().size(), 1);
    EXPECT_EQ(form->Preview->GaugeBar1->value(), int(form->Preview->Image1->zoom()));
  }
  EXPECT_EQ(up, (QList<int>{150, 200, 300, 400, 500, 600, 700, 800, 1600, 1600, 1600}));
  EXPECT_EQ(checkedZoomItems(), QStringList{"N16001"});
  QList<int> down;
  for (int i = 0; i < 18; ++i) {
    form->Preview->ZoomOutStep();
    down << int(form->Preview->Image1->zoom());
    EXPECT_EQ(checkedZoomItems().size(), 1);
  }
  EXPECT_EQ(down, (QList<int>{800, 700, 600, 500, 400, 300, 200, 150, 100, 75, 50, 40, 30, 20, 10, 5, 5, 5}));
  // From a custom zoom of 19 % a step moves the bar by one.
  form->Preview->GaugeBar1->setValue(19);
  EXPECT_EQ(checkedZoomItems(), QStringList{"CustomZoom3"});
  form->Preview->ZoomInStep();
  EXPECT_EQ(form->Preview->GaugeBar1->value(), 20);
  EXPECT_DOUBLE_EQ(form->Preview->Image1->zoom(), 20);
  EXPECT_EQ(checkedZoomItems(), QStringList{"CustomZoom3"});
  // A preset chosen from the menu checks itself only.
  form->Preview->ZoomPresets[11]->trigger();  // 50 %
  EXPECT_EQ(checkedZoomItems(), QStringList{"N503"});
  EXPECT_DOUBLE_EQ(form->Preview->Image1->zoom(), 50);
}

TEST_F(PreviewTest, ExifOrientationSixTurnsThePictureClockwiseWhenTheOptionIsOn) {
  const QString turned =
      write("turned.jpg", WithExif(Jpeg(Quadrants(400, 300)), {{"Exif.Image.Orientation", "6"}}));
  setFiles({turned});
  preview({0});
  EXPECT_EQ(form->Preview->Image1->image().size(), QSize(400, 300)) << "the option is off";
  ViewerOptionValues().SetRotatebyEXIFOrientationForPreview(true);
  preview({0});
  const QImage shown = form->Preview->Image1->image();
  ASSERT_EQ(shown.size(), QSize(300, 400));
  // Turned clockwise: the stored bottom-left (blue) is now the top-left, the stored top-left (red)
  // the top-right.
  EXPECT_TRUE(Near(shown.pixelColor(20, 20), Qt::blue)) << shown.pixelColor(20, 20).name().toStdString();
  EXPECT_TRUE(Near(shown.pixelColor(280, 20), Qt::red));
  EXPECT_TRUE(Near(shown.pixelColor(20, 380), Qt::white));
  EXPECT_EQ(form->StatusText(3).left(30), "turned.jpg -  (400 x 300) - 1:");
}

TEST_F(PreviewTest, MultipleSelectionOrUnreadableFileLeavesThePreviewEmpty) {
  const QString a = write("a.jpg", Jpeg(Solid(64, 64, Qt::red)));
  const QString b = write("b.jpg", Jpeg(Solid(64, 64, Qt::blue)));
  const QString broken = write("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really a jpeg"));
  setFiles({a, b, broken});
  preview({0});
  ASSERT_TRUE(form->Preview->Image1->hasImage());
  EXPECT_TRUE(enabled("RotateCW2"));
  preview({0, 1});
  EXPECT_FALSE(form->Preview->Image1->hasImage());
  EXPECT_TRUE(form->StatusText(3).isEmpty());
  preview({2});
  EXPECT_FALSE(form->Preview->Image1->hasImage());
  EXPECT_FALSE(enabled("RotateCW2"));
  EXPECT_FALSE(enabled("GaugeBar1"));
  EXPECT_FALSE(enabled("FullScreen1"));
}

TEST_F(PreviewTest, SteppingChangesNothingAtTheEnds) {
  QStringList files;
  for (int i = 0; i < 3; ++i) files << write(QString("s%1.jpg").arg(i), Jpeg(Solid(32, 32, Qt::yellow)));
  setFiles(files);
  struct Case {
    QList<int> selected;
    bool next;
    int expect;  // the single selected row afterwards
  } cases[] = {{{2}, true, 2}, {{0}, false, 0}, {{0}, true, 1}, {{1}, true, 2}, {{2}, false, 1}, {{}, true, 0}};
  for (const auto& c : cases) {
    select(c.selected);
    if (c.next)
      form->Preview->DisplayNextImageButton1Click();
    else
      form->Preview->DisplayPreviousImageButton1Click();
    form->Preview->FlushPreviewLoad();
    const auto rows = list->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), c.expect < 0 ? 0 : 1);
    EXPECT_EQ(rows.first().row(), c.expect);
  }
  // A step that moved loads the new file.
  select({0});
  form->Preview->DisplayNextImageButton1Click();
  form->Preview->FlushPreviewLoad();
  EXPECT_TRUE(form->StatusText(3).startsWith("s1.jpg"));
}

TEST_F(PreviewTest, OverlayDrawsTheRatingAndTheExactLabelWord) {
  // Larger than the view, so that at 100 % the picture lies under the icons' corner.
  const QString work = write("work.jpg", WithExif(Jpeg(Solid(2000, 1600, QColor(0, 0, 255))), {}));
  const QString lower = write("lower.jpg", Jpeg(Solid(2000, 1600, QColor(0, 0, 255))));
  ASSERT_TRUE(imaging::SetRating(work, 3));
  ASSERT_TRUE(imaging::SetColorLabel(work, "  Work "));
  ASSERT_TRUE(imaging::SetColorLabel(lower, "work"));
  setFiles({work, lower});
  ViewerOptionValues().SetShowRatingandColorLabels(true);
  const int tagX = ScaleForPpi(16, form.get());
  struct Case {
    int row;
    bool tag;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    preview({c.row});
    form->Preview->Image1->setZoom(100);
    settle();
    const QImage shot = form->Preview->Image1->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const QColor atTag = shot.pixelColor(int((tagX + 12) * dpr), int(8 * dpr));
    EXPECT_EQ(Near(atTag, QColor(245, 140, 20), 60), c.tag) << c.row << " " << atTag.name().toStdString();
    const QColor atRating = shot.pixelColor(int(8 * dpr), int(4 * dpr));
    EXPECT_EQ(!Near(atRating, QColor(0, 0, 255), 60), c.row == 0) << atRating.name().toStdString();
  }
  // Without the option nothing is drawn over the picture.
  ViewerOptionValues().SetShowRatingandColorLabels(false);
  preview({0});
  form->Preview->Image1->setZoom(100);
  settle();
  const QImage plain = form->Preview->Image1->grab().toImage();
  EXPECT_TRUE(Near(plain.pixelColor(int((tagX + 12) * plain.devicePixelRatio()), int(8 * plain.devicePixelRatio())),
                   QColor(0, 0, 255), 60));
}

TEST_F(PreviewTest, VideoAndMultipageCommandsFollowTheSelection) {
  const QString upper = write("clip.AVI", "RIFF0000AVI LIST");
  const QString mp4 = write("clip.mp4", "....ftypisom");
  QImage pages[3] = {Solid(80, 60, Qt::red), Solid(80, 60, Qt::green), Solid(80, 60, Qt::blue)};
  const QString tif = dir + "/three.tif";
  {
    QList<QImage> list3(std::begin(pages), std::end(pages));
    ASSERT_TRUE(imaging::SaveImages(list3, tif));
  }
  const QString single = write("one.jpg", Jpeg(Solid(80, 60, Qt::gray)));
  setFiles({upper, mp4, tif, single});
  struct Case {
    int row;
    bool video, multipage;
  } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}, {3, false, false}};
  for (const auto& c : cases) {
    preview({c.row});
    form->Commands->UpdateSelectionCommands();
    EXPECT_EQ(enabled("Video1"), c.video) << c.row;
    EXPECT_EQ(enabled("Play3"), c.video) << c.row;
    EXPECT_EQ(enabled("Video2"), c.video) << c.row;
    EXPECT_EQ(enabled("MultipageView1"), c.multipage) << c.row;
    EXPECT_EQ(enabled("Multipageview2"), c.multipage) << c.row;
  }
  // Two videos selected: the video items go off.
  const QString second = write("other.wmv", "0&\xB2u");
  setFiles({upper, second});
  select({0, 1});
  form->Commands->UpdateSelectionCommands();
  EXPECT_FALSE(enabled("Play3"));
  select({1});
  form->Commands->UpdateSelectionCommands();
  EXPECT_TRUE(enabled("Play3"));
}

TEST_F(PreviewTest, DockedPanesNarrowTheTabsAndHideTheExpandedView) {
  const QString tif = dir + "/three.tif";
  ASSERT_TRUE(imaging::SaveImages({Solid(90, 70, Qt::red), Solid(90, 70, Qt::green), Solid(90, 70, Qt::blue)}, tif));
  setFiles({tif});
  preview({0});
  ViewerOptionValues().SetImageInfoandMultipageViewDockable(true);
  struct Case {
    std::function<void()> toggle;
    const char* pane;
    int width;
    Qt::DockWidgetArea side;
  } cases[] = {{[&] { form->Preview->ImageInfo1Click(); }, "ImageInfoForm", 545, Qt::RightDockWidgetArea},
               {[&] { form->Preview->MultipageView1Click(); }, "MultipageviewForm1", 350, Qt::LeftDockWidgetArea}};
  for (const auto& c : cases) {
    const int before = form->TabControl1Width();
    c.toggle();
    settle();
    auto* pane = form->findChild<QDockWidget*>(c.pane);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_FALSE(pane->isFloating());
    EXPECT_EQ(form->dockWidgetArea(pane), c.side);
    EXPECT_EQ(form->TabControl1Width(), before - ScaleForPpi(c.width, form.get())) << c.pane;
    EXPECT_FALSE(form->ExpandedView1->isVisible());
    EXPECT_FALSE(form->ExpandedView2->isVisible());
    c.toggle();
    settle();
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(form->TabControl1Width(), before) << c.pane;
    EXPECT_TRUE(form->ExpandedView1->isEnabled());
  }
  // Not dockable: the pane floats.
  ViewerOptionValues().SetImageInfoandMultipageViewDockable(false);
  form->Preview->ImageInfo1Click();
  auto* info = form->findChild<QDockWidget*>("ImageInfoForm");
  EXPECT_TRUE(info->isFloating());
  auto* memo = info->findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->toPlainText().startsWith("Name: three.tif\n"));
  EXPECT_TRUE(memo->toPlainText().contains("\nPixel X Dimension: 90\nPixel Y Dimension: 70\n"));
  // A photo with an EXIF thumbnail: the "(EXIF)" lines carry the photo's EXIF pixel size, not the
  // thumbnail's.
  {
    QByteArray photo = WithExif(Jpeg(Quadrants(640, 400)), {{"Exif.Photo.PixelXDimension", "640"},
                                                            {"Exif.Photo.PixelYDimension", "400"}});
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(photo.constData()), photo.size());
    image->readMetadata();
    const QByteArray thumb = Jpeg(Quadrants(160, 100));
    Exiv2::ExifThumb(image->exifData()).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()),
                                                         long(thumb.size()));
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    photo = QByteArray(int(io.size()), '\0');
    io.read(reinterpret_cast<Exiv2::byte*>(photo.data()), photo.size());
    setFiles({write("photo.jpg", photo)});
    select({0});
    form->Preview->LoadandShowImageInfo();
    EXPECT_TRUE(memo->toPlainText().contains("\nPixel X Dimension (EXIF): 640\nPixel Y Dimension (EXIF): 400\n"))
        << memo->toPlainText().toStdString();
  }
  // A selection that is not a readable picture shows no other file's facts.
  const QString clip = write("clip.avi", "RIFF");
  setFiles({clip});
  select({0});
  form->Preview->LoadandShowImageInfo();
  EXPECT_TRUE(memo->toPlainText().isEmpty());
}

// The windows that plug into the preview are made once, as children of the main window, and the
// preview's own commands show that same window.
TEST_F(PreviewTest, PreviewWindowsAreMadeOnceAndAreTheOnesTheCommandsShow) {
  const QString tif = dir + "/two.tif";
  ASSERT_TRUE(imaging::SaveImages({Solid(60, 40, Qt::red), Solid(60, 40, Qt::blue)}, tif));
  setFiles({tif});
  preview({0});
  ViewerOptionValues().SetImageInfoandMultipageViewDockable(true);
  struct Case {
    const char* name;
    std::function<QWidget*()> accessor;
    std::function<void()> command;  // shows the window when given
  } cases[] = {
      {"ImageInfoForm", [&] { return form->Preview->ImageInfoPane(); }, [&] { form->Preview->ImageInfo1Click(); }},
      {"MultipageviewForm1", [&] { return form->Preview->MultipageStrip(); }, [&] { form->Preview->MultipageView1Click(); }},
      {"full size", [&] { return form->Preview->FullSizeWindow(); }, nullptr},
      {"video", [&] { return form->Preview->VideoWindow(); }, nullptr},
  };
  for (const auto& c : cases) {
    QWidget* first = c.accessor();
    ASSERT_NE(first, nullptr) << c.name;
    EXPECT_EQ(c.accessor(), first) << c.name;
    EXPECT_EQ(first->parent(), form.get()) << c.name;
    if (!c.command) continue;
    c.command();
    settle();
    EXPECT_EQ(form->findChild<QDockWidget*>(c.name), first) << c.name;
    EXPECT_TRUE(first->isVisible()) << c.name;
    c.command();
    settle();
  }
}

TEST_F(PreviewTest, EnterOnAFavoriteOpensItFullSizeAndStepsThroughTheFavorites) {
  const QString a = write("fa.jpg", Jpeg(Solid(60, 40, Qt::red)));
  const QString b = write("fb.jpg", Jpeg(Solid(60, 40, Qt::green)));
  const QString c = write("fc.jpg", Jpeg(Solid(60, 40, Qt::blue)));
  const QString other = write("other.jpg", Jpeg(Solid(60, 40, Qt::yellow)));
  setFiles({a, b, c, other});
  select({0, 1, 2});
  form->Commands->AddToFavoritesButton1Click();
  viewer::TFavoritesForm1* favorites = viewer::ExistingFavoritesForm();
  ASSERT_NE(favorites, nullptr);
  favorites->show();
  favorites->JvListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  QColor first, second, third;
  int indexAfterStep = -1;
  QAbstractItemView::SelectionMode whileShown = QAbstractItemView::ExtendedSelection;
  WhenModal watch([&](QWidget* modal) {
    auto* big = qobject_cast<viewer::TBigPicture*>(modal);
    ASSERT_NE(big, nullptr);
    auto middle = [big] {
      const QImage shown = big->Image1->image();
      return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    first = middle();
    whileShown = favorites->JvListBox1->selectionMode();
    big->NextImageExecute();
    second = middle();
    indexAfterStep = viewer::FavoritesCurrentIndex();
    big->NextImageExecute();
    third = middle();
    big->NextImageExecute();  // the last entry: the step goes nowhere else, never to the main list
  });
  QTest::keyClick(favorites->JvListBox1, Qt::Key_Return);
  EXPECT_TRUE(Near(first, Qt::red)) << first.name().toStdString();
  EXPECT_TRUE(Near(second, Qt::green)) << second.name().toStdString();
  EXPECT_TRUE(Near(third, Qt::blue)) << third.name().toStdString();
  EXPECT_EQ(indexAfterStep, 1);
  EXPECT_EQ(whileShown, QAbstractItemView::SingleSelection) << "single-select while the full-size window steps";
  EXPECT_EQ(favorites->JvListBox1->selectionMode(), QAbstractItemView::ExtendedSelection) << "multi-select again";
  favorites->reject();
}

TEST_F(PreviewTest, FullSizeWindowGetsTheStripsSelectedFrame) {
  const QString tif = dir + "/pages.tif";
  ASSERT_TRUE(imaging::SaveImages(
      {Solid(120, 90, Qt::red), Solid(120, 90, Qt::green), Solid(120, 90, Qt::blue), Solid(120, 90, Qt::yellow)}, tif));
  setFiles({tif});
  preview({0});
  form->Preview->MultipageView1Click();
  settle();
  auto* strip = form->findChild<QDockWidget*>("MultipageviewForm1");
  ASSERT_TRUE(strip && strip->isVisible());
  auto* frames = strip->findChild<MultiImageView*>("ImageEnMView1");
  ASSERT_EQ(frames->imageCount(), 4);
  ASSERT_TRUE(WaitForFrames(frames));
  EXPECT_EQ(frames->imageTopText(3), "Image 3");
  EXPECT_EQ(frames->imageInfoText(3), "120 x 90");
  EXPECT_EQ(frames->imageBottomText(3), "pages.tif");
  frames->setSelectedImage(3);
  QColor shown;
  WhenModal watch([&](QWidget* modal) {
    auto* view = modal->findChild<ImageView*>("Image1");
    if (view && view->hasImage()) shown = view->image().pixelColor(10, 10);
  });
  form->Preview->Image1DblClick();
  EXPECT_TRUE(Near(shown, Qt::yellow)) << shown.name().toStdString();
  EXPECT_FALSE(form->Preview->Image1->hasImage()) << "the preview is cleared for the full-size window";
  EXPECT_FALSE(strip->isVisible()) << "the panes close";
}

TEST_F(PreviewTest, EmptyPreviewOpensNoFullSizeWindow) {
  setFiles({write("x.txt", "text")});
  preview({0});
  bool opened = false;
  WhenModal watch([&](QWidget*) { opened = true; });
  form->Preview->Image1DblClick();
  settle();
  EXPECT_FALSE(opened);
  QApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------
// Image commands

TEST_F(PreviewTest, RatingWritesJpegsOnlyAndThePreviewShowsWhatTheFileHolds) {
  const QString a = write("a.jpg", Jpeg(Solid(300, 200, Qt::red)));
  const QString b = write("b.jpg", WithExif(Jpeg(Solid(300, 200, Qt::green)), {{"Exif.Image.Make", "Korvana"}}));
  const QString png = writeImage("c.png", Solid(50, 50, Qt::blue));
  const QByteArray pngBefore = test::readAll(png);
  const QByteArray scanA = ScanBytes(test::readAll(a)), scanB = ScanBytes(test::readAll(b));
  setFiles({a, b, png});
  preview({0});
  select({0, 1, 2});
  form->Commands->UpdateSelectionCommands();
  ASSERT_TRUE(enabled("N3Average1"));
  form->findChild<QAction*>("N3Average1")->trigger();
  EXPECT_EQ(ExivRating(a), 3);
  EXPECT_EQ(ExivRating(b), 3);
  EXPECT_EQ(ScanBytes(test::readAll(a)), scanA);
  EXPECT_EQ(ScanBytes(test::readAll(b)), scanB);
  EXPECT_EQ(test::readAll(png), pngBefore);

  // Labels likewise; "Uncolored" takes the label out.
  form->findChild<QAction*>("Work1")->trigger();
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(b).colorLabel, "Work");
  form->findChild<QAction*>("Uncolored1")->trigger();
  EXPECT_TRUE(imaging::ReadRatingAndColorLabel(b).userComment.isEmpty());
  form->findChild<QAction*>("Unrated1")->trigger();
  EXPECT_EQ(ExivRating(a), -1);
}

TEST_F(PreviewTest, FailedWriteWarnsOncePerFileAndTheIconShowsTheFileUnchanged) {
  const QString log = dir + "/messages.log";
  qputenv("KORVANA_MESSAGE_LOG", log.toUtf8());
  const QString locked = write("locked.jpg", Jpeg(Solid(2000, 1600, QColor(0, 0, 255))));
  const QString open = write("open.jpg", Jpeg(Solid(300, 200, Qt::red)));
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  const QByteArray before = test::readAll(locked);
  setFiles({locked, open});
  ViewerOptionValues().SetShowRatingandColorLabels(true);
  preview({0});
  select({0, 1});
  form->Commands->SetRating(5);
  qunsetenv("KORVANA_MESSAGE_LOG");
  const QStringList lines = QString::fromUtf8(test::readAll(log)).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith("Warning\tOK\t\\n\\rSorry, failed to inject EXIF tag\t")) << lines[0].toStdString();
  EXPECT_EQ(test::readAll(locked), before);
  EXPECT_EQ(ExivRating(open), 5) << "the run goes on after a failure";
  // The preview still shows the locked file, unrated: no rating icon over the blue picture.
  form->Preview->Image1->setZoom(100);
  settle();
  const QImage shot = form->Preview->Image1->grab().toImage();
  EXPECT_TRUE(Near(shot.pixelColor(int(8 * shot.devicePixelRatio()), int(4 * shot.devicePixelRatio())),
                   QColor(0, 0, 255), 60));
}

// "Set Image Info" (Tools menu, Ctrl+Shift+S) runs the metadata writer plugged into the commands,
// with its tag tree at 600 pixels scaled to the window's PPI; with none plugged in it does nothing.
TEST_F(PreviewTest, SetImageInfoRunsThePluggedMetadataWriter) {
  setFiles({write("photo.jpg", Jpeg(Solid(40, 40, Qt::red)))});
  select({0});
  form->Commands->UpdateSelectionCommands();
  auto* item = form->findChild<QAction*>("SetImageInfo1");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  // The window plugs in the batch writer of viewer/metadata when it is built.
  EXPECT_TRUE(bool(form->Commands->MetadataWriter));
  form->Commands->MetadataWriter = nullptr;
  item->trigger();  // nothing plugged in
  QList<int> heights;
  form->Commands->MetadataWriter = [&](int treeHeight) { heights << treeHeight; };
  item->trigger();
  EXPECT_EQ(heights, QList<int>{ScaleForPpi(600, form.get())});
}

TEST_F(PreviewTest, CompareNeedsExactlyTwoSelectedItems) {
  const QString a = write("left.jpg", Jpeg(Solid(40, 40, Qt::red)));
  const QString b = write("right.jpg", Jpeg(Solid(40, 40, Qt::blue)));
  const QString c = write("third.jpg", Jpeg(Solid(40, 40, Qt::green)));
  setFiles({a, b, c});
  bool opened = false;
  QStringList panels;
  WhenModal watch([&](QWidget* modal) {
    opened = true;
    for (int i = 0; i < 2; ++i)
      if (auto* label = modal->findChild<QLabel*>(QString("StatusBar1Panel%1").arg(i))) panels << label->text();
  });
  select({0, 1, 2});
  form->Commands->CompareButton1Click();
  settle();
  EXPECT_FALSE(opened);
  select({0, 1});
  form->Commands->CompareButton1Click();
  EXPECT_TRUE(opened);
  ASSERT_EQ(panels.size(), 2);
  EXPECT_TRUE(panels[0].startsWith("left.jpg -  (40 x 40) @ ")) << panels[0].toStdString();
  EXPECT_TRUE(panels[1].startsWith("right.jpg -  (40 x 40) @ ")) << panels[1].toStdString();
  EXPECT_EQ(form->Commands->CompareFile1, a);
  EXPECT_EQ(form->Commands->CompareFile2, b);
}

TEST_F(PreviewTest, AddToFavoritesNeedsAKnownFirstFile) {
  const QString folder = dir + "/sub";
  QDir().mkpath(folder);
  const QString a = write("fav.jpg", Jpeg(Solid(40, 40, Qt::red)));
  const QString note = write("note.txt", "x");
  setFiles({folder, a, note});
  form->SetStatusText(3, "fav.jpg");
  select({0, 1});
  form->Commands->AddToFavoritesButton1Click();
  auto* favorites = form->findChild<QDialog*>("FavoritesForm1");
  EXPECT_TRUE(!favorites || favorites->findChild<QListWidget*>("JvListBox1")->count() == 0);
  select({1, 2});
  form->Commands->AddToFavoritesButton1Click();
  favorites = form->findChild<QDialog*>("FavoritesForm1");
  ASSERT_NE(favorites, nullptr);
  auto* box = favorites->findChild<QListWidget*>("JvListBox1");
  ASSERT_EQ(box->count(), 2) << "every selected path, not only the pictures";
  EXPECT_EQ(box->item(0)->text(), a);
  EXPECT_EQ(box->item(1)->text(), note);
  EXPECT_EQ(form->StatusText(3), "fav.jpg (*)");
}

TEST_F(PreviewTest, AClickOnOneFavoritePreviewsItsPathAndClosingBlanksThePreview) {
  const QString a = write("fa.jpg", Jpeg(Solid(40, 30, Qt::red)));
  const QString b = write("fb.jpg", Jpeg(Solid(40, 30, Qt::blue)));
  setFiles({a, b});
  select({0, 1});
  form->Commands->AddToFavoritesButton1Click();
  viewer::TFavoritesForm1* favorites = viewer::ExistingFavoritesForm();
  ASSERT_NE(favorites, nullptr);
  ASSERT_EQ(favorites->Entries(), (QStringList{a, b}));
  favorites->show();
  // One entry selected: it shows in the main preview.
  favorites->JvListBox1->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
  favorites->JvListBox1Click();
  form->Preview->FlushPreviewLoad();
  settle();
  ASSERT_TRUE(form->Preview->Image1->hasImage());
  const QImage shown = form->Preview->Image1->image();
  const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
  EXPECT_TRUE(middle.blue() > 200 && middle.red() < 60) << "the entry's own picture";
  EXPECT_TRUE(viewer::FavoritesShowing());
  EXPECT_EQ(viewer::FavoritesPaths(), (QStringList{a, b}));
  EXPECT_EQ(viewer::FavoritesCurrentIndex(), 1);
  EXPECT_EQ(viewer::SelectedFavoritesPaths(), QStringList{b});
  // Two selected: nothing new is loaded.
  favorites->JvListBox1->selectAll();
  favorites->JvListBox1Click();
  EXPECT_EQ(viewer::SelectedFavoritesPaths(), (QStringList{a, b}));
  favorites->reject();
  EXPECT_FALSE(form->Preview->Image1->hasImage()) << "closing blanks the preview";
  EXPECT_FALSE(viewer::FavoritesShowing());
}

TEST_F(PreviewTest, ShowRatingItemCopiesItsStateToTheOption) {
  QAction* item = form->findChild<QAction*>("ShowRatingColorLabels1");
  ASSERT_NE(item, nullptr);
  for (const bool on : {true, false}) {
    item->setChecked(!on);
    item->trigger();
    EXPECT_EQ(item->isChecked(), on);
    EXPECT_EQ(ViewerOptionValues().ShowRatingandColorLabels(), on);
  }
}

TEST_F(PreviewTest, EscClearsThePreviewAndNamesTheFile) {
  setFiles({write("esc.jpg", Jpeg(Solid(100, 100, Qt::red)))});
  preview({0});
  ASSERT_TRUE(form->Preview->Image1->hasImage());
  form->Preview->Image1->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(form->Preview->Image1, &press);
  QApplication::sendEvent(form->Preview->Image1, &release);
  EXPECT_FALSE(form->Preview->Image1->hasImage());
  EXPECT_TRUE(form->StatusText(2).isEmpty());
  EXPECT_EQ(form->StatusText(3), "esc.jpg");
  EXPECT_FALSE(enabled("RotateCW2"));
}

TEST_F(PreviewTest, PlusAndMinusKeysStepTheZoom) {
  setFiles({write("keys.jpg", Jpeg(Solid(100, 100, Qt::red)))});
  preview({0});
  struct Case {
    const char* text;
    int zoom;
  } cases[] = {{"+", 150}, {"+", 200}, {"-", 150}, {"-", 100}, {"-", 75}};
  for (const auto& c : cases) {
    QKeyEvent key(QEvent::KeyPress, c.text[0] == '+' ? Qt::Key_Plus : Qt::Key_Minus, Qt::NoModifier, c.text);
    QApplication::sendEvent(form->Preview->Image1, &key);
    EXPECT_DOUBLE_EQ(form->Preview->Image1->zoom(), c.zoom) << c.text;
  }
}

}  // namespace

namespace {

TEST_F(PreviewTest, WallpaperItemsHandTheFirstSelectedFileToTheDialog) {
  const QString a = write("wall.jpg", Jpeg(Solid(64, 48, Qt::red)));
  const QString b = write("other.jpg", Jpeg(Solid(64, 48, Qt::blue)));
  setFiles({a, b});
  struct Case {
    const char* item;
    const char* mode;
  } cases[] = {{"WallpaperCentered1", "Centered"}, {"Tiled1", "Tiled"}, {"WallpaperFilled2", "Filled"}};
  for (const auto& c : cases) {
    select({0, 1});
    QString mode, folder, name, picture;
    WhenModal watch([&](QWidget* modal) {
      auto* dialog = qobject_cast<TWallpaperForm1*>(modal);
      if (!dialog) return;
      mode = dialog->ModeValueLabel->text();
      folder = dialog->inValueLabel->text();
      name = dialog->PictureValueLabel->text();
      picture = dialog->PicturePath();
    });
    form->findChild<QAction*>(c.item)->trigger();
    EXPECT_EQ(mode, c.mode) << c.item;
    EXPECT_EQ(folder, dir + "/") << c.item;
    // The picture label holds the file name only; the folder label and it together name the file.
    EXPECT_EQ(name, QString("wall.jpg")) << c.item;
    EXPECT_EQ(folder + name, a) << c.item;
    EXPECT_EQ(picture, a) << c.item;
  }
}

}  // namespace

namespace {

TEST_F(PreviewTest, ThumbnailIconsFollowTheShowRatingItem) {
  auto* thumbs = form->VirtualExplorerEasyListview1;
  ASSERT_NE(thumbs, nullptr);
  QAction* item = form->findChild<QAction*>("ShowRatingColorLabels1");
  item->setChecked(false);
  EXPECT_FALSE(thumbs->OnItemThumbnailDraw) << "no tags are read while the icons are off";
  item->setChecked(true);
  ViewerOptionValues().SetShowRatingandColorLabels(true);
  ASSERT_TRUE(thumbs->OnItemThumbnailDraw);
  struct Case {
    const char* name;
    int rating;
    const char* label;
    bool rated, tagged;
  } cases[] = {{"/p/x.jpg", 2, "Work", true, true}, {"/p/x.JPEG", -1, "Later", false, true},
               {"/p/x.png", 5, "Work", false, false}, {"/p/y.jpg", -1, "", false, false}};
  const int tagX = ScaleForPpi(16, form.get());
  for (const auto& c : cases) {
    QImage canvas(120, 60, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
      QPainter p(&canvas);
      shell::TItemTag tag;
      tag.rating = c.rating;
      tag.colorLabel = c.label;
      thumbs->OnItemThumbnailDraw(p, QRect(10, 5, 100, 50), shell::TNamespace::FileSystemItem(c.name, false), &tag);
    }
    EXPECT_EQ(canvas.pixelColor(12, 13) != QColor(Qt::black), c.rated) << c.name;  // the disc, left of its digit
    EXPECT_EQ(canvas.pixelColor(10 + tagX + 12, 13) != QColor(Qt::black), c.tagged) << c.name;
  }
  item->setChecked(false);
  EXPECT_FALSE(thumbs->OnItemThumbnailDraw);
}

TEST_F(PreviewTest, MouseBackAndForwardButtonsStepThroughTheFileList) {
  QStringList files;
  for (int i = 0; i < 3; ++i) files << write(QString("b%1.jpg").arg(i), Jpeg(Solid(32, 32, Qt::cyan)));
  setFiles(files);
  preview({1});
  struct Case {
    Qt::MouseButton button;
    int row;
  } cases[] = {{Qt::ForwardButton, 2}, {Qt::ForwardButton, 2}, {Qt::BackButton, 1}, {Qt::BackButton, 0}};
  for (const auto& c : cases) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), form->Preview->Image1->mapToGlobal(QPointF(5, 5)), c.button,
                      c.button, Qt::NoModifier);
    QApplication::sendEvent(form->Preview->Image1->viewport(), &press);
    form->Preview->FlushPreviewLoad();
    const auto rows = list->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), c.row);
  }
  EXPECT_TRUE(form->StatusText(3).startsWith("b0.jpg"));
}

}  // namespace

namespace {

TEST_F(PreviewTest, ExportWritesTheAdjustedNameAndAsksBeforeReplacingIt) {
  const QString a = write("one,two.jpg", Jpeg(Solid(20, 20, Qt::red)));
  const QString b = write("<b>&x.jpg", Jpeg(Solid(20, 20, Qt::blue)));
  setFiles({a, b});
  model->setHorizontalHeaderLabels({"Name"});
  const QString out = test::freshDir("export-out");
  const QString log = out + "/messages.log";
  struct Case {
    const char* typed;
    int filter;              // 1..5
    const char* written;
    const char* existing;    // content already there, or null
    const char* answer;      // the answer to the replace question, or null when none is asked
    bool replaced;
  } cases[] = {
      {"list.htm", 5, "list.txt", nullptr, nullptr, true},
      {"again.htm", 5, "again.txt", "precious", "No", false},
      {"again.htm", 5, "again.txt", "precious", "Yes", true},
      // The name as typed exists: the suite's own question, never the file dialog's.
      {"kept.txt", 5, "kept.txt", "precious", "No", false},
      {"kept.txt", 5, "kept.txt", "precious", "Yes", true},
      {"page", 1, "page.html", nullptr, nullptr, true},
      {"table.doc", 4, "table.csv", nullptr, nullptr, true},
  };
  for (const auto& c : cases) {
    const QString target = out + "/" + c.written;
    QFile::remove(target);
    QFile::remove(log);
    if (c.existing) test::writeAll(target, c.existing);
    qputenv("KORVANA_MESSAGE_LOG", log.toUtf8());
    qputenv("KORVANA_MESSAGE_ANSWERS", c.answer ? c.answer : "");
    ResetMessageAnswerQueue();
    WhenModal watch([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return;
      dialog->selectNameFilter(viewer::ExportFilterCaptions().at(c.filter - 1));
      // Typed into the name box, as a user does.
      if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(out + "/" + c.typed);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    form->Export->SaveContent1Click();
    qunsetenv("KORVANA_MESSAGE_ANSWERS");
    qunsetenv("KORVANA_MESSAGE_LOG");
    ResetMessageAnswerQueue();
    ASSERT_TRUE(QFile::exists(target)) << c.written;
    const QByteArray bytes = test::readAll(target);
    EXPECT_EQ(bytes != QByteArray(c.existing ? c.existing : ""), c.replaced) << c.written;
    const QStringList questions = QString::fromUtf8(test::readAll(log)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(questions.size(), c.answer ? 1 : 0) << c.written;
    if (c.replaced && c.filter == 1) {
      EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE HTML>"));
      EXPECT_TRUE(bytes.contains("<td>&lt;b&gt;&amp;x.jpg</td>"));
    }
    if (c.replaced && c.filter == 4) {
      const QString sep = CurrentFormatSettings().listSeparator.left(1);
      EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFName\r\n"));
      if (sep == ",") {
        EXPECT_TRUE(bytes.contains("\"one,two.jpg\"\r\n"));
      }
    }
    if (c.replaced && c.filter == 5 && !c.existing) {
      EXPECT_EQ(bytes, QByteArray("Name\r\none,two.jpg\r\n<b>&x.jpg\r\n"));
    }
  }
  // The name as typed is never written when the rule changed it.
  EXPECT_FALSE(QFile::exists(out + "/list.htm"));
}

}  // namespace

TEST_F(PreviewTest, ThreePageTiffShowsThreeCellsAndTheThirdPageOpensFullSize) {
  const QString tif = dir + "/three.tif";
  ASSERT_TRUE(imaging::SaveImages({Solid(160, 100, Qt::red), Solid(160, 100, Qt::green), Solid(200, 100, Qt::blue)}, tif));
  setFiles({tif});
  preview({0});
  form->Preview->MultipageView1Click();
  auto* strip = form->findChild<QDockWidget*>("MultipageviewForm1");
  ASSERT_TRUE(strip && strip->isVisible());
  auto* frames = strip->findChild<MultiImageView*>("ImageEnMView1");
  ASSERT_EQ(frames->imageCount(), 3);
  // The cells get their pictures from the workers; the texts are there at once.
  EXPECT_EQ(frames->imageTopText(2), "Image 2");
  ASSERT_TRUE(WaitForFrames(frames));
  EXPECT_EQ(frames->imageInfoText(2), "200 x 100");
  // A click on the third cell shows page 3 in the preview; a double click there opens it full size.
  QTest::mouseClick(frames->viewport(), Qt::LeftButton, {}, frames->cellRectInView(2).center());
  settle();
  ASSERT_TRUE(form->Preview->Image1->hasImage());
  EXPECT_TRUE(Near(form->Preview->Image1->image().pixelColor(5, 5), Qt::blue));
  QColor shown;
  QSize shownSize;
  WhenModal watch([&](QWidget* modal) {
    auto* view = modal->findChild<ImageView*>("Image1");
    if (view && view->hasImage()) {
      shown = view->image().pixelColor(10, 10);
      shownSize = view->image().size();
    }
  });
  form->Preview->Image1DblClick();
  EXPECT_TRUE(Near(shown, Qt::blue)) << shown.name().toStdString();
  EXPECT_EQ(shownSize, QSize(200, 100));
}

// "Image Info" and "Multipage View" of the full-size window put the pane into that window, docked
// at its side with the option on and floating over it with the option off; closing the window
// gives the pane back to the main window's dock area, closed.
TEST_F(PreviewTest, FullSizeWindowHostsThePanesAndGivesThemBack) {
  const QString tif = dir + "/three.tif";
  ASSERT_TRUE(imaging::SaveImages({Solid(160, 100, Qt::red), Solid(160, 100, Qt::green), Solid(160, 100, Qt::blue)}, tif));
  setFiles({tif});
  struct Case {
    const char* item;
    const char* button;
    const char* pane;
    const char* panel;
    Qt::DockWidgetArea side;
    bool dockable;
  };
  const Case cases[] = {{"ImageInfo2", "ImageInfo1", "ImageInfoForm", "RightDockPanel", Qt::RightDockWidgetArea, true},
                        {"MultipageView2", "Multipageview1", "MultipageviewForm1", "LeftDockPanel", Qt::LeftDockWidgetArea, true},
                        {"ImageInfo2", "ImageInfo1", "ImageInfoForm", "RightDockPanel", Qt::RightDockWidgetArea, false},
                        {"MultipageView2", "Multipageview1", "MultipageviewForm1", "LeftDockPanel", Qt::LeftDockWidgetArea, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pane) + (c.dockable ? " docked" : " floating"));
    ViewerOptionValues().SetImageInfoandMultipageViewDockable(c.dockable);
    preview({0});
    bool enabled = false, inside = false, docked = false, pressed = false, shown = false, floating = false;
    bool toggledOff = false;
    QDockWidget* pane = nullptr;
    WhenModal watch([&](QWidget* modal) {
      auto* big = qobject_cast<viewer::TBigPicture*>(modal);
      if (!big) return;
      auto* item = big->findChild<QAction*>(c.item);
      enabled = item && item->isEnabled();
      if (!enabled) return;
      item->trigger();
      settle();
      pane = form->findChild<QDockWidget*>(c.pane);
      if (!pane) return;
      shown = pane->isVisible();
      inside = pane->window() == big || pane->parentWidget() == big;
      docked = pane->parentWidget() == big->findChild<QWidget*>(c.panel) && pane->width() > 0;
      floating = pane->isFloating();
      pressed = big->findChild<QToolButton*>(c.button)->isChecked() && item->isChecked();
      // The command again closes it and releases the button; a third time shows it again.
      item->trigger();
      settle();
      toggledOff = !pane->isVisible() && !big->findChild<QToolButton*>(c.button)->isChecked() && !item->isChecked();
      item->trigger();
      settle();
    });
    form->Preview->Image1DblClick();
    settle();
    ASSERT_TRUE(enabled) << "the command is enabled for a readable picture";
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(inside) << "the pane shows in the full-size window";
    EXPECT_EQ(docked, c.dockable);
    EXPECT_EQ(floating, !c.dockable);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(toggledOff);
    EXPECT_EQ(pane->parentWidget(), form.get()) << "the pane is the main window's again";
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(form->dockWidgetArea(pane), c.side);
    auto* big = form->Preview->FullSizeWindow();
    EXPECT_FALSE(big->findChild<QToolButton*>(c.button)->isChecked());
    // The main window's own command docks it there as before.
    if (c.dockable) {
      if (QString(c.pane) == "ImageInfoForm") form->Preview->ImageInfo1Click();
      else form->Preview->MultipageView1Click();
      settle();
      EXPECT_TRUE(pane->isVisible());
      EXPECT_FALSE(pane->isFloating());
      EXPECT_EQ(pane->window(), form.get());
      if (QString(c.pane) == "ImageInfoForm") form->Preview->ImageInfo1Click();
      else form->Preview->MultipageView1Click();
      settle();
      EXPECT_FALSE(pane->isVisible());
    }
  }
}

// With the strip showing, the full-size window's steps go through its frames, staying at the ends.
TEST_F(PreviewTest, FullSizeWindowStepsThroughTheStripsFrames) {
  const QString tif = dir + "/three.tif";
  ASSERT_TRUE(imaging::SaveImages({Solid(160, 100, Qt::red), Solid(160, 100, Qt::green), Solid(200, 100, Qt::blue)}, tif));
  const QString other = dir + "/zz.png";
  ASSERT_TRUE(Solid(50, 50, Qt::white).save(other));
  setFiles({tif, other});
  ViewerOptionValues().SetImageInfoandMultipageViewDockable(true);
  preview({0});
  std::vector<QColor> seen;
  std::vector<int> selected;
  WhenModal watch([&](QWidget* modal) {
    auto* big = qobject_cast<viewer::TBigPicture*>(modal);
    if (!big) return;
    auto record = [&] {
      settle();
      seen.push_back(big->Image1->hasImage() ? big->Image1->image().pixelColor(5, 5) : QColor());
      selected.push_back(form->Preview->MultipageStrip()->ImageEnMView1->selectedImage());
    };
    big->findChild<QAction*>("MultipageView2")->trigger();
    ASSERT_TRUE(WaitForFrames(form->Preview->MultipageStrip()->ImageEnMView1));
    record();
    QTest::keyClick(big, Qt::Key_Down);
    record();
    big->NextImageExecute();
    record();
    big->NextImageExecute();  // at the last frame: stays
    record();
    QTest::keyClick(big, Qt::Key_Up);
    record();
  });
  form->Preview->Image1DblClick();
  const std::vector<QColor> want = {Qt::red, Qt::green, Qt::blue, Qt::blue, Qt::green};
  const std::vector<int> wantSelected = {0, 1, 2, 2, 1};
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(Near(seen[i], want[i])) << i << " " << seen[i].name().toStdString();
  EXPECT_EQ(selected, wantSelected);
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.front().row(), 0) << "the list never moved on to the next file";
}
