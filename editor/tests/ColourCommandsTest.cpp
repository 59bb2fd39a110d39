// The frame's colour and channel commands on the offscreen platform: pixels, undo captions, the
// dialogs' controls and the transparency picker.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include "editor/colour/ConvBWForm.h"
#include "editor/colour/HistogramForm.h"
#include "editor/colour/PickDialog.h"
#include "editor/core/ColourCommandRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/processing/Colour.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "editor/tests/EditorFrameFixture.h"
#include "platform/sys/tests/ScopedEnv.h"
#include "shared/windows/HistogramBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

using test::readAll;

// A 64 x 48 picture with distinct red, green and blue in every pixel and a 2-colour block.
QImage Gradient() {
  QImage img(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 4, y * 5, 255 - x * 3));
  return img;
}

QImage TwoColours() {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(qRgb(10, 200, 30));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 20; ++x) img.setPixel(x, y, qRgb(250, 20, 90));
  return img;
}

QImage Rgb32(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

// Screenshots of the dialogs go to KORVANA_SCREENSHOT_DIR when it is set (to be looked at).
void SaveScreenshot(QWidget* w, const char* name) {
  const QString dir = qEnvironmentVariable("KORVANA_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  w->adjustSize();
  w->grab().save(dir + "/" + name + ".png");
}

class ColourCommandsTest : public EditorFrameFixture {
 protected:
  void SetUp() override {
    MakeFolders("editor-colour");
    log = root + "/messages.log";
  }
  void TearDown() override {
    TPickDialog::ColorDialog1() = savedColour;
    TMainForm::PreviewsRunner() = savedPreviews;
    EditorFrameFixture::TearDown();
  }
  TMDIChild* OpenPicture(TMainForm& m, const QImage& picture, const char* name) {
    const QString path = pictures + "/" + name;
    EXPECT_TRUE(picture.save(path));
    TMDIChild* child = m.OpenDocument(path, false);
    m.EnableMainMenu();
    return child;
  }
  QStringList Logged() const { return QString::fromUtf8(readAll(log)).split('\n', Qt::SkipEmptyParts); }

  QString log;
  std::function<std::optional<QColor>(QWidget*, const QColor&)> savedColour = TPickDialog::ColorDialog1();
  std::function<bool(QWidget*, const QImage&, QImage*, QString*)> savedPreviews = TMainForm::PreviewsRunner();
};

TEST_F(ColourCommandsTest, MenuHoldsTheItemsWithTheirShortcutsAndFollowsTheDocuments) {
  TMainForm& m = Make();
  struct Item {
    QAction* TMainForm::*field;
    const char* caption;
    const char* keys;
  } items[] = {
      {&TMainForm::ColorAdjust1, "Color &Adjust...", "Ctrl+B"},
      {&TMainForm::Autosharpness1, "Auto Sharpness", "Ctrl+Shift+S"},
      {&TMainForm::Autoequalize1, "Auto Equalize", "Ctrl+Shift+E"},
      {&TMainForm::AutoWhiteBalance1, "Auto White Balance", "Ctrl+Shift+W"},
      {&TMainForm::AutoWhiteBalanceGrayWorld1, "Auto White Balance (Gray World)", "Ctrl+Shift+G"},
      {&TMainForm::Autoluminosity1, "Auto Luminosity", "Ctrl+Shift+M"},
      {&TMainForm::Grayscale1, "&Gray Scale", "Ctrl+G"},
      {&TMainForm::Negative1, "&Negative", "Ctrl+I"},
      {&TMainForm::Reducecolors1, "Reduce Colors", ""},
      {&TMainForm::ConverttoBW1, "Convert to BW", "Ctrl+W"},
      {&TMainForm::ConverttoTruecolor1, "Convert to True Color", "Ctrl+T"},
      {&TMainForm::Calccolornumber1, "Calc Image Colors", ""},
      {&TMainForm::Histogram1, "&Histogram", "Ctrl+H"},
      {&TMainForm::GetHSVchannels1, "Get HSV Channels", ""},
      {&TMainForm::GetRGBchannels1, "Get RGB Channels", ""},
  };
  for (const Item& item : items) {
    QAction* a = m.*item.field;
    ASSERT_NE(a, nullptr) << item.caption;
    EXPECT_EQ(a->text(), item.caption);
    EXPECT_EQ(a->shortcut(), QKeySequence(item.keys)) << item.caption;
    EXPECT_FALSE(a->isEnabled()) << item.caption;
  }
  EXPECT_EQ(m.Grayscale1->parent(), &m);
  EXPECT_TRUE(m.Adjustments1->actions().contains(m.Grayscale1));
  EXPECT_TRUE(m.Image1->actions().contains(m.Histogram1));
  // Swap Channels: the eight items in their order; the Image menu shows them before Rotate.
  QStringList captions;
  for (QAction* a : m.SwapChannelActions) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"R <> G", "B <> R", "B <> G", "G <> B", "G <> R", "R > R", "B > B", "G > G"}));
  const QList<QAction*> image = m.Image1->actions();
  const int swap = image.indexOf(m.SwapChannels1->menuAction());
  int rotate = -1;
  for (int i = 0; i < image.size(); ++i)
    if (image[i]->menu() && image[i]->menu()->objectName() == "Rotate2") rotate = i;
  EXPECT_GE(swap, 0);
  EXPECT_LT(swap, rotate);
  // The tools: the picker after the other tools, "Adjust Image Colors" among the command buttons.
  ASSERT_NE(m.PickTransparencyColorButton, nullptr);
  EXPECT_EQ(m.PickTransparencyColorButton->toolTip(), "Pick Transparency Color");
  EXPECT_TRUE(m.PickTransparencyColorButton->isCheckable());
  QAction* adjust = nullptr;
  for (QAction* a : m.ImageButtons)
    if (a->toolTip() == "Adjust Image Colors") adjust = a;
  ASSERT_NE(adjust, nullptr);
  EXPECT_FALSE(adjust->isVisible());

  TMDIChild* child = OpenPicture(m, Gradient(), "g.png");
  ASSERT_NE(child, nullptr);
  for (const Item& item : items) EXPECT_TRUE((m.*item.field)->isEnabled()) << item.caption;
  for (QAction* a : m.SwapChannelActions) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  EXPECT_TRUE(adjust->isVisible());
  EXPECT_TRUE(adjust->isEnabled());
}

