// The player's secondary windows: the control box and its pause question, the zoom view and the
// desktop cover, on two offscreen screens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "platform/imageview/ImageView.h"
#include "shared/lists/GridTextFile.h"
#include "slide_show/controlbox/ControlBoxForm.h"
#include "slide_show/core/MediaPrograms.h"
#include "slide_show/desktopcover/DesktopCoverForm.h"
#include "slide_show/main/CarovexForm.h"
#include "slide_show/main/tests/CarovexTestSupport.h"
#include "slide_show/media/MultimediaProgramsChooser.h"
#include "slide_show/zoomview/ZoomViewForm.h"
#include "tests/support/TestPictures.h"

using namespace korvana;
using namespace korvana::carovex;
using korvana::carovex::test::WaitFor;
using korvana::carovex::test::WriteSettings;

namespace {

QString Pictures(const QString& name) {
  const QString dir = QDir::homePath() + "/" + name;
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  for (auto [file, color] : {std::pair{"a.jpg", Qt::red}, std::pair{"b.jpg", Qt::blue}}) {
    QFile f(dir + "/" + file);
    f.open(QIODevice::WriteOnly);
    f.write(korvana::test::Jpeg(korvana::test::Solid(1600, 1200, color)));
  }
  return dir;
}

// Runs answer on the next modal dialog that opens, from the event loop.
void WhenModal(const std::function<void(QWidget*)>& answer) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      answer(modal);
    }
  });
  timer->start();
}

const char* kManual = "AutoStartShow_Checked=TRUE\r\nAuto_Checked=FALSE\r\nManualStyle_Checked=TRUE\r\n"
                      "RandomStyle_Checked=FALSE\r\nStyle_Value=0\r\n";

}  // namespace

TEST(CarovexWindows, ControlBoxTogglesCentredAndAsksForThePause) {
  WriteSettings("", "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
  form.ControlBox1Click();
  TControlBoxForm* box = form.GetControlBoxForm();
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->windowTitle(), "Control Box");
  EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_LE((box->frameGeometry().center() - form.frameGeometry().center()).manhattanLength(), 4);
  form.ControlBox1Click();
  EXPECT_FALSE(box->isVisible());

  QAction* pause = box->findChild<QAction*>("ShowtheNextImageAfter1");
  ASSERT_NE(pause, nullptr);
  auto* spin = form.findChild<QSpinBox*>("ShowPause");
  struct Case { const char* text; bool ok; const char* caption; int spin; } cases[] = {
      {"", true, "Show the Next Image After: 5 Seconds", 5},
      {"12", true, "Show the Next Image After: 12 Seconds", 12},
      {"abc", true, "Show the Next Image After: 0 Seconds", 1},
      {"40", false, "Show the Next Image After: 0 Seconds", 1},  // Cancel: nothing changes
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    const bool ok = c.ok;
    WhenModal([text, ok](QWidget* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>("InputEdit");
      if (edit) edit->setText(text);
      if (auto* b = dialog->findChild<QPushButton*>(ok ? "OKButton" : "CancelButton")) b->click();
    });
    pause->trigger();
    EXPECT_EQ(pause->text(), QString::fromLatin1(c.caption)) << c.text;
    EXPECT_EQ(spin->value(), c.spin) << c.text;
  }
  // A pause set on the main window's page shows in the item too.
  spin->setValue(7);
  EXPECT_EQ(pause->text(), "Show The Next Image After: 7 Seconds");
  form.close();
}

