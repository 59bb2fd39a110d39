#include "editor/engine/previews/PreviewsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace korvana::editor::previews {

TPreviewsDialog::TPreviewsDialog(const QImage& image, const QList<TPreviewPage>& pages, QWidget* parent)
    : QDialog(parent), original_(image), pages_(pages) {
  setWindowTitle("Previews");
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* pictures = new QHBoxLayout;
  originalView_ = new QLabel(this);
  previewView_ = new QLabel(this);
  for (QLabel* l : {originalView_, previewView_}) {
    l->setMinimumSize(200, 150);
    l->setAlignment(Qt::AlignCenter);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pictures->addWidget(l);
  }
  layout->addLayout(pictures, 1);
  tabs_ = new QTabWidget(this);
  for (TPreviewPage page : pages_) {
    auto* panel = new QWidget(tabs_);
    auto* form = new QFormLayout(panel);
    QList<QWidget*> editors;
    for (const TPageParam& p : PageParams(page)) {
      QWidget* editor = nullptr;
      if (!p.choices.isEmpty()) {
        auto* box = new QComboBox(panel);
        box->addItems(p.choices);
        box->setCurrentIndex(p.value);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { StartPreview(); });
        editor = box;
      } else {
        auto* spin = new QSpinBox(panel);
        spin->setRange(p.min, p.max);
        spin->setValue(p.value);
        connect(spin, &QSpinBox::valueChanged, this, [this] { StartPreview(); });
        editor = spin;
      }
      form->addRow(p.label + (p.divisor > 1 ? QString(" (x%1)").arg(p.divisor) : QString()), editor);
      editors << editor;
    }
    editors_ << editors;
    tabs_->addTab(panel, PageTitle(page));
  }
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { StartPreview(); });
  layout->addWidget(tabs_);
  status_ = new QLabel(this);
  layout->addWidget(status_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPreviewsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TPreviewsDialog::reject);
  layout->addWidget(buttons);
  connect(&watcher_, &QFutureWatcher<QImage>::finished, this, [this] {
    preview_ = watcher_.result();
    shownGeneration_ = generation_;
    if (restart_) {
      restart_ = false;
      StartPreview();
      return;
    }
    status_->clear();
    ShowPictures();
    Q_EMIT PreviewReady();
  });
  resize(760, 560);
  StartPreview();
}

TPreviewsDialog::~TPreviewsDialog() { watcher_.waitForFinished(); }

TPreviewPage TPreviewsDialog::CurrentPage() const { return pages_.value(tabs_->currentIndex(), pages_.value(0)); }

QList<int> TPreviewsDialog::Values() const {
  QList<int> values;
  for (QWidget* w : editors_.value(tabs_->currentIndex())) {
    if (auto* box = qobject_cast<QComboBox*>(w)) values << box->currentIndex();
    else if (auto* spin = qobject_cast<QSpinBox*>(w)) values << spin->value();
  }
  return values;
}

void TPreviewsDialog::SetValue(int index, int value) {
  QWidget* w = editors_.value(tabs_->currentIndex()).value(index);
  if (auto* box = qobject_cast<QComboBox*>(w)) box->setCurrentIndex(value);
  else if (auto* spin = qobject_cast<QSpinBox*>(w)) spin->setValue(value);
}

void TPreviewsDialog::SetCurrentPage(int index) { tabs_->setCurrentIndex(index); }

bool TPreviewsDialog::PreviewPending() const { return watcher_.isRunning() || shownGeneration_ != generation_; }

TPreviewResult TPreviewsDialog::Result() const { return {preview_, CurrentPage(), PageTitle(CurrentPage())}; }

void TPreviewsDialog::StartPreview() {
  ++generation_;
  if (watcher_.isRunning()) {
    restart_ = true;  // the running preview is stale: start again when it ends
    return;
  }
  status_->setText("Working...");
  const TPreviewPage page = CurrentPage();
  const QList<int> values = Values();
  const QImage source = original_;
  watcher_.setFuture(QtConcurrent::run([page, values, source] { return ApplyPage(page, values, source); }));
}

void TPreviewsDialog::accept() {
  // The result must be the pixels of the values now shown: finish the preview under way (and the one
  // it would restart) before closing.
  while (PreviewPending()) {
    if (watcher_.isRunning()) watcher_.waitForFinished();
    if (restart_ || shownGeneration_ != generation_) {
      restart_ = false;
      preview_ = ApplyPage(CurrentPage(), Values(), original_);
      shownGeneration_ = generation_;
    }
  }
  QDialog::accept();
}

void TPreviewsDialog::ShowPictures() {
  auto fit = [](QLabel* l, const QImage& img) {
    if (img.isNull()) return;
    l->setPixmap(QPixmap::fromImage(img.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  };
  fit(originalView_, original_);
  fit(previewView_, preview_);
}

void TPreviewsDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  ShowPictures();
}

std::optional<TPreviewResult> DoPreviews(QWidget* parent, const QImage& image, const QList<TPreviewPage>& pages) {
  TPreviewsDialog dialog(image, pages, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Result();
}

}  // namespace korvana::editor::previews