TEST_F(ColourCommandsTest, FrameCommandsChangeThePixelsWithTheirUndoCaptions) {
  TMainForm& m = Make();
  TMDIChild* child = OpenPicture(m, Gradient(), "g.png");
  ASSERT_NE(child, nullptr);
  const QImage source = Rgb32(child->Document().Image());
  const QRgb p = source.pixel(10, 7);
  struct Case {
    void (TMainForm::*command)();
    const char* undo;
    std::function<void(const QImage&)> check;
  } cases[] = {
      {&TMainForm::Grayscale1Click, "Gray Scale",
       [&](const QImage& out) {
         const QRgb q = out.pixel(10, 7);
         EXPECT_EQ(qRed(q), qGreen(q));
         EXPECT_EQ(qGreen(q), qBlue(q));
         EXPECT_NEAR(qRed(q), 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p), 1.0);
       }},
      // The processor's own caption: the operation's name, not a caption of the command's.
      {&TMainForm::Negative1Click, "Negative",
       [&](const QImage& out) { EXPECT_EQ(out.pixel(10, 7) & 0xFFFFFF, ~p & 0xFFFFFF); }},
      {&TMainForm::ConverttoTruecolor1Click, "Convert To True Color",
       [&](const QImage& out) {
         EXPECT_EQ(out.format(), QImage::Format_RGB32);
         EXPECT_EQ(Rgb32(out), source);
       }},
      {&TMainForm::Autosharpness1Click, "Auto Sharpness", [&](const QImage& out) { EXPECT_EQ(out.size(), source.size()); }},
      {&TMainForm::Autoequalize1Click, "Auto Equalize", [&](const QImage& out) { EXPECT_NE(Rgb32(out), source); }},
      {&TMainForm::AutoWhiteBalance1Click, "Auto White Balance", [&](const QImage& out) { EXPECT_EQ(out.size(), source.size()); }},
      {&TMainForm::AutoWhiteBalanceGrayWorld1Click, "Auto White Balance (Gray World)",
       [&](const QImage& out) { EXPECT_NE(Rgb32(out), source); }},
      {&TMainForm::Autoluminosity1Click, "Auto Luminosity", [&](const QImage& out) { EXPECT_NE(Rgb32(out), source); }},
  };
  for (const Case& c : cases) {
    const int steps = child->Undo().UndoCount();
    (m.*c.command)();
    EXPECT_EQ(child->Undo().UndoCount(), steps + 1) << c.undo;
    EXPECT_EQ(m.Undo1->text(), QString("&Undo ") + c.undo);
    EXPECT_FALSE(m.Redo1->isEnabled()) << c.undo;
    EXPECT_FALSE(m.ProgressBar1->isVisible()) << c.undo;
    c.check(child->Document().Image());
    m.Undo1Click();
    EXPECT_EQ(Rgb32(child->Document().Image()), source) << c.undo;
  }
  // Auto Luminosity on a blank picture does nothing at all.
  TMDIChild* blank = OpenPicture(m, test::Solid(20, 20, QColor(90, 90, 90)), "blank.png");
  m.Autoluminosity1Click();
  EXPECT_EQ(blank->Undo().UndoCount(), 0);
}

