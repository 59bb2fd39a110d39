#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QSpinBox>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProgressBar>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "editor/core/EditorRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "editor/frame/Navigator.h"
#include "editor/options/OptionsForm.h"
#include "editor/scan/Scanner.h"
#include "editor/tests/EditorFrameFixture.h"
#include "platform/imaging/Imaging.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/sys/MessageHooks.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "shared/lists/HandOffList.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

using test::freshDir;
using test::readAll;
using test::writeAll;

class EditorWindowTest : public EditorFrameFixture {
 protected:
  void SetUp() override {
    MakeFolders("editor");
    a = pictures + "/a.jpg";
    writeAll(a, test::Jpeg(test::Solid(640, 480, Qt::red)));
    b = pictures + "/b.png";
    ASSERT_TRUE(test::Solid(300, 200, Qt::blue).save(b));
    wide = pictures + "/wide.png";
    ASSERT_TRUE(test::Solid(4000, 300, Qt::green).save(wide));
  }

  QString a, b, wide;
};

TEST_F(EditorWindowTest, OpenedPictureIsCaptionedByItsPathSizeAndZoomAndAMissingPathIsBlank) {
  TMainForm& m = Make();
  TMDIChild* child = m.OpenDocument(a, false);
  m.EnableMainMenu();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Document().ImageSize(), QSize(640, 480));
  EXPECT_EQ(child->Caption(), DocumentCaption(a, QSize(640, 480), child->Zoom()));
  EXPECT_EQ(child->Caption(), a + " - (640 x 480) @ 100 %");
  EXPECT_FALSE(child->Changed);
  EXPECT_TRUE(m.FormTabsBar->isVisible());
  EXPECT_EQ(m.FormTabsBar->tabText(0), child->Caption());

  const QString missing = pictures + "/gone.jpg";
  TMDIChild* blank = m.OpenDocument(missing, false);
  m.EnableMainMenu();
  EXPECT_EQ(blank->Document().ImageSize(), QSize(800, 600));
  EXPECT_EQ(blank->Document().Image().pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(blank->Caption(), missing + " - (800 x 600) @ 100 %");

  // Wider than the window: fitted.
  TMDIChild* fitted = m.OpenDocument(wide, false);
  m.EnableMainMenu();
  EXPECT_LT(fitted->Zoom(), 100);
  EXPECT_EQ(m.ComboBox1->currentIndex(), kZoomFitIndex);
}

TEST_F(EditorWindowTest, NewFollowsTheCountOfOpenDocuments) {
  TMainForm& m = Make();
  m.FileNewItemClick();
  EXPECT_EQ(m.ActiveDocument()->Path(), "New1");
  m.FileNewItemClick();
  m.FileNewItemClick();
  m.FileNewItemClick();
  EXPECT_EQ(m.ActiveDocument()->Path(), "New4");
  EXPECT_TRUE(m.ActiveDocument()->Caption().startsWith("New4 - (800 x 600) @ 100"));
  EXPECT_EQ(m.FormTabsBar->count(), 4);
}

TEST_F(EditorWindowTest, RotateUndoRedoCaptionsAndAZoomChoiceDropsTheRedo) {
  TMainForm& m = Make();
  m.OpenDocument(a, false);
  m.EnableMainMenu();
  EXPECT_FALSE(m.Undo1->isEnabled());
  m.RotateCW1Click();
  TMDIChild* child = m.ActiveDocument();
  EXPECT_EQ(child->Document().ImageSize(), QSize(480, 640));
  EXPECT_EQ(m.Undo1->text(), "&Undo Rotate CW");
  EXPECT_TRUE(child->Changed);
  m.Undo1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(640, 480));
  EXPECT_EQ(m.Redo1->text(), "&Redo Rotate CW");
  EXPECT_EQ(m.Undo1->text(), "&Undo ");
  EXPECT_FALSE(m.Undo1->isEnabled());
  EXPECT_TRUE(child->Caption().contains("(640 x 480)"));
  m.Redo1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(480, 640));
  EXPECT_EQ(m.Undo1->text(), "&Undo Rotate CW");
  m.Undo1Click();
  ASSERT_TRUE(m.Redo1->isEnabled());
  m.ZoomMenuClick(kZoomFitIndex);
  EXPECT_FALSE(m.Redo1->isEnabled());
  m.ZoomMenuClick(kZoom100Index);
  EXPECT_TRUE(child->Caption().endsWith("@ 100 %"));
  m.ZoomMenuClick(3);  // "50": two blanks before "%"
  EXPECT_TRUE(child->Caption().endsWith("@ 50  %"));
  m.ZoomIn1Click();
  EXPECT_DOUBLE_EQ(child->Zoom(), 100);
  EXPECT_EQ(m.ComboBox1->currentIndex(), 3);  // Zoom In leaves the list alone
}

