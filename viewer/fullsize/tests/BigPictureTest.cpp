// The full-size window on the offscreen platform with two monitors of different size and PPI: the
// monitor it opens on and the fit measured there, the zoom steps, the steps through a list with a
// folder, an archive and a video, the way back, the Go To commands, and ratings written to the file
// shown only.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/ImageMetadata.h"
#include "shared/windows/MonitorWindow.h"
#include "tests/support/TestEnv.h"
#include "viewer/fullsize/BigPicture.h"
#include "viewer/options/store/OptionValues.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

// Before main: monitor 0 1920 x 1080 at 96 PPI, monitor 1 1280 x 1024 at 144 PPI to its right.
const bool kScreensConfigured = [] {
  const QString config = QDir::tempPath() + QStringLiteral("/korvana-bigpicture-screens-%1.json").arg(::getpid());
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(R"({"screens": [
      {"name": "First", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "Second", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit().constData(), 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  return true;
}();

QString WriteJpeg(const QString& path, QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  EXPECT_TRUE(image.save(path, "JPEG"));
  return path;
}

TFullSizePicture PictureOf(const QString& path) {
  TFullSizePicture p;
  p.image = QImage(path);
  p.path = path;
  p.fileSize = p.image.size();
  p.isJpeg = path.endsWith(".jpg");
  p.fileText = QFileInfo(path).fileName();
  return p;
}

// A main list of the test's own: entries, a selection and what the window asked of it.
struct FakeList {
  std::vector<StepEntry> entries;
  int selected = 0;
  QList<int> returned;
  int hides = 0;
  bool exits = false;
  void Connect(TBigPicture& w) {
    w.Host.listEntries = [this] { return entries; };
    w.Host.listStart = [this] { return selected; };
    w.Host.listSelect = [this](int i) { selected = i; };
    w.Host.returnToMain = [this](int node) { returned << node; };
    w.Host.load = [](const QString& path, QSize) { return PictureOf(path); };
    w.Host.exitsWithWindow = [this] { return exits; };
    w.Host.hideMain = [this] { ++hides; };
    w.Host.selectedPaths = [this] {
      QStringList all;
      for (const StepEntry& e : entries) all << e.path;
      return all;  // the whole list counts as selected: only the shown file may be written
    };
  }
};

// Runs check while the window shows picture modally, then closes it with Esc.
void WhileShown(TBigPicture& w, const TFullSizePicture& picture, const std::function<void()>& check) {
  bool ran = false;
  QTimer::singleShot(0, &w, [&] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    check();
    ran = true;
    QTest::keyClick(&w, Qt::Key_Escape);
    if (w.isVisible()) w.reject();
  });
  w.ShowPicture(picture);
  EXPECT_TRUE(ran);
}

class BigPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kScreensConfigured);
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    dir = test::freshDir("bigpicture");
    ViewerOptionValues().SetAutoFitSmallImagesForFullScreen(false);
  }
  // An owner window on monitor index.
  std::unique_ptr<QWidget> OwnerOn(int index) {
    auto owner = std::make_unique<QWidget>();
    const QRect screen = QGuiApplication::screens().at(index)->geometry();
    owner->setGeometry(screen.x() + 50, screen.y() + 50, 400, 300);
    owner->show();
    return owner;
  }
  QString dir;
};

}  // namespace