TEST_F(ColourCommandsTest, SwapChannelsRearrangeAndCopyTheChannels) {
  TMainForm& m = Make();
  TMDIChild* child = OpenPicture(m, Gradient(), "g.png");
  ASSERT_NE(child, nullptr);
  const QImage source = Rgb32(child->Document().Image());
  const QRgb p = source.pixel(20, 9);
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  struct Case {
    int index;
    QRgb expected;
  } cases[] = {{0, qRgb(r, b, g)}, {1, qRgb(b, g, r)}, {2, qRgb(b, r, g)}, {3, qRgb(g, r, b)},
               {4, qRgb(g, b, r)}, {5, qRgb(r, r, r)}, {6, qRgb(b, b, b)}, {7, qRgb(g, g, g)}};
  for (const Case& c : cases) {
    m.SwapChannelActions[c.index]->trigger();
    EXPECT_EQ(child->Document().Image().pixel(20, 9) | 0xFF000000u, c.expected) << c.index;
    EXPECT_EQ(m.Undo1->text(), QString("&Undo ") + SwapChannelItems()[c.index].undoCaption);
    m.Undo1Click();
  }
  // "R <> G" twice gives the picture back.
  m.SwapChannelRtoGClick();
  m.SwapChannelRtoGClick();
  EXPECT_EQ(Rgb32(child->Document().Image()), source);
  EXPECT_EQ(child->Undo().UndoCount(), 2);
}

