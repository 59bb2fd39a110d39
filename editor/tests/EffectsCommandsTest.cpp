// The frame's effect, merge, compare, metadata-clearing and GIF commands on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <exiv2/exiv2.hpp>

#include "editor/document/MDIChild.h"
#include "editor/effects/MergeDialog.h"
#include "editor/effects/SoftShadowsForm.h"
#include "editor/engine/previews/PreviewsDialog.h"
#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/Effects.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "editor/tests/EditorFrameFixture.h"
#include "platform/imaging/DecodeHelper.h"
#include "platform/imaging/ImageProcess.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

using test::readAll;
using test::writeAll;

class EffectsCommandsTest : public EditorFrameFixture {
 protected:
  void SetUp() override {
    MakeFolders("editor-effects");
    quadrants = pictures + "/q.png";
    ASSERT_TRUE(test::Quadrants(64, 48).save(quadrants));
    UseDecodeHelper();
  }
  QString Solid(const char* name, QColor colour, QSize size = {40, 30}) {
    const QString path = pictures + "/" + name;
    EXPECT_TRUE(test::Solid(size.width(), size.height(), colour).save(path));
    return path;
  }
  static QImage Rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

  QString quadrants;
};

QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* a : actions) texts << (a->isSeparator() ? QString("-") : a->text());
  return texts;
}

TEST_F(EffectsCommandsTest, MenusShowTheCommandsInPlaceWithTheirShortcutsAndNeedADocument) {
  TMainForm& m = Make();
  ASSERT_NE(m.Effects2, nullptr);
  EXPECT_EQ(m.Effects2->title(), "Effects");
  EXPECT_EQ(Texts(m.Effects2->actions()),
            (QStringList{"Effects...", "&Edge Detection", "Soft Shadows", "Sepia", "Frame Mask"}));
  const QStringList image = Texts(m.Image1->actions());
  const int effects = int(image.indexOf("Effects"));
  ASSERT_GE(effects, 0);
  EXPECT_EQ(image.value(effects + 1), "Remove Red Eyes");
  EXPECT_EQ(image.value(effects + 2), "Rotate");
  const QStringList tools = Texts(m.Tools1->actions());
  EXPECT_EQ(tools.value(0), "&Merge...");
  EXPECT_EQ(tools.value(1), "Lossless Transform");
  const int compare = int(tools.indexOf("Visual Compare"));
  ASSERT_GE(compare, 0);
  EXPECT_EQ(tools.mid(compare, 4),
            (QStringList{"Visual Compare", "Visual Compare (Black Background)", "Optimize GIF Image", "Navigator"}));
  const QStringList clear = Texts(m.ClearMetadata1->actions());
  EXPECT_EQ(clear.mid(clear.size() - 2), (QStringList{"EXIF and IPTC", "All"}));
  struct Shortcut {
    QAction* action;
    const char* keys;
  } shortcuts[] = {{m.Effects1, "Ctrl+F"}, {m.Sepia1, "Ctrl+Shift+F"}, {m.RemoveRedEyes1, "Ctrl+E"}};
  for (const Shortcut& s : shortcuts) {
    EXPECT_EQ(s.action->shortcut(), QKeySequence(s.keys)) << s.keys;
    EXPECT_TRUE(m.actions().contains(s.action)) << s.keys;  // works while the menus are closed
  }
  EXPECT_EQ(m.ApplyEffectsButton->toolTip(), "Apply Effects to Image");
  EXPECT_TRUE(m.LeftToolBar1->actions().contains(m.ApplyEffectsButton));

  QList<QAction*> commands = {m.Effects1,       m.Edgedetection1, m.SoftShadows1, m.Sepia1,
                              m.RemoveRedEyes1, m.Merge1,         m.VisualCompare1, m.VisualCompare2,
                              m.ClearBoth1,     m.ClearAll1,      m.OptimizeGIFImage1, m.ApplyEffectsButton};
  m.ApplyEnablingTable();
  for (QAction* a : commands) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  Open(m, quadrants);
  for (QAction* a : commands) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(EffectsCommandsTest, EffectsOffersTheUserFiltersAndOkKeepsThePreviewedPicture) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  const QImage before = child->Document().Image();
  QStringList pages, filters;
  bool captureWhileOpen = true;
  TMainForm::DialogRunner() = [&](QDialog* d) {
    auto* dialog = dynamic_cast<previews::TPreviewsDialog*>(d);
    if (!dialog) return false;
    captureWhileOpen = m.Capture1->isEnabled();
    for (auto* tabs : dialog->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i) pages << tabs->tabText(i);
    auto* tabs = dialog->findChild<QTabWidget*>();
    if (QComboBox* box = tabs ? tabs->widget(0)->findChild<QComboBox*>() : nullptr)
      for (int i = 0; i < box->count(); ++i) filters << box->itemText(i);
    dialog->SetCurrentPage(0);
    dialog->SetValue(0, 1);  // "Sobel X"
    dialog->accept();
    return true;
  };
  m.Effects1Click();
  EXPECT_FALSE(captureWhileOpen);
  EXPECT_TRUE(m.Capture1->isEnabled());
  EXPECT_EQ(pages, (QStringList{"User Filter", "Bump Map", "Lens", "Morphing", "Rotate", "Resize", "Soft Shadow",
                                "Crop", "Other Effects"}));
  EXPECT_EQ(filters, (QStringList{"Gauss Blur", "Sobel X", "Sobel Y"}));
  const QImage after = child->Document().Image();
  EXPECT_EQ(Rgb(after), Rgb(processing::ApplyFilter(before, processing::RegisterUserFilters()[1])));
  // A flat quadrant has no gradient; the edge between the upper and lower quadrants has one.
  EXPECT_EQ(after.pixelColor(10, 10), QColor(0, 0, 0));
  EXPECT_NE(after.pixelColor(10, 23), QColor(0, 0, 0));
  EXPECT_EQ(m.Undo1->text(), "&Undo User Filter");
  EXPECT_FALSE(m.Redo1->isEnabled());

  // Cancel keeps the picture and records nothing.
  m.Undo1Click();
  TMainForm::DialogRunner() = [](QDialog*) { return false; };
  m.Effects1Click();
  EXPECT_EQ(Rgb(child->Document().Image()), Rgb(before));
  EXPECT_FALSE(child->Undo().CanUndo());
  EXPECT_FALSE(m.Redo1->isEnabled());  // redo is cleared all the same
  EXPECT_TRUE(m.Capture1->isEnabled());
}

