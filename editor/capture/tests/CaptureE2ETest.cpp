// Screen capture as a user runs it, on a desktop of two monitors side by side: the Print Screen keys
// open new documents with the grabbed pixels (and the clipboard holds them), the rubber band takes
// exactly the dragged rectangle on the monitor under the mouse, a click without a drag leaves nothing,
// and the whole-desktop command takes both monitors.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QThread>

#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"

using korvana::test::E2ESession;
using korvana::test::ShotPath;
using korvana::test::WaitUntil;

namespace {

const QRect kFirst(0, 0, 1280, 800);
const QRect kSecond(1280, 0, 1024, 768);

// A background in which every pixel of the desktop differs from its neighbours and from every pixel
// of the other monitor, so a picture taken from the wrong place never matches.
QImage Background() {
  QImage image(kSecond.right() + 1, kFirst.bottom() + 1, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4 | (y >> 8)) & 0xFF));
  return image;
}

class Desktop {
 public:
  Desktop() : s({kFirst, kSecond}) {
    if (!s.ok()) return;
    background = Background();
    const QString file = s.home() + "/background.png";
    background.save(file);
    s.run("display", {"-window", "root", file}, 30000);
    s.setEnv("QT_QPA_PLATFORM", "xcb");
  }
  bool ok() { return s.ok(); }

  QProcess* StartEditor() {
    QProcess* editor = s.start("Editor.exe", {}, s.home());
    if (s.waitForWindow("Korvana Editor", 30000).isEmpty()) return nullptr;
    QThread::msleep(500);
    return editor;
  }
  void Xdotool(const QStringList& args) { s.run("xdotool", args); }
  void MoveTo(QPoint at) { Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}); }
  // Ctrl+Print with the mouse at at; true once the rubber band's overlay is up.
  bool StartArea(QPoint at) {
    MoveTo(at);
    Xdotool({"key", "ctrl+Print"});
    if (s.waitForWindow("CaptureRectForm", 20000).isEmpty()) return false;
    QThread::msleep(500);
    return true;
  }
  // The left button held from where the mouse is through the points.
  void Drag(const QList<QPoint>& points) {
    Xdotool({"mousedown", "1"});
    for (const QPoint& p : points) MoveTo(p);
  }

  // The whole screen now, or a null image.
  QImage Screen() {
    const QString file = s.home() + "/screen.png";
    if (!s.screenshot(file)) return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
  }

  // The clipboard's picture, or a null image.
  QImage Clipboard() {
    const QString out = s.run("sh", {"-c", "xclip -selection clipboard -t image/png -o | base64 -w0"}, 10000);
    return QImage::fromData(QByteArray::fromBase64(out.toLatin1()), "PNG");
  }

  E2ESession s;
  QImage background;
};

// The share of pixels of picture equal to the background's at origin.
double Matching(const QImage& picture, const QImage& background, QPoint origin) {
  if (picture.isNull()) return 0;
  const QImage p = picture.convertToFormat(QImage::Format_RGB32);
  qint64 same = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (p.pixel(x, y) == background.pixel(origin.x() + x, origin.y() + y)) ++same;
  return double(same) / (qint64(p.width()) * p.height());
}

}  // namespace

TEST(CaptureE2E, PrintScreenTakesTheMonitorUnderTheMouseIntoANewDocumentAndTheClipboard) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  QProcess* editor = d.StartEditor();
  ASSERT_NE(editor, nullptr);

  d.Xdotool({"mousemove", "200", "300"});
  d.Xdotool({"key", "Print"});
  ASSERT_FALSE(d.s.waitForWindow("New1 - (1280 x 800) @ 100 %", 20000).isEmpty());
  const QImage first = d.Clipboard();
  ASSERT_EQ(first.size(), kFirst.size());
  // The Editor hides while it grabs: only the desktop is in the picture.
  EXPECT_GT(Matching(first, d.background, kFirst.topLeft()), 0.999);

  d.Xdotool({"mousemove", "1700", "400"});
  d.Xdotool({"key", "Print"});
  ASSERT_FALSE(d.s.waitForWindow("New2 - (1024 x 768) @ 100 %", 20000).isEmpty());
  const QImage second = d.Clipboard();
  ASSERT_EQ(second.size(), kSecond.size());
  EXPECT_GT(Matching(second, d.background, kSecond.topLeft()), 0.999);
  ASSERT_TRUE(d.s.screenshot(ShotPath("capture-two-documents.png")));
}

