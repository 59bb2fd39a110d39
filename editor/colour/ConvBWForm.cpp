#include "editor/colour/ConvBWForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/ui/Widgets.h"

namespace korvana::editor {

TfConvBW::TfConvBW(QWidget* parent) : QDialog(parent) {
  setObjectName("fConvBW");
  setWindowTitle("Convert to Black/White");
  DitheringRadioGroup = new QGroupBox(" Dithering ", this);
  DitheringRadioGroup->setObjectName("DitheringRadioGroup");
  ThresholdItem = new QRadioButton("Threshold", DitheringRadioGroup);
  OrderedItem = new QRadioButton("Ordered", DitheringRadioGroup);
  ThresholdItem->setChecked(true);
  auto* radios = new QVBoxLayout(DitheringRadioGroup);
  radios->addWidget(ThresholdItem);
  radios->addWidget(OrderedItem);
  for (QRadioButton* r : {ThresholdItem, OrderedItem})
    connect(r, &QRadioButton::clicked, this, &TfConvBW::DitheringRadioGroupClick);

  ThresholdParametersGroupBox = new QGroupBox(" Threshold parameters ", this);
  ThresholdParametersGroupBox->setObjectName("ThresholdParametersGroupBox");
  ThresholdValueLabel = new QLabel("Threshold value", ThresholdParametersGroupBox);
  ThresholdValueLabel->setObjectName("ThresholdValueLabel");
  ThresholdvalueEdit = new QLineEdit(ThresholdParametersGroupBox);
  ThresholdvalueEdit->setObjectName("ThresholdvalueEdit");
  ThresholdvalueEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ThresholdvalueEdit));
  ThresholdvalueButton = new QPushButton("Auto", ThresholdParametersGroupBox);
  ThresholdvalueButton->setObjectName("ThresholdvalueButton");
  ThresholdvalueButton->setToolTip("Automatic Threshold Value");
  ThresholdvalueButton->setCheckable(true);
  ThresholdvalueButton->setAutoDefault(false);
  connect(ThresholdvalueButton, &QPushButton::clicked, this, &TfConvBW::ThresholdvalueButtonClick);
  auto* params = new QHBoxLayout(ThresholdParametersGroupBox);
  params->addWidget(ThresholdValueLabel);
  params->addWidget(ThresholdvalueEdit, 1);
  params->addWidget(ThresholdvalueButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DitheringRadioGroup);
  layout->addWidget(ThresholdParametersGroupBox);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "&Ok");
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;
  AddHelpKey(this, &help);
}

int TfConvBW::DitheringIndex() const { return OrderedItem->isChecked() ? 1 : 0; }

void TfConvBW::DitheringRadioGroupClick() { ThresholdParametersGroupBox->setEnabled(DitheringIndex() == 0); }

void TfConvBW::ThresholdvalueButtonClick() {
  const bool manual = !ThresholdvalueButton->isChecked();
  ThresholdvalueEdit->setEnabled(manual);
  ThresholdValueLabel->setEnabled(manual);
}

}  // namespace korvana::editor
