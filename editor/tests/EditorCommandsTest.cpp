// The frame's image, selection, layer and metadata commands on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <mutex>

#include <magick/MagickCore.h>

#include "editor/core/EditorRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/view/EditorView.h"
#include "editor/layers/LayerPanel.h"
#include "editor/frame/MainForm.h"
#include "editor/geometry/ResizeForm.h"
#include "editor/geometry/RotateForm.h"
#include "editor/lossless/LosslessTransformForm.h"
#include "editor/options/OptionsForm.h"
#include "editor/selection/CustomAreaForm.h"
#include "editor/tests/EditorFrameFixture.h"
#include "platform/imaging/DecodeHelper.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/sys/MessageHooks.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

using test::freshDir;
using test::readAll;
using test::writeAll;

class EditorCommandsTest : public EditorFrameFixture {
 protected:
  void SetUp() override {
    MakeFolders("editor-commands");
    quadrants = pictures + "/q.png";
    ASSERT_TRUE(test::Quadrants(640, 480).save(quadrants));
    UseDecodeHelper();
  }
  void Close() { CloseFrame(); }

  QString quadrants;
};

TEST_F(EditorCommandsTest, QuarterTurnsAndFlipsRecordOneCaptionedStepEachAndRestoreThePixels) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  const QImage before = child->Document().Image().convertToFormat(QImage::Format_RGB32);
  m.RotateCW1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(480, 640));
  // A quarter turn clockwise brings the lower-left quadrant to the top left.
  EXPECT_EQ(child->Document().Image().pixelColor(10, 10), before.pixelColor(10, 470));
  EXPECT_TRUE(child->Caption().contains("(480 x 640)"));
  m.RotateCCW1Click();
  EXPECT_EQ(child->Document().Image().convertToFormat(QImage::Format_RGB32), before);
  EXPECT_EQ(m.Undo1->text(), "&Undo Rotate CCW");

  struct Case {
    void (TMainForm::*command)();
    const char* caption;
    QPoint from, to;  // a pixel of the result and where it was before
  } cases[] = {{&TMainForm::Horizontalflip1Click, "Horizontal flip", {0, 0}, {639, 0}},
               {&TMainForm::Verticalflip1Click, "Vertical flip", {0, 0}, {0, 479}}};
  for (const Case& c : cases) {
    const QImage was = child->Document().Image();
    (m.*c.command)();
    EXPECT_EQ(child->Document().Image().pixelColor(c.from), was.pixelColor(c.to)) << c.caption;
    EXPECT_EQ(m.Undo1->text(), QString("&Undo ") + c.caption);
    EXPECT_FALSE(m.Redo1->isEnabled());
    m.Undo1Click();
    EXPECT_EQ(child->Document().Image().convertToFormat(QImage::Format_RGB32), was.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(m.Redo1->text(), QString("&Redo ") + c.caption);
  }
}

TEST_F(EditorCommandsTest, ImageCommandsActOnTheBackgroundAloneWithTheLayersDeselected) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  AddSelectedLayer(child, QRectF(10, 20, 50, 40), Qt::yellow);
  m.RotateCW1Click();
  ASSERT_EQ(child->Document().Layers().size(), 2);
  EXPECT_FALSE(child->Document().Layers()[1].selected);
  EXPECT_EQ(child->Document().Layers()[1].rect, QRectF(10, 20, 50, 40));
  EXPECT_EQ(child->Document().CurrentLayer(), 0);
  EXPECT_EQ(child->Document().ImageSize(), QSize(480, 640));
}

TEST_F(EditorCommandsTest, RotateByAngleCaptionsTheEntryAndCancelOrANonNumberChangesNothing) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  QString angle = "45";
  bool ok = true;
  Answer([&](QDialog* d) {
    static_cast<TfRotate*>(d)->AngleEdit->setText(angle);
    return ok;
  });
  m.Rotate1Click();
  EXPECT_EQ(m.Undo1->text(), "&Undo Rotate: 45");
  EXPECT_GT(child->Document().ImageSize().width(), 640);  // the bounding box of the turned picture
  m.Undo1Click();

  angle = "-30";
  m.Rotate1Click();
  EXPECT_EQ(m.Undo1->text(), "&Undo Rotate: -30");
  m.Undo1Click();

  angle = "90";
  m.Rotate1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(480, 640));
  m.Undo1Click();
  m.Redo1Click();
  m.Undo1Click();
  ASSERT_TRUE(m.Redo1->isEnabled());

  // Cancel, and an entry that is no number, leave the picture, the undo and the redo lists alone.
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  const QImage before = child->Document().Image();
  for (const auto& [text, accepted] : {std::pair<QString, bool>{"45", false}, {"-", true}}) {
    angle = text;
    ok = accepted;
    m.Rotate1Click();
    EXPECT_EQ(child->Document().Image(), before) << text.toStdString();
    EXPECT_FALSE(m.Undo1->isEnabled());
    EXPECT_TRUE(m.Redo1->isEnabled());
  }
  EXPECT_EQ(LoggedTexts().size(), 1);  // the conversion error only
}