TEST(CarovexWindows, PauseDialogSitsCentredAboveTheControlBox) {
  WriteSettings("", "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
  form.ControlBox1Click();
  TControlBoxForm* box = form.GetControlBoxForm();
  QTest::qWait(50);  // the box's first layout settles
  QRect placed;
  WhenModal([&](QWidget* dialog) {
    placed = dialog->frameGeometry();
    dialog->findChild<QPushButton*>("CancelButton")->click();
  });
  QString text;
  EXPECT_FALSE(RunInputDialog(box, "Show the Next Image After", "(default 5):", &text));
  const QRect b = box->frameGeometry();
  EXPECT_LE(std::abs(placed.center().x() - b.center().x()), 2);
  EXPECT_LE(std::abs(placed.bottom() + 1 + 20 - b.top()), 2)
      << placed.top() << "+" << placed.height() << " box " << b.top() << "+" << b.height();
  form.close();
}

TEST(CarovexWindows, ZoomViewKeepsItsZoomForThePictureAndStartsAt100ForANewOne) {
  const QString dir = Pictures("zoom");
  WriteSettings(dir, kManual);
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/a.jpg"; }));
  auto openAndClose = [&](const std::function<void(TZoomViewForm*)>& inside) {
    WhenModal([&, inside](QWidget* w) {
      auto* zoom = qobject_cast<TZoomViewForm*>(w);
      ASSERT_NE(zoom, nullptr);
      inside(zoom);
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(zoom->ImageEnView1, &esc);
    });
    form.ZoomView1Click();
  };
  double first = 0, again = 0, next = 0;
  QRect bounds;
  openAndClose([&](TZoomViewForm* z) {
    first = z->ImageEnView1->zoom();
    bounds = z->geometry();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
    QApplication::sendEvent(z->ImageEnView1, &plus);
  });
  EXPECT_DOUBLE_EQ(first, 100.0);
  EXPECT_FALSE(form.ShowRunning()) << "the zoom view stops the show";
  EXPECT_EQ(bounds, QGuiApplication::screens().at(0)->geometry());
  openAndClose([&](TZoomViewForm* z) { again = z->ImageEnView1->zoom(); });
  EXPECT_GT(again, 100.0) << "the same picture keeps its zoom";
  form.ChangeNextImageExecute();
  ASSERT_TRUE(WaitFor([&] { return form.State().ShownImage == dir + "/b.jpg"; }));
  openAndClose([&](TZoomViewForm* z) { next = z->ImageEnView1->zoom(); });
  EXPECT_DOUBLE_EQ(next, 100.0);
  EXPECT_EQ(form.ZoomImageName, dir + "/b.jpg");
  form.close();
}

TEST(CarovexWindows, DesktopCoverSpansEveryMonitorBehindTheFullScreenWindow) {
  WriteSettings("", "HideDesktopInFullScreenView_Checked=TRUE\r\n");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.Options().Bool("HideDesktopInFullScreenView_Checked"); }));
  form.FullScreenView1Click();
  ASSERT_TRUE(WaitFor([&] { return form.FullScreenOn(); }));
  TCarovexDesktop* cover = form.GetDesktopCoverForm();
  ASSERT_TRUE(WaitFor([&] { return cover->isVisible(); }));
  EXPECT_EQ(cover->geometry(), QRect(0, 0, 1280 + 1024, 800));
  EXPECT_EQ(cover->windowTitle(), "Carovex Desktop");
  EXPECT_EQ(form.geometry(), QGuiApplication::screens().at(0)->geometry()) << "the window covers one monitor only";
  form.NormalView1Click();
  EXPECT_FALSE(cover->isVisible()) << "the end of the full-screen view closes the cover";
  form.close();
}

TEST(CarovexWindows, MediaProgramsDialogSavesAtEveryClose) {
  QFile::remove(CarovexProgramConfigsPath());
  WriteSettings("", "");
  TCarovexForm form({"/multi"});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
  TMultimediaProgramsChooserForm* dialog = form.GetMultimediaProgramsChooserForm();
  EXPECT_EQ(dialog->windowTitle(), "Multimedia Programs Chooser");
  dialog->SelectRow(11);
  dialog->Edit1->setText("/usr/bin/player");
  dialog->Edit2->setText("--quiet");
  dialog->ChangeButtonClick();
  EXPECT_EQ(dialog->Grid().cell(kMediaPathColumn, 11), "/usr/bin/player");
  EXPECT_EQ(dialog->Grid().cell(kMediaPathColumn, 12), "");
  // The window's close button saves as "Apply" does.
  WhenModal([](QWidget* w) { w->close(); });
  form.ChooseProgramsButtonClick();
  GridCells saved;
  ASSERT_TRUE(LoadGridFromFile(&saved, CarovexProgramConfigsPath()));
  EXPECT_EQ(saved.cell(kMediaPathColumn, 11), "/usr/bin/player");
  EXPECT_EQ(saved.cell(kMediaParametersColumn, 11), "--quiet");
  EXPECT_EQ(saved.cell(0, 29), ".xspf");
  // "Change to All" with an empty path clears every program.
  dialog->Edit1->clear();
  dialog->Edit2->setText("-x");
  dialog->ChangetoAllButtonClick();
  WhenModal([](QWidget* w) { static_cast<TMultimediaProgramsChooserForm*>(w)->ApplyButtonClick(); });
  form.ChooseProgramsButtonClick();
  ASSERT_TRUE(LoadGridFromFile(&saved, CarovexProgramConfigsPath()));
  for (int r = 1; r < kMediaRows; ++r) {
    EXPECT_EQ(saved.cell(kMediaPathColumn, r), "") << r;
    EXPECT_EQ(saved.cell(kMediaParametersColumn, r), "-x") << r;
  }
  form.close();
}