TEST_F(EditorWindowTest, LayeredPictureSavedAsIenOpensWithItsLayersAndJpegMergesThem) {
  TMainForm& m = Make();
  TMDIChild* child = m.OpenDocument(a, false);
  m.EnableMainMenu();
  TLayer layer;
  layer.kind = TLayerKind::Image;
  layer.image = test::Solid(50, 40, Qt::yellow).convertToFormat(QImage::Format_ARGB32);
  layer.rect = QRectF(10, 20, 50, 40);
  child->Document().AddLayer(layer);
  child->ImageChanged();
  const QString ien = pictures + "/layers.ien";
  int offered = 0;
  TMainForm::SaveChooser() = [&](QWidget*, const QStringList& filters, int* index) {
    offered = *index;
    EXPECT_EQ(filters.size(), 19);
    *index = kLayersSaveFilter;
    return ien;
  };
  ASSERT_TRUE(m.SaveDocumentAs(child));
  EXPECT_EQ(offered, 3);  // from ".jpg"
  EXPECT_FALSE(child->Changed);
  EXPECT_EQ(child->Path(), ien);
  EXPECT_EQ(child->Document().Layers().size(), 2);

  TMDIChild* again = m.OpenDocument(ien, false);
  m.EnableMainMenu();
  ASSERT_EQ(again->Document().Layers().size(), 2);
  EXPECT_EQ(again->Document().Layers()[1].rect, QRectF(10, 20, 50, 40));
  EXPECT_EQ(again->Document().Composed().pixelColor(30, 30), QColor(Qt::yellow));

  const QString flat = pictures + "/flat.png";
  TMainForm::SaveChooser() = [&](QWidget*, const QStringList&, int* index) {
    offered = *index;
    *index = 8;
    return flat;
  };
  ASSERT_TRUE(m.SaveDocumentAs(again));
  EXPECT_EQ(offered, kLayersSaveFilter);
  EXPECT_EQ(again->Document().Layers().size(), 1);
  const imaging::DecodeResult read = imaging::DecodeImage(flat);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.image.pixelColor(30, 30), QColor(Qt::yellow));
  EXPECT_GT(read.image.pixelColor(300, 300).red(), 200);  // the JPEG background below
  // PDF through the Editor's own writer.
  const QString pdf = pictures + "/flat.pdf";
  TMainForm::SaveChooser() = [&](QWidget*, const QStringList&, int* index) {
    *index = 19;
    return pdf;
  };
  ASSERT_TRUE(m.SaveDocumentAs(again));
  EXPECT_TRUE(readAll(pdf).startsWith("%PDF-"));
  EXPECT_LT(read.image.pixelColor(300, 300).green(), 40);
}

TEST_F(EditorWindowTest, CloseQuestionCancelAndAFailedSaveKeepTheDocument) {
  test::ScopedEnv answers("KORVANA_MESSAGE_ANSWERS", "Cancel,Yes,No");
  ResetMessageAnswerQueue();
  TMainForm& m = Make();
  TMDIChild* child = m.OpenDocument(a, false);
  m.EnableMainMenu();
  m.RotateCW1Click();
  m.FileCloseItemClick();  // Cancel
  EXPECT_EQ(m.DocumentCount(), 1);
  TMainForm::SaveChooser() = [](QWidget*, const QStringList&, int*) { return QString(); };
  m.FileCloseItemClick();  // Yes, then the save dialog is cancelled: the document stays
  EXPECT_EQ(m.DocumentCount(), 1);
  EXPECT_TRUE(child->Changed);
  m.FileCloseItemClick();  // No
  QTest::qWait(10);
  EXPECT_EQ(m.DocumentCount(), 0);
  EXPECT_FALSE(m.FileCloseItem->isEnabled());
  EXPECT_EQ(m.Undo1->text(), "&Undo");
  ResetMessageAnswerQueue();
}

