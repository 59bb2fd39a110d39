#include "editor/adjust/CurvesForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/adjust/ColorCurve.h"
#include "editor/core/AdjustRules.h"
#include "platform/imageview/ImageView.h"
#include "platform/ui/MessageBox.h"
#include "platform/sys/MulDiv.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor::adjust {

using processing::TCurveChannel;

TFormCurves::TFormCurves(const QString& exeFolder, QWidget* parent) : QDialog(parent), exeFolder_(exeFolder) {
  setObjectName("FormCurves");
  setWindowTitle("Curves");
  IEColorCurve1 = new TIEColorCurve(this);
  imgPreview = Named(new ImageView(this), "imgPreview");
  imgPreview->setAutoShrink(true);
  imgPreview->setMinimumSize(MulDiv(280, logicalDpiX(), 96), MulDiv(280, logicalDpiY(), 96));
  IEColorCurve1->SetPreviewTarget(imgPreview);
  PresetComboBox = Named(new QComboBox(this), "PresetComboBox");
  PresetComboBox->setMaxVisibleItems(20);
  ChannelComboBox = Named(new QComboBox(this), "ChannelComboBox");
  ChannelComboBox->addItems({"RGB", "Red", "Green", "Blue"});
  ResetButton = Named(new QPushButton("Reset Channel", this), "ResetButton");
  ResetAllButton = Named(new QPushButton("Reset All", this), "ResetAllButton");
  GuidelinesCheckBox = Named(new QCheckBox("Guidelines", this), "GuidelinesCheckBox");
  CursorSightCheckBox = Named(new QCheckBox("Cursor Sight", this), "CursorSightCheckBox");
  CircularPointsCheckBox = Named(new QCheckBox("Circular Points", this), "CircularPointsCheckBox");
  SmallPointsCheckBox = Named(new QCheckBox("Small Filled Points", this), "SmallPointsCheckBox");

  auto* choices = new QFormLayout;
  choices->addRow("Preset:", PresetComboBox);
  choices->addRow("Channel:", ChannelComboBox);
  auto* resets = new QHBoxLayout;
  resets->addWidget(ResetButton);
  resets->addWidget(ResetAllButton);
  auto* checks = new QGridLayout;
  checks->addWidget(GuidelinesCheckBox, 0, 0);
  checks->addWidget(CursorSightCheckBox, 0, 1);
  checks->addWidget(CircularPointsCheckBox, 1, 0);
  checks->addWidget(SmallPointsCheckBox, 1, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(choices);
  left->addWidget(IEColorCurve1, 1);
  left->addLayout(resets);
  left->addLayout(checks);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addWidget(imgPreview, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "Ok");
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;

  connect(PresetComboBox, &QComboBox::activated, this, &TFormCurves::PresetComboBoxChange);
  connect(ChannelComboBox, &QComboBox::currentIndexChanged, this, &TFormCurves::ChannelComboBoxChange);
  connect(ResetButton, &QPushButton::clicked, this, &TFormCurves::ResetButtonClick);
  connect(ResetAllButton, &QPushButton::clicked, this, &TFormCurves::ResetAllButtonClick);
  connect(GuidelinesCheckBox, &QCheckBox::clicked, this, &TFormCurves::GuidelinesCheckBoxClick);
  connect(CursorSightCheckBox, &QCheckBox::clicked, this, &TFormCurves::CursorSightCheckBoxClick);
  connect(CircularPointsCheckBox, &QCheckBox::clicked, this, &TFormCurves::CircularPointsCheckBoxClick);
  connect(SmallPointsCheckBox, &QCheckBox::clicked, this, &TFormCurves::SmallPointsCheckBoxClick);
  FormCreate();
}

void TFormCurves::FormCreate() {
  ChannelComboBox->setCurrentIndex(int(TCurveChannel::RGB));
  IEColorCurve1->PointFill = QColor();
  GuidelinesCheckBox->setChecked(IEColorCurve1->Guidelines);
  CursorSightCheckBox->setChecked(IEColorCurve1->CursorSight);
  CircularPointsCheckBox->setChecked(IEColorCurve1->PointShape == TPointShape::Ellipse);
  SmallPointsCheckBox->setChecked(IEColorCurve1->PointSize == 4);
  LoadCurvePresets();
}

void TFormCurves::LoadCurvePresets() {
  const std::optional<QStringList> names = CurvePresetNames(CurvesFolder(exeFolder_));
  if (!names) return;
  PresetComboBox->clear();
  PresetComboBox->addItems(*names);
  PresetComboBox->setCurrentIndex(-1);
}

void TFormCurves::PresetComboBoxChange() {
  const QString name = PresetComboBox->currentText();
  if (name.isEmpty()) return;
  QString error;
  if (!IEColorCurve1->LoadCurveFromFile(CurvePresetPath(CurvesFolder(exeFolder_), name), &error))
    ShowWarning(this, "The curve preset \"" + name + "\" cannot be loaded.\n" + error);
}

void TFormCurves::ChannelComboBoxChange() {
  IEColorCurve1->SetChannel(TCurveChannel(std::clamp(ChannelComboBox->currentIndex(), 0, 3)));
}

void TFormCurves::ResetButtonClick() { IEColorCurve1->ResetChannelCurve(); }
void TFormCurves::ResetAllButtonClick() { IEColorCurve1->ResetAllCurves(); }

void TFormCurves::GuidelinesCheckBoxClick() {
  IEColorCurve1->Guidelines = GuidelinesCheckBox->isChecked();
  IEColorCurve1->update();
}

void TFormCurves::CursorSightCheckBoxClick() {
  IEColorCurve1->CursorSight = CursorSightCheckBox->isChecked();
  IEColorCurve1->update();
}

void TFormCurves::CircularPointsCheckBoxClick() {
  IEColorCurve1->PointShape = CircularPointsCheckBox->isChecked() ? TPointShape::Ellipse : TPointShape::Rectangle;
  IEColorCurve1->update();
}

void TFormCurves::SmallPointsCheckBoxClick() {
  const bool small = SmallPointsCheckBox->isChecked();
  IEColorCurve1->PointSize = small ? 4 : 8;
  IEColorCurve1->PointFill = small ? QColor(Qt::red) : QColor();
  IEColorCurve1->update();
}

}  // namespace korvana::editor::adjust