TEST_F(BigPictureTest, FullScreenOpensOnTheOwnersMonitorAndFitsToIt) {
  // 1600 x 1000 fits inside monitor 0 (shown at 100 %) but not inside monitor 1 (shrunk).
  const QString photo = WriteJpeg(dir + "/wide.jpg", {1600, 1000}, qRgb(200, 120, 40));
  struct Case {
    int monitor;
    bool shrunk;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.monitor);
    auto owner = OwnerOn(c.monitor);
    TBigPicture w(owner.get());
    FakeList list;
    list.Connect(w);
    w.FullScreenView1Click();
    WhileShown(w, PictureOf(photo), [&] {
      EXPECT_EQ(w.Monitor(), c.monitor);
      EXPECT_TRUE(w.FullScreenShown());
      EXPECT_EQ(w.geometry(), QGuiApplication::screens().at(c.monitor)->geometry());
      EXPECT_FALSE(w.ToolBar1->isVisible());
      if (c.shrunk) {
        EXPECT_LT(w.Image1->zoom(), 100);
        EXPECT_TRUE(w.CustomZoom1->isChecked());
      } else {
        EXPECT_DOUBLE_EQ(w.Image1->zoom(), 100);
        EXPECT_TRUE(w.findChild<QAction*>("N1002")->isChecked());
      }
      EXPECT_EQ(w.StatusPanel[2]->text(), "wide.jpg");
    });
  }
}

TEST_F(BigPictureTest, ZoomStepsThroughTheLadder) {
  const QString photo = WriteJpeg(dir + "/small.jpg", {64, 48}, qRgb(10, 20, 30));
  auto owner = OwnerOn(0);
  TBigPicture w(owner.get());
  WhileShown(w, PictureOf(photo), [&] {
    auto checked = [&] {
      for (const char* name : {"N16001", "N1001", "N7001", "N6001", "N5001", "N4001", "N3001", "N2001", "N1501",
                               "N1002", "N751", "N501", "N401", "N301", "N201", "N101", "N51"})
        if (w.findChild<QAction*>(name)->isChecked()) return QString(name);
      return w.CustomZoom1->isChecked() ? QString("CustomZoom1") : QString();
    };
    EXPECT_EQ(checked(), "N1002");
    struct Step {
      bool in;
      double zoom;
      const char* item;
    };
    const Step steps[] = {{true, 150, "N1501"}, {true, 200, "N2001"}, {false, 150, "N1501"}, {false, 100, "N1002"},
                          {false, 75, "N751"}};
    for (const Step& s : steps) {
      QTest::keyClick(w.Image1, s.in ? Qt::Key_Plus : Qt::Key_Minus);
      EXPECT_DOUBLE_EQ(w.Image1->zoom(), s.zoom);
      EXPECT_EQ(checked(), s.item);
      EXPECT_EQ(w.StatusPanel[1]->text(), QString("Zoom: %1 %").arg(int(s.zoom)));
    }
    w.findChild<QAction*>("N16001")->trigger();
    w.FullScreenZoomInStep();
    EXPECT_DOUBLE_EQ(w.Image1->zoom(), 1600);  // stays
    // Dragging the bar gives a custom zoom; a step then moves the bar by one.
    w.GaugeBar2->setValue(333);
    EXPECT_EQ(checked(), "CustomZoom1");
    EXPECT_EQ(w.CustomZoom1->text(), "Custom: 333 %");
    w.FullScreenZoomInStep();
    EXPECT_EQ(w.GaugeBar2->value(), 334);
    EXPECT_DOUBLE_EQ(w.Image1->zoom(), 334);
  });
}

TEST_F(BigPictureTest, StepsThroughTheListAndHandsTheLastShownBack) {
  const QString a = WriteJpeg(dir + "/a.jpg", {64, 48}, qRgb(255, 0, 0));
  const QString b = WriteJpeg(dir + "/b.jpg", {32, 48}, qRgb(0, 255, 0));
  QDir(dir).mkdir("sub");
  FakeList list;
  list.entries = {{a, false, true}, {b, false, true}, {dir + "/clip.mpg", false, false}, {dir + "/sub", true, false}};
  auto owner = OwnerOn(0);
  TBigPicture w(owner.get());
  list.Connect(w);
  WhileShown(w, PictureOf(a), [&] {
    EXPECT_EQ(w.CurrentNode, -1);
    QTest::keyClick(&w, Qt::Key_Down);
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(w.Shown().path, b);
    EXPECT_EQ(w.Image1->image().size(), QSize(32, 48));
    QTest::keyClick(&w, Qt::Key_Space);  // the video: blanked, named
    EXPECT_EQ(list.selected, 2);
    EXPECT_FALSE(w.Image1->hasImage());
    EXPECT_EQ(w.StatusPanel[2]->text(), "clip.mpg");
    QTest::keyClick(&w, Qt::Key_Down);  // the folder: back on the item shown
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(w.CurrentNode, 2);
    QTest::keyClick(&w, Qt::Key_Up);
    QTest::keyClick(&w, Qt::Key_Backspace);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(w.Shown().path, a);
    QTest::keyClick(&w, Qt::Key_Up);  // the first item: nothing
    EXPECT_EQ(list.selected, 0);
    QTest::keyClick(&w, Qt::Key_Down);
  });
  EXPECT_EQ(list.returned, QList<int>{1});
  EXPECT_EQ(list.hides, 0);
  EXPECT_FALSE(w.Image1->hasImage());
}

