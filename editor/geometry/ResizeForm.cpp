#include "editor/geometry/ResizeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "editor/core/ImageCommandRules.h"
#include "editor/engine/processing/Geometry.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor {

namespace {
QLineEdit* DigitsEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit("0", parent);
  edit->setObjectName(name);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  return edit;
}
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(items);
  box->setCurrentIndex(-1);
  return box;
}
}  // namespace

TfResize::TfResize(QWidget* parent) : QDialog(parent) {
  setObjectName("fResize");
  setWindowTitle("Resize/resample");
  WidthEdit = DigitsEdit(this, "WidthEdit");
  HeightEdit = DigitsEdit(this, "HeightEdit");
  DPIEdit = DigitsEdit(this, "DPIEdit");
  WidthComboBox = Combo(this, "WidthComboBox", {"percent", "pixels"});
  HeightComboBox = Combo(this, "HeightComboBox", {"percent", "pixels"});
  AspectRatioCheckBox = new QCheckBox("Aspect Ratio", this);
  AspectRatioCheckBox->setObjectName("AspectRatioCheckBox");
  AspectRatioCheckBox->setChecked(true);
  FilterComboBox = Combo(this, "FilterComboBox", processing::ResampleFilterNames());
  FilterLabel = new QLabel("Filter:", this);
  FilterLabel->setObjectName("FilterLabel");
  DPILabel = new QLabel("DPI:", this);
  DPILabel->setObjectName("DPILabel");
  TransparentGroupBox = new QGroupBox(this);
  TransparentGroupBox->setObjectName("TransparentGroupBox");
  HorizontalComboBox = Combo(TransparentGroupBox, "HorizontalComboBox", {"Left", "Center", "Right"});
  VerticalComboBox = Combo(TransparentGroupBox, "VerticalComboBox", {"Top", "Center", "Bottom"});
  TransparentCheckBox = new QCheckBox("Transparent", TransparentGroupBox);
  TransparentCheckBox->setObjectName("TransparentCheckBox");
  auto* anchor = new QHBoxLayout(TransparentGroupBox);
  anchor->addWidget(HorizontalComboBox);
  anchor->addWidget(VerticalComboBox);
  anchor->addWidget(TransparentCheckBox);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Width:", this), 0, 0);
  grid->addWidget(WidthEdit, 0, 1);
  grid->addWidget(WidthComboBox, 0, 2);
  grid->addWidget(new QLabel("Height:", this), 1, 0);
  grid->addWidget(HeightEdit, 1, 1);
  grid->addWidget(HeightComboBox, 1, 2);
  grid->addWidget(AspectRatioCheckBox, 2, 1, 1, 2);
  grid->addWidget(FilterLabel, 3, 0);
  grid->addWidget(FilterComboBox, 3, 1, 1, 2);
  grid->addWidget(DPILabel, 4, 0);
  grid->addWidget(DPIEdit, 4, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(TransparentGroupBox);
  layout->addStretch();
  const TDialogButtons buttons = AddDialogButtons(this, layout, "&Ok", [this] { OkButtonClick(); });
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;
  connect(WidthEdit, &QLineEdit::textChanged, this, &TfResize::WidthEditChange);
  connect(HeightEdit, &QLineEdit::textChanged, this, &TfResize::HeightEditChange);
  AddHelpKey(this, &help);
}

void TfResize::FormShow() {
  if (DontChange) {
    WidthEdit->setText(QString::number(OrgWidth));
    HeightEdit->setText(QString::number(OrgHeight));
    DPIEdit->setText(QString::number(OrgDPI));
    DontChange = false;
  }
  if (FilterComboBox->currentIndex() < 0) FilterComboBox->setCurrentIndex(int(processing::TResampleFilter::Bicubic));
  if (WidthComboBox->currentIndex() < 0) WidthComboBox->setCurrentIndex(int(TSizeUnit::Pixels));
  if (HeightComboBox->currentIndex() < 0) HeightComboBox->setCurrentIndex(int(TSizeUnit::Pixels));
  if (HorizontalComboBox->currentIndex() < 0) HorizontalComboBox->setCurrentIndex(0);
  if (VerticalComboBox->currentIndex() < 0) VerticalComboBox->setCurrentIndex(0);
  WidthEdit->setFocus();
}

void TfResize::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  WidthEdit->setFocus();
}

void TfResize::LinkFields(QLineEdit* driver, QComboBox* driverUnit, QLineEdit* partner, QComboBox* partnerUnit,
                          int org, int orgPartner) {
  if (!AspectRatioCheckBox->isChecked() || DontChange) return;
  DontChange = true;  // the partner's change handler must not run back
  const TLinkedField f = LinkedFieldText(WholeNumber(driver->text()), TSizeUnit(driverUnit->currentIndex()),
                                         TSizeUnit(partnerUnit->currentIndex()), org, orgPartner);
  partner->setText(f.partnerText);
  if (f.setsPixels) {
    PixelsW = WidthEdit->text();
    PixelsH = HeightEdit->text();
  }
  DontChange = false;
}

void TfResize::WidthEditChange() { LinkFields(WidthEdit, WidthComboBox, HeightEdit, HeightComboBox, OrgWidth, OrgHeight); }

void TfResize::HeightEditChange() { LinkFields(HeightEdit, HeightComboBox, WidthEdit, WidthComboBox, OrgHeight, OrgWidth); }

void TfResize::OkButtonClick() {
  PixelsW = ResultPixelsText(WidthEdit->text(), TSizeUnit(WidthComboBox->currentIndex()), OrgWidth);
  PixelsH = ResultPixelsText(HeightEdit->text(), TSizeUnit(HeightComboBox->currentIndex()), OrgHeight);
}

}  // namespace korvana::editor