TEST_F(ColourCommandsTest, ConvertToBWFollowsTheDialog) {
  TMainForm& m = Make();
  TMDIChild* child = OpenPicture(m, Gradient(), "g.png");
  ASSERT_NE(child, nullptr);
  const QImage source = Rgb32(child->Document().Image());
  TfConvBW* form = m.ConvBWForm();
  EXPECT_EQ(form->windowTitle(), "Convert to Black/White");
  SaveScreenshot(form, "convert-to-bw");
  EXPECT_TRUE(form->ThresholdItem->isChecked());
  EXPECT_TRUE(form->ThresholdvalueEdit->text().isEmpty());
  EXPECT_FALSE(form->ThresholdvalueButton->isChecked());
  // The dialog's own rules: Ordered disables the threshold group, Auto the value and its label.
  form->OrderedItem->click();
  EXPECT_FALSE(form->ThresholdParametersGroupBox->isEnabled());
  form->ThresholdItem->click();
  EXPECT_TRUE(form->ThresholdParametersGroupBox->isEnabled());
  form->ThresholdvalueButton->click();
  EXPECT_FALSE(form->ThresholdvalueEdit->isEnabled());
  EXPECT_FALSE(form->ThresholdValueLabel->isEnabled());
  form->ThresholdvalueButton->click();
  EXPECT_TRUE(form->ThresholdvalueEdit->isEnabled());
  form->ThresholdvalueEdit->clear();
  QTest::keyClicks(form->ThresholdvalueEdit, "1a2-0");
  EXPECT_EQ(form->ThresholdvalueEdit->text(), "120");

  const auto isBW = [](const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb q = img.pixel(x, y) & 0xFFFFFF;
        if (q != 0 && q != 0xFFFFFF) return false;
      }
    return true;
  };
  struct Case {
    bool ordered, autoDown;
    const char* value;
    const char* caption;
  } cases[] = {
      {false, false, "120", "Convert To BW (Threshold): 120"},
      {false, true, "120", "Convert To BW (Threshold): Auto"},
      {false, false, "", "Convert To BW (Threshold): "},
      {true, false, "120", "Convert To BW (Ordered)"},
  };
  for (const Case& c : cases) {
    TMainForm::DialogRunner() = [&](QDialog*) {
      (c.ordered ? form->OrderedItem : form->ThresholdItem)->setChecked(true);
      form->ThresholdvalueButton->setChecked(c.autoDown);
      form->ThresholdvalueEdit->setText(c.value);
      return true;
    };
    m.ConverttoBW1Click();
    EXPECT_EQ(m.Undo1->text(), QString("&Undo ") + c.caption);
    EXPECT_TRUE(isBW(child->Document().Image())) << c.caption;
    EXPECT_FALSE(m.ProgressBar1->isVisible());
    m.Undo1Click();
  }
  // Threshold 0 (an empty value) makes every pixel white; 120 keeps dark pixels black.
  TMainForm::DialogRunner() = [&](QDialog*) {
    form->ThresholdItem->setChecked(true);
    form->ThresholdvalueButton->setChecked(false);
    form->ThresholdvalueEdit->setText("");
    return true;
  };
  m.ConverttoBW1Click();
  EXPECT_EQ(Rgb32(child->Document().Image()), Rgb32(test::Solid(64, 48, Qt::white)));
  m.Undo1Click();
  // Cancel changes nothing and records nothing, but clears redo.
  ASSERT_TRUE(m.Redo1->isEnabled());
  const int steps = child->Undo().UndoCount();
  TMainForm::DialogRunner() = [](QDialog*) { return false; };
  m.ConverttoBW1Click();
  EXPECT_EQ(child->Undo().UndoCount(), steps);
  EXPECT_EQ(Rgb32(child->Document().Image()), source);
  EXPECT_FALSE(m.Redo1->isEnabled());
  EXPECT_FALSE(m.ProgressBar1->isVisible());
}

TEST_F(ColourCommandsTest, ReduceColorsAndCalcImageColors) {
  test::ScopedEnv logging("KORVANA_MESSAGE_LOG", log);
  TMainForm& m = Make();
  TMDIChild* child = OpenPicture(m, TwoColours(), "two.png");
  ASSERT_NE(child, nullptr);
  m.Calccolornumber1Click();
  ASSERT_EQ(Logged().size(), 1);
  EXPECT_EQ(Logged()[0].section('\t', 1, 2), "OK\tThe active image has 2 color(s).");
  EXPECT_EQ(child->Undo().UndoCount(), 0);
  EXPECT_TRUE(m.Capture1->isEnabled());

  TMDIChild* gradient = OpenPicture(m, Gradient(), "g.png");
  ASSERT_EQ(m.ActiveDocument(), gradient);
  struct Case {
    std::optional<QString> answer;
    int count;
  } cases[] = {{QString("8"), 8}, {std::nullopt, 0}, {QString(""), 0}, {QString("lots"), 0}};
  const int64_t before = processing::CalcImageNumColors(gradient->Document().Image());
  ASSERT_GT(before, 8);
  for (const Case& c : cases) {
    QString title, prompt;
    TMainForm::InputChooser() = [&](QWidget*, const QString& t, const QString& p, const QString& start) {
      title = t;
      prompt = p;
      EXPECT_TRUE(start.isEmpty());
      EXPECT_FALSE(m.Capture1->isEnabled());
      return c.answer;
    };
    m.Reducecolors1Click();
    EXPECT_EQ(title, "Reduce Colors");
    EXPECT_EQ(prompt, "Insert colors of image:");
    EXPECT_EQ(m.Undo1->text(), "&Undo Reduce Colors to: " + QString::number(c.count));
    const int64_t colours = processing::CalcImageNumColors(gradient->Document().Image());
    if (c.count > 0)
      EXPECT_LE(colours, c.count);
    else
      EXPECT_EQ(colours, before);  // no count: the processor keeps the picture
    EXPECT_TRUE(m.Capture1->isEnabled());
    m.Undo1Click();
  }
  m.Calccolornumber1Click();
  EXPECT_EQ(Logged().last().section('\t', 2, 2), "The active image has " + QString::number(before) + " color(s).");
}

