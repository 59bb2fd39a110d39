#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "platform/imageview/ImageView.h"

using namespace korvana;

namespace {

// 2 x 2 blocks of red, green / blue, yellow, each block `block` pixels wide.
QImage Quadrants(int block) {
  QImage img(2 * block, 2 * block, QImage::Format_RGB32);
  QPainter p(&img);
  p.fillRect(0, 0, block, block, Qt::red);
  p.fillRect(block, 0, block, block, Qt::green);
  p.fillRect(0, block, block, block, Qt::blue);
  p.fillRect(block, block, block, block, Qt::yellow);
  return img;
}

QImage Checker(int size) {
  QImage img(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) img.setPixel(x, y, ((x + y) & 1) ? 0xFFFFFFFF : 0xFF000000);
  return img;
}

// A view of a fixed client size, no scroll bars, shown (offscreen) so that it paints.
struct Fixture {
  explicit Fixture(QSize client = {40, 40}) {
    view.setScrollBarsVisible(false);
    view.resize(client);
    view.setBackgroundColor(QColor(10, 20, 30));
    view.show();
    QApplication::processEvents();
  }
  QImage grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  ImageView view;
};

void SendWheel(QWidget* w, int delta) {
  const QPointF pos(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent ev(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &ev);
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent ev(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}

}  // namespace

TEST(ImageViewPaint, DrawsKnownPixelsAtAKnownZoom) {
  struct Case {
    double zoom;
    bool center;
    QPoint origin;  // where the picture's top-left lands in the 40 x 40 view
  };
  // 4 x 4 picture: 500 % is 20 x 20, centred at (10, 10) or drawn from (0, 0); 1000 % fills the view.
  const Case cases[] = {{500, true, {10, 10}}, {500, false, {0, 0}}, {1000, true, {0, 0}}};
  for (const Case& c : cases) {
    Fixture f;
    f.view.setZoomFilter(ZoomFilter::Nearest);
    f.view.setCenter(c.center);
    f.view.setImage(Quadrants(2));
    f.view.setZoom(c.zoom);
    const QImage shot = f.grab();
    const int block = int(2 * c.zoom / 100);
    const QPoint o = c.origin;
    EXPECT_EQ(QColor(shot.pixel(o + QPoint(1, 1))), QColor(Qt::red)) << c.zoom;
    EXPECT_EQ(QColor(shot.pixel(o + QPoint(block + 1, 1))), QColor(Qt::green)) << c.zoom;
    EXPECT_EQ(QColor(shot.pixel(o + QPoint(1, block + 1))), QColor(Qt::blue)) << c.zoom;
    EXPECT_EQ(QColor(shot.pixel(o + QPoint(2 * block - 1, 2 * block - 1))), QColor(Qt::yellow)) << c.zoom;
    // The block edges fall exactly where the zoom puts them.
    EXPECT_EQ(QColor(shot.pixel(o + QPoint(block - 1, 0))), QColor(Qt::red)) << c.zoom;
    EXPECT_EQ(QColor(shot.pixel(o + QPoint(block, 0))), QColor(Qt::green)) << c.zoom;
    if (c.zoom == 500) {
      const QPoint outside = c.center ? QPoint(2, 2) : QPoint(35, 35);
      EXPECT_EQ(QColor(shot.pixel(outside)), QColor(10, 20, 30)) << "background";
    }
  }
}

TEST(ImageViewPaint, ScrolledViewShowsTheOffsetPart) {
  Fixture f;
  f.view.setZoomFilter(ZoomFilter::None);
  f.view.setImage(Quadrants(40));  // 80 x 80 at 100 % in a 40 x 40 view
  f.view.setZoom(100);
  f.view.setViewOffset({40, 40});
  EXPECT_EQ(f.view.viewOffset(), QPoint(40, 40));
  EXPECT_EQ(f.view.visibleBitmapRect(), QRect(40, 40, 40, 40));
  const QImage shot = f.grab();
  EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::yellow));
  EXPECT_EQ(QColor(shot.pixel(39, 39)), QColor(Qt::yellow));
  f.view.setViewOffset({500, -3});  // clamped
  EXPECT_EQ(f.view.viewOffset(), QPoint(40, 0));
}

