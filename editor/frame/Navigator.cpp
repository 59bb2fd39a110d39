#include "editor/frame/Navigator.h"

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "editor/engine/view/EditorView.h"

namespace korvana::editor {

Tfnav::Tfnav(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint) {
  setObjectName("fnav");
  setWindowTitle("Nav");
  resize(212, 165);
  ImageEnView1 = new ImageView(this);
  ImageEnView1->setObjectName("ImageEnView1");
  ImageEnView1->setFrameShape(QFrame::NoFrame);
  ImageEnView1->setScrollBarsVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ImageEnView1);
  // The visible part of the document, outlined red and yellow.
  connect(ImageEnView1, &ImageView::drawBackBuffer, this, [this](QPainter* p) {
    const QRect r = VisibleRect();
    if (r.isEmpty()) return;
    const QRectF v(ImageEnView1->bitmapToView(r.topLeft()), ImageEnView1->bitmapToView(r.bottomRight() + QPoint(1, 1)));
    p->setPen(QPen(Qt::red, 1));
    p->drawRect(v.adjusted(0, 0, -1, -1));
    p->setPen(QPen(Qt::yellow, 1, Qt::DashLine));
    p->drawRect(v.adjusted(0, 0, -1, -1));
  });
}

QRect Tfnav::VisibleRect() const { return view_ ? view_->visibleBitmapRect() : QRect(); }

void Tfnav::Attach(TEditorView* view) {
  disconnect(changed_);
  disconnect(imageChanged_);
  view_ = view;
  if (view) {
    changed_ = connect(view, &ImageView::viewChanged, ImageEnView1->viewport(), qOverload<>(&QWidget::update));
    imageChanged_ = connect(view, &ImageView::imageChanged, this, &Tfnav::Refresh);
  }
  Refresh();
}

void Tfnav::Refresh() {
  if (!view_) {
    ImageEnView1->clear();
    return;
  }
  ImageEnView1->setImage(view_->ShownImage());
  ImageEnView1->fit(true);
}

void Tfnav::closeEvent(QCloseEvent* event) {
  emit Closed();
  QWidget::closeEvent(event);
}

}  // namespace korvana::editor
