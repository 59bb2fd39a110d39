#include "editor/selection/CustomAreaForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/ui/Widgets.h"

namespace korvana::editor {

TCustomSelectedAreaForm1::TCustomSelectedAreaForm1(QWidget* parent) : QDialog(parent) {
  setObjectName("CustomSelectedAreaForm1");
  setWindowTitle("Choose Selected Area");
  PredefinedSizesRadioGroup = new QGroupBox("Predefined Sizes", this);
  PredefinedSizesRadioGroup->setObjectName("PredefinedSizesRadioGroup");
  predefined_ = new QButtonGroup(this);
  auto* sizes = new QGridLayout(PredefinedSizesRadioGroup);
  for (int i = 0; i < PredefinedAreaSizes().size(); ++i) {
    auto* b = new QRadioButton(PredefinedAreaCaption(PredefinedAreaSizes()[i]), PredefinedSizesRadioGroup);
    predefined_->addButton(b, i);
    sizes->addWidget(b, i % 5, i / 5);
    PredefinedSizes << b;
  }
  connect(predefined_, &QButtonGroup::idClicked, this, [this] { PredefinedSizesRadioGroupClick(); });

  auto* area = new QGroupBox("Select Position && Size", this);
  const auto edit = [this, area](const char* name) {
    auto* e = new QLineEdit(area);
    e->setObjectName(name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    e->installEventFilter(this);
    return e;
  };
  XPosEdit = edit("XPosEdit");
  YPosEdit = edit("YPosEdit");
  WidthEdit = edit("WidthEdit");
  HeightEdit = edit("HeightEdit");
  auto* fields = new QFormLayout;
  fields->addRow("X-Pos :", XPosEdit);
  fields->addRow("Y-Pos :", YPosEdit);
  fields->addRow("Width :", WidthEdit);
  fields->addRow("Height :", HeightEdit);
  PixelsRadioButton = new QRadioButton("Pixels", area);
  InchesRadioButton = new QRadioButton("Inches", area);
  CentimetersRadioButton = new QRadioButton("Centimeters", area);
  CentimetersRadioButton->setChecked(true);
  auto* units = new QVBoxLayout;
  for (QRadioButton* r : {PixelsRadioButton, InchesRadioButton, CentimetersRadioButton}) {
    units->addWidget(r);
    connect(r, &QRadioButton::clicked, this, &TCustomSelectedAreaForm1::ClearPredefined);
  }
  auto* areaLayout = new QHBoxLayout(area);
  areaLayout->addLayout(fields);
  areaLayout->addLayout(units);

  auto* based = new QGroupBox("Based on", this);
  based->setObjectName("BasedOnRadioGroup");
  auto* basedLayout = new QVBoxLayout(based);
  for (const char* caption : {"Image DPI", "Print DPI", "Screen DPI"}) {
    auto* r = new QRadioButton(caption, based);
    basedLayout->addWidget(r);
    BasedOn << r;
  }
  BasedOn[1]->setChecked(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PredefinedSizesRadioGroup);
  layout->addWidget(area);
  layout->addWidget(based);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "Ok");
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;
  AddHelpKey(this, &help);
}

int TCustomSelectedAreaForm1::PredefinedIndex() const { return predefined_->checkedId(); }

TCustomAreaFields TCustomSelectedAreaForm1::Fields() const {
  TCustomAreaFields f;
  f.xPos = XPosEdit->text();
  f.yPos = YPosEdit->text();
  f.width = WidthEdit->text();
  f.height = HeightEdit->text();
  f.unit = PixelsRadioButton->isChecked()   ? TAreaUnit::Pixels
           : InchesRadioButton->isChecked() ? TAreaUnit::Inches
                                            : TAreaUnit::Centimeters;
  f.base = BasedOn[0]->isChecked() ? TAreaDpiBase::Image : BasedOn[2]->isChecked() ? TAreaDpiBase::Screen : TAreaDpiBase::Print;
  return f;
}

void TCustomSelectedAreaForm1::PredefinedSizesRadioGroupClick() {
  for (QLineEdit* e : {XPosEdit, YPosEdit, WidthEdit, HeightEdit}) e->clear();
}

void TCustomSelectedAreaForm1::ClearPredefined() {
  // An exclusive group keeps one button checked; lift the rule to clear it.
  predefined_->setExclusive(false);
  for (QRadioButton* b : PredefinedSizes) b->setChecked(false);
  predefined_->setExclusive(true);
}

bool TCustomSelectedAreaForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) ClearPredefined();
  return QDialog::eventFilter(watched, event);
}

}  // namespace korvana::editor