TEST_F(BigPictureTest, OnlyAFileStartInTheExitModeHidesTheMainWindow) {
  const QString a = WriteJpeg(dir + "/a.jpg", {16, 16}, qRgb(1, 2, 3));
  for (bool exits : {true, false}) {
    FakeList list;
    list.exits = exits;
    list.entries = {{a, false, true}};
    auto owner = OwnerOn(0);
    TBigPicture w(owner.get());
    list.Connect(w);
    WhileShown(w, PictureOf(a), [] {});
    EXPECT_EQ(list.hides, exits ? 1 : 0);
    EXPECT_EQ(list.returned.size(), exits ? 0 : 1);
    if (!exits) {
      EXPECT_EQ(list.returned.value(0), -1);  // one item: nothing to re-select
    }
  }
}

TEST_F(BigPictureTest, RatingsAndLabelsWriteOnlyTheShownFile) {
  const QString a = WriteJpeg(dir + "/rate-a.jpg", {16, 16}, qRgb(1, 2, 3));
  const QString b = WriteJpeg(dir + "/rate-b.jpg", {16, 16}, qRgb(4, 5, 6));
  FakeList list;
  list.entries = {{a, false, true}, {b, false, true}};
  auto owner = OwnerOn(0);
  TBigPicture w(owner.get());
  list.Connect(w);
  WhileShown(w, PictureOf(a), [&] {
    w.findChild<QAction*>("N4Good1")->trigger();
    w.findChild<QAction*>("Work1")->trigger();
  });
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(a).rating, 4);
  EXPECT_EQ(imaging::ReadRatingAndColorLabel(a).userComment.trimmed(), "Work");
  EXPECT_NE(imaging::ReadRatingAndColorLabel(b).rating, 4);
  EXPECT_TRUE(imaging::ReadRatingAndColorLabel(b).userComment.trimmed().isEmpty());
}

TEST_F(BigPictureTest, GoToMonitorCommands) {
  const QString a = WriteJpeg(dir + "/go.jpg", {1600, 1000}, qRgb(9, 9, 9));
  auto owner = OwnerOn(0);
  TBigPicture w(owner.get());
  WhileShown(w, PictureOf(a), [&] {
    EXPECT_EQ(MonitorCount(), 2);
    EXPECT_TRUE(w.GoToButton->isEnabled());
    EXPECT_TRUE(w.GoTo2ndMonitor->isEnabled());
    w.GoTo1stMonitorClick();  // already there: nothing
    EXPECT_EQ(w.Monitor(), 0);
    w.GoTo2ndMonitor->trigger();
    EXPECT_EQ(w.Monitor(), 1);
    EXPECT_TRUE(QGuiApplication::screens().at(1)->geometry().contains(w.geometry().center()));
    // Shrink to fit on the smaller monitor shrinks the picture that fitted monitor 0.
    EXPECT_LT(w.Image1->zoom(), 100);
    w.GoTo1stMonitorClick();
    EXPECT_EQ(w.Monitor(), 0);
    EXPECT_TRUE(QGuiApplication::screens().at(0)->geometry().contains(w.geometry().center()));
  });
}
