// The preview-dialog commands of Image > Adjustments and Image > Effects through the real frame on
// the offscreen platform: Match Color, Frame Mask, Curves and Auto Image Enhance.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

#include "editor/adjust/AutoImageEnhanceForm.h"
#include "editor/adjust/ColorCurve.h"
#include "editor/adjust/assets/AdjustAssets.h"
#include "editor/adjust/CurvesForm.h"
#include "editor/adjust/FrameMaskForm.h"
#include "editor/adjust/MatchColorForm.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/processing/CurveEditing.h"
#include "editor/engine/processing/Effects.h"
#include "editor/engine/processing/Geometry.h"
#include "editor/frame/MainForm.h"
#include "editor/tests/EditorFrameFixture.h"
#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

using namespace processing;
using test::writeAll;

QImage Rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

// w x h picture with a horizontal ramp of distinct colours (every channel varies).
QImage Ramp(int w, int h, int lo, int hi) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int v = lo + (hi - lo) * x / std::max(1, w - 1);
      img.setPixel(x, y, qRgb(v, std::min(255, v + y), 255 - v));
    }
  return img;
}

class EditorAdjustTest : public EditorFrameFixture {
 protected:
  void SetUp() override {
    MakeFolders("editor-adjust");
    QDir().mkpath(root + "/bin");
  }
  TMDIChild* Open(TMainForm& m, const QString& name, const QImage& picture) {
    const QString path = pictures + "/" + name;
    EXPECT_TRUE(picture.save(path));
    TMDIChild* child = m.OpenDocument(path, false);
    m.EnableMainMenu();
    return child;
  }
};

