#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/Imaging.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QImage Solid(QSize size, QColor c) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// A strip as the multi-page windows set it up: 140 x 140 cells, gaps 3 above and below, none at the
// left, a red selection frame 3 pixels wide, single selection.
struct Strip {
  explicit Strip(QSize client = {350, 320}) {
    view.setThumbSize(140, 140);
    view.setGaps(0, 3, 3);
    view.setSelectionFrame(3, Qt::red);
    view.setBackgroundColor(QColor(240, 240, 240));
    view.setThumbnailBackground(QColor(240, 240, 240), QColor(240, 240, 240));
    view.setTextBackgroundColor(QColor(255, 255, 232));
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(client);
    view.show();
    QApplication::processEvents();
  }
  QImage grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  void click(int index, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint at = view.cellRectInView(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, mods, at);
  }
  MultiImageView view;
};

}  // namespace

TEST(MultiImageView, FramesWithTextsPaintAndSelectByClick) {
  Strip s;
  const QColor colours[] = {Qt::blue, Qt::green, Qt::magenta};
  for (int i = 0; i < 3; ++i) {
    s.view.appendImage(Solid({200, 100}, colours[i]));
    s.view.setImageTopText(i, QString("Image %1").arg(i));
    s.view.setImageInfoText(i, "200 x 100");
    s.view.setImageBottomText(i, "pages.tif");
  }
  QSignalSpy select(&s.view, &MultiImageView::imageSelect);
  QSignalSpy current(&s.view, &MultiImageView::currentChanged);
  s.click(2);
  ASSERT_EQ(select.count(), 1);
  EXPECT_EQ(select.at(0).at(0).toInt(), 2);
  EXPECT_EQ(s.view.selectedImage(), 2);
  EXPECT_EQ(current.count(), 1);
  const QImage shot = s.grab();
  for (int i = 0; i < 3; ++i) {
    const QRect cell = s.view.cellRectInView(i);
    // The picture (fitted, so 140 wide) sits in the middle of the cell.
    EXPECT_EQ(QColor(shot.pixel(cell.center())), colours[i]) << i;
    // The top text row has the text background.
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 5, cell.top() + 5)), QColor(255, 255, 232)) << i;
    // Only the selected cell has the red frame.
    const QColor edge(shot.pixel(cell.left() + 1, cell.center().y()));
    EXPECT_EQ(edge == QColor(Qt::red), i == 2) << i;
  }
  // A silent selection changes the current index but raises no select event.
  s.view.setSelectedImage(0);
  EXPECT_EQ(select.count(), 1);
  EXPECT_EQ(s.view.selectedImage(), 0);
  EXPECT_EQ(current.count(), 2);
  EXPECT_EQ(s.view.imageSize(1), QSize(200, 100));
  EXPECT_EQ(s.view.image(1).pixelColor(0, 0), QColor(Qt::green));
}

TEST(MultiImageView, SingleAndMultipleSelection) {
  struct Case {
    bool multi;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
    QList<int> selected;
  };
  const Case cases[] = {
      {false, {{0, Qt::NoModifier}, {3, Qt::ControlModifier}}, {3}},
      {false, {{1, Qt::NoModifier}, {4, Qt::ShiftModifier}}, {4}},
      {true, {{0, Qt::NoModifier}, {3, Qt::ControlModifier}}, {0, 3}},
      {true, {{0, Qt::NoModifier}, {3, Qt::ControlModifier}, {0, Qt::ControlModifier}}, {3}},
      {true, {{1, Qt::NoModifier}, {4, Qt::ShiftModifier}}, {1, 2, 3, 4}},
      {true, {{1, Qt::NoModifier}, {4, Qt::ShiftModifier}, {2, Qt::NoModifier}}, {2}},
  };
  for (const Case& c : cases) {
    Strip s({450, 500});
    s.view.setMultiSelect(c.multi);
    for (int i = 0; i < 6; ++i) s.view.appendImage(Solid({50, 50}, Qt::gray));
    for (const auto& [index, mods] : c.clicks) s.click(index, mods);
    EXPECT_EQ(s.view.selectedImages(), c.selected) << c.multi;
  }
}

