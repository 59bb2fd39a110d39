#include "editor/geometry/RotateForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/Widgets.h"

namespace korvana::editor {

TfRotate::TfRotate(QWidget* parent) : QDialog(parent) {
  setObjectName("fRotate");
  setWindowTitle("Rotate");
  AngleEdit = new QLineEdit("0", this);
  AngleEdit->setObjectName("AngleEdit");
  AngleEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9-]*"), AngleEdit));
  AngleUpDown = new QSpinBox(this);
  AngleUpDown->setObjectName("AngleUpDown");
  AngleUpDown->setRange(-359, 359);
  AngleUpDown->setValue(0);
  // The up-down shows only its arrows' effect: the edit holds the text.
  connect(AngleUpDown, &QSpinBox::valueChanged, this, [this](int v) {
    if (AngleEdit->text() != QString::number(v)) AngleEdit->setText(QString::number(v));
  });
  connect(AngleEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    bool ok = false;
    const int v = t.toInt(&ok);
    if (ok && v >= -359 && v <= 359) {
      const QSignalBlocker block(AngleUpDown);
      AngleUpDown->setValue(v);
    }
  });
  auto* row = new QHBoxLayout;
  row->addWidget(AngleEdit, 1);
  row->addWidget(AngleUpDown);
  auto* form = new QFormLayout;
  form->addRow("Angle:", row);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "&Ok");
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;
  AddHelpKey(this, &help);
}

}  // namespace korvana::editor
