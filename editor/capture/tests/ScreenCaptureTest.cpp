// The capture component and the capture commands on a desktop of our own (two monitors with known
// pixels, a pointer and an active window we place): which monitor is taken, the whole desktop with a
// negative origin, the cursor rule, the common frame (clipboard, events, count, hiding), the rubber
// band driven by mouse and keys, and the commands' new documents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QStatusBar>
#include <QPushButton>
#include <QSpinBox>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "editor/capture/CaptureCommands.h"
#include "editor/capture/CaptureOverlays.h"
#include "editor/capture/ScreenCapture.h"
#include "editor/document/MDIChild.h"
#include "editor/frame/MainForm.h"
#include "editor/options/OptionsForm.h"
#include "platform/x11/GlobalHotKeys.h"
#include "tests/support/TestEnv.h"

namespace korvana::editor {
namespace {

// Pixel (x, y) of the virtual desktop has a colour of its own.
QRgb DesktopPixel(int x, int y) { return qRgb((x + 4096) & 0xFF, (y + 4096) & 0xFF, ((x + 4096) >> 8) * 8 + (y >> 8)); }

class FakeDesktop : public TDesktopSource {
 public:
  QList<QRect> monitors = {QRect(0, 0, 640, 480), QRect(640, 0, 320, 240)};
  QPoint pointer{10, 10};
  QRect active{100, 80, 200, 100};
  QImage cursor = [] {
    QImage c(8, 8, QImage::Format_ARGB32_Premultiplied);
    c.fill(qRgb(255, 0, 255));
    return c;
  }();
  QPoint hotspot{2, 2};
  mutable int grabs = 0;

  QList<QRect> Monitors() const override { return monitors; }
  QImage Grab(const QRect& r) const override {
    ++grabs;
    QImage image(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) image.setPixel(x, y, DesktopPixel(r.x() + x, r.y() + y));
    return image;
  }
  QPoint Pointer() const override { return pointer; }
  std::optional<x11::CursorShape> Cursor() const override { return x11::CursorShape{cursor, hotspot, pointer}; }
  QRect ActiveWindowFrame() const override { return active; }
  quint32 WindowAt(QPoint p) const override { return active.contains(p) ? 7 : 0; }
  QRect WindowRect(quint32 window, bool clientOnly) const override {
    if (window != 7) return {};
    return clientOnly ? active.adjusted(4, 24, -4, -4) : active;
  }
  QString WindowText(quint32 window) const override { return window == 7 ? "Notes" : QString(); }
};

bool ShowsDesktop(const QImage& picture, QPoint origin) {
  const QImage p = picture.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (p.pixel(x, y) != DesktopPixel(origin.x() + x, origin.y() + y)) return false;
  return !p.isNull();
}

class ScreenCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop = std::make_shared<FakeDesktop>();
    capture.SetSource(desktop);
    capture.Delay = 0;
  }
  // Runs step on the overlay once an operation shows it.
  void OnOverlay(std::function<void(TCaptureOverlay*)> step) {
    QObject::connect(&capture, &TASGScreenCapture::OverlayShown, &capture, [step](QWidget* w) {
      QTimer::singleShot(0, w, [w, step] { step(static_cast<TCaptureOverlay*>(w)); });
    }, Qt::SingleShotConnection);
  }
  std::shared_ptr<FakeDesktop> desktop;
  TASGScreenCapture capture;
};

TEST_F(ScreenCaptureTest, ConstructionValues) {
  TASGScreenCapture fresh;
  EXPECT_TRUE(fresh.Auto);
  EXPECT_EQ(fresh.Delay, 500u);
  EXPECT_TRUE(fresh.Minimize);
  EXPECT_FALSE(fresh.ShowCursor);
  EXPECT_TRUE(fresh.ShowHint);
  EXPECT_EQ(fresh.MonitorNum, -1);
  EXPECT_FALSE(fresh.ShowInfoDialog);
  EXPECT_EQ(fresh.Version(), "6.0");
  EXPECT_EQ(fresh.LastWidth(), 32);
  EXPECT_EQ(fresh.CaptureCount, 0u);
}