TEST_F(EditorCommandsTest, ResizeCanvasAnchorsAndFillsAndResizeImageResamplesByPercent) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  const QColor topLeft = child->Document().Image().pixelColor(0, 0);
  Answer([](QDialog* d) {
    auto* f = static_cast<TfResize*>(d);
    EXPECT_EQ(f->WidthEdit->text(), "640");
    EXPECT_EQ(f->HeightEdit->text(), "480");
    EXPECT_TRUE(f->TransparentGroupBox->isVisibleTo(f));
    EXPECT_FALSE(f->FilterComboBox->isVisibleTo(f));
    f->AspectRatioCheckBox->setChecked(false);
    f->WidthEdit->setText("700");
    f->HeightEdit->setText("500");
    f->HorizontalComboBox->setCurrentIndex(2);  // right
    f->VerticalComboBox->setCurrentIndex(2);    // bottom
    f->TransparentCheckBox->setChecked(true);
    f->OkButtonClick();
    return true;
  });
  m.Resize1Click();
  const QImage canvas = child->Document().Image();
  ASSERT_EQ(canvas.size(), QSize(700, 500));
  EXPECT_EQ(canvas.pixelColor(60, 20), topLeft);     // moved by the anchor
  EXPECT_EQ(canvas.pixelColor(10, 10).alpha(), 0);   // the new area is transparent
  EXPECT_EQ(m.Undo1->text(), "&Undo Resize Canvas");
  m.Undo1Click();

  // A width of 0 changes nothing, but the newest step still takes the caption.
  m.RotateCW1Click();
  m.RotateCCW1Click();
  Answer([](QDialog* d) {
    auto* f = static_cast<TfResize*>(d);
    f->AspectRatioCheckBox->setChecked(false);
    f->WidthEdit->setText("0");
    f->OkButtonClick();
    return true;
  });
  m.Resize1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(640, 480));
  EXPECT_EQ(m.Undo1->text(), "&Undo Resize Canvas");

  Answer([](QDialog* d) {
    auto* f = static_cast<TfResize*>(d);
    EXPECT_TRUE(f->FilterComboBox->isVisibleTo(f));
    EXPECT_FALSE(f->TransparentGroupBox->isVisibleTo(f));
    f->AspectRatioCheckBox->setChecked(true);
    f->WidthComboBox->setCurrentIndex(0);  // percent
    f->HeightComboBox->setCurrentIndex(0);
    f->WidthEdit->setText("50");
    EXPECT_EQ(f->HeightEdit->text(), "50");
    f->DPIEdit->setText("150");
    f->OkButtonClick();
    return true;
  });
  m.Resample1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(320, 240));
  EXPECT_EQ(child->Document().Page(0).params.dpiX, 150);
  EXPECT_EQ(m.Undo1->text(), "&Undo Resize Image");

  // Pixels: 400 wide for the 320 x 240 picture shows 300 in the height field.
  Answer([](QDialog* d) {
    auto* f = static_cast<TfResize*>(d);
    f->WidthComboBox->setCurrentIndex(1);
    f->HeightComboBox->setCurrentIndex(1);
    f->WidthEdit->setText("400");
    EXPECT_EQ(f->HeightEdit->text(), "300");
    return false;
  });
  m.Resample1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(320, 240));
}

TEST_F(EditorCommandsTest, CropNeedsASelectionThenKeepsItAndClearFillsTheSelection) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  m.Crop1Click();
  EXPECT_EQ(LoggedTexts(), QStringList{"Please select an area first"});
  EXPECT_EQ(child->Document().ImageSize(), QSize(640, 480));

  const QColor lowerRight = child->Document().Image().pixelColor(600, 400);
  child->Document().Selection().SelectRect(QPoint(320, 240), QPoint(640, 480));
  m.Clear1Click();
  EXPECT_EQ(child->Document().Image().pixelColor(600, 400), QColor(Qt::white));
  EXPECT_NE(child->Document().Image().pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(m.Undo1->text(), "&Undo Clear");
  m.Undo1Click();
  EXPECT_EQ(child->Document().Image().pixelColor(600, 400), lowerRight);

  child->Document().Selection().SelectRect(QPoint(320, 240), QPoint(640, 480));
  m.Crop1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(320, 240));
  EXPECT_EQ(child->Document().Image().pixelColor(280, 160), lowerRight);
  EXPECT_TRUE(child->Document().Selection().IsEmpty());
  EXPECT_TRUE(child->Caption().contains("(320 x 240)"));
}

TEST_F(EditorCommandsTest, PicturesAboveTheThresholdAreProcessedOnTheWorker) {
  TMainForm& m = Make();
  const QString big = pictures + "/big.png";
  ASSERT_TRUE(test::Quadrants(2400, 1800).save(big));  // 4.3 megapixels
  TMDIChild* child = Open(m, big);
  const QColor lowerLeft = child->Document().Image().pixelColor(5, 1795);
  m.RotateCW1Click();
  EXPECT_EQ(child->Document().ImageSize(), QSize(1800, 2400));
  EXPECT_EQ(child->Document().Image().pixelColor(5, 5), lowerLeft);
  EXPECT_EQ(m.Undo1->text(), "&Undo Rotate CW");
}

