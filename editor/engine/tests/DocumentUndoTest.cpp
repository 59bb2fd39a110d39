#include <gtest/gtest.h>

#include "editor/engine/tests/EnginePictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>

#include "editor/engine/Document.h"
#include "editor/engine/Undo.h"
#include "tests/support/TestEnv.h"

namespace korvana::editor {
namespace {

using enginetest::ImageLayer;
QImage Solid(int w, int h, QColor c) { return enginetest::SolidArgb(w, h, c); }

TEST(Document, CaptionPathPagesAndLayersFromTheSelection) {
  EXPECT_EQ(DocumentCaption("/p/a.jpg", QSize(640, 480), 50), "/p/a.jpg - (640 x 480) @ 50  %");
  EXPECT_EQ(DocumentCaption("New1", QSize(800, 600), 100), "New1 - (800 x 600) @ 100 %");
  EXPECT_EQ(DocumentPath("/p/x - (1).jpg - (640 x 480) @ 50  %"), "/p/x - (1).jpg");
  EXPECT_EQ(DocumentPath("No name"), "No name");

  TDocument doc = TDocument::Blank(800, 600, Qt::white);
  EXPECT_EQ(doc.ImageSize(), QSize(800, 600));
  doc.Selection().SelectRect(QPoint(10, 10), QPoint(110, 60));
  const int layer = doc.CreateLayerFromSelection();
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(doc.Layers()[1].rect, QRectF(10, 10, 100, 50));
  EXPECT_TRUE(doc.Selection().IsEmpty());

  TDocument pages(Solid(10, 10, Qt::red));
  pages.InsertPage(1, {Solid(20, 20, Qt::blue), {}});
  EXPECT_EQ(pages.PageCount(), 2);
  pages.SelectPage(1);
  EXPECT_EQ(pages.ImageSize(), QSize(20, 20));
  EXPECT_EQ(PixelFormatOf(ToPixelFormat(pages.Image(), TPixelFormat::Gray8)), TPixelFormat::Gray8);
  EXPECT_EQ(PixelFormatOf(ToPixelFormat(pages.Image(), TPixelFormat::Mono1)), TPixelFormat::Mono1);
}

TEST(Undo, UndoThenRedoRestoresIdenticalStatesAndTheLimitKeepsTen) {
  TUndoStack stack(10, kDefaultUndoMemoryThreshold, test::freshDir("undo") + "/u");
  TDocument doc(Solid(16, 16, Qt::red));
  const QList<TLayer> before = doc.Layers();
  ASSERT_TRUE(stack.Push(doc.Layers(), "Rotate CW"));
  doc.SetImage(Solid(16, 8, Qt::blue));
  TLayer l;
  l.kind = TLayerKind::Shape;
  l.rect = QRectF(1, 1, 5, 5);
  doc.AddLayer(l);
  const QList<TLayer> after = doc.Layers();
  ASSERT_TRUE(stack.Undo(&doc.Layers()));
  EXPECT_TRUE(doc.Layers() == before);
  EXPECT_EQ(stack.RedoCaption(), "Rotate CW");
  ASSERT_TRUE(stack.Redo(&doc.Layers()));
  EXPECT_TRUE(doc.Layers() == after);
  EXPECT_EQ(stack.UndoCaption(), "Rotate CW");

  TUndoStack limited(10, kDefaultUndoMemoryThreshold, test::freshDir("undo2") + "/u");
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(limited.Push(doc.Layers(), QString::number(i)));
  EXPECT_EQ(limited.UndoCount(), 10);
  EXPECT_EQ(limited.UndoCaption(0), "11");
  EXPECT_EQ(limited.UndoCaption(9), "2");
  limited.SetUndoCaption(0, "Paste");
  EXPECT_EQ(limited.UndoCaption(), "Paste");
  ASSERT_TRUE(limited.Undo(&doc.Layers(), false));
  EXPECT_EQ(limited.RedoCount(), 0);
  limited.ClearAllUndo();
  EXPECT_FALSE(limited.CanUndo());
}

TEST(Undo, StepsAboveTheThresholdLiveInFilesThatGoWithTheStack) {
  const QString folder = test::freshDir("undo3") + "/u";
  TDocument doc(Solid(100, 100, Qt::green));  // 40,000 bytes a state
  {
    TUndoStack stack(10, 100000, folder);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(stack.Push(doc.Layers(), QString::number(i)));
    EXPECT_LE(stack.MemoryBytes(), 100000);
    EXPECT_EQ(stack.FileSteps(), 3);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
    doc.SetImage(Solid(10, 10, Qt::black));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(stack.Undo(&doc.Layers()));
    EXPECT_EQ(doc.Image(), Solid(100, 100, Qt::green));
  }
  EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(Undo, FileStepsGiveBackEveryPixelFormatAndLayerAndRefuseDamage) {
  QImage mono(37, 9, QImage::Format_Mono);
  mono.fill(0);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mono.setPixel(3, 4, 1);
  QImage palette(13, 7, QImage::Format_Indexed8);
  palette.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(1, 2, 3)});
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) palette.setPixel(x, y, uint((x + y) % 3));
  QImage gray(5, 3, QImage::Format_Grayscale8);  // rows padded to four bytes
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) gray.setPixel(x, y, qRgb(x * 50, x * 50, x * 50));
  QImage rgb(11, 4, QImage::Format_RGB888);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x) rgb.setPixel(x, y, qRgb(x * 20, y * 60, 7));
  QImage argb = Solid(6, 6, QColor(1, 2, 3, 4));
  argb.setDotsPerMeterX(11811);  // 300 DPI
  argb.setDotsPerMeterY(5906);
  for (const QImage& background : {mono, palette, gray, rgb, argb}) {
    SCOPED_TRACE(int(background.format()));
    const QString folder = test::freshDir("undo-formats") + "/u";
    TDocument doc(background);
    TLayer text;
    text.kind = TLayerKind::Text;
    text.rect = QRectF(1, 1, 4, 3);
    text.text = QStringLiteral("kept");
    doc.AddLayer(text);
    doc.AddLayer(ImageLayer(Solid(3, 2, Qt::cyan), QPointF(2, 2)));
    const QList<TLayer> saved = doc.Layers();
    TUndoStack stack(10, 0, folder);  // every step in a file
    ASSERT_TRUE(stack.Push(saved, "step"));
    ASSERT_EQ(stack.FileSteps(), 1);
    doc.SetImage(Solid(2, 2, Qt::black));
    ASSERT_TRUE(stack.Undo(&doc.Layers(), false));
    ASSERT_EQ(doc.Layers().size(), saved.size());
    for (int i = 0; i < saved.size(); ++i) {
      EXPECT_TRUE(doc.Layers()[i] == saved[i]) << i;
      EXPECT_EQ(doc.Layers()[i].image.format(), saved[i].image.format()) << i;
    }
    EXPECT_EQ(doc.Layers()[0].image.dotsPerMeterX(), background.dotsPerMeterX());
    EXPECT_EQ(doc.Layers()[0].image.colorTable(), background.colorTable());

    // A step file cut short: the undo fails with a message and the state stays.
    ASSERT_TRUE(stack.Push(saved, "again"));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile step(folder + "/" + files[0]);
    ASSERT_TRUE(step.resize(step.size() - 3));
    const QList<TLayer> before = doc.Layers();
    QString error;
    EXPECT_FALSE(stack.Undo(&doc.Layers(), false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(doc.Layers() == before);
  }
}

TEST(Undo, AStepThatCannotBeWrittenWholeIsRefusedAndTheDocumentStays) {
  const QString root = test::freshDir("undo4");
  // A file where the undo folder should be: nothing can be written there.
  test::writeAll(root + "/u", "not a folder");
  TUndoStack stack(10, 0, root + "/u");
  TDocument doc(Solid(50, 50, Qt::red));
  QString error;
  EXPECT_FALSE(stack.Push(doc.Layers(), "Blur", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(stack.UndoCount(), 0);

  // A full disk: the file-size limit makes the write stop part-way.
  const QString full = root + "/full";
  QProcess child;
  // Run the check in a child process so the limit does not touch this one.
  child.setProgram(QCoreApplication::applicationFilePath());
  child.setArguments({"--gtest_filter=UndoChild.FullDisk"});
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KORVANA_UNDO_CHILD_FOLDER", full);
  child.setProcessEnvironment(env);
  child.start();
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

TEST(UndoChild, FullDisk) {
  const QString folder = qEnvironmentVariable("KORVANA_UNDO_CHILD_FOLDER");
  if (folder.isEmpty()) GTEST_SKIP() << "run by AStepThatCannotBeWrittenWholeIsRefusedAndTheDocumentStays";
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{4096, 4096};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  TUndoStack stack(10, 0, folder);
  QImage noise(300, 300, QImage::Format_ARGB32);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) noise.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x * y) % 256, 255));
  TDocument doc(noise);
  QString error;
  EXPECT_FALSE(stack.Push(doc.Layers(), "Blur", &error));
  EXPECT_EQ(stack.UndoCount(), 0);
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Undo, FoldersOfEndedProcessesAreRemovedAtTheNextStart) {
  const QString root = test::freshDir("undo5");
  const QString own = root + QStringLiteral("/undo-%1").arg(QCoreApplication::applicationPid());
  // Above the kernel's largest process id: never a running process.
  const QString ended = root + "/undo-999999999";
  for (const QString& d : {own, ended, root + "/other", root + "/undo-x"}) QDir().mkpath(d);
  test::writeAll(ended + "/step-1.ien", "left by a crash");
  EXPECT_EQ(RemoveStaleUndoFolders(root), 1);
  EXPECT_FALSE(QFileInfo::exists(ended));
  EXPECT_TRUE(QFileInfo::exists(own));
  EXPECT_TRUE(QFileInfo::exists(root + "/other"));
  EXPECT_TRUE(QFileInfo::exists(root + "/undo-x"));
}

}  // namespace
}  // namespace korvana::editor