TEST_F(EffectsCommandsTest, EdgeDetectionAndSepiaRecordOneCaptionedStepOnTheBackground) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  AddSelectedLayer(child, QRectF(2, 2, 8, 8), Qt::yellow);
  const QImage before = child->Document().Image();
  struct Case {
    void (TMainForm::*command)();
    const char* caption;
    QImage expected;
  } cases[] = {{&TMainForm::Edgedetection1Click, "Edge Detection", processing::EdgeDetect_ShenCastan(before, {})},
               {&TMainForm::Sepia1Click, "Sepia", processing::ConvertToSepia(before, 20)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    (m.*c.command)();
    const QImage after = child->Document().Image();
    EXPECT_EQ(Rgb(after), Rgb(c.expected));
    EXPECT_NE(Rgb(after), Rgb(before));
    EXPECT_EQ(m.Undo1->text(), QString("&Undo ") + c.caption);
    ASSERT_EQ(child->Document().Layers().size(), 2);
    EXPECT_FALSE(child->Document().Layers()[1].selected);
    EXPECT_EQ(child->Document().CurrentLayer(), 0);
    m.Undo1Click();
    EXPECT_EQ(Rgb(child->Document().Image()), Rgb(before));
  }
  // The edge detector draws white edges on black: inside a quadrant black, on the strongest border
  // (between the blue and the white quadrant) white.
  m.Edgedetection1Click();
  const QImage edges = child->Document().Image();
  EXPECT_EQ(edges.pixelColor(10, 10), QColor(0, 0, 0));
  bool white = false;
  for (int x = 29; x <= 34 && !white; ++x) white = edges.pixelColor(x, 40) == QColor(255, 255, 255);
  EXPECT_TRUE(white);
  // Sepia: red turns into a warm brown (more red than green, more green than blue).
  m.Undo1Click();
  m.Sepia1Click();
  const QColor toned = child->Document().Image().pixelColor(20, 15);
  EXPECT_GT(toned.red(), toned.green());
  EXPECT_GT(toned.green(), toned.blue());
}