TEST_F(EditorAdjustTest, MenusHoldTheFourCommandsEnabledOnlyWithADocument) {
  TMainForm& m = Make();
  QMenu* adjustments = m.findChild<QMenu*>("Adjustments1");
  QMenu* effects = m.findChild<QMenu*>("Effects2");
  ASSERT_TRUE(adjustments && effects);
  EXPECT_EQ(adjustments->title(), "Adjustments");
  EXPECT_EQ(effects->title(), "Effects");
  EXPECT_TRUE(adjustments->actions().contains(m.Curves1));
  EXPECT_TRUE(adjustments->actions().contains(m.MatchColor1));
  EXPECT_TRUE(adjustments->actions().contains(m.AutoImageEnhance1));
  EXPECT_TRUE(effects->actions().contains(m.FrameMask1));
  // One Adjustments submenu for the colour commands and the dialogs, "Curves" after "Color Adjust...".
  EXPECT_EQ(m.findChildren<QMenu*>("Adjustments1").size(), 1);
  EXPECT_EQ(adjustments->actions().indexOf(m.Curves1), adjustments->actions().indexOf(m.ColorAdjust1) + 1);
  EXPECT_EQ(m.AutoImageEnhance1->shortcut(), QKeySequence("Ctrl+Shift+H"));
  // Adjustments opens the Image menu; Effects and Remove Red Eyes come before the Rotate submenu.
  EXPECT_EQ(m.Image1->actions().value(0), adjustments->menuAction());
  const QList<QAction*> items = m.Image1->actions();
  int rotate = -1;
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->menu() && items[i]->menu()->objectName() == "Rotate2") rotate = i;
  EXPECT_EQ(items.indexOf(effects->menuAction()), rotate - 2);
  EXPECT_EQ(items.indexOf(m.RemoveRedEyes1), rotate - 1);

  m.ApplyEnablingTable();
  for (QAction* a : {m.Curves1, m.MatchColor1, m.AutoImageEnhance1, m.FrameMask1, adjustments->menuAction(),
                     effects->menuAction()})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  Open(m, "a.png", test::Solid(20, 10, Qt::red));
  m.ApplyEnablingTable();
  for (QAction* a : {m.Curves1, m.MatchColor1, m.AutoImageEnhance1, m.FrameMask1, adjustments->menuAction(),
                     effects->menuAction()})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(EditorAdjustTest, MatchColorNeedsTwoImagesThenTakesTheChosenSourcesMeansAndDeviations) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  const QImage srcPicture = Ramp(64, 32, 40, 120), refPicture = Ramp(48, 40, 0, 255);
  Open(m, "ref.png", refPicture);
  bool asked = false;
  Answer([&](QDialog*) { return asked = true; });
  m.MatchColor1Click();
  EXPECT_EQ(LoggedTexts(), QStringList{"Match Color needs two or more images."});
  EXPECT_FALSE(asked);

  TMDIChild* target = Open(m, "target.png", srcPicture);
  ASSERT_EQ(m.ActiveDocument(), target);
  const QImage before = Rgb(target->Document().Image());
  // Cancel after a preview: the document keeps its picture.
  Answer([&](QDialog* d) {
    auto* form = static_cast<adjust::TMatchColorForm*>(d);
    EXPECT_EQ(form->windowTitle(), "Match Color");
    EXPECT_EQ(form->TargetEdit->text(), "target.png");
    EXPECT_EQ(form->SourceComboBox->count(), 2);
    EXPECT_EQ(form->SourceComboBox->itemText(0), "target.png");
    EXPECT_EQ(form->SourceComboBox->itemText(1), "ref.png");
    EXPECT_EQ(form->SourceComboBox->currentIndex(), -1);
    EXPECT_FALSE(form->OkButton->isEnabled());
    form->SourceComboBoxSelect(1);
    EXPECT_TRUE(form->OkButton->isEnabled());
    // The mouse over either field shows its whole text as the hint.
    for (QWidget* w : {static_cast<QWidget*>(form->TargetEdit), static_cast<QWidget*>(form->SourceComboBox)}) {
      QEvent enter(QEvent::Enter);
      QCoreApplication::sendEvent(w, &enter);
    }
    EXPECT_EQ(form->TargetEdit->toolTip(), "target.png");
    EXPECT_EQ(form->SourceComboBox->toolTip(), "ref.png");
    return false;
  });
  m.MatchColor1Click();
  EXPECT_EQ(Rgb(target->Document().Image()), before);
  EXPECT_FALSE(m.Undo1->isEnabled());

  // OK without a selection recolours the whole picture; previews never build on each other.
  const QImage expected = Rgb(CorrectColor(before, refPicture));
  Answer([&](QDialog* d) {
    auto* form = static_cast<adjust::TMatchColorForm*>(d);
    form->SourceComboBoxSelect(0);  // itself: no change
    EXPECT_EQ(Rgb(form->ImageEnView1->image()), before);
    form->SourceComboBoxSelect(1);
    EXPECT_EQ(Rgb(form->ImageEnView1->image()), expected);
    form->SourceComboBoxSelect(1);
    EXPECT_EQ(Rgb(form->ImageEnView1->image()), expected);
    return true;
  });
  m.MatchColor1Click();
  EXPECT_EQ(Rgb(target->Document().Image()), expected);
  EXPECT_NE(expected, before);
  EXPECT_EQ(m.Undo1->text(), "&Undo Match Color");
  EXPECT_FALSE(m.Redo1->isEnabled());
  m.Undo1Click();
  EXPECT_EQ(Rgb(target->Document().Image()), before);
}