TEST_F(ScreenCaptureTest, TheChosenMonitorIsTakenWhereverThePointerIs) {
  struct Case {
    int monitorNum;
    QPoint pointer;
    QRect taken;
  } cases[] = {{1, {10, 10}, QRect(640, 0, 320, 240)},  {-1, {10, 10}, QRect(0, 0, 640, 480)},
               {-1, {700, 100}, QRect(640, 0, 320, 240)}, {5, {700, 100}, QRect(640, 0, 320, 240)},
               {0, {700, 100}, QRect(0, 0, 640, 480)}};
  for (const Case& c : cases) {
    capture.MonitorNum = c.monitorNum;
    desktop->pointer = c.pointer;
    for (bool speed : {false, true}) {
      const std::optional<QImage> p = speed ? capture.SpeedCaptureDesktop() : capture.CaptureDesktop();
      ASSERT_TRUE(p);
      EXPECT_EQ(p->size(), c.taken.size()) << c.monitorNum;
      EXPECT_TRUE(ShowsDesktop(*p, c.taken.topLeft())) << c.monitorNum;
      EXPECT_EQ(p->format(), QImage::Format_RGB888);
      EXPECT_EQ(capture.ObjectLeft, 100 - c.taken.left());
    }
  }
}

TEST_F(ScreenCaptureTest, WholeDesktopStartsAtANegativeLeftEdge) {
  desktop->monitors = {QRect(0, 0, 640, 480), QRect(-320, 100, 320, 240)};
  desktop->pointer = {5, 5};
  capture.ShowCursor = true;
  int before = 0;
  capture.OnBeforeCapture = [&](TASGScreenCapture*) { ++before; };
  const std::optional<QImage> p = capture.CaptureWholeDesktop();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size(), QSize(960, 480));
  EXPECT_EQ(before, 0);  // the whole desktop calls no before-event
  EXPECT_EQ(capture.ObjectLeft, 100 + 320);
  // The cursor relative to the negative edge: its top-left at pointer - origin - hotspot.
  EXPECT_EQ(p->pixel(5 + 320 - 2, 5 - 2), qRgb(255, 0, 255));
  EXPECT_EQ(p->pixel(0, 0), DesktopPixel(-320, 0));
}

TEST_F(ScreenCaptureTest, SpeedCaptureDrawsTheCursorOnlyInsideTheBounds) {
  capture.ShowCursor = true;
  struct Case {
    QPoint pointer;
    bool drawn;
  } cases[] = {{{1, 1}, true}, {{0, 100}, false}, {{630, 100}, false}, {{100, 470}, false}, {{623, 463}, true}};
  for (const Case& c : cases) {
    desktop->pointer = c.pointer;
    capture.MonitorNum = 0;
    const std::optional<QImage> p = capture.SpeedCaptureDesktop();
    ASSERT_TRUE(p);
    const QPoint corner = c.pointer - desktop->hotspot + QPoint(3, 3);
    EXPECT_EQ(p->pixel(corner) == qRgb(255, 0, 255), c.drawn) << c.pointer.x() << "," << c.pointer.y();
  }
}

TEST_F(ScreenCaptureTest, CommonFrameCopiesToTheClipboardCountsAndCallsTheEvents) {
  QList<QString> calls;
  capture.OnBeforeCapture = [&](TASGScreenCapture*) { calls << "before"; };
  capture.OnAfterCapture = [&](TASGScreenCapture*) { calls << "after"; };
  QWidget main;
  main.show();
  capture.SetMainWindow(&main);
  capture.OnBeforeCapture = [&](TASGScreenCapture*) { calls << (main.isVisible() ? "before-shown" : "before-hidden"); };
  capture.OnAfterCapture = [&](TASGScreenCapture*) { calls << (main.isVisible() ? "after-shown" : "after-hidden"); };
  capture.MonitorNum = 1;
  const std::optional<QImage> p = capture.SpeedCaptureDesktop();
  ASSERT_TRUE(p);
  EXPECT_EQ(calls, QList<QString>({"before-shown", "after-hidden"}));
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(capture.CaptureCount, 1u);
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888), *p);

  capture.Auto = false;
  capture.MonitorNum = 0;
  capture.SpeedCaptureDesktop();
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(320, 240));  // left alone
  EXPECT_EQ(capture.CaptureCount, 2u);
  capture.ResetCaptureCount();
  EXPECT_EQ(capture.CaptureCount, 0u);
  EXPECT_EQ(capture.fCaptureCount(), 0);
}