TEST_F(EffectsCommandsTest, RemoveRedEyesNeedsASelectionAndChangesOnlyInsideIt) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  const QImage before = child->Document().Image();
  m.RemoveRedEyes1Click();
  EXPECT_EQ(LoggedTexts(), QStringList{"Please select an area first"});
  EXPECT_FALSE(child->Undo().CanUndo());
  EXPECT_EQ(Rgb(child->Document().Image()), Rgb(before));

  child->Document().Selection().SelectRect(QPoint(0, 0), QPoint(16, 12));
  m.RemoveRedEyes1Click();
  const QImage after = child->Document().Image();
  const QColor inside = after.pixelColor(5, 5), outside = after.pixelColor(20, 20);
  EXPECT_LT(inside.red(), 128);
  EXPECT_EQ(outside, QColor(Qt::red));
  EXPECT_EQ(after.pixelColor(50, 10), before.pixelColor(50, 10));
  EXPECT_EQ(m.Undo1->text(), "&Undo Remove Red Eyes");
  EXPECT_EQ(LoggedTexts().size(), 1);
}

TEST_F(EffectsCommandsTest, SoftShadowsGrowsTheCanvasByTheDialogsValuesAndKeepsTheStepBefore) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  TSoftShadowsForm* form = m.SoftShadowsForm();
  EXPECT_EQ(form->windowTitle(), "Soft Shadows");
  EXPECT_EQ(form->RadiusEdit->text(), "3");
  EXPECT_EQ(form->HorizOffSetEdit->text(), "3");
  EXPECT_EQ(form->VertOffsetEdit->text(), "3");
  EXPECT_EQ(form->ApplyButton->text(), "&Apply");
  // Typed keys other than digits are dropped; negative offsets come from the up-downs.
  form->RadiusEdit->clear();
  QTest::keyClicks(form->RadiusEdit, "2a-.");
  EXPECT_EQ(form->RadiusEdit->text(), "2");
  form->HorizOffsetUpDown->setValue(-5);
  EXPECT_EQ(form->HorizOffSetEdit->text(), "-5");
  form->VertOffsetUpDown->setValue(4);
  EXPECT_EQ(form->HorizOffsetUpDown->minimum(), -30);
  EXPECT_EQ(form->RadiusUpDown->maximum(), 100);

  // Cancel changes nothing.
  TMainForm::DialogRunner() = [](QDialog*) { return false; };
  m.SoftShadows1Click();
  EXPECT_FALSE(child->Undo().CanUndo());
  EXPECT_EQ(child->Document().ImageSize(), QSize(64, 48));

  TMainForm::DialogRunner() = [&](QDialog* d) { return d == form; };
  // Right after opening: the shadow is added; the canvas holds the blur (three radii each side) and
  // the offsets.
  m.SoftShadows1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(64 + 2 * 6 + 5, 48 + 2 * 6 + 4));
  EXPECT_EQ(m.Undo1->text(), "&Undo Soft Shadows");
  m.Undo1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(64, 48));

  // Right after Sepia: the sepia picture gets the shadow and Undo goes back to it.
  m.Sepia1Click();
  const QImage sepia = child->Document().Image();
  m.SoftShadows1Click();
  const QImage shadowed = child->Document().Image();
  // The picture sits at the left margin plus the negative horizontal offset, at the top margin.
  EXPECT_EQ(shadowed.pixelColor(6 + 5 + 50, 6 + 40), sepia.pixelColor(50, 40));
  EXPECT_EQ(qAlpha(shadowed.pixel(0, 0)), 0);
  m.Undo1Click();
  EXPECT_EQ(Rgb(child->Document().Image()), Rgb(sepia));
  EXPECT_EQ(m.Undo1->text(), "&Undo Sepia");

  // Typed values beyond the up-downs' ranges count as the range's ends.
  form->RadiusEdit->setText("5000");
  form->HorizOffSetEdit->setText("99");
  form->VertOffsetEdit->setText("0");
  m.SoftShadows1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(64 + 2 * 300 + 30, 48 + 2 * 300));
}