TEST_F(ColourCommandsTest, ColorAdjustAppliesThePreviewedPicture) {
  TMainForm& m = Make();
  TMDIChild* child = OpenPicture(m, Gradient(), "g.png");
  ASSERT_NE(child, nullptr);
  const QImage source = Rgb32(child->Document().Image());
  const QImage result = Rgb32(test::Solid(64, 48, QColor(1, 2, 3)));
  bool asked = false;
  TMainForm::PreviewsRunner() = [&](QWidget*, const QImage& image, QImage* out, QString* caption) {
    asked = true;
    EXPECT_EQ(Rgb32(image), source);
    EXPECT_FALSE(m.Capture1->isEnabled());
    *out = result;
    *caption = "Contrast";
    return true;
  };
  m.ColorAdjust1Click();
  EXPECT_TRUE(asked);
  EXPECT_EQ(Rgb32(child->Document().Image()), result);
  EXPECT_EQ(m.Undo1->text(), "&Undo Contrast");
  EXPECT_TRUE(m.Capture1->isEnabled());
  m.Undo1Click();
  ASSERT_TRUE(m.Redo1->isEnabled());
  TMainForm::PreviewsRunner() = [](QWidget*, const QImage&, QImage*, QString*) { return false; };
  m.ColorAdjust1Click();
  EXPECT_EQ(Rgb32(child->Document().Image()), source);
  EXPECT_FALSE(m.Redo1->isEnabled());
  EXPECT_FALSE(m.Undo1->isEnabled());
}