TEST_F(EditorWindowTest, HandOffListOpensImagesInOrderSkipsOthersAndSurvivesHostileFiles) {
  TMainForm& m = Make();
  TMDIChild* editing = m.OpenDocument(b, false);
  m.EnableMainMenu();
  m.RotateCW1Click();
  const QString list = settings + "/" + kEditorHandOffFile;
  // A list with no image line opens nothing and keeps the undo steps of the document in work.
  ASSERT_TRUE(WriteHandOffList(list, {pictures + "/notes.txt"}));
  m.IdlePollFileList();
  EXPECT_FALSE(QFileInfo::exists(list));
  EXPECT_EQ(m.DocumentCount(), 1);
  EXPECT_TRUE(editing->Undo().CanUndo());

  const QString corrupt = pictures + "/corrupt.jpg";
  writeAll(corrupt, QByteArray("\xFF\xD8\xFF\xE0 not a jpeg at all", 22));
  const QString truncated = pictures + "/truncated.png";
  QByteArray png = readAll(b);
  writeAll(truncated, png.left(png.size() / 3));
  ASSERT_TRUE(WriteHandOffList(list, {a, pictures + "/x.txt", corrupt, truncated, wide}));
  m.IdlePollFileList();
  EXPECT_FALSE(QFileInfo::exists(list));
  QStringList paths;
  for (TMDIChild* c : m.Documents()) paths << c->Path();
  EXPECT_TRUE(paths.contains(a));
  EXPECT_TRUE(paths.contains(wide));
  EXPECT_FALSE(paths.contains(pictures + "/x.txt"));
  EXPECT_EQ(m.DocumentCount(), 5);
  EXPECT_TRUE(m.File1->menuAction()->isEnabled());
  EXPECT_FALSE(m.CancelOpeningAction->isEnabled());
}

TEST_F(EditorWindowTest, FirstStartWritesTheOptionKeysInOrderAsUtf16AndAStoredValueIsRead) {
  {
    TMainForm& m = Make();
    QTest::qWait(10);
    const QByteArray bytes = readAll(IniFile());
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.startsWith("[Editor Options]\r\n"));
    qsizetype at = 0;
    for (const OptionKey& k : OptionKeys()) {
      const qsizetype found = text.indexOf(QString(k.key) + "=", at);
      ASSERT_GE(found, 0) << k.key;
      at = found;
    }
    EXPECT_TRUE(text.contains("LaunchAsMaxiMized_Checked=FALSE"));  // the test unchecked it
    EXPECT_TRUE(text.contains("ColorBoxColor2_Selected=clRed"));
    // No document: only "General", "Capture" and "Style".
    QTabWidget* tabs = m.Options()->PageControl1;
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i)) shown << tabs->widget(i)->objectName();
    EXPECT_EQ(shown, (QStringList{"General", "Capture", "Style"}));
    m.FileNewItemClick();
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(m.Options()->Selection)));
    for (TMDIChild* c : m.Documents()) c->Changed = false;
    m.close();
    options.reset();
    main.reset();
  }
  // Keys are found without regard to case; a stored check box runs its click handler.
  TIniFileStorage ini(IniFile());
  ini.DeleteKey(kSection, "LaunchAsMaxiMized_Checked");
  ini.WriteString(kSection, "launchasmaximized_checked", "FALSE");
  ini.WriteString(kSection, "UseColorManagementSystem_Checked", "TRUE");
  ini.WriteString(kSection, "GripSize1_Text", "9");
  ASSERT_TRUE(ini.Flush());
  TOptionsForm again(settings, {});
  EXPECT_FALSE(again.LaunchAsMaximized->isChecked());
  EXPECT_TRUE(again.UseColorManagementSystem->isChecked());
  EXPECT_TRUE(TOptionsForm::ColorManagementOn());
  EXPECT_TRUE(imaging::CmsEnabled());
  EXPECT_EQ(again.GripSize(), 9);
  again.UseColorManagementSystem->setChecked(false);
  EXPECT_FALSE(TOptionsForm::ColorManagementOn());
  EXPECT_FALSE(imaging::CmsEnabled());
}