TEST_F(ScreenCaptureTest, RubberBandOnTheSecondMonitor) {
  capture.MonitorNum = 1;
  struct Case {
    QPoint from, to;
    bool enter;
    QSize size;
    QPoint screen;  // where the picture lies on the desktop
  } cases[] = {
      {{300, 200}, {100, 50}, false, {200, 150}, {740, 50}},  // dragged up and left, released
      {{10, 10}, {110, 60}, false, {100, 50}, {650, 10}},
      {{10, 10}, {110, 60}, true, {100, 50}, {650, 10}},                  // Enter after a drag right and down
      {{300, 200}, {100, 50}, true, {0, 0}, {}},                          // Enter after a drag up and left: empty
  };
  for (const Case& c : cases) {
    OnOverlay([c](TCaptureOverlay* o) {
      QTest::mousePress(o, Qt::LeftButton, {}, c.from);
      QMouseEvent move(QEvent::MouseMove, QPointF(c.to), o->mapToGlobal(QPointF(c.to)), Qt::NoButton,
                       Qt::LeftButton, {});
      QApplication::sendEvent(o, &move);
      if (c.enter) QTest::keyClick(o, Qt::Key_Return);
      else QTest::mouseRelease(o, Qt::LeftButton, {}, c.to);
    });
    const unsigned count = capture.CaptureCount;
    const std::optional<QImage> p = capture.CaptureSelection();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size(), c.size);
    if (!c.size.isEmpty()) {
      EXPECT_TRUE(ShowsDesktop(*p, c.screen));
    }
    EXPECT_EQ(capture.CaptureCount, count + 1);
    EXPECT_EQ(capture.CurrentOverlay(), nullptr);  // freed before the operation returned
  }
}

TEST_F(ScreenCaptureTest, RubberBandClosedWithoutOkGivesNothingAndTouchesNothing) {
  QApplication::clipboard()->setText("kept");
  OnOverlay([](TCaptureOverlay* o) {
    QTest::keyClick(o, Qt::Key_Escape);  // no cancel key: still up
    EXPECT_TRUE(o->isVisible());
    o->close();
  });
  const std::optional<QImage> p = capture.CaptureSelection();
  EXPECT_FALSE(p);
  EXPECT_EQ(capture.CaptureCount, 0u);
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST_F(ScreenCaptureTest, InformationWindowAndHintStayOnTheOverlaysMonitor) {
  capture.MonitorNum = 1;
  capture.ShowInfoDialog = true;
  OnOverlay([this](TCaptureOverlay* o) {
    TfrmPosition* info = capture.InfoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pos(), QPoint(640 + 320 - info->width() - 4, 4));
    EXPECT_EQ(info->windowTitle(), "Position Mouse (F8 To Close)");
    auto* rect = static_cast<TCaptureRectForm*>(o);
    QTest::mousePress(o, Qt::LeftButton, {}, {20, 20});
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 50), o->mapToGlobal(QPointF(60, 50)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(o, &move);
    EXPECT_EQ(rect->HintLabel->text(), "40 x 30 pixels");
    EXPECT_TRUE(rect->HintLabel->isVisibleTo(o));
    QTest::keyClick(o, Qt::Key_F8);
    EXPECT_EQ(capture.InfoWindow(), nullptr);
    QTest::keyClick(o, Qt::Key_F8);  // a second F8 does nothing
    QTest::mouseRelease(o, Qt::LeftButton, {}, {60, 50});
  });
  const std::optional<QImage> p = capture.CaptureSelection();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size(), QSize(40, 30));
}