TEST_F(EditorAdjustTest, MatchColorOnASelectionRecoloursOnlyTheAreaThroughTheClipboard) {
  TMainForm& m = Make();
  const QImage refPicture = Ramp(30, 30, 200, 255);
  Open(m, "ref.png", refPicture);
  TMDIChild* target = Open(m, "target.png", Ramp(60, 40, 0, 100));
  const QImage before = Rgb(target->Document().Image());
  target->Document().Selection().SelectRect(QPoint(10, 5), QPoint(30, 25));
  const QImage area = Rgb(before.copy(10, 5, 20, 20));
  const QImage recoloured = Rgb(CorrectColor(area, refPicture));
  Answer([&](QDialog* d) {
    auto* form = static_cast<adjust::TMatchColorForm*>(d);
    EXPECT_EQ(Rgb(form->ImageEnView1->image()).size(), QSize(20, 20));
    form->SourceComboBoxSelect(1);
    return true;
  });
  m.MatchColor1Click();
  const QImage after = Rgb(target->Document().Image());
  EXPECT_EQ(after.copy(10, 5, 20, 20), recoloured);
  EXPECT_EQ(after.pixel(5, 5), before.pixel(5, 5));
  EXPECT_EQ(after.pixel(45, 30), before.pixel(45, 30));
  EXPECT_EQ(m.Undo1->text(), "&Undo Match Color");
  // The clipboard keeps the recoloured area.
  const QImage clip = Rgb(QGuiApplication::clipboard()->image());
  EXPECT_EQ(clip, recoloured);
}

TEST_F(EditorAdjustTest, FrameMaskFramesWithTheChosenMaskFromTheMaskFolder) {
  const QString masks = root + "/bin/Mask";
  QDir().mkpath(masks);
  // White corner (frame), black middle: the picture shows in the middle.
  QImage white(40, 30, QImage::Format_RGB32);
  white.fill(Qt::white);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) white.setPixel(x, y, qRgb(0, 0, 0));
  QImage black = white;
  black.invertPixels();
  ASSERT_TRUE(white.save(masks + "/a-white-corner.png"));
  ASSERT_TRUE(black.save(masks + "/b-black-corner.png"));
  writeAll(masks + "/notes.txt", "not a picture");
  writeAll(masks + "/c-broken.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\x07'));
  TMainForm& m = Make();
  const QImage picture = Ramp(80, 60, 30, 200);
  TMDIChild* child = Open(m, "p.png", picture);
  const QImage before = Rgb(child->Document().Image());

  adjust::TFrameForm1* form = m.FrameForm();
  EXPECT_EQ(form->windowTitle(), "Frame Mask");
  ASSERT_EQ(form->ImageEnMView1->imageCount(), 3);
  EXPECT_EQ(form->FilterComboBox->count(), 14);
  EXPECT_EQ(form->FilterComboBox->currentText(), "Bilinear");
  form->FilterComboBox->setCurrentIndex(int(TResampleFilter::Nearest));
  EXPECT_EQ(form->InvertCheckBox->text(), "Invert Mask");

  struct Case {
    int mask;
    bool invert;
    bool middleShows;  // the picture shows in the middle (else in the corner)
  } cases[] = {// Unchecked, a black corner is turned white: both masks frame alike.
               {0, false, true}, {1, false, true},
               // Checked, the mask is inverted as it is, whatever its corner.
               {0, true, false}, {1, true, true}};
  for (const Case& c : cases) {
    Answer([&](QDialog*) {
      form->InvertCheckBox->setChecked(c.invert);
      form->ImageEnMView1ImageSelect(1 - c.mask);  // another mask first: each preview starts afresh
      form->ImageEnMView1ImageSelect(c.mask);
      return true;
    });
    m.FrameMask1Click();
    const QImage framed = Rgb(child->Document().Image());
    const QImage expected = Rgb(FrameMask(before, c.mask == 0 ? white : black, TResampleFilter::Nearest, c.invert));
    EXPECT_EQ(framed, expected) << c.mask << c.invert;
    EXPECT_EQ(framed.pixel(40, 30) == before.pixel(40, 30), c.middleShows) << c.mask << c.invert;
    EXPECT_EQ(framed.pixel(2, 2) == before.pixel(2, 2), !c.middleShows) << c.mask << c.invert;
    EXPECT_EQ(m.Undo1->text(), "&Undo Frame Mask");
    m.Undo1Click();
    EXPECT_EQ(Rgb(child->Document().Image()), before);
  }
  // Cancel keeps the picture and clears redo.
  EXPECT_TRUE(m.Redo1->isEnabled());
  Answer([&](QDialog*) {
    form->ImageEnMView1ImageSelect(0);
    return false;
  });
  m.FrameMask1Click();
  EXPECT_EQ(Rgb(child->Document().Image()), before);
  EXPECT_FALSE(m.Redo1->isEnabled());
  // A mask that cannot be read says so and previews the picture as it is.
  {
    test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
    Answer([&](QDialog*) {
      form->ImageEnMView1ImageSelect(0);
      form->ImageEnMView1ImageSelect(2);
      return false;
    });
    m.FrameMask1Click();
    ASSERT_EQ(LoggedTexts().size(), 1);
    EXPECT_TRUE(LoggedTexts()[0].startsWith(masks + "/c-broken.png")) << LoggedTexts()[0].toStdString();
    EXPECT_EQ(Rgb(form->Preview()), before);
  }
}