TEST_F(EditorCommandsTest, SelectCommandsCustomAreaAndTheMagicWandTolerance) {
  TMainForm& m = Make();
  EXPECT_FALSE(m.SelectAll1->isEnabled());
  EXPECT_FALSE(m.Rotate1->isEnabled());
  TMDIChild* child = Open(m, quadrants);
  EXPECT_TRUE(m.SelectAll1->isEnabled());
  EXPECT_FALSE(m.CreateLayer1->isEnabled());
  m.SelectAll1Click();
  EXPECT_EQ(child->Document().Selection().BoundingRect(), QRect(0, 0, 640, 480));
  EXPECT_TRUE(m.CreateLayer1->isEnabled());
  m.Unselect1Click();
  EXPECT_TRUE(child->Document().Selection().IsEmpty());
  EXPECT_FALSE(m.CreateLayer1->isEnabled());
  m.InvertSelection1Click();
  EXPECT_EQ(child->Document().Selection().BoundingRect(), QRect(0, 0, 640, 480));

  // Save, change, restore twice: the same selection both times.
  child->Document().Selection().SelectRect(QPoint(10, 10), QPoint(110, 60));
  m.SaveSelection1Click();
  for (int i = 0; i < 2; ++i) {
    m.SelectAll1Click();
    m.RestoreSelection1Click();
    EXPECT_EQ(child->Document().Selection().BoundingRect(), QRect(10, 10, 100, 50)) << i;
  }

  // The tools: each Select item presses its button and sets the view's tool.
  struct Case {
    void (*choose)(TMainForm&);
    QAction* TMainForm::*button;
    TEditorTool tool;
  } cases[] = {{[](TMainForm& f) { f.Polygon1->trigger(); }, &TMainForm::MakeaPolygonSelectionButton, TEditorTool::SelectPolygon},
               {[](TMainForm& f) { f.Circle1->trigger(); }, &TMainForm::MakeaEllipseSelectionButton, TEditorTool::SelectEllipse},
               {[](TMainForm& f) { f.Lasso1->trigger(); }, &TMainForm::LassoButton, TEditorTool::SelectLasso},
               {[](TMainForm& f) { f.MagicWand1->trigger(); }, &TMainForm::MagicWandButton, TEditorTool::MagicWand},
               {[](TMainForm& f) { f.Rectangle1->trigger(); }, &TMainForm::MakeaRectangularSelectionButton, TEditorTool::SelectRect}};
  for (const Case& c : cases) {
    c.choose(m);
    EXPECT_TRUE((m.*c.button)->isChecked());
    EXPECT_EQ(child->ImageEnView1->Tool(), c.tool);
  }
  m.PressTool(m.SelectLayersButton);
  EXPECT_EQ(child->ImageEnView1->Tool(), TEditorTool::MoveLayers);
  EXPECT_TRUE(m.RightScrollBox->isVisible());
  EXPECT_TRUE(child->Document().Selection().IsEmpty());  // the layer tools clear the selection
  m.DeselectButtonClick();
  EXPECT_TRUE(m.MakeaRectangularSelectionButton->isChecked());
  EXPECT_FALSE(m.DeselectButton->isChecked());
  EXPECT_FALSE(m.RightScrollBox->isVisible());

  // Custom Area: a predefined size, then centimetres at the print resolution.
  Answer([](QDialog* d) {
    auto* f = static_cast<TCustomSelectedAreaForm1*>(d);
    f->PredefinedSizes[0]->click();
    return true;
  });
  m.CustomSelection1Click();
  EXPECT_EQ(child->Document().Selection().BoundingRect(), QRect(0, 0, 640, 480));
  Answer([](QDialog* d) {
    auto* f = static_cast<TCustomSelectedAreaForm1*>(d);
    f->ClearPredefined();
    EXPECT_EQ(f->PredefinedIndex(), -1);
    f->XPosEdit->setText("10");
    f->YPosEdit->setText("20");
    f->WidthEdit->setText("3");
    f->HeightEdit->setText("2");
    f->CentimetersRadioButton->setChecked(true);
    return true;
  });
  m.CustomSelection1Click();
  // 3 cm and 2 cm at 300 DPI: corners (10, 20) and (354, 236).
  EXPECT_EQ(child->Document().Selection().BoundingRect(), QRect(QPoint(10, 20), QPoint(353, 235)));

  struct Tolerance {
    std::optional<QString> answer;
    int tolerance;
  } tolerances[] = {{QString(), 15}, {std::nullopt, 15}, {QString("abc"), 0}, {QString("30"), 30}};
  for (const Tolerance& t : tolerances) {
    TMainForm::InputChooser() = [&](QWidget*, const QString& title, const QString& prompt, const QString&) {
      EXPECT_EQ(title, "Magic Wand Tolerance");
      EXPECT_EQ(prompt, "Insert Magic Wand Tolerance (default 15):");
      return t.answer;
    };
    m.MagicWandTolerance1Click();
    EXPECT_EQ(child->ImageEnView1->Options().magicWandTolerance, t.tolerance);
    EXPECT_TRUE(m.MagicWandButton->isChecked());
    EXPECT_TRUE(m.Capture1->isEnabled());
  }
}

TEST_F(EditorCommandsTest, SelectionRatiosReachTheViewAndAreRememberedInEditorIni) {
  {
    TMainForm& m = Make();
    TMDIChild* child = Open(m, quadrants);
    TEditorView* view = child->ImageEnView1;
    m.FixedRatioItems[2]->trigger();  // 1.5 (3:2)
    EXPECT_EQ(view->Options().selectionAspectRatio, 1.5);
    EXPECT_TRUE(m.FixedRatioItems[2]->isChecked());
    EXPECT_FALSE(m.FreeSelectionAspectRatio1->isChecked());
    m.PortraitSelectionAspectRatio1->trigger();
    EXPECT_EQ(view->Options().selectionAspectRatio, kFreeRatio);
    EXPECT_FALSE(m.LandscapeSelectionAspectRatio1->isChecked());
    EXPECT_TRUE(m.FreeSelectionAspectRatio1->isChecked());
    m.FixedRatioItems[2]->trigger();
    EXPECT_EQ(view->Options().selectionAspectRatio, 0.67);
    m.SelectionRatioFromImage1->trigger();
    EXPECT_DOUBLE_EQ(view->Options().selectionAspectRatio, 0.75);
    TMainForm::InputChooser() = [](QWidget*, const QString& title, const QString&, const QString&) {
      EXPECT_EQ(title, "Custom Selection Aspect Ratio");
      return std::optional<QString>("1,8");
    };
    m.CustomSelectionAspectRatio1->trigger();
    EXPECT_EQ(view->Options().selectionAspectRatio, 1.8);
    EXPECT_TRUE(m.CustomSelectionAspectRatio1->isChecked());
    TMainForm::InputChooser() = [](QWidget*, const QString&, const QString&, const QString&) {
      return std::optional<QString>("x");
    };
    m.CustomSelectionAspectRatio1->trigger();
    EXPECT_EQ(view->Options().selectionAspectRatio, 1.8);
    EXPECT_TRUE(m.CustomSelectionAspectRatio1->isChecked());

    // Not remembered: a document that becomes active gets Free.
    TMDIChild* second = Open(m, quadrants);
    EXPECT_EQ(second->ImageEnView1->Options().selectionAspectRatio, kFreeRatio);
    EXPECT_TRUE(m.FreeSelectionAspectRatio1->isChecked());
    m.FixedRatioItems[9]->trigger();  // 1.78 (16:9), portrait: 0.56
    Close();
  }
  TIniFileStorage written(IniFile());
  EXPECT_EQ(written.ReadString(kSection, "RememberSelectionRatio_Checked"), "FALSE");
  EXPECT_FALSE(written.ValueExists(kSection, "N1781691_Checked"));

  {
    TMainForm& m = Make();
    m.RememberSelectionRatio1->trigger();
    m.FixedRatioItems[9]->trigger();
    Close();
  }
  TIniFileStorage remembered(IniFile());
  EXPECT_EQ(remembered.ReadString(kSection, "RememberSelectionRatio_Checked"), "TRUE");
  EXPECT_EQ(remembered.ReadString(kSection, "N1781691_Checked"), "TRUE");
  EXPECT_EQ(remembered.ReadString(kSection, "FreeSelectionAspectRatio_Checked"), "FALSE");
  {
    TMainForm& m = Make();
    EXPECT_TRUE(m.RememberSelectionRatio1->isChecked());
    EXPECT_TRUE(m.FixedRatioItems[9]->isChecked());
    TMDIChild* child = Open(m, quadrants);
    EXPECT_EQ(child->ImageEnView1->Options().selectionAspectRatio, 1.78);
  }
}

