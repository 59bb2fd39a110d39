#include "editor/adjust/AutoImageEnhanceForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/core/AdjustRules.h"
#include "editor/core/ImageCommandRules.h"
#include "platform/sys/FormatSettings.h"
#include "platform/sys/MulDiv.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor::adjust {

using namespace processing;

namespace {
// An edit that takes only the typed characters of `accepted` (a character class), and Backspace.
QLineEdit* NumberEdit(QWidget* parent, const char* name, const QString& text, const QString& accepted) {
  auto* edit = Named(new QLineEdit(text, parent), name);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[" + accepted + "]*"), edit));
  return edit;
}

QChar DecimalSeparator() {
  const QString s = CurrentFormatSettings().decimalSeparator;
  return s.isEmpty() ? QChar('.') : s[0];
}
}  // namespace

TAutoImageEnhanceForm::TAutoImageEnhanceForm(QWidget* parent)
    : QDialog(parent), ImageEnView1(new ImageView(this)), preview_(ImageEnView1) {
  const auto scaled = [this](int pixels) { return MulDiv(pixels, logicalDpiX(), 96); };
  setObjectName("AutoImageEnhanceForm");
  setWindowTitle("Auto Image Enhance");
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  struct Row {
    QLineEdit** field;
    const char* name;
    const char* label;
    const char* text;
    const char* accepted;
  };
  const auto page = [this](const QString& caption, std::initializer_list<Row> rows, QPushButton** button,
                           const char* buttonName) {
    auto* w = new QWidget(PageControl1);
    auto* form = new QFormLayout(w);
    for (const Row& r : rows) {
      *r.field = NumberEdit(w, r.name, r.text, r.accepted);
      form->addRow(r.label, *r.field);
    }
    *button = Named(new QPushButton("Preview", w), buttonName);
    PageControl1->addTab(w, caption);
    return form;
  };
  QFormLayout* p1 = page("Enhancement 1",
                         {{&SubsampledSizeEdit, "SubsampledSizeEdit", "Subsampled Size (4...inf)", "60", "0-9"},
                          {&SlopeEdit, "SlopeEdit", "Slope (0..90 degrees)", "20", "0-9"},
                          {&CutEdit, "CutEdit", "Cut (0..100)", "25", "0-9"},
                          {&NeighbourEdit, "NeighbourEdit", "Neightbour (1..inf)", "2", "0-9"}},
                         &Preview1Button, "Preview1Button");
  p1->addRow(Preview1Button);
  QFormLayout* p2 = page("Enhancement 2",
                         {{&ScaleCountEdit, "ScaleCountEdit", "Scale Count (1..inf)", "3", "0-9"},
                          {&ScaleCurveEdit, "ScaleCurveEdit", "Scale Curve (0..2)", "2", "0-9"},
                          {&VarianceEdit, "VarianceEdit", "Variance (0.000...)", "1.8", "0-9."},
                          {&ScaleHighEdit, "ScaleHighEdit", "Scale High (4..250)", "200", "0-9"}},
                         &Preview2Button, "Preview2Button");
  OnlyLuminanceCheckBox = Named(new QCheckBox("Only Luminance", p2->parentWidget()), "OnlyLuminanceCheckBox");
  OnlyLuminanceCheckBox->setChecked(true);
  p2->addRow(OnlyLuminanceCheckBox);
  p2->addRow(Preview2Button);
  QFormLayout* p3 = page("Enhancement 3",
                         {{&GammaEdit, "GammaEdit", "Gamma (0.1..inf)", "0.35", "0-9."},
                          {&SaturationEdit, "SaturationEdit", "Saturation (-100..100)", "80", "0-9-"}},
                         &Preview3Button, "Preview3Button");
  p3->addRow(Preview3Button);
  PageControl1->setCurrentIndex(1);

  ImageEnView1->setObjectName("ImageEnView1");
  ImageEnView1->setAutoShrink(true);
  ImageEnView1->setMinimumSize(scaled(360), scaled(270));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addWidget(ImageEnView1, 1);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "&Ok");
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;
  AddHelpKey(this, &help);
  connect(Preview1Button, &QPushButton::clicked, this, &TAutoImageEnhanceForm::Preview1ButtonClick);
  connect(Preview2Button, &QPushButton::clicked, this, &TAutoImageEnhanceForm::Preview2ButtonClick);
  connect(Preview3Button, &QPushButton::clicked, this, &TAutoImageEnhanceForm::Preview3ButtonClick);
}

TAutoEnhance1 TAutoImageEnhanceForm::Enhance1() const {
  TAutoEnhance1 p;
  p.subsampledSize = WholeNumber(SubsampledSizeEdit->text());
  p.slope = WholeNumber(SlopeEdit->text());
  p.cut = WholeNumber(CutEdit->text());
  p.neighbour = WholeNumber(NeighbourEdit->text());
  return p;
}

TAutoEnhance2 TAutoImageEnhanceForm::Enhance2() const {
  TAutoEnhance2 p;
  p.scaleCount = WholeNumber(ScaleCountEdit->text());
  p.scaleCurve = WholeNumber(ScaleCurveEdit->text());
  p.onlyLuminance = OnlyLuminanceCheckBox->isChecked();
  p.scaleHigh = WholeNumber(ScaleHighEdit->text());
  p.variance = EitherDecimal(VarianceEdit->text(), DecimalSeparator());
  return p;
}

TAutoEnhance3 TAutoImageEnhanceForm::Enhance3() const {
  TAutoEnhance3 p;
  p.saturation = WholeNumber(SaturationEdit->text());
  p.gamma = EitherDecimal(GammaEdit->text(), DecimalSeparator());
  return p;
}

int TAutoImageEnhanceForm::Page() const { return std::clamp(PageControl1->currentIndex(), 0, 2); }

QImage TAutoImageEnhanceForm::Apply(int page, const QImage& picture) const {
  switch (page) {
    case 0: return AutoImageEnhance1(picture, Enhance1());
    case 1: return AutoImageEnhance2(picture, Enhance2());
    default: return AutoImageEnhance3(picture, Enhance3());
  }
}

void TAutoImageEnhanceForm::SetPreview(const QImage& picture) {
  ImageEnView1->setImage(picture);
  ImageEnView1->updateView();
  preview_.SaveUndo();
}

void TAutoImageEnhanceForm::PreviewPage(int page) {
  preview_.Undo();
  ImageEnView1->setImage(Apply(page, ImageEnView1->image()));
  ImageEnView1->updateView();
}

}  // namespace korvana::editor::adjust
