#include "slide_show/zoomview/ZoomViewForm.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/imageview/ImageView.h"
#include "platform/imaging/Imaging.h"

namespace korvana::carovex {

TZoomViewForm::TZoomViewForm(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("ZoomViewForm"));
  setWindowTitle(QStringLiteral("Zoom View"));
  setModal(true);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  ImageEnView1 = new ImageView(this);
  ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
  ImageEnView1->setScrollBarsVisible(false);
  ImageEnView1->setBackgroundColor(Qt::black);
  ImageEnView1->setZoomFilter(ZoomFilter::FastLinear);
  ImageEnView1->setDelayZoomFilter(true);
  ImageEnView1->setWheelInverted(true);
  ImageEnView1->setMouseInteract(ImageView::Scroll);
  ImageEnView1->installEventFilter(this);
  v->addWidget(ImageEnView1);
  resize(651, 375);
}

bool TZoomViewForm::LoadPicture(const QString& path) {
  imaging::DecodeOptions options;
  options.rawHalfSize = true;
  const imaging::DecodeResult r = imaging::DecodeImage(path, options);
  if (!r.ok()) {
    ImageEnView1->clear();
    return false;
  }
  ImageEnView1->setImage(r.image);
  ImageEnView1->setZoom(100);
  return true;
}

void TZoomViewForm::SetMouseInteract(int item) {
  ImageEnView1->setMouseInteract(item == 1 ? ImageView::SelectZoom : ImageView::Scroll);
  if (item == 1) ImageEnView1->clearSelection();
}

bool TZoomViewForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ImageEnView1 && e->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return e->isAccepted();
  }
  return QDialog::eventFilter(watched, e);
}

void TZoomViewForm::keyPressEvent(QKeyEvent* e) {
  const bool ctrlL = e->key() == Qt::Key_L && (e->modifiers() & Qt::ControlModifier);
  if (ctrlL || e->key() == Qt::Key_Escape) {
    e->accept();
    accept();
    return;
  }
  if (e->text() == QLatin1String("+")) {
    e->accept();
    ImageEnView1->zoomAt(LadderStepIn(ImageEnView1->zoom()), ImageEnView1->viewport()->rect().center(), false);
    return;
  }
  if (e->text() == QLatin1String("-")) {
    e->accept();
    ImageEnView1->zoomAt(LadderStepOut(ImageEnView1->zoom()), ImageEnView1->viewport()->rect().center(), false);
    return;
  }
  e->ignore();
}

void TZoomViewForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ImageEnView1->setFocus();
}

}  // namespace korvana::carovex