TEST_F(EffectsCommandsTest, MergeTakesTheChosenDocumentAtTheTrackBarsPercentage) {
  TMainForm& m = Make();
  TMDIChild* red = Open(m, Solid("red.png", QColor(255, 0, 0)));
  TMDIChild* blue = Open(m, Solid("blue.png", QColor(0, 0, 255)));
  ASSERT_EQ(m.ActiveDocument(), blue);
  TfMergeDialog* form = m.MergeDialog();
  EXPECT_EQ(form->windowTitle(), "Merge...");
  EXPECT_EQ(form->MergeGroupBox->title(), " Merge 50% ");
  EXPECT_EQ(form->SourceGroupBox->title(), " Source image ");
  EXPECT_EQ(form->MergeButton->text(), "&Merge");
  form->MergeTrackBar->setValue(0);
  EXPECT_EQ(form->MergeGroupBox->title(), " Merge 100% ");

  QStringList items;
  struct Answer {
    int row;  // -1: none selected
    int position;
    bool ok;
  } answer{1, 0, true};
  TMainForm::DialogRunner() = [&](QDialog* d) {
    if (d != form) return false;
    items.clear();
    for (int i = 0; i < form->SourceImageListBox->count(); ++i) items << form->SourceImageListBox->item(i)->text();
    form->SourceImageListBox->clearSelection();
    if (answer.row >= 0) form->SourceImageListBox->setCurrentRow(answer.row);
    form->MergeTrackBar->setValue(answer.position);
    return answer.ok;
  };
  m.Merge1Click();
  // The file name and the rest of each caption, in the frame's document order (the active first).
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0], blue->Caption().mid(blue->Caption().lastIndexOf('/') + 1));
  EXPECT_TRUE(items[0].startsWith("blue.png - (40 x 30)"));
  EXPECT_TRUE(items[1].startsWith("red.png - (40 x 30)"));
  // At the top the source is taken whole.
  EXPECT_EQ(blue->Document().Image().pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(m.Undo1->text(), "&Undo Merge");
  EXPECT_EQ(red->Document().Image().pixelColor(5, 5), QColor(255, 0, 0));

  // A quarter of the source at position 75.
  m.Undo1Click();
  answer = {1, 75, true};
  m.Merge1Click();
  const QColor quarter = blue->Document().Image().pixelColor(5, 5);
  EXPECT_NEAR(quarter.red(), 255 / 4, 1);
  EXPECT_NEAR(quarter.blue(), 255 * 3 / 4, 1);

  // No source chosen, or Cancel: no merge, and redo is cleared all the same.
  m.Undo1Click();
  for (const Answer& a : {Answer{-1, 0, true}, Answer{1, 0, false}}) {
    answer = {1, 0, true};
    m.Merge1Click();
    m.Undo1Click();
    ASSERT_TRUE(m.Redo1->isEnabled());
    answer = a;
    m.Merge1Click();
    EXPECT_EQ(blue->Document().Image().pixelColor(5, 5), QColor(0, 0, 255)) << a.row << a.ok;
    EXPECT_FALSE(m.Redo1->isEnabled());
  }
}

TEST_F(EffectsCommandsTest, VisualCompareMergesTheOtherOverTheNegativeAndClosesIt) {
  TMainForm& m = Make();
  int asked = 0;
  QString title, prompt, answer;
  TMainForm::InputChooser() = [&](QWidget*, const QString& t, const QString& p, const QString& start)
      -> std::optional<QString> {
    ++asked;
    title = t;
    prompt = p;
    EXPECT_TRUE(start.isEmpty());
    return answer;
  };
  // Not exactly two documents: nothing, not even the question.
  Open(m, Solid("one.png", QColor(10, 20, 30)));
  m.VisualCompare1Click();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(m.DocumentCount(), 1);

  struct Case {
    const char* answer;
    int otherPercent;  // of the other picture in the result
  } cases[] = {{"", 45}, {"80", 20}, {"x", 100}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    for (TMDIChild* d : m.Documents()) d->Changed = false;
    m.CloseAll1Click();
    const QColor mine(200, 100, 0), other(0, 100, 240);
    Open(m, Solid(QString("other%1.png").arg(n).toLatin1().constData(), other));
    TMDIChild* active = Open(m, Solid(QString("mine%1.png").arg(n).toLatin1().constData(), mine));
    ++n;
    answer = c.answer;
    m.VisualCompare1Click();
    EXPECT_EQ(title, "Percent of Merge");
    EXPECT_EQ(prompt, "Insert Percentage of Merge (default 55):");
    ASSERT_EQ(m.DocumentCount(), 1);
    ASSERT_EQ(m.ActiveDocument(), active);
    const QColor got = active->Document().Image().pixelColor(3, 3);
    const auto blend = [&](int negative, int second) {
      return (negative * (100 - c.otherPercent) + second * c.otherPercent) / 100.0;
    };
    EXPECT_NEAR(got.red(), blend(255 - mine.red(), other.red()), 1.5);
    EXPECT_NEAR(got.green(), blend(255 - mine.green(), other.green()), 1.5);
    EXPECT_NEAR(got.blue(), blend(255 - mine.blue(), other.blue()), 1.5);
    EXPECT_TRUE(active->Caption().startsWith("New - (40 x 30) @ ")) << active->Caption().toStdString();
    EXPECT_FALSE(m.Redo1->isEnabled());
  }
  // Three documents: nothing.
  Open(m, quadrants);
  Open(m, quadrants);
  const int before = asked;
  m.VisualCompare1Click();
  EXPECT_EQ(asked, before);
  EXPECT_EQ(m.DocumentCount(), 3);
}

