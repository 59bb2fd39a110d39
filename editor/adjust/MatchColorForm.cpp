#include "editor/adjust/MatchColorForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/engine/processing/Effects.h"
#include "platform/sys/MulDiv.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor::adjust {

TMatchColorForm::TMatchColorForm(QWidget* parent)
    : QDialog(parent), ImageEnView1(new ImageView(this)), preview_(ImageEnView1) {
  const auto scaled = [this](int pixels) { return MulDiv(pixels, logicalDpiX(), 96); };
  setObjectName("MatchColorForm");
  setWindowTitle("Match Color");
  TargetEdit = Named(new QLineEdit(this), "TargetEdit");
  TargetEdit->setReadOnly(true);
  SourceComboBox = Named(new QComboBox(this), "SourceComboBox");
  SourceComboBox->setEditable(false);
  ImageEnView1->setObjectName("ImageEnView1");
  ImageEnView1->setAutoShrink(true);
  ImageEnView1->setMinimumSize(scaled(360), scaled(270));
  auto* form = new QFormLayout;
  form->addRow("Target:", TargetEdit);
  form->addRow("Source:", SourceComboBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(ImageEnView1, 1);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "&Ok");
  OkButton = buttons.ok;
  CancelButton = buttons.cancel;
  OkButton->setEnabled(false);
  connect(SourceComboBox, &QComboBox::activated, this, &TMatchColorForm::SourceComboBoxSelect);
  TargetEdit->installEventFilter(this);
  SourceComboBox->installEventFilter(this);
}

void TMatchColorForm::SetSources(const QStringList& names, const QList<QImage>& pictures) {
  SourceComboBox->clear();
  SourceComboBox->addItems(names);
  SourceComboBox->setCurrentIndex(-1);
  pictures_ = pictures;
  OkButton->setEnabled(false);
}

QImage TMatchColorForm::SourcePicture() const {
  const int i = SourceComboBox->currentIndex();
  return i >= 0 && i < pictures_.size() ? pictures_[i] : QImage();
}

void TMatchColorForm::SourceComboBoxSelect(int index) {
  if (SourceComboBox->currentIndex() != index) SourceComboBox->setCurrentIndex(index);
  const QImage ref = SourcePicture();
  if (ref.isNull()) return;
  preview_.Undo();
  ImageEnView1->setImage(processing::CorrectColor(ImageEnView1->image(), ref));
  OkButton->setEnabled(true);
}

void TMatchColorForm::TargetEditMouseEnter() { TargetEdit->setToolTip(TargetEdit->text()); }
void TMatchColorForm::SourceComboBoxMouseEnter() { SourceComboBox->setToolTip(SourceComboBox->currentText()); }

void TMatchColorForm::SetPreview(const QImage& picture) {
  ImageEnView1->setImage(picture);
  ImageEnView1->updateView();
  FormActivate();
}

bool TMatchColorForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    if (watched == TargetEdit) TargetEditMouseEnter();
    else if (watched == SourceComboBox) SourceComboBoxMouseEnter();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace korvana::editor::adjust