TEST_F(EditorCommandsTest, LayerFromTheSelectionIsSelectedThenDeletedWithAnUndoableStep) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  m.CreateLayer1Click();
  EXPECT_EQ(LoggedTexts(), QStringList{"Please select an area first"});
  child->Document().Selection().SelectRect(QPoint(0, 0), QPoint(100, 80));
  m.ApplyEnablingTable();
  ASSERT_TRUE(m.CreateLayer1->isEnabled());
  m.CreateLayer1Click();
  TDocument& doc = child->Document();
  ASSERT_EQ(doc.Layers().size(), 2);
  EXPECT_TRUE(doc.Layers()[1].selected);
  EXPECT_EQ(doc.Layers()[1].rect, QRectF(0, 0, 100, 80));
  EXPECT_TRUE(doc.Selection().IsEmpty());
  EXPECT_TRUE(m.SelectLayersButton->isChecked());
  EXPECT_FALSE(m.CreateLayer1->isEnabled());
  EXPECT_TRUE(m.DeleteLayer1->isEnabled());
  EXPECT_TRUE(m.BringtoFront1->isEnabled());
  EXPECT_TRUE(m.ConverttoImageLayer1->isEnabled());

  m.LayerCenterLayer1Click();
  EXPECT_EQ(doc.Layers()[1].rect, QRectF(270, 200, 100, 80));

  m.DeleteLayerButtonClick();
  EXPECT_EQ(doc.Layers().size(), 1);
  EXPECT_FALSE(m.DeleteLayer1->isEnabled());
  EXPECT_EQ(m.Undo1->text(), "&Undo ");
  EXPECT_TRUE(m.Undo1->isEnabled());
  m.Undo1Click();
  EXPECT_EQ(doc.Layers().size(), 2);

  m.Deselect2Click();
  EXPECT_FALSE(m.DeleteLayer1->isEnabled());
  m.SelectAll2Click();
  EXPECT_TRUE(m.DeleteLayer1->isEnabled());
  m.LayerMergeAll1Click();
  EXPECT_EQ(doc.Layers().size(), 1);
}

// A JPEG with EXIF (orientation 6, a GPS position, an IPTC caption), written with exiv2.
QString JpegWithMetadata(const QString& path) {
  writeAll(path, test::Jpeg(test::Quadrants(320, 240)));
  imaging::JpegMetadataChanges c;
  c.edits = {{"Exif.Image.Orientation", "6", imaging::MetaValueKind::Short},
             {"Exif.Image.Make", "Korvana", imaging::MetaValueKind::Ascii},
             {"Exif.GPSInfo.GPSLatitudeRef", "N", imaging::MetaValueKind::Ascii},
             {"Exif.GPSInfo.GPSLatitude", "52/1 30/1 0/1", imaging::MetaValueKind::Rational},
             {"Iptc.Application2.Caption", "A caption"}};
  c.setExifThumbnail = true;
  c.exifThumbnail = test::Solid(80, 60, Qt::red);
  QString error;
  EXPECT_TRUE(imaging::WriteJpegMetadata(path, c, &error)) << error.toStdString();
  return path;
}

TEST_F(EditorCommandsTest, SaveAsRefreshesTheExifOrientationAndThumbnailAsTheTogglesSay) {
  TMainForm& m = Make();
  struct Case {
    bool orientation, thumbnail;
  } cases[] = {{true, true}, {false, false}, {true, false}};
  int n = 0;
  for (const Case& c : cases) {
    // A fresh document each time: a saved one would carry its file's metadata into the next save.
    TMDIChild* child = Open(m, quadrants);
    m.UpdateEXIFOrientation1->setChecked(c.orientation);
    m.UpdateExifThumbnail1->setChecked(c.thumbnail);
    const QString out = pictures + QString("/saved%1.jpg").arg(n++);
    TMainForm::SaveChooser() = [&](QWidget*, const QStringList&, int* index) {
      *index = 3;
      return out;
    };
    ASSERT_TRUE(m.SaveDocumentAs(child));
    const imaging::ParamsResult p = imaging::ReadParams(out);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.params.exifOrientation, c.orientation ? 1 : 0) << n;
    EXPECT_EQ(p.params.hasExifThumbnail, c.thumbnail) << n;
    EXPECT_EQ(p.params.exifThumbnailSize, c.thumbnail ? QSize(160, 120) : QSize());
    EXPECT_EQ(imaging::DecodeImage(out).image.size(), QSize(640, 480));
  }
}

