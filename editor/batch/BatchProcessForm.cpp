#include "editor/batch/BatchProcessForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>


namespace korvana::editor::batch {

TBatchProcessForm::TBatchProcessForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("BatchProcessForm");
  setWindowTitle("Batch process...");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel1 = new QLabel("......Please wait......", this);
  Panel1->setObjectName("Panel1");
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setMinimumHeight(33);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setAlignment(Qt::AlignCenter);
  ProgressBar1->setTextVisible(true);
  ProgressBar1->setStyleSheet("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                              "stop:0 #b8f0b8, stop:1 #1faa1f); }");
  layout->addWidget(Panel1);
  layout->addWidget(ProgressBar1, 1);
  setMinimumSize(434, 56);
  resize(434, 56);
}

void TBatchProcessForm::ShowOver(QWidget* frame) {
  if (frame) move(frame->window()->frameGeometry().center() - rect().center());
  show();
  raise();
}

void TBatchProcessForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && cancelRequested) {
    cancelRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

TBatchProcessForm* BatchProcessForm(QWidget* parent) {
  static QPointer<TBatchProcessForm> form;
  if (!form) form = new TBatchProcessForm(parent);
  return form;
}

}  // namespace korvana::editor::batch
