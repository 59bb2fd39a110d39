#include "editor/layers/LayerPropertiesForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace korvana::editor {

TLayerProperties LayerPropertiesOf(const TLayer& layer) {
  TLayerProperties p;
  p.name = layer.name;
  p.rect = layer.rect;
  p.rotation = layer.rotation;
  p.opacity = int(std::lround(layer.opacity * 100));
  p.visible = layer.visible;
  p.locked = layer.locked;
  return p;
}

void ApplyLayerProperties(const TLayerProperties& p, bool whole, TLayer* layer) {
  if (whole) {
    layer->name = p.name;
    // The fields hold whole pixels: a box left as shown keeps its fractions.
    const QRectF& r = layer->rect;
    const bool moved = qRound(p.rect.x()) != qRound(r.x()) || qRound(p.rect.y()) != qRound(r.y()) ||
                       qRound(p.rect.width()) != qRound(r.width()) || qRound(p.rect.height()) != qRound(r.height());
    if (moved && p.rect.width() > 0 && p.rect.height() > 0) layer->rect = p.rect;
  }
  layer->rotation = p.rotation;
  layer->opacity = std::clamp(p.opacity, 0, 100) / 100.0;
  layer->visible = p.visible;
  layer->locked = p.locked;
}

TLayerPropertiesForm::TLayerPropertiesForm(QWidget* parent) : QDialog(parent) {
  setObjectName("LayerPropertiesForm");
  setWindowTitle("Layer Properties");
  auto* form = new QFormLayout;
  const auto spin = [this](const char* name, int lo, int hi) {
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    s->setRange(lo, hi);
    return s;
  };
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName("NameEdit");
  LeftEdit = spin("LeftEdit", -100000, 100000);
  TopEdit = spin("TopEdit", -100000, 100000);
  WidthEdit = spin("WidthEdit", 1, 100000);
  HeightEdit = spin("HeightEdit", 1, 100000);
  RotationEdit = new QDoubleSpinBox(this);
  RotationEdit->setObjectName("RotationEdit");
  RotationEdit->setRange(-360, 360);
  RotationEdit->setDecimals(1);
  OpacityEdit = spin("OpacityEdit", 0, 100);
  OpacityEdit->setSuffix(" %");
  VisibleCheck = new QCheckBox("Visible", this);
  VisibleCheck->setObjectName("VisibleCheck");
  LockedCheck = new QCheckBox("Locked", this);
  LockedCheck->setObjectName("LockedCheck");
  form->addRow("Name:", NameEdit);
  form->addRow("Left:", LeftEdit);
  form->addRow("Top:", TopEdit);
  form->addRow("Width:", WidthEdit);
  form->addRow("Height:", HeightEdit);
  form->addRow("Rotation:", RotationEdit);
  form->addRow("Opacity:", OpacityEdit);
  form->addRow(VisibleCheck);
  form->addRow(LockedCheck);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* v = new QVBoxLayout(this);
  v->addLayout(form);
  v->addWidget(buttons);
}

void TLayerPropertiesForm::Show(const TLayerProperties& p, bool single) {
  NameEdit->setText(p.name);
  LeftEdit->setValue(qRound(p.rect.x()));
  TopEdit->setValue(qRound(p.rect.y()));
  WidthEdit->setValue(qRound(p.rect.width()));
  HeightEdit->setValue(qRound(p.rect.height()));
  for (QWidget* w : std::initializer_list<QWidget*>{NameEdit, LeftEdit, TopEdit, WidthEdit, HeightEdit})
    w->setEnabled(single);
  RotationEdit->setValue(p.rotation);
  OpacityEdit->setValue(p.opacity);
  VisibleCheck->setChecked(p.visible);
  LockedCheck->setChecked(p.locked);
}

TLayerProperties TLayerPropertiesForm::Read() const {
  TLayerProperties p;
  p.name = NameEdit->text();
  p.rect = QRectF(LeftEdit->value(), TopEdit->value(), WidthEdit->value(), HeightEdit->value());
  p.rotation = RotationEdit->value();
  p.opacity = OpacityEdit->value();
  p.visible = VisibleCheck->isChecked();
  p.locked = LockedCheck->isChecked();
  return p;
}

}  // namespace korvana::editor