TEST_F(EditorAdjustTest, FrameMaskStripIsEmptyWithoutTheMaskFolder) {
  TMainForm& m = Make();
  EXPECT_EQ(m.FrameForm()->ImageEnMView1->imageCount(), 0);
  EXPECT_EQ(m.FrameForm(), m.FrameForm());
}

TEST_F(EditorAdjustTest, CurvesPresetsLoadSortedAndOkAppliesTheCurves) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  const QString folder = root + "/bin/Curves";
  QDir().mkpath(folder);
  TCurves invertRed;
  invertRed.points[size_t(TCurveChannel::Red)] = {{0, 255}, {255, 0}};
  TCurves brighter;
  brighter.points[size_t(TCurveChannel::RGB)] = {{0, 0}, {100, 160}, {255, 255}};
  writeAll(folder + "/b red.acv", WriteCurves(invertRed));
  writeAll(folder + "/A bright.acv", WriteCurves(brighter));
  writeAll(folder + "/Broken.acv", WriteCurves(brighter).left(7));
  writeAll(folder + "/readme.txt", "x");
  TMainForm& m = Make();
  const QImage picture = Ramp(50, 20, 10, 240);
  TMDIChild* child = Open(m, "p.png", picture);
  const QImage before = Rgb(child->Document().Image());

  adjust::TFormCurves* form = m.CurvesForm();
  EXPECT_EQ(form->windowTitle(), "Curves");
  QStringList presets;
  for (int i = 0; i < form->PresetComboBox->count(); ++i) presets << form->PresetComboBox->itemText(i);
  EXPECT_EQ(presets, (QStringList{"A bright", "b red", "Broken"}));
  EXPECT_EQ(form->ChannelComboBox->currentText(), "RGB");
  EXPECT_FALSE(form->IEColorCurve1->PointFill.isValid());
  EXPECT_FALSE(form->SmallPointsCheckBox->isChecked());

  Answer([&](QDialog*) {
    EXPECT_EQ(Rgb(form->IEColorCurve1->Source()), before);
    form->PresetComboBox->setCurrentIndex(2);
    form->PresetComboBoxChange();  // refused with a message; the curves stay
    EXPECT_EQ(form->IEColorCurve1->Curves().points, TCurves().points);
    form->PresetComboBox->setCurrentIndex(1);
    form->PresetComboBoxChange();
    EXPECT_EQ(form->IEColorCurve1->Curves().points, invertRed.points);
    return true;
  });
  m.Curves1Click();
  EXPECT_EQ(LoggedTexts().size(), 1);
  EXPECT_TRUE(LoggedTexts().value(0).startsWith("The curve preset \"Broken\" cannot be loaded."));
  const QImage curved = Rgb(child->Document().Image());
  EXPECT_EQ(curved, Rgb(ApplyCurve(before, invertRed)));
  EXPECT_EQ(qRed(curved.pixel(0, 0)), 255 - qRed(before.pixel(0, 0)));
  EXPECT_EQ(m.Undo1->text(), "&Undo Curves");
  EXPECT_TRUE(child->Changed);

  // The dialog keeps its curves; the channel choice and the resets act on the control.
  Answer([&](QDialog*) {
    EXPECT_EQ(form->IEColorCurve1->Curves().points, invertRed.points);
    form->ChannelComboBox->setCurrentIndex(1);
    EXPECT_EQ(form->IEColorCurve1->Channel(), TCurveChannel::Red);
    form->ResetButtonClick();
    EXPECT_EQ(form->IEColorCurve1->Curves().points, TCurves().points);
    form->PresetComboBox->setCurrentIndex(0);
    form->PresetComboBoxChange();
    form->ResetAllButtonClick();
    EXPECT_EQ(form->IEColorCurve1->Curves().points, TCurves().points);
    return false;
  });
  m.Curves1Click();
  EXPECT_EQ(Rgb(child->Document().Image()), curved);
  EXPECT_FALSE(m.Redo1->isEnabled());

  // The display options.
  struct Case {
    QCheckBox* box;
    void (adjust::TFormCurves::*click)();
  } boxes[] = {{form->SmallPointsCheckBox, &adjust::TFormCurves::SmallPointsCheckBoxClick},
               {form->CircularPointsCheckBox, &adjust::TFormCurves::CircularPointsCheckBoxClick},
               {form->GuidelinesCheckBox, &adjust::TFormCurves::GuidelinesCheckBoxClick},
               {form->CursorSightCheckBox, &adjust::TFormCurves::CursorSightCheckBoxClick}};
  for (const Case& c : boxes) {
    c.box->setChecked(!c.box->isChecked());
    (form->*c.click)();
  }
  const adjust::TIEColorCurve* curve = form->IEColorCurve1;
  EXPECT_EQ(curve->PointSize, 4);
  EXPECT_EQ(curve->PointFill, QColor(Qt::red));
  EXPECT_EQ(curve->PointShape, adjust::TPointShape::Ellipse);
  EXPECT_EQ(curve->Guidelines, form->GuidelinesCheckBox->isChecked());
  EXPECT_EQ(curve->CursorSight, form->CursorSightCheckBox->isChecked());
  form->SmallPointsCheckBox->setChecked(false);
  form->SmallPointsCheckBoxClick();
  EXPECT_EQ(curve->PointSize, 8);
  EXPECT_FALSE(curve->PointFill.isValid());
}

