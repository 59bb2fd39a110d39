#include "editor/effects/SoftShadowsForm.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/Widgets.h"

namespace korvana::editor {

bool IsDigitEditKey(int key, const QString& text) {
  if (key == Qt::Key_Backspace) return true;
  if (text.isEmpty()) return true;
  return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

namespace {

// Discards the typed keys a number edit does not take.
class TDigitKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !IsDigitEditKey(key->key(), key->text()))
        return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// An edit with its up-down beside it: the up-down's steps write the edit's text; a typed number within
// the range moves the up-down along.
QLineEdit* EditWithUpDown(QWidget* parent, const char* editName, const char* upDownName, int min, int max,
                          int position, QSpinBox** upDown) {
  auto* edit = Named(new QLineEdit(QString::number(position), parent), editName);
  edit->installEventFilter(new TDigitKeys(edit));
  auto* spin = Named(new QSpinBox(parent), upDownName);
  spin->setRange(min, max);
  spin->setValue(position);
  QObject::connect(spin, &QSpinBox::valueChanged, edit, [edit](int v) {
    if (edit->text() != QString::number(v)) edit->setText(QString::number(v));
  });
  QObject::connect(edit, &QLineEdit::textEdited, spin, [spin](const QString& t) {
    bool ok = false;
    const int v = t.toInt(&ok);
    if (ok && v >= spin->minimum() && v <= spin->maximum()) {
      const QSignalBlocker block(spin);
      spin->setValue(v);
    }
  });
  *upDown = spin;
  return edit;
}

}  // namespace

TSoftShadowsForm::TSoftShadowsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("SoftShadowsForm");
  setWindowTitle("Soft Shadows");
  RadiusEdit = EditWithUpDown(this, "RadiusEdit", "RadiusUpDown", 1, 100, 3, &RadiusUpDown);
  HorizOffSetEdit = EditWithUpDown(this, "HorizOffSetEdit", "HorizOffsetUpDown", -30, 30, 3, &HorizOffsetUpDown);
  VertOffsetEdit = EditWithUpDown(this, "VertOffsetEdit", "VertOffsetUpDown", -30, 30, 3, &VertOffsetUpDown);
  auto* form = new QFormLayout;
  const auto row = [form](const char* label, QLineEdit* edit, QSpinBox* spin) {
    auto* line = new QHBoxLayout;
    line->addWidget(edit, 1);
    line->addWidget(spin);
    form->addRow(label, line);
  };
  // The three up-downs as wide as the widest, so the edits line up.
  int upDownWidth = 0;
  for (QSpinBox* spin : {RadiusUpDown, HorizOffsetUpDown, VertOffsetUpDown})
    upDownWidth = std::max(upDownWidth, spin->sizeHint().width());
  for (QSpinBox* spin : {RadiusUpDown, HorizOffsetUpDown, VertOffsetUpDown}) spin->setFixedWidth(upDownWidth);
  row("Radius:", RadiusEdit, RadiusUpDown);
  row("Horiz Offset:", HorizOffSetEdit, HorizOffsetUpDown);
  row("Vert Offset:", VertOffsetEdit, VertOffsetUpDown);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ApplyButton = Named(new QPushButton("&Apply", this), "ApplyButton");
  ApplyButton->setDefault(true);
  connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ApplyButton);
  layout->addLayout(buttons);
  AddHelpKey(this, &help);
}

}  // namespace korvana::editor