TEST(ImageViewPaint, SmoothingFilterAveragesAndFastFilterPicks) {
  // A one-pixel checker reduced to 10 %: picking pixels gives pure black or white, the smoothing
  // filter gives mid grey.
  struct Case {
    ZoomFilter filter;
    bool grey;
  };
  for (const Case& c : {Case{ZoomFilter::Nearest, false}, Case{ZoomFilter::None, false},
                        Case{ZoomFilter::FastLinear, true}, Case{ZoomFilter::Lanczos3, true}}) {
    Fixture f;
    f.view.setZoomFilter(c.filter);
    f.view.setImage(Checker(400));
    f.view.setZoom(10);
    const int v = qGray(f.grab().pixel(20, 20));
    if (c.grey) EXPECT_NEAR(v, 128, 12) << ZoomFilterName(c.filter).toStdString();
    else EXPECT_TRUE(v < 5 || v > 250) << ZoomFilterName(c.filter).toStdString() << " " << v;
  }
}

TEST(ImageViewPaint, DelayedFilteringPaintsFastThenSmooth) {
  Fixture f;
  f.view.setZoomFilter(ZoomFilter::FastLinear);
  f.view.setDelayZoomFilter(true);
  f.view.setZoomFilterDelay(50);
  f.view.setImage(Checker(400));
  f.view.setZoom(10);
  const int fast = qGray(f.grab().pixel(20, 20));
  EXPECT_TRUE(f.view.paintedFast());
  EXPECT_TRUE(fast < 5 || fast > 250) << fast;
  QTest::qWait(200);
  const int smooth = qGray(f.grab().pixel(20, 20));
  EXPECT_FALSE(f.view.paintedFast());
  EXPECT_NEAR(smooth, 128, 12);
  // A new picture at the same zoom is drawn fast first too.
  f.view.setImage(Checker(400));
  f.grab();
  EXPECT_TRUE(f.view.paintedFast());
  QTest::qWait(200);
  f.grab();
  EXPECT_FALSE(f.view.paintedFast());
}

TEST(ImageViewPaint, LargeReductionKeepsOnlyTheVisibleRegionAndStillDrawsRight) {
  // 4200 x 4200 at 99 % would be a 69 MB reduced copy: the view reduces the visible region only.
  Fixture f({200, 100});
  f.view.setZoomFilter(ZoomFilter::Lanczos3);
  QImage big(4200, 4200, QImage::Format_RGB32);
  big.fill(Qt::blue);
  QPainter(&big).fillRect(2000, 2000, 2200, 2200, Qt::red);
  f.view.setImage(big);
  f.view.setZoom(99);
  for (QPoint off : {QPoint(0, 0), QPoint(1930, 1930), QPoint(4000, 4000)}) {
    f.view.setViewOffset(off);
    const QImage shot = f.grab();
    const QPoint o = f.view.viewOffset();
    // Bitmap x under view x: (o.x + x) / 0.99.
    for (QPoint vp : {QPoint(5, 5), QPoint(195, 95), QPoint(100, 50)}) {
      const QPointF b = f.view.viewToBitmap(vp);
      if (std::abs(b.x() - 2000) < 3 || std::abs(b.y() - 2000) < 3) continue;  // edge pixels blend
      const bool red = b.x() > 2000 && b.y() > 2000;
      const QColor got(shot.pixel(vp));
      EXPECT_EQ(got, red ? QColor(Qt::red) : QColor(Qt::blue)) << o.x() << "," << o.y() << " " << vp.x();
    }
  }
}

TEST(ImageViewHooks, BackBufferHookDrawsOverThePicture) {
  Fixture f;
  f.view.setImage(Quadrants(20));
  f.view.setZoom(100);
  int calls = 0;
  QObject::connect(&f.view, &ImageView::drawBackBuffer, [&](QPainter* p) {
    ++calls;
    p->fillRect(0, 0, 6, 6, Qt::magenta);
  });
  const QImage shot = f.grab();
  EXPECT_GE(calls, 1);
  EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(Qt::magenta));
  EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(Qt::red));
}