TEST_F(EditorAdjustTest, AutoImageEnhanceMergesTheLayersAndRunsTheActivePagesMethod) {
  TMainForm& m = Make();
  TMDIChild* child = Open(m, "p.png", Ramp(90, 60, 90, 160));
  AddSelectedLayer(child, QRectF(5, 5, 20, 20), Qt::blue);

  adjust::TAutoImageEnhanceForm* form = m.AutoImageEnhanceForm();
  EXPECT_EQ(form->windowTitle(), "Auto Image Enhance");
  ASSERT_EQ(form->PageControl1->count(), 3);
  EXPECT_EQ(form->PageControl1->currentIndex(), 1);
  struct Field {
    QLineEdit* edit;
    const char* text;
  } fields[] = {{form->SubsampledSizeEdit, "60"}, {form->SlopeEdit, "20"},      {form->CutEdit, "25"},
                {form->NeighbourEdit, "2"},       {form->ScaleCountEdit, "3"},  {form->ScaleCurveEdit, "2"},
                {form->VarianceEdit, "1.8"},      {form->ScaleHighEdit, "200"}, {form->GammaEdit, "0.35"},
                {form->SaturationEdit, "80"}};
  for (const Field& f : fields) EXPECT_EQ(f.edit->text(), f.text) << f.edit->objectName().toStdString();
  EXPECT_TRUE(form->OnlyLuminanceCheckBox->isChecked());
  // Typed keys: digits (and "." or "-" where the field takes them) only.
  struct Typed {
    QLineEdit* edit;
    const char* text;
    bool accepted;
  } typed[] = {{form->SlopeEdit, "12", true},     {form->SlopeEdit, "1.2", false}, {form->GammaEdit, "0.5", true},
               {form->GammaEdit, "-1", false},    {form->SaturationEdit, "-40", true},
               {form->SaturationEdit, "4.5", false}, {form->VarianceEdit, "2.5", true}};
  for (const Typed& t : typed) {
    QString text = t.text;
    int pos = 0;
    EXPECT_EQ(t.edit->validator()->validate(text, pos) == QValidator::Acceptable, t.accepted) << t.text;
  }

  QImage merged;
  QImage previewed;
  Answer([&](QDialog*) {
    EXPECT_EQ(child->Document().Layers().size(), 1);
    merged = Rgb(child->Document().Image());
    const QImage start = Rgb(form->Preview());
    // Resampled to the preview's width, the height following.
    EXPECT_GE(start.width(), form->ImageEnView1->viewport()->width());
    EXPECT_GE(start.width(), 300);
    EXPECT_EQ(start.height(), start.width() * 60 / 90);
    form->GammaEdit->setText("0,5");  // either separator serves
    form->Preview3ButtonClick();
    previewed = Rgb(form->Preview());
    EXPECT_NE(previewed, start);
    form->Preview3ButtonClick();
    EXPECT_EQ(Rgb(form->Preview()), previewed);  // from the saved picture again
    form->PageControl1->setCurrentIndex(2);
    return true;
  });
  m.AutoImageEnhance1Click();
  TAutoEnhance3 p3;
  p3.gamma = 0.5;
  EXPECT_EQ(Rgb(child->Document().Image()), Rgb(AutoImageEnhance3(merged, p3)));
  EXPECT_EQ(m.Undo1->text(), "&Undo Auto Image Enhance 3");

  struct PageCase {
    int page;
    const char* caption;
  } pages[] = {{0, "&Undo Auto Image Enhance 1"}, {1, "&Undo Auto Image Enhance 2"}};
  for (const PageCase& c : pages) {
    const QImage was = Rgb(child->Document().Image());
    Answer([&](QDialog*) {
      form->PageControl1->setCurrentIndex(c.page);
      return true;
    });
    m.AutoImageEnhance1Click();
    const QImage expected = Rgb(c.page == 0 ? AutoImageEnhance1(was, form->Enhance1()) : AutoImageEnhance2(was, form->Enhance2()));
    EXPECT_EQ(Rgb(child->Document().Image()), expected) << c.page;
    EXPECT_EQ(m.Undo1->text(), c.caption);
  }
  // Cancel: the picture stays.
  const QImage kept = Rgb(child->Document().Image());
  Answer([](QDialog*) { return false; });
  m.AutoImageEnhance1Click();
  EXPECT_EQ(Rgb(child->Document().Image()), kept);
}