TEST_F(EditorCommandsTest, SavingAJpegKeepsTheSourcesMetadataAndUpdatesItsPixelSize) {
  TMainForm& m = Make();
  const QString source = JpegWithMetadata(pictures + "/source.jpg");
  {
    imaging::JpegMetadataChanges c;
    c.edits = {{"Exif.Photo.PixelXDimension", "320", imaging::MetaValueKind::Long},
               {"Exif.Photo.PixelYDimension", "240", imaging::MetaValueKind::Long}};
    ASSERT_TRUE(imaging::WriteJpegMetadata(source, c));
  }
  struct Case {
    const char* name;
    bool orientation;
    bool sameFile;  // saved over the file it was opened from
  } cases[] = {{"copy.jpg", false, false}, {"turned.jpg", true, false}, {"source.jpg", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild* child = Open(m, source);
    ASSERT_TRUE(child);
    m.RotateCW1Click();  // the picture is now 240 x 320
    m.UpdateEXIFOrientation1->setChecked(c.orientation);
    m.UpdateExifThumbnail1->setChecked(false);
    const QString out = pictures + "/" + c.name;
    TMainForm::SaveChooser() = [&](QWidget*, const QStringList&, int* index) {
      *index = 3;
      return out;
    };
    ASSERT_TRUE(m.SaveDocumentAs(child));
    const imaging::ImageMetadata md = imaging::ReadMetadata(out).metadata;
    EXPECT_EQ(md.value("Exif.Image.Make"), "Korvana");
    EXPECT_EQ(md.value("Exif.GPSInfo.GPSLatitudeRef"), "N");
    EXPECT_EQ(md.value("Iptc.Application2.Caption"), "A caption");
    EXPECT_EQ(md.value("Exif.Image.Orientation"), c.orientation ? "1" : "6");
    EXPECT_EQ(md.value("Exif.Photo.PixelXDimension"), "240");
    EXPECT_EQ(md.value("Exif.Photo.PixelYDimension"), "320");
    EXPECT_EQ(imaging::DecodeImage(out).image.size(), QSize(240, 320));
    if (c.sameFile) {
      EXPECT_EQ(QDir(pictures).entryList({".*korvana-tmp*"}, QDir::Files | QDir::Hidden), QStringList());
    }
  }
}

TEST_F(EditorCommandsTest, ClearMetadataChangesJpegFilesOnlyAndRatingsAndLabelsReachTheFile) {
  TMainForm& m = Make();
  const QString png = pictures + "/p.png";
  ASSERT_TRUE(test::Solid(50, 50, Qt::blue).save(png));
  const QByteArray pngBytes = readAll(png);
  Open(m, png);
  for (int which = 0; which < 5; ++which) m.ClearMetadataClick(which);
  m.SetRating(4);
  m.SetColorLabel("Work");
  EXPECT_EQ(readAll(png), pngBytes);

  struct Case {
    int which;
    std::function<void(const imaging::ImageMetadata&, const imaging::ImageParams&)> check;
  } cases[] = {
      {0, [](const imaging::ImageMetadata& md, const imaging::ImageParams&) {
         EXPECT_TRUE(md.value("Exif.Image.Make").isEmpty());
         EXPECT_EQ(md.value("Iptc.Application2.Caption"), "A caption");
       }},
      {1, [](const imaging::ImageMetadata& md, const imaging::ImageParams& p) {
         EXPECT_FALSE(p.hasExifThumbnail);
         EXPECT_EQ(md.value("Exif.Image.Make"), "Korvana");
       }},
      {2, [](const imaging::ImageMetadata& md, const imaging::ImageParams&) {
         EXPECT_TRUE(md.value("Exif.GPSInfo.GPSLatitudeRef").isEmpty());
         EXPECT_EQ(md.value("Exif.Image.Make"), "Korvana");
       }},
      {3, [](const imaging::ImageMetadata& md, const imaging::ImageParams&) {
         EXPECT_FALSE(md.hasIptc);
         EXPECT_EQ(md.value("Exif.Image.Make"), "Korvana");
       }},
  };
  for (const Case& c : cases) {
    const QString jpeg = JpegWithMetadata(pictures + QString("/m%1.JPG").arg(c.which));
    Open(m, jpeg);
    const QImage picture = imaging::DecodeImage(jpeg).image;
    m.ClearMetadataClick(c.which);
    const imaging::MetadataResult md = imaging::ReadMetadata(jpeg);
    ASSERT_TRUE(md.ok());
    c.check(md.metadata, imaging::ReadParams(jpeg).params);
    EXPECT_EQ(imaging::DecodeImage(jpeg).image, picture) << c.which;  // not recompressed
  }

  // Rating and colour label on a JPEG without EXIF.
  const QString plain = pictures + "/plain.jpeg";
  writeAll(plain, test::Jpeg(test::Solid(40, 30, Qt::green)));
  Open(m, plain);
  m.SetRating(4);
  m.SetColorLabel("Work");
  imaging::RatingAndColorLabel rl = imaging::ReadRatingAndColorLabel(plain);
  EXPECT_EQ(rl.rating, 4);
  EXPECT_EQ(rl.colorLabel, "Work");
  m.SetRating(-1);
  m.SetColorLabel(QString());
  rl = imaging::ReadRatingAndColorLabel(plain);
  EXPECT_EQ(rl.rating, -1);
  EXPECT_TRUE(rl.colorLabel.isEmpty());
}

TEST_F(EditorCommandsTest, ReplaceExifThumbnailNeedsOneAndPutsTheChosenPictureAt160Wide) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  const QString plain = pictures + "/plain.jpg";
  writeAll(plain, test::Jpeg(test::Solid(40, 30, Qt::green)));
  Open(m, plain);
  bool asked = false;
  TMainForm::OpenChooser() = [&](QWidget*, const QStringList&) {
    asked = true;
    return QStringList{quadrants};
  };
  m.ReplaceEXIFThumbnail1Click();
  EXPECT_FALSE(asked);
  EXPECT_EQ(LoggedTexts(), QStringList{"Cannot replace thumbnail, image has no EXIF thumbnail."});

  const QString jpeg = JpegWithMetadata(pictures + "/t.jpg");
  Open(m, jpeg);
  m.ReplaceEXIFThumbnail1Click();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(m.Capture1->isEnabled());
  EXPECT_EQ(imaging::ReadParams(jpeg).params.exifThumbnailSize, QSize(160, 120));
}

}  // namespace
}  // namespace korvana::editor