TEST_F(EditorWindowTest, PrintingToPdfGivesThePicture) {
  TMainForm& m = Make();
  const QString quad = pictures + "/quad.png";
  ASSERT_TRUE(test::Quadrants(400, 300).save(quad));
  TMDIChild* child = m.OpenDocument(quad, false);
  m.EnableMainMenu();
  const QString pdf = pictures + "/print.pdf";
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(m.PrintDocument(child, &printer));
  }
  ASSERT_TRUE(QFileInfo(pdf).size() > 0);
  QProcess render;
  render.start("pdftoppm", {"-png", "-r", "30", "-singlefile", pdf, pictures + "/page"});
  if (!render.waitForStarted(5000)) GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_TRUE(render.waitForFinished(20000));
  QImage page(pictures + "/page.png");
  ASSERT_FALSE(page.isNull());
  // The picture fills the page's width: its quadrants keep their colours and places.
  const QRect box = [&page] {
    QRect r;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 240) r |= QRect(x, y, 1, 1);
    return r;
  }();
  ASSERT_GT(box.width(), page.width() / 2);
  const auto at = [&](double fx, double fy) {
    return page.pixelColor(box.left() + int(box.width() * fx), box.top() + int(box.height() * fy));
  };
  EXPECT_GT(at(0.25, 0.25).red(), 200);
  EXPECT_LT(at(0.25, 0.25).green(), 60);
  EXPECT_GT(at(0.75, 0.25).green(), 100);
  EXPECT_GT(at(0.25, 0.75).blue(), 200);
}

TEST_F(EditorWindowTest, MultiPageDocumentPagesAndMultiPageTiffRoundTrip) {
  TMainForm& m = Make();
  m.Multipage1Click();
  TMDIChild* child = m.ActiveDocument();
  ASSERT_TRUE(child->IsMultiPage());
  EXPECT_TRUE(child->ImageEnMView1->isVisible());
  ASSERT_EQ(child->ImageEnMView1->count(), 1);
  EXPECT_EQ(child->ImageEnMView1->item(0)->text(), "Image 0\n800 x 600");
  EXPECT_TRUE(child->FrameDelayEdit->isEnabled());
  child->FrameDelayEdit->setValue(125);
  EXPECT_EQ(child->PageDelayMs(0), 125);
  EXPECT_TRUE(child->Changed);

  child->ImageEnMView1->setCurrentRow(-1);
  child->AddPageButtonClick();  // none selected: at 0
  EXPECT_EQ(child->Document().PageCount(), 2);
  EXPECT_EQ(child->PageDelayMs(1), 125);
  EXPECT_EQ(child->ImageEnMView1->item(1)->text(), "Image 1\n800 x 600");

  // Update Page stores the shown composition and leaves one more undo step.
  m.RotateCW1Click();
  const int steps = child->Undo().UndoCount();
  child->UpdatePageButtonClick();
  EXPECT_EQ(child->Undo().UndoCount(), steps + 1);
  const int row = child->ImageEnMView1->currentRow();
  EXPECT_EQ(child->Document().Page(row).image.size(), QSize(600, 800));

  child->ImageEnMView1->setCurrentRow(0);
  child->MoveUpButtonClick();  // nothing outside the strip
  EXPECT_EQ(child->Document().PageCount(), 2);
  child->MoveDownButtonClick();
  EXPECT_EQ(child->ImageEnMView1->currentRow(), 1);

  const QString tiff = pictures + "/pages.tif";
  int offered = 0;
  TMainForm::SaveChooser() = [&](QWidget*, const QStringList&, int* index) {
    offered = *index;
    return tiff;
  };
  ASSERT_TRUE(m.SaveDocumentAs(child));
  EXPECT_EQ(imaging::FrameCount(tiff), 2);
  TMDIChild* again = m.OpenDocument(tiff, false);
  m.EnableMainMenu();
  ASSERT_TRUE(again->IsMultiPage());
  EXPECT_EQ(again->ImageEnMView1->count(), 2);
  EXPECT_FALSE(again->FrameDelayEdit->isEnabled());  // not a GIF
  EXPECT_EQ(again->ImageEnMView1->currentRow(), 0);
}