TEST(ImageViewHooks, PaintLockDefersRepaintsUntilTheLastUnlock) {
  Fixture f;
  f.view.setImage(Quadrants(20));
  int paints = 0;
  QObject::connect(&f.view, &ImageView::drawBackBuffer, [&](QPainter*) { ++paints; });
  QApplication::processEvents();
  paints = 0;
  f.view.lockPaint();
  f.view.lockPaint();
  f.view.setZoom(200);
  f.view.setBackgroundColor(Qt::white);
  QApplication::processEvents();
  EXPECT_EQ(paints, 0);
  f.view.unlockPaint();
  QApplication::processEvents();
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(f.view.paintLockCount(), 1);
  f.view.unlockPaint();
  QApplication::processEvents();
  EXPECT_EQ(paints, 1);
  f.view.unlockPaint();  // an extra unlock does not go negative
  EXPECT_EQ(f.view.paintLockCount(), 0);
}

TEST(ImageViewZoom, AutoShrinkFitAndLadder) {
  struct Case {
    QSize image;
    QSize client;
    double shrunk;  // zoom with automatic shrinking
    double fitted;  // zoom of fit(true)
  };
  const Case cases[] = {
      {{400, 300}, {200, 200}, 50, 50},
      {{100, 50}, {200, 200}, 100, 200},
      {{4000, 3000}, {800, 600}, 20, 20},
      {{300, 200}, {800, 600}, 100, 800.0 / 3},
  };
  for (const Case& c : cases) {
    Fixture f(c.client);
    f.view.setAutoShrink(true);
    QImage img(c.image, QImage::Format_RGB32);
    img.fill(Qt::gray);
    f.view.setImage(img);
    EXPECT_NEAR(f.view.zoom(), c.shrunk, 1e-9);
    f.view.fit(true);
    EXPECT_FALSE(f.view.autoShrink());
    EXPECT_NEAR(f.view.zoom(), c.fitted, 1e-9);
  }
  // Automatic shrinking follows the view's size; an explicit zoom switches it off.
  Fixture f({200, 200});
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::gray);
  f.view.setImage(img);
  f.view.setAutoShrink(true);
  EXPECT_DOUBLE_EQ(f.view.zoom(), 50);
  f.view.resize(100, 100);
  EXPECT_DOUBLE_EQ(f.view.zoom(), 25);
  f.view.setZoom(75);
  EXPECT_FALSE(f.view.autoShrink());
  f.view.resize(300, 300);
  EXPECT_DOUBLE_EQ(f.view.zoom(), 75);

  QSignalSpy in(&f.view, &ImageView::zoomedIn);
  QSignalSpy out(&f.view, &ImageView::zoomedOut);
  f.view.zoomIn();
  EXPECT_DOUBLE_EQ(f.view.zoom(), 100);
  f.view.zoomOut();
  f.view.zoomOut();
  EXPECT_DOUBLE_EQ(f.view.zoom(), 50);
  ASSERT_EQ(in.count(), 1);
  EXPECT_DOUBLE_EQ(in.at(0).at(0).toDouble(), 100);
  EXPECT_EQ(out.count(), 2);
}

TEST(ImageViewZoom, ZoomAtCentresOrKeepsThePoint) {
  Fixture f({100, 100});
  QImage img(1000, 1000, QImage::Format_RGB32);
  img.fill(Qt::gray);
  f.view.setImage(img);
  f.view.setZoom(10);  // 100 x 100: the whole picture
  f.view.zoomAt(200, {30, 70}, false);
  EXPECT_NEAR(f.view.bitmapToView({300, 700}).x(), 30, 1);
  EXPECT_NEAR(f.view.bitmapToView({300, 700}).y(), 70, 1);
  f.view.setZoom(10);
  f.view.zoomAt(200, {30, 70}, true);
  EXPECT_NEAR(f.view.bitmapToView({300, 700}).x(), 50, 1);
  EXPECT_NEAR(f.view.bitmapToView({300, 700}).y(), 50, 1);
}

