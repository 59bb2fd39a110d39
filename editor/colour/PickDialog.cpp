#include "editor/colour/PickDialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/ColourCommandRules.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor {

std::function<std::optional<QColor>(QWidget*, const QColor&)>& TPickDialog::ColorDialog1() { return ColorChooser(); }

TPickDialog::TPickDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("PickDialog");
  setWindowTitle("Pick Transparency Color");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(false);
  PickColor = new QFrame(this);
  PickColor->setObjectName("PickColor");
  PickColor->setFrameShape(QFrame::Box);
  PickColor->setMinimumSize(48, 32);
  PickColor->setAutoFillBackground(true);
  PickColor->setCursor(Qt::PointingHandCursor);
  PickColor->installEventFilter(this);
  TransparentColorLabel = new QLabel("Transparent Color:", this);
  TransparentColorLabel->setObjectName("TransparentColorLabel");
  ValueLabel = new QLabel(this);
  ValueLabel->setObjectName("ValueLabel");
  SetButton = new QPushButton("Set", this);
  SetButton->setObjectName("SetButton");
  SetButton->setAutoDefault(false);
  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setDefault(true);
  Note = new QPlainTextEdit(this);
  Note->setObjectName("Note");
  Note->setReadOnly(true);
  Note->setPlainText("Note! Click on color to select one or click on the image \nwith left mouse button.");
  // The two lines of the note whole, at any font size.
  Note->setLineWrapMode(QPlainTextEdit::NoWrap);
  Note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QFontMetrics fm = Note->fontMetrics();
  const int margins = int(Note->document()->documentMargin() * 2) + Note->frameWidth() * 2 + 4;
  Note->setMinimumWidth(fm.horizontalAdvance("Note! Click on color to select one or click on the image ") + margins);
  Note->setFixedHeight(fm.lineSpacing() * 2 + margins);
  connect(SetButton, &QPushButton::clicked, this, &TPickDialog::SetButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &TPickDialog::CloseButtonClick);

  auto* grid = new QGridLayout;
  grid->addWidget(TransparentColorLabel, 0, 0);
  grid->addWidget(PickColor, 0, 1, 2, 1);
  grid->addWidget(ValueLabel, 1, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(SetButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(Note);
  layout->addLayout(buttons);
  SetColour(Qt::black);
}

void TPickDialog::SetColour(const QColor& colour) {
  colour_ = colour;
  QPalette pal = PickColor->palette();
  pal.setColor(QPalette::Window, colour);
  PickColor->setPalette(pal);
  ValueLabel->setText(ColourValueText(colour));
}

void TPickDialog::PickColorMouseDown() {
  if (const std::optional<QColor> chosen = ColorDialog1()(this, colour_)) SetColour(*chosen);
}

void TPickDialog::SetButtonClick() {
  if (onSet) onSet();
}

void TPickDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (onShow) onShow();
}

void TPickDialog::done(int result) {
  QDialog::done(result);
  if (onClose) onClose();
}

bool TPickDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PickColor && event->type() == QEvent::MouseButtonPress) {
    PickColorMouseDown();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace korvana::editor