TEST_F(EditorAdjustTest, TheShippedMasksAndPresetsFillTheDialogsAndApply) {
  // The build writes them beside the programs; here they are copied beside the frame's executable.
  const QString shipped = test::binDir() + "/../bin";
  for (const char* sub : {"Mask", "Curves"}) {
    QDir().mkpath(root + "/bin/" + sub);
    const QDir from(shipped + "/" + sub);
    ASSERT_TRUE(from.exists()) << from.path().toStdString();
    for (const QString& f : from.entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(from.filePath(f), root + "/bin/" + sub + "/" + f));
  }
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  TMDIChild* child = Open(m, "p.png", Ramp(120, 80, 20, 230));
  const QImage before = Rgb(child->Document().Image());

  adjust::TFormCurves* curves = m.CurvesForm();
  QStringList presets;
  for (int i = 0; i < curves->PresetComboBox->count(); ++i) presets << curves->PresetComboBox->itemText(i);
  QStringList expected;
  for (const adjust::TCurvePreset& p : adjust::CurvePresets()) expected << p.name;
  std::sort(expected.begin(), expected.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(presets, expected);
  for (int i = 0; i < curves->PresetComboBox->count(); ++i) {
    curves->PresetComboBox->setCurrentIndex(i);
    curves->PresetComboBoxChange();
    EXPECT_NE(curves->IEColorCurve1->Curves().points, TCurves().points) << presets[i].toStdString();
  }
  EXPECT_TRUE(LoggedTexts().isEmpty());

  adjust::TFrameForm1* frame = m.FrameForm();
  ASSERT_EQ(frame->ImageEnMView1->imageCount(), adjust::FrameMasks().size());
  Answer([&](QDialog*) {
    frame->ImageEnMView1ImageSelect(0);
    return true;
  });
  m.FrameMask1Click();
  const QImage framed = Rgb(child->Document().Image());
  // The frame covers the corner with white and leaves the middle as it was.
  EXPECT_EQ(framed.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(framed.pixel(60, 40), before.pixel(60, 40));
  EXPECT_TRUE(LoggedTexts().isEmpty());
}

TEST(ColorCurveControl, ClicksAddDragsMoveAndRightClicksRemovePointsAndThePreviewFollows) {
  adjust::TIEColorCurve curve;
  curve.resize(268, 268);
  ImageView preview;
  curve.SetPreviewTarget(&preview);
  QImage grey(4, 4, QImage::Format_RGB32);
  grey.fill(qRgb(100, 100, 100));
  curve.AssignSource(grey);
  EXPECT_EQ(Rgb(preview.image()), grey);
  int changes = 0;
  QObject::connect(&curve, &adjust::TIEColorCurve::CurveChanged, [&] { ++changes; });
  const QList<QPoint>& rgb = curve.Curves().points[size_t(TCurveChannel::RGB)];

  QTest::mouseClick(&curve, Qt::LeftButton, {}, curve.ToWidget(QPoint(100, 180)).toPoint());
  ASSERT_EQ(rgb.size(), 3);
  EXPECT_LE((rgb[1] - QPoint(100, 180)).manhattanLength(), 2);
  EXPECT_EQ(qRed(preview.image().pixel(0, 0)), CurveTable(rgb)[100]);
  EXPECT_GT(qRed(preview.image().pixel(0, 0)), 170);
  // A drag moves the point it starts on.
  QTest::mousePress(&curve, Qt::LeftButton, {}, curve.ToWidget(rgb[1]).toPoint());
  QMouseEvent move(QEvent::MouseMove, curve.ToWidget(QPoint(120, 60)), curve.mapToGlobal(curve.ToWidget(QPoint(120, 60))),
                   Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&curve, &move);
  QTest::mouseRelease(&curve, Qt::LeftButton, {}, curve.ToWidget(QPoint(120, 60)).toPoint());
  ASSERT_EQ(rgb.size(), 3);
  EXPECT_LE((rgb[1] - QPoint(120, 60)).manhattanLength(), 2);
  EXPECT_LT(qRed(preview.image().pixel(0, 0)), 100);
  // A right click removes it; an end point stays.
  QTest::mouseClick(&curve, Qt::RightButton, {}, curve.ToWidget(rgb[1]).toPoint());
  EXPECT_EQ(rgb.size(), 2);
  QTest::mouseClick(&curve, Qt::RightButton, {}, curve.ToWidget(QPoint(0, 0)).toPoint());
  EXPECT_EQ(rgb.size(), 2);
  EXPECT_EQ(Rgb(preview.image()), grey);
  EXPECT_GE(changes, 3);
  // The other channels are untouched.
  for (TCurveChannel c : {TCurveChannel::Red, TCurveChannel::Green, TCurveChannel::Blue})
    EXPECT_EQ(curve.Curves().points[size_t(c)], TCurves().points[size_t(c)]);
}

}  // namespace
}  // namespace korvana::editor