TEST_F(ScreenCaptureTest, FixedFrameFollowsTheMouseAndTheArrowKeys) {
  capture.MonitorNum = 0;
  OnOverlay([](TCaptureOverlay* o) {
    QTest::mouseMove(o, {500, 400});
    QMouseEvent move(QEvent::MouseMove, QPointF(500, 400), o->mapToGlobal(QPointF(500, 400)), Qt::NoButton, {}, {});
    QApplication::sendEvent(o, &move);
    auto* f = static_cast<TCaptureSpecificRectForm*>(o);
    EXPECT_EQ(QRect(QPoint(f->X1, f->Y1), QPoint(f->X2, f->Y2)), QRect(QPoint(500, 400), QPoint(516, 416)));
    QTest::keyClick(o, Qt::Key_Right);
    EXPECT_EQ(f->X1, 501);
    EXPECT_EQ(f->X2, 517);
    QTest::keyClick(o, Qt::Key_Return);
  });
  const std::optional<QImage> p = capture.CaptureSpecificSize(16, 16);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size(), QSize(16, 16));
  EXPECT_TRUE(ShowsDesktop(*p, {501, 400}));
  EXPECT_EQ(capture.LastWidth(), 16);
}

TEST_F(ScreenCaptureTest, RegionIsTakenRelativeToTheTargetMonitorWithoutAnOverlay) {
  capture.MonitorNum = 1;
  const std::optional<QImage> p = capture.CaptureSpecificRegion(10, 20, 30, 40);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size(), QSize(30, 40));
  EXPECT_TRUE(ShowsDesktop(*p, {650, 20}));
  const std::optional<QImage> pure = capture.CaptureSpecificRegionPure(10, 20, 30, 40);
  ASSERT_TRUE(pure);
  EXPECT_TRUE(ShowsDesktop(*pure, {10, 20}));
  EXPECT_EQ(capture.ObjectLeft, 100 - 10);
  EXPECT_EQ(capture.ObjectRWidth, 30);
  EXPECT_EQ(capture.CaptureCount, 2u);
}

TEST_F(ScreenCaptureTest, ObjectTakesTheWindowUnderThePointer) {
  desktop->pointer = {150, 120};
  OnOverlay([](TCaptureOverlay* o) { QTest::mouseClick(o, Qt::LeftButton, {}, {150, 120}); });
  const std::optional<QImage> p = capture.CaptureObject();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size(), QSize(200, 100));
  EXPECT_TRUE(ShowsDesktop(*p, {100, 80}));
  EXPECT_EQ(QRect(capture.ObjectRLeft, capture.ObjectRTop, capture.ObjectRWidth, capture.ObjectRHeight),
            desktop->active);
}

TEST_F(ScreenCaptureTest, ByWindowTakesItsRectangleOrClientAreaAndItsText) {
  QString text;
  const std::optional<QImage> whole = capture.CaptureObjectByHWND(7, &text, false);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->size(), QSize(200, 100));
  EXPECT_EQ(text, "Notes");
  const std::optional<QImage> client = capture.CaptureObjectByHWND(7, &text, true);
  ASSERT_TRUE(client);
  EXPECT_TRUE(ShowsDesktop(*client, {104, 104}));
  EXPECT_EQ(client->size(), QSize(192, 72));
  const std::optional<QImage> none = capture.CaptureObjectByHWND(0, &text, false);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->isNull());
  EXPECT_EQ(capture.CaptureCount, 2u);
}

TEST_F(ScreenCaptureTest, IconSquaresStartAtThePointerOnThePrimaryScreen) {
  struct Case {
    int side;
    std::function<std::optional<QImage>(TASGScreenCapture&)> operation;
  } cases[] = {{16, &TASGScreenCapture::CaptureSmallIcon},
               {32, &TASGScreenCapture::CaptureIcon},
               {48, &TASGScreenCapture::CaptureLargeIcon}};
  desktop->pointer = {200, 150};
  capture.MonitorNum = 1;  // the icon squares ignore it
  for (const Case& c : cases) {
    OnOverlay([](TCaptureOverlay* o) { QTest::keyClick(o, Qt::Key_Return); });
    const std::optional<QImage> p = c.operation(capture);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size(), QSize(c.side, c.side));
    EXPECT_TRUE(ShowsDesktop(*p, {200, 150}));
  }
}