TEST_F(ColourCommandsTest, HistogramDialogShowsAllChannelsAsLinesAndFollowsTheChoices) {
  TMainForm& m = Make();
  TMDIChild* child = OpenPicture(m, TwoColours(), "two.png");
  ASSERT_NE(child, nullptr);
  TfHistogram* form = nullptr;
  TMainForm::DialogRunner() = [&](QDialog* d) {
    form = qobject_cast<TfHistogram*>(d);
    if (form) form->FormShow();
    return true;
  };
  m.Histogram1Click();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Histogram");
  SaveScreenshot(form, "histogram");
  EXPECT_EQ(form->ChannelComboBox->currentText(), "All");
  EXPECT_EQ(form->StyleComboBox->currentText(), "Lines");
  EXPECT_EQ(form->HistogramBox1->channels(), (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(form->HistogramBox1->style(), THistogramBox::Lines);
  // The counts are the document's: 20 x 30 pixels of red 250, 20 x 30 of red 10.
  EXPECT_EQ(form->HistogramBox1->histogram().counts[0][250], 600u);
  EXPECT_EQ(form->HistogramBox1->histogram().counts[0][10], 600u);
  struct Channel {
    int index;
    std::array<bool, 4> shown;  // red, green, blue, gray
  } channels[] = {{0, {false, false, false, true}}, {1, {true, false, false, false}},
                  {3, {false, false, true, false}}, {4, {true, true, true, true}}, {2, {false, true, false, false}}};
  for (const Channel& c : channels) {
    form->ChannelComboBox->setCurrentIndex(c.index);
    form->ChannelComboBoxChange();
    EXPECT_EQ(form->HistogramBox1->channels(), c.shown) << c.index;
  }
  for (int style : {0, 2, 1}) {
    form->StyleComboBox->setCurrentIndex(style);
    form->StyleComboBoxChange();
    EXPECT_EQ(form->HistogramBox1->style(), THistogramBox::Style(style));
  }
  EXPECT_EQ(child->Undo().UndoCount(), 0);
  EXPECT_EQ(m.HistogramForm(), form);  // kept
}

TEST_F(ColourCommandsTest, ChannelSplitsOpenThreeDocumentsOfTheSourcesSize) {
  TMainForm& m = Make();
  TMDIChild* source = OpenPicture(m, Gradient(), "g.png");
  ASSERT_NE(source, nullptr);
  const QImage picture = Rgb32(source->Document().Image());
  struct Case {
    void (TMainForm::*command)();
    QStringList names;
  } cases[] = {{&TMainForm::GetRGBchannels1Click, {"Red", "Green", "Blue"}},
               {&TMainForm::GetHSVchannels1Click, {"Hue", "Saturation", "Value"}}};
  for (const Case& c : cases) {
    m.MdiArea->setActiveSubWindow(nullptr);
    for (QMdiSubWindow* w : m.MdiArea->subWindowList())
      if (w->widget() == source) m.MdiArea->setActiveSubWindow(w);
    ASSERT_EQ(m.ActiveDocument(), source);
    const int before = m.DocumentCount();
    (m.*c.command)();
    ASSERT_EQ(m.DocumentCount(), before + 3) << c.names.join(",").toStdString();
    QMap<QString, TMDIChild*> byName;
    for (TMDIChild* d : m.Documents()) byName[d->Path()] = d;
    for (const QString& name : c.names) {
      TMDIChild* d = byName.value(name);
      ASSERT_NE(d, nullptr) << name.toStdString();
      EXPECT_EQ(d->Document().ImageSize(), picture.size());
      EXPECT_EQ(d->Caption(), DocumentCaption(name, picture.size(), d->Zoom()));
      EXPECT_TRUE(d->Caption().startsWith(name + " - (64 x 48) @ "));
      EXPECT_EQ(d->Undo().UndoCount(), 0);
    }
    if (c.names[0] == "Red") {
      const QRgb p = picture.pixel(30, 20);
      EXPECT_EQ(qRed(byName["Red"]->Document().Image().pixel(30, 20)), qRed(p));
      EXPECT_EQ(qBlue(byName["Green"]->Document().Image().pixel(30, 20)), qGreen(p));
      EXPECT_EQ(qGreen(byName["Blue"]->Document().Image().pixel(30, 20)), qBlue(p));
      EXPECT_DOUBLE_EQ(byName["Red"]->Zoom(), 100);
    } else {
      const QColor p = picture.pixelColor(30, 20);
      EXPECT_NEAR(qRed(byName["Value"]->Document().Image().pixel(30, 20)), p.value(), 1);
      EXPECT_NEAR(qRed(byName["Saturation"]->Document().Image().pixel(30, 20)), p.hsvSaturation(), 1);
    }
    EXPECT_EQ(source->Undo().UndoCount(), 0);
    EXPECT_TRUE(m.Image1->menuAction()->isEnabled());
    EXPECT_TRUE(m.Capture1->isEnabled());
  }
}

TEST_F(ColourCommandsTest, PickerMakesExactlyThePickedColourTransparent) {
  TMainForm& m = Make();
  // Two shades side by side that differ by one in blue, and a third colour.
  QImage img(30, 10, QImage::Format_RGB32);
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 10; ++y) img.setPixel(x, y, x < 10 ? qRgb(40, 80, 120) : x < 20 ? qRgb(40, 80, 121) : qRgb(200, 0, 0));
  TMDIChild* child = OpenPicture(m, img, "shades.png");
  ASSERT_NE(child, nullptr);
  TEditorView* view = child->ImageEnView1;
  view->setZoom(400);
  m.PickTransparencyColorButton->trigger();
  TPickDialog* pick = m.PickDialog();
  ASSERT_TRUE(pick->isVisible());
  EXPECT_EQ(pick->windowTitle(), "Pick Transparency Color");
  EXPECT_TRUE(pick->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(pick->ValueLabel->text(), "0, 0, 0");
  EXPECT_FALSE(m.Image1->menuAction()->isEnabled());
  EXPECT_FALSE(m.LeftToolBar1->isEnabled());
  EXPECT_EQ(view->Tool(), TEditorTool::Scroll);

  // Hovering over the first shade picks it; nothing changes yet.
  const QPoint over = view->bitmapToView(QPointF(5.5, 5.5)).toPoint();
  QTest::mouseMove(view->viewport(), over);
  QMouseEvent move(QEvent::MouseMove, QPointF(over), view->viewport()->mapToGlobal(QPointF(over)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &move);
  EXPECT_EQ(pick->ValueLabel->text(), "40, 80, 120");
  EXPECT_EQ(child->Undo().UndoCount(), 0);
  SaveScreenshot(pick, "pick-transparency-color");

  pick->SetButton->click();
  const QImage out = child->Document().Image();
  EXPECT_EQ(qAlpha(out.pixel(3, 3)), 0);
  EXPECT_EQ(qAlpha(out.pixel(9, 9)), 0);
  EXPECT_EQ(qAlpha(out.pixel(15, 3)), 255);  // the neighbouring shade stays opaque
  EXPECT_EQ(qAlpha(out.pixel(25, 3)), 255);
  EXPECT_EQ(m.Undo1->text(), "&Undo Pick transparency color");

  // Dragging with the left button over the red block applies red at once, once per colour.
  const QPoint red = view->bitmapToView(QPointF(25.5, 5.5)).toPoint();
  for (int i = 0; i < 2; ++i) {
    QMouseEvent drag(QEvent::MouseMove, QPointF(red + QPoint(i, 0)), view->viewport()->mapToGlobal(QPointF(red)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drag);
  }
  EXPECT_EQ(pick->ValueLabel->text(), "200, 0, 0");
  EXPECT_EQ(qAlpha(child->Document().Image().pixel(25, 3)), 0);
  EXPECT_EQ(qAlpha(child->Document().Image().pixel(15, 3)), 255);
  EXPECT_EQ(child->Undo().UndoCount(), 2);
  // After an undo, a press on the same colour starts a new drag and applies it again.
  m.Undo1Click();
  EXPECT_EQ(qAlpha(child->Document().Image().pixel(25, 3)), 255);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(red), view->viewport()->mapToGlobal(QPointF(red)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(red), view->viewport()->mapToGlobal(QPointF(red)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &release);
  EXPECT_EQ(qAlpha(child->Document().Image().pixel(25, 3)), 0);
  EXPECT_EQ(m.Undo1->text(), "&Undo Pick transparency color");

  // A document that opens while the picker shows is picked from too.
  const QString greenPath = pictures + "/green.png";
  ASSERT_TRUE(test::Solid(8, 8, QColor(0, 160, 0)).save(greenPath));
  TMDIChild* other = m.OpenDocument(greenPath, false);
  ASSERT_NE(other, nullptr);
  const QPoint inOther = other->ImageEnView1->bitmapToView(QPointF(2.5, 2.5)).toPoint();
  QMouseEvent hover(QEvent::MouseMove, QPointF(inOther), other->ImageEnView1->viewport()->mapToGlobal(QPointF(inOther)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(other->ImageEnView1->viewport(), &hover);
  EXPECT_EQ(pick->ValueLabel->text(), "0, 160, 0");
  EXPECT_EQ(other->Undo().UndoCount(), 0);

  // The swatch opens the colour dialog with its colour; OK takes the chosen one.
  QColor started;
  TPickDialog::ColorDialog1() = [&](QWidget*, const QColor& c) -> std::optional<QColor> {
    started = c;
    return QColor(40, 80, 121);
  };
  QTest::mouseClick(pick->PickColor, Qt::LeftButton);
  EXPECT_EQ(started, QColor(0, 160, 0));
  EXPECT_EQ(pick->ValueLabel->text(), "40, 80, 121");
  TPickDialog::ColorDialog1() = [](QWidget*, const QColor&) -> std::optional<QColor> { return std::nullopt; };
  QTest::mouseClick(pick->PickColor, Qt::LeftButton);
  EXPECT_EQ(pick->ValueLabel->text(), "40, 80, 121");

  // Closing gives the menus back and the rectangle tool.
  pick->CloseButton->click();
  EXPECT_FALSE(pick->isVisible());
  EXPECT_TRUE(m.Image1->menuAction()->isEnabled());
  EXPECT_TRUE(m.LeftToolBar1->isEnabled());
  EXPECT_TRUE(m.MakeaRectangularSelectionButton->isChecked());
  EXPECT_EQ(other->ImageEnView1->Tool(), TEditorTool::SelectRect);
  // Moves after closing pick nothing.
  QApplication::sendEvent(view->viewport(), &move);
  EXPECT_EQ(pick->ValueLabel->text(), "40, 80, 121");
}

}  // namespace
}  // namespace korvana::editor