TEST_F(EditorWindowTest, AcquireFromTheSaneTestBackendReplacesTheNewDocumentsPicture) {
  // Only the test backend, whatever the machine's SANE configuration enables.
  const QString config = root + "/sane";
  QDir().mkpath(config);
  writeAll(config + "/dll.conf", "test\n");
  test::ScopedEnv saneConfig("SANE_CONFIG_DIR", config);
  QString error;
  const QStringList devices = ScannerDevices(&error);
  if (!devices.contains("test:0")) GTEST_SKIP() << "the SANE test backend is not present: " << error.toStdString();
  TMainForm& m = Make();
  m.FileNewItemClick();
  TMDIChild* child = m.ActiveDocument();
  m.SelectedScanner = "test:0";
  m.ScanResolution = 25;
  m.Acquire1Click();
  const QSize size = child->Document().ImageSize();
  EXPECT_NE(size, QSize(800, 600));
  EXPECT_GT(size.width(), 20);
  // The resolution reaches the device: twice the dots per inch, twice the size.
  m.ScanResolution = 50;
  m.Acquire1Click();
  EXPECT_NEAR(child->Document().ImageSize().width(), 2 * size.width(), 2);
  EXPECT_NEAR(child->Document().ImageSize().height(), 2 * size.height(), 2);
  m.ScanResolution = 25;
  m.Acquire1Click();
  ASSERT_EQ(child->Document().ImageSize(), size);
  EXPECT_TRUE(child->Caption().startsWith(QStringLiteral("New1 - (%1 x %2)").arg(size.width()).arg(size.height())));
  EXPECT_TRUE(child->Changed);
  EXPECT_FALSE(m.ProgressBar1->isVisible());

  // A device that is not there: a message, the picture stays.
  test::ScopedEnv answers("KORVANA_MESSAGE_ANSWERS", "OK");
  ResetMessageAnswerQueue();
  m.SelectedScanner = "nosuchbackend:0";
  m.Acquire1Click();
  EXPECT_EQ(child->Document().ImageSize(), size);
  ResetMessageAnswerQueue();
}

TEST_F(EditorWindowTest, NavigatorFollowsTheActiveViewAndRefusesLayeredDocuments) {
  TMainForm& m = Make();
  TMDIChild* first = m.OpenDocument(wide, false);
  m.EnableMainMenu();
  m.Navigator1->trigger();
  ASSERT_NE(m.Navigator(), nullptr);
  EXPECT_TRUE(m.Navigator()->isVisible());
  EXPECT_TRUE(m.Navigator1->isChecked());
  EXPECT_EQ(m.Navigator()->Attached(), first->ImageEnView1);
  EXPECT_EQ(m.Navigator()->VisibleRect(), first->ImageEnView1->visibleBitmapRect());
  TMDIChild* second = m.OpenDocument(a, false);
  m.EnableMainMenu();
  m.MdiArea->setActiveSubWindow(m.MdiArea->subWindowList().last());
  EXPECT_EQ(m.Navigator()->Attached(), second->ImageEnView1);
  m.Navigator1->trigger();  // checked: closes
  EXPECT_FALSE(m.Navigator()->isVisible());
  EXPECT_FALSE(m.Navigator1->isChecked());

  TLayer layer;
  layer.image = test::Solid(10, 10, Qt::green).convertToFormat(QImage::Format_ARGB32);
  layer.rect = QRectF(0, 0, 10, 10);
  second->Document().AddLayer(layer);
  m.Navigator1->trigger();  // two layers: nothing happens
  EXPECT_FALSE(m.Navigator()->isVisible());
  EXPECT_FALSE(m.Navigator1->isChecked());
  second->Changed = false;
  first->Changed = false;
}

TEST_F(EditorWindowTest, EveryOptionsPageIsLaidOutWithItsControls) {
  TMainForm& m = Make();
  m.FileNewItemClick();
  TOptionsForm* o = m.Options();
  o->show();
  QTabWidget* tabs = o->PageControl1;
  ASSERT_EQ(tabs->count(), 6);
  EXPECT_EQ(tabs->tabText(2), "Zoom && Scroll");
  for (int i = 0; i < tabs->count(); ++i) {
    ASSERT_TRUE(tabs->isTabVisible(i));
    tabs->setCurrentIndex(i);
    QTest::qWait(5);
    // Every control of the page lies inside the page: nothing cut off at this size.
    QWidget* page = tabs->widget(i);
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (w->isVisible() && w->parentWidget() == page) {
        EXPECT_TRUE(page->rect().contains(w->geometry())) << w->objectName().toStdString();
      }
    }
    const QString shot = test::ShotPath("editor-options-" + page->objectName().toLower() + ".png");
    EXPECT_TRUE(o->grab().save(shot));
  }
  o->hide();
}

}  // namespace
}  // namespace korvana::editor