TEST_F(ScreenCaptureTest, FreehandTakesTheInsideOfThePolygonAndNothingWithoutMovement) {
  const auto drag = [](TCaptureOverlay* o, const QList<QPoint>& points) {
    QTest::mousePress(o, Qt::LeftButton, {}, points.value(0));
    for (const QPoint& p : points) {
      QMouseEvent move(QEvent::MouseMove, QPointF(p), o->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(o, &move);
    }
    QTest::mouseRelease(o, Qt::LeftButton, {}, points.value(points.size() - 1));
  };
  // A triangle (20, 20), (120, 20), (20, 100), closed by its last point.
  OnOverlay([&](TCaptureOverlay* o) { drag(o, {{20, 20}, {120, 20}, {20, 100}, {20, 20}}); });
  const std::optional<QImage> p = capture.CapturePolygon();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->size(), QSize(100, 80));
  EXPECT_EQ(p->pixel(5, 5), DesktopPixel(25, 25));  // inside
  EXPECT_EQ(p->pixel(95, 75), qRgb(0, 0, 0));        // outside the triangle
  // A press and release without movement: OK with an empty picture.
  OnOverlay([&](TCaptureOverlay* o) {
    QTest::mousePress(o, Qt::LeftButton, {}, {50, 50});
    QTest::mouseRelease(o, Qt::LeftButton, {}, {50, 50});
  });
  const std::optional<QImage> none = capture.CapturePolygon();
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->isNull());
}

TEST_F(ScreenCaptureTest, SizeSelectionAsksTheDimensionsFirst) {
  capture.MonitorNum = 1;
  QObject::connect(&capture, &TASGScreenCapture::OverlayShown, &capture, [](QWidget* w) {
    QTimer::singleShot(0, w, [w] {
      if (auto* dialog = qobject_cast<TSelectionDimensionForm*>(w)) {
        EXPECT_EQ(dialog->windowTitle(), "Selection Dimensions");
        EXPECT_EQ(dialog->edWidth->value(), 100);
        dialog->findChild<QAction*>("N101")->trigger();  // increment 10
        dialog->edWidth->stepUp();
        EXPECT_EQ(dialog->edWidth->value(), 110);
        EXPECT_TRUE(dialog->findChild<QAction*>("N51")->isChecked());  // the mark stays
        dialog->EdHeight->setValue(40);
        dialog->OKBtn->click();
      } else {
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 20), w->mapToGlobal(QPointF(30, 20)), Qt::NoButton, {}, {});
        QApplication::sendEvent(w, &move);
        QTest::keyClick(w, Qt::Key_Return);
      }
    });
  });
  const std::optional<QImage> p = capture.CaptureSpecificSizeSelection();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size(), QSize(110, 40));
  EXPECT_TRUE(ShowsDesktop(p->copy(0, 0, 110, 40), {670, 20}));
  EXPECT_EQ(capture.ObjectRWidth, 110);
}

TEST_F(ScreenCaptureTest, SizeSelectionCancelledGivesNothing) {
  QObject::connect(&capture, &TASGScreenCapture::OverlayShown, &capture, [](QWidget* w) {
    QTimer::singleShot(0, w, [w] {
      if (auto* dialog = qobject_cast<TSelectionDimensionForm*>(w)) dialog->CancelBtn->click();
    });
  });
  EXPECT_FALSE(capture.CaptureSpecificSizeSelection());
  EXPECT_EQ(capture.CaptureCount, 0u);
}

class CaptureCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::freshDir("capture-commands");
    main = std::make_unique<TMainForm>(QStringList{}, root + "/settings", root + "/local", root + "/bin", root);
    options = std::make_unique<TOptionsForm>(root + "/settings", TOptionsForm::Hooks{}, main.get());
    options->LaunchAsMaximized->setChecked(false);
    main->SetOptionsForm(options.get());
    main->show();
    desktop = std::make_shared<FakeDesktop>();
    main->Capture->ASGScreenCapture1->SetSource(desktop);
    main->Capture->ASGScreenCapture1->Delay = 0;
  }
  void TearDown() override {
    for (TMDIChild* c : main->Documents()) c->Changed = false;
    main->close();
    options.reset();
    main.reset();
  }
  QString root;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TOptionsForm> options;
  std::shared_ptr<FakeDesktop> desktop;
};