TEST(MultiImageView, KeysMoveTheSelectionAndHandlersCanConsumeThem) {
  Strip s({350, 500});  // two columns
  for (int i = 0; i < 5; ++i) s.view.appendImage(Solid({50, 50}, Qt::gray));
  QList<int> selects;
  QObject::connect(&s.view, &MultiImageView::imageSelect, [&](int i) { selects << i; });
  QStringList typed;
  QObject::connect(&s.view, &MultiImageView::keyPress, [&](QKeyEvent* e, bool* h) {
    if (e->text() == "+" || e->text() == "-") {
      typed << e->text();
      *h = true;
    }
  });
  s.view.setSelectedImage(0);
  QTest::keyClick(&s.view, Qt::Key_Right);
  QTest::keyClick(&s.view, Qt::Key_Down);
  QTest::keyClick(&s.view, Qt::Key_Down);  // 1 -> 3 -> 5 clamps to 4
  QTest::keyClick(&s.view, Qt::Key_Plus);
  QTest::keyClick(&s.view, Qt::Key_Home);
  QTest::keyClick(&s.view, Qt::Key_Left);   // stays at 0
  EXPECT_EQ(selects, QList<int>({1, 3, 4, 0, 0}));
  EXPECT_EQ(typed, QStringList({"+"}));
}

TEST(MultiImageView, InsertDeleteAndMoveKeepItemsAndSelectionStraight) {
  Strip s;
  const auto tops = [&] {
    QStringList t;
    for (int i = 0; i < s.view.imageCount(); ++i) t << s.view.imageTopText(i);
    return t;
  };
  for (const char* t : {"a", "b", "c", "d"}) s.view.setImageTopText(s.view.appendImage(Solid({8, 8}, Qt::gray)), t);
  s.view.setSelectedImage(2);  // c
  s.view.setImageTopText(s.view.insertImage(0, Solid({8, 8}, Qt::white)), "new");
  EXPECT_EQ(tops(), QStringList({"new", "a", "b", "c", "d"}));
  EXPECT_EQ(s.view.selectedImage(), 3);
  EXPECT_EQ(s.view.insertImage(99, Solid({8, 8}, Qt::white)), 5);  // clamped to the end
  EXPECT_TRUE(s.view.deleteImage(5));
  // Moves outside the strip are refused and lose nothing.
  EXPECT_FALSE(s.view.moveImage(0, -1));
  EXPECT_FALSE(s.view.moveImage(4, 5));
  EXPECT_FALSE(s.view.moveImage(-1, 0));
  EXPECT_EQ(tops(), QStringList({"new", "a", "b", "c", "d"}));
  EXPECT_TRUE(s.view.moveImage(3, 0));  // c to the front; the selection follows it
  EXPECT_EQ(tops(), QStringList({"c", "new", "a", "b", "d"}));
  EXPECT_EQ(s.view.selectedImage(), 0);
  EXPECT_TRUE(s.view.moveImage(0, 4));
  EXPECT_EQ(tops(), QStringList({"new", "a", "b", "d", "c"}));
  EXPECT_EQ(s.view.selectedImage(), 4);
  // Deleting the selected item hands the selection to the item now in its place (here the last).
  EXPECT_TRUE(s.view.deleteImage(4));
  EXPECT_EQ(tops(), QStringList({"new", "a", "b", "d"}));
  EXPECT_EQ(s.view.selectedImage(), 3);
  EXPECT_FALSE(s.view.deleteImage(4));
  s.view.deselect();
  EXPECT_TRUE(s.view.deleteImage(0));
  EXPECT_EQ(s.view.selectedImage(), -1);
  s.view.clear();
  EXPECT_EQ(s.view.imageCount(), 0);
}