namespace korvana::editor {
namespace {

TEST_F(EditorCommandsTest, GifFramesOpenWithTheirOwnDelays) {
  const QString gif = pictures + "/anim.gif";
  imaging::SaveOptions o;
  o.gifFrameDelayMs = 200;
  QString error;
  ASSERT_TRUE(imaging::SaveImages({test::Solid(40, 30, Qt::red), test::Solid(40, 30, Qt::blue),
                                   test::Solid(40, 30, Qt::green)},
                                  gif, o, &error))
      << error.toStdString();
  // Each graphic control extension (21 F9 04 flags delay-lo delay-hi ...) gets a delay of its own.
  QByteArray bytes = readAll(gif);
  const int hundredths[] = {7, 37, 0};
  int from = 0, frame = 0;
  for (int at; (at = int(bytes.indexOf(QByteArray("\x21\xF9\x04", 3), from))) >= 0; from = at + 1, ++frame) {
    ASSERT_LT(frame, 3);
    bytes[at + 4] = char(hundredths[frame]);
    bytes[at + 5] = 0;
  }
  ASSERT_EQ(frame, 3);
  writeAll(gif, bytes);

  TMainForm& m = Make();
  TMDIChild* child = Open(m, gif);
  ASSERT_TRUE(child->IsMultiPage());
  ASSERT_EQ(child->Document().PageCount(), 3);
  EXPECT_EQ(child->PageDelayMs(0), 70);
  EXPECT_EQ(child->PageDelayMs(1), 370);
  EXPECT_EQ(child->PageDelayMs(2), 100);  // none in the file: the usual frame time
  child->ImageEnMView1ImageSelect(1);
  EXPECT_EQ(child->FrameDelayEdit->value(), 370);
}

}  // namespace
}  // namespace korvana::editor