TEST(CaptureE2E, AreaDraggedUpAndLeftTakesExactlyThoseWithAHintOnTheMonitorUnderTheMouse) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  ASSERT_NE(d.StartEditor(), nullptr);

  // On the second monitor first, for the look of the rubber band and its hint.
  ASSERT_TRUE(d.StartArea({1500, 300}));
  d.Drag({{1600, 380}, {1800, 500}});
  QThread::msleep(700);
  ASSERT_TRUE(d.s.screenshot(ShotPath("capture-rubber-band-second-monitor.png")));
  const QImage shot(ShotPath("capture-rubber-band-second-monitor.png"));
  d.Xdotool({"mouseup", "1"});
  ASSERT_FALSE(d.s.waitForWindow("New1 - (300 x 200) @ 100 %", 20000).isEmpty());
  // The ants ran along the band on the second monitor: its outline differs from the background there.
  ASSERT_FALSE(shot.isNull());
  int changed = 0;
  for (int x = 1500; x < 1800; ++x) changed += shot.pixel(x, 300) != d.background.pixel(x, 300);
  EXPECT_GT(changed, 150);
  EXPECT_GT(Matching(d.Clipboard(), d.background, {1500, 300}), 0.999);

  // From (300, 200) up and left to (100, 50) on the first monitor.
  ASSERT_TRUE(d.StartArea({300, 200}));
  d.Drag({{200, 120}, {100, 50}});
  QThread::msleep(300);
  d.Xdotool({"mouseup", "1"});
  ASSERT_FALSE(d.s.waitForWindow("New2 - (200 x 150) @ 100 %", 20000).isEmpty());
  const QImage area = d.Clipboard();
  ASSERT_EQ(area.size(), QSize(200, 150));
  EXPECT_EQ(Matching(area, d.background, {100, 50}), 1.0);
}

TEST(CaptureE2E, AClickWithoutDraggingLeavesNoDocumentAndAsksNothing) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  ASSERT_NE(d.StartEditor(), nullptr);
  ASSERT_TRUE(d.StartArea({400, 400}));
  d.Xdotool({"click", "1"});
  EXPECT_TRUE(WaitUntil([&] { return !d.s.windowExists("CaptureRectForm"); }, 10000));
  QThread::msleep(1000);
  EXPECT_FALSE(d.s.windowExists("New1"));
  EXPECT_TRUE(d.s.messageLog().isEmpty()) << d.s.messageLog().join("\n").toStdString();
  // The frame is back and takes the next capture as the first document.
  EXPECT_TRUE(d.s.windowExists("Korvana Editor"));
  d.Xdotool({"key", "Print"});
  EXPECT_FALSE(d.s.waitForWindow("New1 - (1280 x 800)", 20000).isEmpty());
}

TEST(CaptureE2E, WholeScreenTakesTheBoundingRectangleOfBothMonitors) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  ASSERT_NE(d.StartEditor(), nullptr);
  const QString frame = d.s.waitForWindow("Korvana Editor", 5000);
  d.Xdotool({"windowactivate", "--sync", QString::number(frame.toUInt(nullptr, 16))});
  // Capture > "Capture Whole Screen (Dual Monitors)", the third item.
  d.Xdotool({"key", "alt+c"});
  QThread::msleep(500);
  d.Xdotool({"key", "Down", "Down", "Return"});
  ASSERT_FALSE(d.s.waitForWindow("New1 - (2304 x 800) @ 100 %", 20000).isEmpty());
  const QImage whole = d.Clipboard();
  ASSERT_EQ(whole.size(), QSize(2304, 800));
  // Both monitors as they are; the part below the shorter second monitor lies outside every monitor.
  EXPECT_GT(Matching(whole.copy(kFirst), d.background, kFirst.topLeft()), 0.999);
  EXPECT_GT(Matching(whole.copy(kSecond), d.background, kSecond.topLeft()), 0.999);
}