TEST(MultiImageView, FileItemsGetThumbnailsFromTheEngineAndBadFilesAnIcon) {
  const QString dir = test::freshDir("mview");
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  QStringList paths;
  for (int i = 0; i < 3; ++i) {
    paths << dir + QString("/p%1.png").arg(i);
    ASSERT_TRUE(imaging::SaveImage(Solid({300, 150}, colours[i]), paths.back()));
  }
  paths << dir + "/broken.jpg";
  test::writeAll(paths.back(), "not a jpeg");
  ThumbnailEngine engine;
  engine.setDiskCacheSave(false);
  Strip s({500, 400});
  s.view.setThumbnailEngine(&engine);
  for (const QString& p : paths) s.view.appendFile(p);
  EXPECT_TRUE(s.view.isLoading(0));
  QApplication::processEvents();  // the view asks for its visible thumbnails
  ASSERT_TRUE(engine.waitForIdle(20000));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(s.view.isLoading(i));
    EXPECT_EQ(s.view.imageSize(i), QSize(300, 150));
    const QImage t = s.view.thumbnail(i);
    ASSERT_FALSE(t.isNull()) << i;
    EXPECT_LE(t.width(), 140);
    EXPECT_NEAR(t.pixelColor(t.width() / 2, t.height() / 2).red(), colours[i].red(), 30) << i;
  }
  EXPECT_TRUE(s.view.hasFailed(3));
  EXPECT_TRUE(s.view.thumbnail(3).isNull());
  const QImage shot = s.grab();
  EXPECT_NEAR(QColor(shot.pixel(s.view.cellRectInView(1).center())).green(), 255, 30);
  EXPECT_EQ(s.view.fileName(3), paths[3]);
}

TEST(MultiImageView, OnlyCellsNearTheVisibleOnesAreRequested) {
  const QString dir = test::freshDir("many");
  ThumbnailEngine engine;
  engine.setDiskCacheSave(false);
  engine.setDiskCacheLoad(false);
  std::atomic<int> decodes{0};
  engine.setDecoder([&](const QString&, const imaging::DecodeOptions&) {
    ++decodes;
    imaging::DecodeResult r;
    r.image = Solid({60, 40}, Qt::darkCyan);
    r.params.width = 60;
    r.params.height = 40;
    return r;
  });
  Strip s({290, 300});  // 2 columns, about 2 rows visible
  s.view.setThumbnailEngine(&engine);
  for (int i = 0; i < 200; ++i) {
    const QString p = dir + QString("/f%1.jpg").arg(i, 3, 10, QChar('0'));
    test::writeAll(p, "x");
    s.view.appendFile(p);
  }
  QApplication::processEvents();
  ASSERT_TRUE(engine.waitForIdle(20000));
  EXPECT_GE(decodes.load(), 4);
  EXPECT_LT(decodes.load(), 40);
  EXPECT_TRUE(s.view.isLoading(150));
  // Scrolling to the end asks for the cells shown there.
  s.view.setSelectedImage(199);
  QApplication::processEvents();
  ASSERT_TRUE(engine.waitForIdle(20000));
  EXPECT_FALSE(s.view.isLoading(199));
  EXPECT_FALSE(s.view.thumbnail(199).isNull());
  EXPECT_TRUE(s.view.isLoading(100));
}

TEST(MultiImageView, PlayingShowsOneFrameAtATimeWithItsDelay) {
  Strip s({200, 200});
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i) {
    s.view.appendImage(Solid({100, 100}, colours[i]));
    s.view.setImageDelay(i, 20);
  }
  QList<int> frames;
  QObject::connect(&s.view, &MultiImageView::playFrameChanged, [&](int f) { frames << f; });
  s.view.setSelectedImage(1);
  s.view.setPlaying(true);
  EXPECT_TRUE(s.view.isPlaying());
  ASSERT_EQ(frames.value(0, -1), 1);
  EXPECT_EQ(QColor(s.grab().pixel(100, 100)), QColor(Qt::green));
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() >= 4; }, 5000));
  EXPECT_EQ(frames.mid(0, 4), QList<int>({1, 2, 0, 1}));
  s.view.setPlaying(false);
  EXPECT_EQ(s.view.playFrame(), -1);
  const int seen = frames.size();
  QTest::qWait(80);
  EXPECT_EQ(frames.size(), seen);
}

TEST(MultiImageView, LargeFramesAreReducedToTheirCell) {
  Strip s;
  QImage big(2000, 1000, QImage::Format_RGB32);
  big.fill(Qt::blue);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) big.setPixel(x, y, qRgb(255, 0, 0));
  s.view.appendImage(big);
  s.grab();  // the cell picture is made when it is painted
  const QImage t = s.view.thumbnail(0);
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(t.size(), QSize(140, 70));
  EXPECT_EQ(t.pixelColor(2, 35), QColor(Qt::red));
  EXPECT_EQ(t.pixelColor(137, 35), QColor(Qt::blue));
  EXPECT_EQ(s.view.image(0).size(), QSize(2000, 1000));  // the frame itself is kept whole
}