namespace korvana::editor {
namespace {

// A Photoshop file with layers, written with ImageMagick: the composite, then each layer at its offset,
// with its record's opacity (0..255), blending and visibility.
struct PsdLayerSpec {
  QImage image;
  QPoint offset;
  int opacity = 255;
  CompositeOperator compose = OverCompositeOp;
  bool hidden = false;
};
bool WriteLayeredPsd(const QString& path, const QImage& composite, const QList<PsdLayerSpec>& layers) {
  static std::once_flag once;
  std::call_once(once, [] { MagickCoreGenesis(nullptr, MagickFalse); });
  ExceptionInfo* exception = AcquireExceptionInfo();
  ImageInfo* info = AcquireImageInfo();
  Image* list = nullptr;
  const auto add = [&](const PsdLayerSpec& l) {
    const QImage img = l.image.convertToFormat(QImage::Format_ARGB32);
    Image* frame = ConstituteImage(size_t(img.width()), size_t(img.height()), "BGRA", CharPixel, img.constBits(), exception);
    if (!frame) return;
    frame->page.x = l.offset.x();
    frame->page.y = l.offset.y();
    frame->page.width = size_t(composite.width());
    frame->page.height = size_t(composite.height());
    frame->compose = l.compose;
    // The writer takes the opacity in its quantum range.
    SetImageArtifact(frame, "psd:layer.opacity", QByteArray::number(l.opacity * 257).constData());
    AppendImageToList(&list, frame);
  };
  add({composite, {}});
  for (const PsdLayerSpec& l : layers) add(l);
  const QByteArray target = "PSD:" + QFile::encodeName(path);
  std::snprintf(info->filename, MaxTextExtent, "%s", target.constData());
  std::snprintf(info->magick, MaxTextExtent, "PSD");
  info->adjoin = MagickTrue;
  for (Image* i = list; i; i = GetNextImageInList(i)) std::snprintf(i->filename, MaxTextExtent, "%s", target.constData());
  const bool ok = list && WriteImages(info, list, target.constData(), exception) == MagickTrue;
  if (list) DestroyImageList(list);
  DestroyImageInfo(info);
  DestroyExceptionInfo(exception);
  if (!ok) return false;
  // The writer has no hidden layers: set the flag (bit 1 of the flags byte after the record's blend
  // key and opacity) in the layer records, which lie in layer order, each from its "8BIM" and key.
  QByteArray bytes = readAll(path);
  static const QList<QByteArray> keys = {"norm", "mul ", "scrn", "over", "dark", "lite", "diff", "smud",
                                         "hLit", "sLit", "idiv", "div ", "lbrn", "lddg", "hue ", "sat ",
                                         "colr", "lum ", "diss"};
  int record = 0;
  for (qsizetype at = bytes.indexOf("8BIM"); at >= 0 && at + 11 <= bytes.size(); at = bytes.indexOf("8BIM", at + 4)) {
    if (!keys.contains(bytes.mid(at + 4, 4))) continue;
    if (record < layers.size() && layers[record].hidden) bytes[at + 10] = char(bytes[at + 10] | 0x02);
    ++record;
  }
  if (record != layers.size()) return false;
  writeAll(path, bytes);
  return true;
}

TEST_F(EditorCommandsTest, PhotoshopLayersOpenAsLayersOverALockedBackground) {
  const QString psd = pictures + "/layers.psd";
  const QImage white = test::Solid(100, 80, Qt::white), blue = test::Solid(30, 20, Qt::blue);
  QImage composite = white.copy();
  for (int y = 5; y < 25; ++y)
    for (int x = 10; x < 40; ++x) composite.setPixelColor(x, y, Qt::blue);
  ASSERT_TRUE(WriteLayeredPsd(psd, composite, {{white, {0, 0}}, {blue, {10, 5}}}));

  QString error;
  const QList<QImage> layers = imaging::DecodePsdLayers(psd, &error);
  ASSERT_EQ(layers.size(), 2) << error.toStdString();
  EXPECT_EQ(layers[1].size(), QSize(100, 80));
  EXPECT_EQ(layers[1].pixelColor(15, 10), QColor(Qt::blue));
  EXPECT_EQ(layers[1].pixelColor(60, 60).alpha(), 0);

  TMainForm& m = Make();
  TMDIChild* child = Open(m, psd);
  const TDocument& doc = child->Document();
  ASSERT_EQ(doc.Layers().size(), 2);
  EXPECT_TRUE(doc.Layers()[0].locked);
  EXPECT_FALSE(doc.Layers()[1].locked);
  EXPECT_EQ(doc.CurrentLayer(), 0);
  EXPECT_EQ(doc.Layers()[1].rect, QRectF(10, 5, 30, 20));
  EXPECT_EQ(doc.Composed().pixelColor(15, 10), QColor(Qt::blue));
  EXPECT_EQ(doc.Composed().pixelColor(60, 60), QColor(Qt::white));

  // A one-picture file opens as its background alone; a damaged one and another format give no layers.
  const QString flat = pictures + "/flat.psd";
  ASSERT_TRUE(imaging::SaveImage(test::Solid(40, 30, Qt::red), flat));
  EXPECT_LE(imaging::DecodePsdLayers(flat, &error).size(), 1);
  TMDIChild* flatChild = Open(m, flat);
  EXPECT_EQ(flatChild->Document().Layers().size(), 1);
  EXPECT_TRUE(flatChild->Document().Layers()[0].locked);
  EXPECT_EQ(flatChild->Document().Image().pixelColor(5, 5), QColor(Qt::red));
  const QString cut = pictures + "/cut.psd";
  writeAll(cut, readAll(psd).left(readAll(psd).size() / 2));
  EXPECT_TRUE(imaging::DecodePsdLayers(cut, &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(imaging::DecodePsdLayers(quadrants, &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(EditorCommandsTest, PhotoshopLayersOpenWithTheirOpacityVisibilityAndBlending) {
  const QString psd = pictures + "/records.psd";
  const QImage yellow = test::Solid(100, 80, Qt::yellow), blue = test::Solid(30, 20, Qt::blue),
               grey = test::Solid(20, 20, QColor(128, 128, 128)), red = test::Solid(10, 10, Qt::red);
  ASSERT_TRUE(WriteLayeredPsd(psd, yellow,
                              {{yellow, {0, 0}},
                               {blue, {10, 5}, 128, ScreenCompositeOp},
                               {grey, {50, 40}, 255, MultiplyCompositeOp},
                               {red, {80, 60}, 255, OverCompositeOp, true}}));
  QString error;
  const QList<imaging::PsdLayer> records = imaging::DecodePsdLayerRecords(psd, &error);
  ASSERT_EQ(records.size(), 4) << error.toStdString();
  EXPECT_EQ(records[1].opacity, 128);
  EXPECT_EQ(records[1].blendKey, "scrn");
  EXPECT_TRUE(records[1].visible);
  EXPECT_EQ(records[2].blendKey, "mul ");
  EXPECT_FALSE(records[3].visible);
  // The reader's pictures carry the opacity in their alpha; the records' do not.
  EXPECT_NEAR(imaging::DecodePsdLayers(psd, &error).value(1).pixelColor(15, 10).alpha(), 128, 3);
  EXPECT_GE(records[1].image.pixelColor(15, 10).alpha(), 245);

  TMainForm& m = Make();
  TMDIChild* child = Open(m, psd);
  const TDocument& doc = child->Document();
  ASSERT_EQ(doc.Layers().size(), 4);
  EXPECT_NEAR(doc.Layers()[1].opacity, 128 / 255.0, 1e-9);
  EXPECT_EQ(doc.Layers()[1].operation, TBlendOperation::Screen);
  EXPECT_EQ(doc.Layers()[2].operation, TBlendOperation::Mul);
  EXPECT_FALSE(doc.Layers()[3].visible);
  const QImage composed = doc.Composed();
  // Blue screened over yellow is white, shown at half its strength (plain blue would darken it).
  const QColor screened = composed.pixelColor(15, 10);
  EXPECT_EQ(screened.red(), 255);
  EXPECT_EQ(screened.green(), 255);
  EXPECT_NEAR(screened.blue(), 128, 3);
  const QColor multiplied = composed.pixelColor(55, 45);      // grey multiplied over yellow
  EXPECT_NEAR(multiplied.red(), 128, 2);
  EXPECT_NEAR(multiplied.green(), 128, 2);
  EXPECT_EQ(multiplied.blue(), 0);
  EXPECT_EQ(composed.pixelColor(85, 65), QColor(Qt::yellow));  // the hidden red layer
  // The layer panel shows the record's values.
  child->Document().SetCurrentLayer(1);
  m.RefreshControls();
  EXPECT_EQ(m.LayerPanel->LayerStyleOpacity->value(), 50);
  EXPECT_EQ(m.LayerPanel->LayerStyleOperation->currentText(), "Screen");
}

}  // namespace
}  // namespace korvana::editor

namespace korvana::editor {
namespace {

TEST_F(EditorCommandsTest, LosslessTransformWritesBesideOrInPlaceAndOkClosesTheDocument) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  Open(m, quadrants);
  bool shown = false;
  Answer([&](QDialog*) { return shown = true; });
  m.LosslessTransform1Click();
  EXPECT_FALSE(shown);
  EXPECT_EQ(LoggedTexts(), QStringList{"Lossless Transform is available only for jpeg files"});

  const QString jpeg = pictures + "/Beach.jpg";
  writeAll(jpeg, test::Jpeg(test::Quadrants(64, 48)));
  const QByteArray original = readAll(jpeg);
  const QString beside = pictures + "/Beach_LosslessTransform.jpg";
  struct Case {
    int transform;
    bool keep;
    QSize size;  // of the file written
  } cases[] = {{6, true, {48, 64}}, {7, true, {64, 48}}, {1, true, {32, 16}}, {6, false, {48, 64}}};
  for (const Case& c : cases) {
    TMDIChild* child = Open(m, jpeg);
    child->Changed = true;  // unsaved edits: OK still closes without asking
    const int before = m.DocumentCount();
    Answer([&](QDialog* d) {
      auto* f = static_cast<TLossLessTransformForm*>(d);
      f->Transformations[c.transform]->setChecked(true);
      f->CheckBoxKeeporiginalimage->setChecked(c.keep);
      if (c.transform == 1) f->Original().Selection().SelectRect(QPoint(0, 0), QPoint(32, 16));
      EXPECT_TRUE(f->TransformButtonClick());
      EXPECT_EQ(f->ResultImage().size(), c.size);
      return true;
    });
    m.LosslessTransform1Click();
    EXPECT_EQ(m.DocumentCount(), before - 1) << c.transform;
    const QString written = c.keep ? beside : jpeg;
    EXPECT_EQ(imaging::DecodeImage(written).image.size(), c.size) << c.transform;
    EXPECT_EQ(readAll(jpeg) == original, c.keep) << c.transform;
  }
  EXPECT_NE(readAll(jpeg), original);  // the last one turned the source itself

  // "Rotate by EXIF orientation" ticks and locks "Update EXIF"; Cancel keeps the document.
  Open(m, jpeg);
  Answer([](QDialog* d) {
    auto* f = static_cast<TLossLessTransformForm*>(d);
    f->Transformations[9]->click();
    EXPECT_TRUE(f->CheckBoxUpdateEXIF->isChecked());
    EXPECT_FALSE(f->CheckBoxUpdateEXIF->isEnabled());
    f->Transformations[6]->click();
    EXPECT_TRUE(f->CheckBoxUpdateEXIF->isEnabled());
    return false;
  });
  const int open = m.DocumentCount();
  m.LosslessTransform1Click();
  EXPECT_EQ(m.DocumentCount(), open);
}

}  // namespace
}  // namespace korvana::editor

namespace korvana::editor {
namespace {

TEST_F(EditorCommandsTest, PictureAndLayersThroughTheClipboard) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  QGuiApplication::clipboard()->clear();
  TMainForm& m = Make();
  TMDIChild* child = Open(m, quadrants);
  QCoreApplication::processEvents();
  EXPECT_FALSE(m.PastetoRect1->isEnabled());
  EXPECT_FALSE(m.PasteasNewImage1->isEnabled());
  m.PastetoRect1Click();
  m.PasteasNewImage1Click();
  EXPECT_EQ(LoggedTexts(), (QStringList{"There is no image in the clipboard.", "There is no image in the clipboard."}));
  EXPECT_EQ(m.DocumentCount(), 1);

  // Cut: the area goes to the clipboard and turns white; one undo step brings it back.
  const QColor topLeft = child->Document().Image().pixelColor(10, 10);
  child->Document().Selection().SelectRect(QPoint(0, 0), QPoint(100, 50));
  m.CutItemClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(child->Document().Image().pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(m.Undo1->text(), "&Undo Cut");
  EXPECT_TRUE(m.PastetoRect1->isEnabled());
  m.Undo1Click();
  EXPECT_EQ(child->Document().Image().pixelColor(10, 10), topLeft);

  // Paste as New Image: a document of the cut area's size, named after the count, without undo steps.
  m.PasteasNewImage1Click();
  TMDIChild* pasted = m.ActiveDocument();
  ASSERT_NE(pasted, child);
  EXPECT_EQ(pasted->Document().ImageSize(), QSize(100, 50));
  EXPECT_EQ(pasted->Document().Image().pixelColor(10, 10), topLeft);
  EXPECT_EQ(pasted->Path(), "New2");
  EXPECT_FALSE(m.Undo1->isEnabled());

  // Paste into a selected area of the first document.
  m.MdiArea->setActiveSubWindow(m.MdiArea->subWindowList().first());
  ASSERT_EQ(m.ActiveDocument(), child);
  child->Document().Selection().SelectRect(QPoint(400, 300), QPoint(500, 350));
  const QColor lowerRight = child->Document().Image().pixelColor(450, 325);
  ASSERT_NE(lowerRight, topLeft);
  m.PastetoRect1Click();
  EXPECT_EQ(child->Document().Image().pixelColor(450, 325), topLeft);
  EXPECT_EQ(m.Undo1->text(), "&Undo Paste");
  EXPECT_EQ(child->Path(), quadrants);  // pasted into a selection: the document keeps its name

  // Layers: Create Layer copies the new layer; Paste adds it again; Cut takes the selected one away.
  child->Document().Selection().SelectRect(QPoint(0, 0), QPoint(60, 40));
  m.CreateLayer1Click();
  ASSERT_EQ(child->Document().Layers().size(), 2);
  EXPECT_TRUE(m.Cut2->isEnabled());
  m.Paste3Click();
  ASSERT_EQ(child->Document().Layers().size(), 3);
  EXPECT_EQ(child->Document().Layers()[2].rect.size(), QSizeF(60, 40));
  m.Cut2Click();
  EXPECT_EQ(child->Document().Layers().size(), 2);
  EXPECT_FALSE(m.Cut2->isEnabled());
}

}  // namespace
}  // namespace korvana::editor

namespace korvana::editor {
namespace {

TEST_F(EditorCommandsTest, ClearingXmpKeepsThePictureAndTheOtherBlocks) {
  const QString jpeg = JpegWithMetadata(pictures + "/x.jpg");
  // An XMP packet in its own APP1 segment right after the start marker.
  const QByteArray packet =
      "http://ns.adobe.com/xap/1.0/" + QByteArray(1, '\0') +
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:format>image/jpeg</dc:format>"
      "</rdf:Description></rdf:RDF></x:xmpmeta>";
  QByteArray bytes = readAll(jpeg);
  const int length = int(packet.size()) + 2;
  bytes.insert(2, QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + packet);
  writeAll(jpeg, bytes);
  ASSERT_TRUE(imaging::ReadMetadata(jpeg).metadata.hasXmp);
  const QImage picture = imaging::DecodeImage(jpeg).image;

  TMainForm& m = Make();
  Open(m, jpeg);
  m.ClearMetadataClick(4);
  const imaging::MetadataResult md = imaging::ReadMetadata(jpeg);
  ASSERT_TRUE(md.ok());
  EXPECT_FALSE(md.metadata.hasXmp);
  EXPECT_EQ(md.metadata.value("Exif.Image.Make"), "Korvana");
  EXPECT_EQ(md.metadata.value("Iptc.Application2.Caption"), "A caption");
  EXPECT_EQ(imaging::DecodeImage(jpeg).image, picture);  // not recompressed
}

}  // namespace
}  // namespace korvana::editor