TEST_F(EffectsCommandsTest, VisualCompareOnBlackShowsTheGreyDifferenceInANewFocusedDocument) {
  TMainForm& m = Make();
  QImage changed = test::Quadrants(64, 48);
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) changed.setPixelColor(x, y, QColor(255, 255, 255));
  const QString changedPath = pictures + "/changed.png";
  ASSERT_TRUE(changed.save(changedPath));
  TMDIChild* other = Open(m, changedPath);
  TMDIChild* active = Open(m, quadrants);
  m.VisualCompare2Click();
  ASSERT_EQ(m.DocumentCount(), 3);
  TMDIChild* difference = m.ActiveDocument();
  ASSERT_NE(difference, active);
  ASSERT_NE(difference, other);
  const QList<TMDIChild*> order = m.Documents();
  EXPECT_EQ(order, (QList<TMDIChild*>{difference, active, other}));
  const QImage grey = difference->Document().Image();
  EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
  ASSERT_EQ(grey.size(), QSize(64, 48));
  EXPECT_EQ(qGray(grey.pixel(20, 20)), 0);  // the same in both
  EXPECT_GT(qGray(grey.pixel(5, 5)), 0);    // red against white
  EXPECT_TRUE(difference->Caption().startsWith("New - (64 x 48) @ ")) << difference->Caption().toStdString();
  // The two pictures are left as they were.
  EXPECT_EQ(active->Document().Image().pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(other->Document().Image().pixelColor(5, 5), QColor(255, 255, 255));
}

// A JPEG with EXIF, IPTC and XMP, written with exiv2.
QString JpegWithThreeBlocks(const QString& path) {
  writeAll(path, test::Jpeg(test::Quadrants(64, 48), 85));
  auto image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  image->exifData()["Exif.Image.Make"] = "Korvana";
  image->iptcData()["Iptc.Application2.Caption"] = "A caption";
  image->xmpData()["Xmp.dc.format"] = "image/jpeg";
  image->writeMetadata();
  return path;
}

struct Blocks {
  bool exif, iptc, xmp;
  bool operator==(const Blocks&) const = default;
};
Blocks BlocksOf(const QString& path) {
  auto image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  return {!image->exifData().empty(), !image->iptcData().empty(), !image->xmpData().empty()};
}

