#include "viewer/multipage/MultipageView.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/imageview/MultiImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/ui/Dpi.h"
#include "viewer/multipage/core/FrameLoader.h"

namespace korvana::viewer {

namespace {

QToolButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromUtf8(caption));
  b->setToolTip(QString::fromUtf8(hint));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// A number in a text, 0 when it is none.
int NumberOr0(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

TMultipageviewForm1::TMultipageviewForm1(QWidget* parent) : QDockWidget(QStringLiteral("Multipage View"), parent) {
  setObjectName(QStringLiteral("MultipageviewForm1"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  loader_ = new TFrameLoader(this);

  auto* body = new QWidget(this);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  ImageEnMView1 = new MultiImageView(body);
  ImageEnMView1->setObjectName(QStringLiteral("ImageEnMView1"));
  ImageEnMView1->setThumbSize(140, 140);
  ImageEnMView1->setGaps(0, 3, 3);
  ImageEnMView1->setTextMargin(0);
  ImageEnMView1->setSelectionFrame(3, Qt::red);
  ImageEnMView1->setMultiSelect(false);
  ImageEnMView1->setGridWidth(-1);
  ImageEnMView1->setTextBackgroundColor(QColor(255, 255, 232));
  row->addWidget(ImageEnMView1, 1);

  auto* right = new QWidget(body);
  right->setObjectName(QStringLiteral("RightPanel"));
  auto* panel = new QVBoxLayout(right);
  auto* display = new QGroupBox(QStringLiteral(" Display "), right);
  auto* displayForm = new QFormLayout(display);
  ColumnsEdit = new QLineEdit(QStringLiteral("1"), display);
  ColumnsEdit->setObjectName(QStringLiteral("ColumnsEdit"));
  ColumnsEdit->setToolTip(QStringLiteral("Choose Grid Column Count"));
  ColumnsEdit->setEnabled(false);
  displayForm->addRow(QStringLiteral("Grid Columns:"), ColumnsEdit);
  AutoCheckBox = new QCheckBox(QStringLiteral("Auto"), display);
  AutoCheckBox->setObjectName(QStringLiteral("AutoCheckBox"));
  AutoCheckBox->setToolTip(QStringLiteral("Choose Automatically Grid Column Count"));
  AutoCheckBox->setChecked(true);
  displayForm->addRow(AutoCheckBox);
  PlayButton = Button(display, "PlayButton", "Play", "Plays Animation");
  PlayButton->setCheckable(true);
  displayForm->addRow(PlayButton);
  auto* options = new QGroupBox(QStringLiteral(" Options "), right);
  auto* optionsForm = new QFormLayout(options);
  for (QSpinBox** edit : {&ThumbWidthEdit, &ThumbHeightEdit}) {
    *edit = new QSpinBox(options);
    (*edit)->setRange(100, 2400);
    (*edit)->setSingleStep(10);
    (*edit)->setValue(140);
  }
  ThumbWidthEdit->setObjectName(QStringLiteral("ThumbWidthEdit"));
  ThumbHeightEdit->setObjectName(QStringLiteral("ThumbHeightEdit"));
  optionsForm->addRow(QStringLiteral("Thumb Width"), ThumbWidthEdit);
  optionsForm->addRow(QStringLiteral("Thumb Height"), ThumbHeightEdit);
  auto* visible = new QGroupBox(QStringLiteral("Visible Frame"), right);
  auto* visibleRow = new QHBoxLayout(visible);
  PreviousFrameButton = Button(visible, "PreviousFrameButton", "<", "Previous Frame");
  NextFrameButton = Button(visible, "NextFrameButton", ">", "Next Frame");
  visibleRow->addWidget(PreviousFrameButton);
  visibleRow->addWidget(NextFrameButton);
  CloseButton = Button(right, "CloseButton", "&Close", "Close Multipage View Window");
  panel->addWidget(display);
  panel->addWidget(options);
  panel->addWidget(visible);
  panel->addStretch(1);
  panel->addWidget(CloseButton);
  row->addWidget(right);
  setWidget(body);

  connect(AutoCheckBox, &QCheckBox::clicked, this, &TMultipageviewForm1::AutoCheckBoxClick);
  connect(ColumnsEdit, &QLineEdit::textEdited, this, &TMultipageviewForm1::ColumnsEditChange);
  connect(ThumbWidthEdit, &QSpinBox::valueChanged, this,
          [this](int w) { ImageEnMView1->setThumbSize(w, ThumbHeightEdit->value()); });
  connect(ThumbHeightEdit, &QSpinBox::valueChanged, this,
          [this](int h) { ImageEnMView1->setThumbSize(ThumbWidthEdit->value(), h); });
  connect(PlayButton, &QToolButton::clicked, this, &TMultipageviewForm1::PlayButtonClick);
  connect(PreviousFrameButton, &QToolButton::clicked, this, &TMultipageviewForm1::PreviousFrameButtonClick);
  connect(NextFrameButton, &QToolButton::clicked, this, &TMultipageviewForm1::NextFrameButtonClick);
  connect(CloseButton, &QToolButton::clicked, this, &QDockWidget::close);
  connect(ImageEnMView1, &MultiImageView::imageSelect, this, &TMultipageviewForm1::frameChosen);
  connect(ImageEnMView1, &MultiImageView::keyPress, this, [this](QKeyEvent* e, bool* handled) {
    // "+" and "-" make the cells 10 pixels larger or smaller, within the spin edits' range.
    const int step = e->text() == QLatin1String("+") ? 10 : e->text() == QLatin1String("-") ? -10 : 0;
    if (!step) return;
    ThumbWidthEdit->setValue(ThumbWidthEdit->value() + step);
    ThumbHeightEdit->setValue(ThumbHeightEdit->value() + step);
    *handled = true;
  });
  connect(loader_, &TFrameLoader::frameReady, this, [this](int index, const QImage& thumb, QSize size, int delay) {
    if (index < 0 || index >= ImageEnMView1->imageCount()) return;
    ImageEnMView1->setImage(index, thumb);
    if (index < sizes_.size()) sizes_[index] = size;
    ImageEnMView1->setImageInfoText(index, size.isValid() ? FrameInfoText(size) : QString());
    ImageEnMView1->setImageDelay(index, delay);
  });
}

void TMultipageviewForm1::Clear() {
  loader_->Cancel();
  ImageEnMView1->setPlaying(false);
  ImageEnMView1->clear();
  sizes_.clear();
  file.clear();
}

void TMultipageviewForm1::LoadFrames(const QString& path) {
  Clear();
  file = path;
  const int count = loader_->Start(path, QSize(ThumbWidthEdit->value(), ThumbHeightEdit->value()));
  const QString name = QFileInfo(path).fileName();
  ImageEnMView1->setUpdatesEnabled(false);
  for (int i = 0; i < count; ++i) {
    const int index = ImageEnMView1->appendImage(QImage());
    ImageEnMView1->setImageTopText(index, FrameTopText(i));
    ImageEnMView1->setImageBottomText(index, name);
  }
  sizes_ = QList<QSize>(count);
  ImageEnMView1->setUpdatesEnabled(true);
  ImageEnMView1->update();
}

QImage TMultipageviewForm1::Frame(int index) const {
  if (file.isEmpty() || index < 0 || index >= ImageEnMView1->imageCount()) return {};
  imaging::DecodeOptions options;
  options.frameIndex = index;
  return imaging::DecodeImage(file, options).image;
}

QSize TMultipageviewForm1::FrameSize(int index) const { return sizes_.value(index); }
int TMultipageviewForm1::FrameCount() const { return ImageEnMView1->imageCount(); }

void TMultipageviewForm1::PreviousFrameButtonClick() {
  const int at = ImageEnMView1->selectedImage();
  if (ImageEnMView1->imageCount() == 0) return;
  const int to = std::max(0, at - 1);
  ImageEnMView1->setSelectedImage(to);
  ImageEnMView1->ensureVisible(to);
  emit frameChosen(to);
}

void TMultipageviewForm1::NextFrameButtonClick() {
  const int count = ImageEnMView1->imageCount();
  if (count == 0) return;
  const int to = std::min(count - 1, ImageEnMView1->selectedImage() + 1);
  ImageEnMView1->setSelectedImage(to);
  ImageEnMView1->ensureVisible(to);
  emit frameChosen(to);
}

void TMultipageviewForm1::PlayButtonClick() {
  if (ImageEnMView1->isPlaying()) {
    ImageEnMView1->setPlaying(false);
    PlayButton->setChecked(false);
    return;
  }
  ImageEnMView1->setPlaying(PlayButton->isChecked());
}

void TMultipageviewForm1::AutoCheckBoxClick() {
  ColumnsEdit->setEnabled(!AutoCheckBox->isChecked());
  ImageEnMView1->setGridWidth(AutoCheckBox->isChecked() ? -1 : NumberOr0(ColumnsEdit->text()));
}

void TMultipageviewForm1::ColumnsEditChange() {
  if (!AutoCheckBox->isChecked()) ImageEnMView1->setGridWidth(NumberOr0(ColumnsEdit->text()));
}

void TMultipageviewForm1::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  PlayButton->setChecked(false);
  ImageEnMView1->setPlaying(false);
  if (ImageEnMView1->imageCount() > 0 && ImageEnMView1->selectedImage() < 0) ImageEnMView1->setSelectedImage(0);
  ImageEnMView1->setFocus();
}

void TMultipageviewForm1::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  Clear();
  emit closedByUser();
}

}  // namespace korvana::viewer