TEST_F(CaptureCommandsTest, MenuItemsAndOptions) {
  TCaptureCommands& c = *main->Capture;
  EXPECT_EQ(c.CaptureDesktop1->text(), "Desktop" + QString(58, ' ') + "PrtSc");
  EXPECT_EQ(c.CaptureIcon1->text(), "Icon" + QString(64, ' ') + "Ctrl+Alt+PrtSc");
  EXPECT_EQ(c.CaptureIconPopupMenu->actions().size(), 10);
  EXPECT_EQ(c.CaptureIconPopupMenu->actions()[3]->text(), "48x48");
  const bool initially[] = {true, true, false, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.OptionItem(i)->isChecked(), initially[i]) << i;
  c.CaptureOptionsAutomatic1->trigger();
  EXPECT_FALSE(c.CaptureOptionsAutomatic1->isChecked());
  EXPECT_FALSE(c.ASGScreenCapture1->Auto);
  c.CaptureOptionsIncludeCursor1->trigger();
  EXPECT_TRUE(c.ASGScreenCapture1->ShowCursor);
}

TEST_F(CaptureCommandsTest, OptionsDialogBoxesDriveTheItemsAndTakeTheirMarksOnShow) {
  TCaptureCommands& c = *main->Capture;
  TOptionsForm linked(root + "/settings2", c.OptionHooks(), main.get());
  linked.CaptureAutomatic->setChecked(false);
  EXPECT_FALSE(c.CaptureOptionsAutomatic1->isChecked());
  EXPECT_FALSE(c.ASGScreenCapture1->Auto);
  linked.CaptureMinimize->setChecked(false);
  EXPECT_FALSE(c.ASGScreenCapture1->Minimize);
  linked.CaptureDelayValue->setValue(120);
  linked.CaptureDelay->setChecked(true);
  EXPECT_TRUE(c.CaptureOptionsDelay1->isChecked());
  EXPECT_EQ(c.ASGScreenCapture1->Delay, 120u);
  linked.CaptureDelayValue->setValue(300);  // a later change of the value does not reach the component
  EXPECT_EQ(c.ASGScreenCapture1->Delay, 120u);
  // The menu's marks come back into the boxes when the dialog shows.
  c.CaptureOptionsIncludeCursor1->trigger();
  c.CaptureOptionsShowHint1->trigger();
  linked.FormShow();
  EXPECT_TRUE(linked.CaptureIncludeCursor->isChecked());
  EXPECT_FALSE(linked.CaptureShowHint->isChecked());
  EXPECT_TRUE(c.ASGScreenCapture1->ShowCursor);
  EXPECT_FALSE(c.ASGScreenCapture1->ShowHint);
}

TEST_F(CaptureCommandsTest, DelayAnswers) {
  TCaptureCommands& c = *main->Capture;
  const auto saved = TCaptureCommands::DelayAsker();
  struct Case {
    QString answer;
    unsigned delay;
  } cases[] = {{"250", 250}, {"abc", 0}, {"", 0}, {" 75 ", 75}};
  for (const Case& k : cases) {
    TCaptureCommands::DelayAsker() = [&k](QWidget*) { return k.answer; };
    const bool mark = c.CaptureOptionsDelay1->isChecked();
    c.CaptureOptionsDelay1->trigger();
    EXPECT_EQ(c.ASGScreenCapture1->Delay, k.delay) << k.answer.toStdString();
    EXPECT_NE(c.CaptureOptionsDelay1->isChecked(), mark);
  }
  TCaptureCommands::DelayAsker() = saved;
}