TEST(ImageViewInput, WheelGoesToHandlersFirstThenToTheWheelAction) {
  struct Case {
    ImageView::WheelAction action;
    bool consume;
    bool inverted;
    int delta;
    double zoomAfter;
    int ups;
    int downs;
  };
  const Case cases[] = {
      {ImageView::WheelAction::Zoom, false, false, 120, 150, 1, 0},
      {ImageView::WheelAction::Zoom, false, false, -120, 75, 0, 1},
      {ImageView::WheelAction::Zoom, false, true, 120, 75, 0, 1},
      {ImageView::WheelAction::Zoom, true, false, 120, 100, 1, 0},
      {ImageView::WheelAction::None, false, false, 240, 100, 2, 0},
      {ImageView::WheelAction::Zoom, false, false, 60, 100, 0, 0},  // half a notch: nothing yet
  };
  for (const Case& c : cases) {
    Fixture f({100, 100});
    f.view.setImage(Quadrants(100));
    f.view.setZoom(100);
    f.view.setWheelAction(c.action);
    f.view.setWheelInverted(c.inverted);
    int ups = 0, downs = 0;
    QObject::connect(&f.view, &ImageView::wheelUp, [&](QWheelEvent*, bool* h) { ++ups; *h = c.consume; });
    QObject::connect(&f.view, &ImageView::wheelDown, [&](QWheelEvent*, bool* h) { ++downs; *h = c.consume; });
    SendWheel(f.view.viewport(), c.delta);
    EXPECT_DOUBLE_EQ(f.view.zoom(), c.zoomAfter) << c.delta;
    EXPECT_EQ(ups, c.ups) << c.delta;
    EXPECT_EQ(downs, c.downs) << c.delta;
  }
}

TEST(ImageViewInput, DragScrollsAndAStillPressIsAClick) {
  Fixture f({100, 100});
  f.view.setImage(Quadrants(200));  // 400 x 400
  f.view.setZoom(100);
  f.view.setViewOffset({0, 0});
  QSignalSpy clicks(&f.view, &ImageView::clicked);
  QWidget* vp = f.view.viewport();
  SendMouse(vp, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, {20, 30}, Qt::NoButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.view.viewOffset(), QPoint(30, 20));
  EXPECT_EQ(clicks.count(), 0);
  SendMouse(vp, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(f.view.viewOffset(), QPoint(30, 20));

  // A handler that consumes the press stops the drag.
  QObject::connect(&f.view, &ImageView::mouseDown, [](QMouseEvent*, bool* h) { *h = true; });
  SendMouse(vp, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.view.viewOffset(), QPoint(30, 20));
}

TEST(ImageViewInput, SelectionZoomFillsTheViewWithTheRectangle) {
  Fixture f({100, 100});
  QImage img(1000, 1000, QImage::Format_RGB32);
  img.fill(Qt::gray);
  f.view.setImage(img);
  f.view.setZoom(100);
  f.view.setMouseInteract(ImageView::SelectZoom);
  QSignalSpy in(&f.view, &ImageView::zoomedIn);
  const QPointF bmpCentre = f.view.viewToBitmap({45, 52.5});
  QWidget* vp = f.view.viewport();
  SendMouse(vp, QEvent::MouseButtonPress, {20, 40}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, {69, 64}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(f.view.selectionRect(), QRect(QPoint(20, 40), QPoint(69, 64)));
  SendMouse(vp, QEvent::MouseButtonRelease, {69, 64}, Qt::LeftButton, Qt::NoButton);
  EXPECT_DOUBLE_EQ(f.view.zoom(), 200);  // 50 x 25 view pixels at 100 % -> limited by the width
  ASSERT_EQ(in.count(), 1);
  EXPECT_TRUE(f.view.selectionRect().isEmpty());
  EXPECT_NEAR(f.view.bitmapToView(bmpCentre).x(), 50, 1);
  EXPECT_NEAR(f.view.bitmapToView(bmpCentre).y(), 50, 1);
}

TEST(ImageViewInput, KeysReachHandlersAndUnconsumedArrowsScroll) {
  Fixture f({100, 100});
  f.view.setImage(Quadrants(200));
  f.view.setZoom(100);
  QStringList pressed;
  bool consumeArrows = true;
  QObject::connect(&f.view, &ImageView::keyPress, [&](QKeyEvent* e, bool*) { pressed << e->text(); });
  QObject::connect(&f.view, &ImageView::keyDown, [&](QKeyEvent* e, bool* h) {
    if (e->key() == Qt::Key_Right) *h = consumeArrows;
  });
  QTest::keyClick(&f.view, Qt::Key_Plus, Qt::NoModifier);
  QTest::keyClick(&f.view, Qt::Key_Minus, Qt::NoModifier);
  EXPECT_EQ(pressed, QStringList({"+", "-"}));
  QTest::keyClick(&f.view, Qt::Key_Right);
  EXPECT_EQ(f.view.viewOffset().x(), 0);
  consumeArrows = false;
  QTest::keyClick(&f.view, Qt::Key_Right);
  EXPECT_GT(f.view.viewOffset().x(), 0);
}
