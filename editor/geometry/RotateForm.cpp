#include "editor/geometry/RotateForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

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
  OkButton = new QPushButton("&Ok", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] {
    if (help) help();
  });
}

}  // namespace korvana::editor