TEST_F(CaptureCommandsTest, CaptureOpensANewNamedDocumentOfThePicturesSize) {
  main->FileNewItemClick();
  main->FileNewItemClick();
  ASSERT_EQ(main->DocumentCount(), 2);
  desktop->pointer = {700, 10};
  main->Capture->CaptureDesktop1Click();
  ASSERT_EQ(main->DocumentCount(), 3);
  TMDIChild* child = main->ActiveDocument();
  EXPECT_EQ(main->OpenedFileName, "New3");
  EXPECT_EQ(child->Path(), "New3");
  EXPECT_TRUE(child->windowTitle().startsWith("New3 - (320 x 240)")) << child->windowTitle().toStdString();
  EXPECT_TRUE(ShowsDesktop(child->Document().Image(), {640, 0}));
  EXPECT_TRUE(child->Changed);
  EXPECT_FALSE(child->Undo().CanUndo());
  EXPECT_TRUE(main->Capture1->menuAction()->isEnabled());
}

TEST_F(CaptureCommandsTest, ABackedOutCaptureLeavesNoDocumentAndKeepsTheOthersUndo) {
  main->FileNewItemClick();
  TMDIChild* kept = main->ActiveDocument();
  ASSERT_TRUE(kept->SaveUndo("Step"));
  ASSERT_TRUE(kept->Undo().CanUndo());
  TASGScreenCapture* capture = main->Capture->ASGScreenCapture1;
  QObject::connect(capture, &TASGScreenCapture::OverlayShown, capture, [](QWidget* w) {
    QTimer::singleShot(0, w, [w] { QTest::mouseClick(w, Qt::LeftButton, {}, {50, 50}); });
  }, Qt::SingleShotConnection);
  main->Capture->CaptureArea1Click();
  QApplication::processEvents();
  EXPECT_EQ(main->DocumentCount(), 1);
  EXPECT_EQ(main->OpenedFileName, "New2");
  EXPECT_TRUE(kept->Undo().CanUndo());
  EXPECT_TRUE(main->Capture1->menuAction()->isEnabled());
}

TEST_F(CaptureCommandsTest, HotKeysAreDroppedWhileTheCaptureMenuIsDisabledOrADialogShows) {
  main->Capture1->setEnabled(false);
  main->Capture->WMHotKey(1);
  EXPECT_EQ(main->DocumentCount(), 0);
  main->Capture1->setEnabled(true);
  main->DisableMainMenu();  // a long run
  main->Capture->WMHotKey(1);
  EXPECT_EQ(main->DocumentCount(), 0);
  main->EnableMainMenu();
  QDialog dialog(main.get());
  dialog.setWindowTitle("Batch");
  QTimer::singleShot(0, &dialog, [&] {
    main->Capture->WMHotKey(1);
    EXPECT_EQ(main->DocumentCount(), 0);
    dialog.reject();
  });
  dialog.exec();
  main->Capture->WMHotKey(1);
  EXPECT_EQ(main->DocumentCount(), 1);
}

TEST_F(CaptureCommandsTest, HotKeysWithTheirModifiersAndAFailedGrabNamedOnceInTheStatusBar) {
  QList<QPair<int, quint16>> asked;
  main->Capture->RegisterHotKeys([&](int id, quint32 keysym, quint16 modifiers) {
    EXPECT_EQ(keysym, 0xFF61u);
    asked << qMakePair(id, modifiers);
    return id != 1 && id != 2;  // another program holds Print and Alt+Print
  });
  using K = x11::GlobalHotKeys;
  EXPECT_EQ(asked, (QList<QPair<int, quint16>>{{1, 0}, {2, K::Alt}, {3, K::Control}, {4, quint16(K::Alt | K::Control)}}));
  EXPECT_EQ(main->Capture->FailedHotKeys(), QStringList({"PrtSc", "Alt+PrtSc"}));
  EXPECT_EQ(main->statusBar()->currentMessage(),
            "Hot key not available (another program holds it): PrtSc, Alt+PrtSc");
  main->Capture->RegisterHotKeys([](int, quint32, quint16) { return true; });
  EXPECT_TRUE(main->Capture->FailedHotKeys().isEmpty());
}

}  // namespace
}  // namespace korvana::editor