TEST(CaptureE2E, CtrlAltPrintOffersTheIconSizesAndTakesTheChosenSquare) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  ASSERT_NE(d.StartEditor(), nullptr);
  d.Xdotool({"mousemove", "500", "400"});
  // The sizes menu opens at the mouse and grabs the keyboard once it is mapped: the keys wait until
  // its pixels stand below and right of the pointer.
  const QRect menuCorner(504, 404, 40, 20);
  const QImage before = d.Screen().copy(menuCorner);
  ASSERT_FALSE(before.isNull());
  d.Xdotool({"key", "ctrl+alt+Print"});
  ASSERT_TRUE(WaitUntil([&] { const QImage now = d.Screen().copy(menuCorner); return !now.isNull() && now != before; }, 20000));
  // "48x48" is the fourth size.
  d.Xdotool({"key", "Down", "Down", "Down", "Down", "Return"});
  ASSERT_FALSE(d.s.waitForWindow("CaptureSpecificRectForm", 20000).isEmpty());
  QThread::msleep(500);
  d.Xdotool({"mousemove", "600", "300"});
  QThread::msleep(300);
  d.Xdotool({"click", "1"});
  ASSERT_FALSE(d.s.waitForWindow("New1 - (48 x 48) @ 100 %", 20000).isEmpty());
  EXPECT_EQ(Matching(d.Clipboard(), d.background, {600, 300}), 1.0);
}

TEST(CaptureE2E, AltPrintHidesTheEditorAndTakesTheWindowInFrontWithItsFrame) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  // A window of another program in front, 300 x 200 pixels inside its frame.
  const QString picture = d.s.home() + "/front.png";
  QImage front(300, 200, QImage::Format_RGB32);
  front.fill(qRgb(10, 200, 30));
  ASSERT_TRUE(front.save(picture));
  ASSERT_NE(d.StartEditor(), nullptr);
  QProcess* viewer = d.s.start("/usr/bin/display", {"-title", "FrontWindow", "-geometry", "+400+300", picture});
  ASSERT_NE(viewer, nullptr);
  const QString id = d.s.waitForWindow("FrontWindow", 20000);
  ASSERT_FALSE(id.isEmpty());
  // The Editor in front, so that hiding it leaves the other window active.
  const QString frame = d.s.waitForWindow("Korvana Editor", 5000);
  d.Xdotool({"windowactivate", "--sync", QString::number(id.toUInt(nullptr, 16))});
  d.Xdotool({"windowactivate", "--sync", QString::number(frame.toUInt(nullptr, 16))});
  QThread::msleep(300);
  d.Xdotool({"key", "alt+Print"});
  // openbox frames the window: the picture is larger than its client by the frame's extents.
  const QString doc = d.s.waitForWindow("New1 - (", 20000);
  ASSERT_FALSE(doc.isEmpty());
  const QImage taken = d.Clipboard();
  ASSERT_FALSE(taken.isNull());
  EXPECT_GT(taken.width(), 300);
  EXPECT_GT(taken.height(), 200);
  EXPECT_LT(taken.width(), 340);
  EXPECT_LT(taken.height(), 260);
  // The client's pixels are inside, below the title bar.
  int green = 0;
  for (int y = 0; y < taken.height(); ++y)
    for (int x = 0; x < taken.width(); ++x) green += taken.pixel(x, y) == qRgb(10, 200, 30);
  EXPECT_GT(green, 300 * 200 * 95 / 100);
}