TEST_F(EffectsCommandsTest, ClearingExifAndIptcOrAllChangesJpegFilesOnly) {
  TMainForm& m = Make();
  const QString png = pictures + "/p.png";
  ASSERT_TRUE(test::Solid(20, 20, Qt::blue).save(png));
  const QByteArray pngBytes = readAll(png);
  Open(m, png);
  m.ClearBoth1Click();
  m.ClearAll1Click();
  EXPECT_EQ(readAll(png), pngBytes);

  // "EXIF and IPTC": both blocks go, XMP and the compressed picture stay.
  const QString both = JpegWithThreeBlocks(pictures + "/both.JPG");
  ASSERT_EQ(BlocksOf(both), (Blocks{true, true, true}));
  const QImage picture = imaging::DecodeImage(both).image;
  Open(m, both);
  m.ClearBoth1Click();
  EXPECT_EQ(BlocksOf(both), (Blocks{false, false, true}));
  EXPECT_EQ(imaging::DecodeImage(both).image, picture);

  // "All": the document's picture is saved over the file at the file's quality, with no metadata.
  const QString all = JpegWithThreeBlocks(pictures + "/all.jpeg");
  const int quality = imaging::EstimateJpegQuality(all);
  ASSERT_GT(quality, 0);
  TMDIChild* child = Open(m, all);
  m.Verticalflip1Click();  // the document's picture is what is written
  m.ClearAll1Click();
  EXPECT_EQ(BlocksOf(all), (Blocks{false, false, false}));
  EXPECT_EQ(imaging::EstimateJpegQuality(all), quality);
  const QImage written = imaging::DecodeImage(all).image;
  ASSERT_EQ(written.size(), QSize(64, 48));
  const QColor bottomLeft = written.pixelColor(5, 5);  // blue, the flipped lower-left quadrant
  EXPECT_GT(bottomLeft.blue(), 200);
  EXPECT_LT(bottomLeft.red(), 60);
  EXPECT_TRUE(child->Undo().CanUndo());  // the document itself keeps its steps
  EXPECT_EQ(QDir(pictures).entryList({".*korvana-tmp*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(EffectsCommandsTest, OptimizeGifWritesBesideTheSourceAndSaysSo) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  // Frames that differ in a small square only: the optimiser has something to drop.
  QList<QImage> frames;
  QList<int> delays = {10, 25, 40};
  for (int i = 0; i < 3; ++i) {
    QImage f = test::Quadrants(64, 48);
    for (int y = 10; y < 14; ++y)
      for (int x = 10 + 8 * i; x < 14 + 8 * i; ++x) f.setPixelColor(x, y, QColor(0, 0, 0));
    frames << f;
  }
  const QString gif = pictures + "/a.gif";
  imaging::SaveOptions o;
  o.gifFrameDelays = delays;
  QString error;
  ASSERT_TRUE(imaging::SaveImages(frames, gif, o, &error)) << error.toStdString();
  const QByteArray source = readAll(gif);

  // Not a GIF document: nothing, without a message.
  Open(m, quadrants);
  m.OptimizeGIFImage1Click();
  EXPECT_TRUE(LoggedTexts().isEmpty());

  TMDIChild* child = Open(m, gif);
  const QImage shown = child->Document().Image();
  m.OptimizeGIFImage1Click();
  EXPECT_EQ(m.TransformFileName, gif);
  EXPECT_EQ(LoggedTexts(), QStringList{"GIF image is now optimized and result file is located in the source folder "
                                       "with _Optimized appended to the filename"});
  const QString out = pictures + "/a_Optimized.gif";
  const QList<imaging::DecodeResult> read = imaging::DecodeAllFrames(out);
  ASSERT_EQ(read.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Rgb(read[i].image), Rgb(frames[i])) << i;
    EXPECT_EQ(read[i].params.frameDelayMs, delays[i] * 10) << i;
  }
  EXPECT_EQ(readAll(gif), source);
  EXPECT_EQ(Rgb(child->Document().Image()), Rgb(shown));
  EXPECT_FALSE(child->Changed);

  // A file that cannot be read any more is said so; nothing is written and success is not claimed.
  QFile::remove(out);
  writeAll(gif, "GIF89a broken");
  m.OptimizeGIFImage1Click();
  ASSERT_EQ(LoggedTexts().size(), 2);
  EXPECT_NE(LoggedTexts()[1], LoggedTexts()[0]);
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(EffectsCommandsTest, MultiPageGifsAreSavedWithEachPagesOwnDelay) {
  TMainForm& m = Make();
  const QString gif = pictures + "/anim.gif";
  imaging::SaveOptions o;
  o.gifFrameDelays = {7, 37, 20};
  ASSERT_TRUE(imaging::SaveImages({test::Solid(40, 30, Qt::red), test::Solid(40, 30, Qt::blue),
                                   test::Solid(40, 30, Qt::green)},
                                  gif, o));
  TMDIChild* child = Open(m, gif);
  ASSERT_TRUE(child->IsMultiPage());
  ASSERT_EQ(child->Document().PageCount(), 3);
  child->ImageEnMView1->setCurrentRow(2);
  child->FrameDelayEdit->setValue(125);  // stored as 12 hundredths
  const QString out = pictures + "/saved.gif";
  TMainForm::SaveChooser() = [&](QWidget*, const QStringList&, int*) { return out; };
  ASSERT_TRUE(m.SaveDocumentAs(child));
  const QList<imaging::DecodeResult> frames = imaging::DecodeAllFrames(out);
  ASSERT_EQ(frames.size(), 3);
  const int expected[] = {70, 370, 120};
  const QColor colours[] = {Qt::red, Qt::blue, Qt::green};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frames[i].params.frameDelayMs, expected[i]) << i;
    EXPECT_EQ(frames[i].image.pixelColor(5, 5), colours[i]) << i;
  }
}

}  // namespace
}  // namespace korvana::editor
