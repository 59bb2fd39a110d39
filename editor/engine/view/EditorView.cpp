#include "editor/engine/view/EditorView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "editor/engine/LayerGeometry.h"

namespace korvana::editor {

namespace {
// Whether every pixel is fully opaque (the chessboard would not show anywhere).
bool Opaque(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return true;
  if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
    return false;
  for (int y = 0; y < picture.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    QRgb all = 0xFF000000u;
    for (int x = 0; x < picture.width(); ++x) all &= line[x];
    if ((all & 0xFF000000u) != 0xFF000000u) return false;
  }
  return true;
}

QImage OverChessboard(const QImage& picture, int square) {
  if (Opaque(picture)) return picture;
  QImage out(picture.size(), QImage::Format_RGB32);
  const int s = std::max(1, square);
  // One tile of two by two squares, repeated by the brush.
  QImage tile(2 * s, 2 * s, QImage::Format_RGB32);
  tile.fill(QColor(255, 255, 255));
  {
    QPainter t(&tile);
    t.fillRect(s, 0, s, s, QColor(204, 204, 204));
    t.fillRect(0, s, s, s, QColor(204, 204, 204));
  }
  QPainter p(&out);
  p.fillRect(out.rect(), QBrush(tile));
  p.drawImage(0, 0, picture);
  return out;
}
}  // namespace

TEditorView::TEditorView(QWidget* parent) : ImageView(parent) {
  setObjectName("ImageEnView1");
  setBackgroundColor(Qt::white);
  setMouseInteract(ImageView::NoInteract);
  connect(this, &ImageView::mouseDown, this, &TEditorView::OnMouseDown);
  connect(this, &ImageView::mouseMove, this, &TEditorView::OnMouseMove);
  connect(this, &ImageView::mouseUp, this, &TEditorView::OnMouseUp);
  connect(this, &ImageView::drawBackBuffer, this, &TEditorView::OnPaintOver);
  connect(this, &ImageView::viewChanged, this, &TEditorView::PlaceTextEditor);
  ants_.setInterval(200);
  connect(&ants_, &QTimer::timeout, this, [this] {
    antsPhase_ = (antsPhase_ + 1) % 8;
    if (document_ && !document_->Selection().IsEmpty()) viewport()->update();
  });
  ants_.start();
}

TEditorView::~TEditorView() {
  // An open text editor goes with the viewport later; its focus leaving then must not reach here.
  if (editor_) editor_->removeEventFilter(this);
}

void TEditorView::SetDocument(TDocument* document) {
  document_ = document;
  Refresh();
}

void TEditorView::Refresh() {
  if (!document_) {
    clear();
    return;
  }
  const QImage composed = document_->Composed();
  setImage(options_.chessboard ? OverChessboard(composed, options_.chessboardSquare) : composed);
  viewport()->update();
}

void TEditorView::SetTool(TEditorTool tool) {
  tool_ = tool;
  setMouseInteract(tool == TEditorTool::Scroll      ? ImageView::Scroll
                   : tool == TEditorTool::SelectZoom ? ImageView::SelectZoom
                                                     : ImageView::NoInteract);
  if (tool != TEditorTool::SelectPolygon) outline_.clear();
  clicks_.clear();
  if (editor_) CommitLayerEditor();
  viewport()->update();
}

QPoint TEditorView::ToBitmap(QPoint viewPoint) const {
  const QPointF p = viewToBitmap(QPointF(viewPoint));
  return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

int TEditorView::LayerAt(QPoint b) const {
  if (!document_) return -1;
  const auto& layers = document_->Layers();
  for (int i = int(layers.size()) - 1; i >= 1; --i)
    if (layers[i].visible && !layers[i].locked && LayerContains(layers[i], QPointF(b) + QPointF(0.5, 0.5))) return i;
  return -1;
}

QRectF TEditorView::GripRect(QPointF c, int size) const {
  const double h = size / 2.0;
  return QRectF(c.x() - h, c.y() - h, size, size);
}

QList<QRectF> TEditorView::GripRects(const QRectF& r, int size) const {
  QList<QRectF> grips;
  for (int g = 0; g < kGripCount; ++g) grips << GripRect(GripPoint(r, g), size);
  return grips;
}

int TEditorView::GripAt(QPoint viewPoint, int layer) const {
  if (!document_ || layer < 1) return -1;
  const TLayer& l = document_->Layers()[layer];
  const QTransform placed = LayerTransform(l);
  for (int g = 0; g < kGripCount; ++g)
    if (GripRect(bitmapToView(placed.map(GripPoint(l.rect, g))), options_.layerGripSize + 2).contains(QPointF(viewPoint)))
      return g;
  return -1;
}

QPointF TEditorView::RotationGripInView(int layer) const {
  const double perPixel = std::max(1e-6, zoom() / 100.0);
  return bitmapToView(RotationGripPoint(document_->Layers()[layer], options_.rotationGripDistance / perPixel));
}

bool TEditorView::OnRotationGrip(QPoint viewPoint, int layer) const {
  if (!document_ || layer < 1) return false;
  return GripRect(RotationGripInView(layer), options_.layerGripSize + 4).contains(QPointF(viewPoint));
}

void TEditorView::OnMouseDown(QMouseEvent* event, bool* handled) {
  if (!document_ || event->button() != Qt::LeftButton) return;
  const QPoint b = ToBitmap(event->position().toPoint());
  adding_ = event->modifiers() & Qt::ShiftModifier;
  anchor_ = current_ = b;
  const bool dbl = event->type() == QEvent::MouseButtonDblClick;
  switch (tool_) {
    case TEditorTool::SelectRect:
    case TEditorTool::SelectEllipse:
      drag_ = Drag::Band;
      *handled = true;
      break;
    case TEditorTool::SelectLasso:
      drag_ = Drag::Lasso;
      outline_ = QPolygon({b});
      *handled = true;
      break;
    case TEditorTool::SelectPolygon:
      if (dbl) FinishPolygon();
      else outline_ << b;
      *handled = true;
      viewport()->update();
      break;
    case TEditorTool::MagicWand:
      document_->Selection().MagicWand(document_->Composed(), b, options_.magicWandTolerance,
                                       adding_ ? TSelectMode::Add : TSelectMode::Replace);
      emit SelectionChanged();
      viewport()->update();
      *handled = true;
      break;
    case TEditorTool::MoveLayers: {
      auto& layers = document_->Layers();
      const int current = document_->CurrentLayer();
      const int hitNow = LayerAt(b);
      if (dbl && hitNow >= 1 && layers[hitNow].kind == TLayerKind::Text) {
        EditLayerText(hitNow);
        *handled = true;
        break;
      }
      // A locked layer stays where it is: no grip resizes or turns it (nor does LayerAt pick it).
      const bool currentSelected =
          current >= 1 && current < layers.size() && layers[current].selected && !layers[current].locked;
      const int grip = currentSelected ? GripAt(event->position().toPoint(), current) : -1;
      if (currentSelected && grip < 0 && OnRotationGrip(event->position().toPoint(), current)) {
        drag_ = Drag::RotateLayer;
        dragLayer_ = current;
        dragStartRotation_ = layers[current].rotation;
        anchorF_ = viewToBitmap(event->position());
      } else if (grip >= 0) {
        drag_ = Drag::ResizeLayer;
        dragLayer_ = current;
        dragGrip_ = grip;
      } else {
        const int hit = LayerAt(b);
        if (!adding_)
          for (TLayer& l : layers) l.selected = false;
        if (hit >= 1) {
          layers[hit].selected = true;
          document_->SetCurrentLayer(hit);
          drag_ = Drag::MoveLayer;
          dragLayer_ = hit;
        }
      }
      if (dragLayer_ >= 1) dragStartRect_ = layers[dragLayer_].rect;
      emit LayersChanged();
      viewport()->update();
      *handled = true;
      break;
    }
    case TEditorTool::CreateTextLayer: {
      const int hit = LayerAt(b);
      if (dbl && hit >= 1 && document_->Layers()[hit].kind == TLayerKind::Text) {
        EditLayerText(hit);
        *handled = true;
        break;
      }
      drag_ = Drag::CreateLayer;
      *handled = true;
      break;
    }
    case TEditorTool::CreateShapeLayer:
    case TEditorTool::CreateLineLayer:
      drag_ = Drag::CreateLayer;
      *handled = true;
      break;
    case TEditorTool::CreatePolylineLayer:
    case TEditorTool::CreateAngleLayer:
      ClickPoint(viewToBitmap(event->position()), dbl);
      *handled = true;
      break;
    case TEditorTool::Retouch:
    case TEditorTool::Clone:
      if (tool_ == TEditorTool::Clone && (event->modifiers() & Qt::ControlModifier)) {
        cloneSource_ = viewToBitmap(event->position());
        hasCloneSource_ = true;
        hasCloneOffset_ = false;
      } else if (!dbl && StartPaint(viewToBitmap(event->position()))) {
        drag_ = Drag::Paint;
      }
      *handled = true;
      break;
    case TEditorTool::Scroll:
    case TEditorTool::SelectZoom:
      break;
  }
}

QPointF TEditorView::ToPaintedLayer(QPointF b) const {
  // Picture point to a pixel of the painted layer's own picture (placed, turned and scaled).
  const TLayer& layer = document_->Layers()[paintLayer_];
  bool invertible = false;
  const QPointF local = LayerTransform(layer).inverted(&invertible).map(b) - layer.rect.topLeft();
  if (!invertible || layer.rect.width() <= 0 || layer.rect.height() <= 0) return local;
  return QPointF(local.x() * painted_.width() / layer.rect.width(), local.y() * painted_.height() / layer.rect.height());
}

bool TEditorView::StartPaint(QPointF b) {
  const int current = document_->CurrentLayer();
  paintLayer_ = current >= 0 && current < document_->Layers().size() &&
                        document_->Layers()[current].kind == TLayerKind::Image && !document_->Layers()[current].image.isNull()
                    ? current
                    : 0;
  if (document_->Layers().isEmpty() || document_->Layers()[paintLayer_].image.isNull()) return false;
  if (tool_ == TEditorTool::Clone && !hasCloneSource_) return false;
  emit ImageChanging();
  painted_ = document_->Layers()[paintLayer_].image;
  if (painted_.depth() != 32) painted_ = painted_.convertToFormat(QImage::Format_ARGB32);
  const QPointF at = ToPaintedLayer(b);
  if (tool_ == TEditorTool::Clone) {
    if (!hasCloneOffset_) {
      cloneOffset_ = ToPaintedLayer(cloneSource_) - at;
      hasCloneOffset_ = true;
    }
    clone_.emplace(options_.brush, painted_, at + cloneOffset_, at);
    retouch_.reset();
  } else {
    retouch_.emplace(options_.retouchMode, options_.brush);
    clone_.reset();
  }
  PaintTo(b);
  return true;
}

void TEditorView::PaintTo(QPointF b) {
  const QPointF at = ToPaintedLayer(b);
  if (retouch_) retouch_->Dab(&painted_, at);
  if (clone_) clone_->Dab(&painted_, at);
  if (paintLayer_ == 0) document_->SetImage(painted_);
  else document_->Layers()[paintLayer_].image = painted_;
  Refresh();
}

void TEditorView::OnMouseMove(QMouseEvent* event, bool* handled) {
  if (!document_) return;
  if (!clicks_.isEmpty()) {
    hover_ = viewToBitmap(event->position());
    viewport()->update();
  }
  if (drag_ == Drag::None) return;
  current_ = ToBitmap(event->position().toPoint());
  *handled = true;
  if (drag_ == Drag::Paint) {
    PaintTo(viewToBitmap(event->position()));
    return;
  }
  if (drag_ == Drag::Lasso) outline_ << current_;
  if (drag_ == Drag::MoveLayer || drag_ == Drag::ResizeLayer || drag_ == Drag::RotateLayer) {
    TLayer& layer = document_->Layers()[dragLayer_];
    const QPointF delta = QPointF(current_ - anchor_);
    if (drag_ == Drag::MoveLayer)
      layer.rect = dragStartRect_.translated(delta);
    else if (drag_ == Drag::ResizeLayer)
      layer.rect = ResizedLayerRect(dragStartRect_, layer.rotation, dragGrip_, delta, layer.aspectRatioLocked);
    else
      layer.rotation = NormalisedDegrees(
          dragStartRotation_ + TurnAngle(layer.rect.center(), anchorF_, viewToBitmap(event->position())));
    Refresh();
  }
  viewport()->update();
}

void TEditorView::OnMouseUp(QMouseEvent* event, bool* handled) {
  if (drag_ == Drag::None || !document_) return;
  current_ = ToBitmap(event->position().toPoint());
  *handled = true;
  const TSelectMode mode = adding_ ? TSelectMode::Add : TSelectMode::Replace;
  switch (drag_) {
    case Drag::Band: {
      const QRect r = ConstrainToRatio(anchor_, current_, options_.selectionAspectRatio);
      const QPoint a = r.topLeft(), b = r.bottomRight() + QPoint(1, 1);
      if (r.width() > 0 && r.height() > 0) {
        if (tool_ == TEditorTool::SelectEllipse) document_->Selection().SelectEllipse(a, b, mode);
        else document_->Selection().SelectRect(a, b, mode);
      } else if (!adding_) {
        document_->Selection().Clear();
      }
      emit SelectionChanged();
      break;
    }
    case Drag::Lasso:
      if (outline_.size() > 2) document_->Selection().SelectPolygon(outline_, mode);
      outline_.clear();
      emit SelectionChanged();
      break;
    case Drag::MoveLayer:
    case Drag::ResizeLayer:
    case Drag::RotateLayer:
      emit LayersChanged();
      break;
    case Drag::CreateLayer: {
      // From the press to the release point, as a dragged rectangle selects.
      const QRect r = QRect(anchor_, current_).normalized().adjusted(0, 0, -1, -1);
      if (r.width() > 1 && r.height() > 1) {
        TLayer layer;
        layer.rect = QRectF(r);
        layer.selected = true;
        layer.borderColor = Qt::black;
        if (tool_ == TEditorTool::CreateShapeLayer) {
          layer.kind = TLayerKind::Shape;
          layer.shape = options_.defaultShape;
          layer.fillColor = Qt::red;
        } else if (tool_ == TEditorTool::CreateTextLayer) {
          layer.kind = TLayerKind::Text;
          layer.text = QStringLiteral("Double-click to edit text");
        } else {
          layer.kind = TLayerKind::Line;
          layer.points = {QPointF(anchor_ - r.topLeft()), QPointF(current_ - r.topLeft())};
        }
        for (TLayer& l : document_->Layers()) l.selected = false;
        const int index = document_->AddLayer(layer);
        Refresh();
        emit NewLayer(index);
        emit LayersChanged();
      }
      break;
    }
    case Drag::Paint:
      retouch_.reset();
      clone_.reset();
      painted_ = QImage();
      paintLayer_ = -1;
      emit ImageChanged();
      break;
    case Drag::None:
      break;
  }
  drag_ = Drag::None;
  dragLayer_ = -1;
  dragGrip_ = -1;
  viewport()->update();
}

void TEditorView::ClickPoint(QPointF p, bool doubleClick) {
  // The press of a double click has already added its point: the double click only ends the line.
  if (tool_ == TEditorTool::CreatePolylineLayer) {
    if (doubleClick) {
      AddPointsLayer(false);
      return;
    }
    const double closeDistance = (options_.layerGripSize + 2) / std::max(1e-6, zoom() / 100.0);
    if (clicks_.size() >= 3 && QLineF(p, clicks_.first()).length() <= closeDistance) {
      AddPointsLayer(true);
      return;
    }
    clicks_ << p;
  } else if (!doubleClick) {
    clicks_ << p;
    if (clicks_.size() == 3) AddPointsLayer(false);
  }
  hover_ = p;
  viewport()->update();
}

void TEditorView::AddPointsLayer(bool closed) {
  const TLayerKind kind = tool_ == TEditorTool::CreateAngleLayer ? TLayerKind::Angle : TLayerKind::Polyline;
  const QList<QPointF> points = clicks_;
  clicks_.clear();
  viewport()->update();
  if (points.size() < 2) return;
  TLayer layer = PointsLayer(kind, points, closed);
  if (layer.closed) layer.fillColor = Qt::red;
  layer.selected = true;
  for (TLayer& l : document_->Layers()) l.selected = false;
  const int index = document_->AddLayer(layer);
  Refresh();
  emit NewLayer(index);
  emit LayersChanged();
}

bool TEditorView::EditLayerText(int index) {
  if (!document_ || index < 1 || index >= document_->Layers().size() ||
      document_->Layers()[index].kind != TLayerKind::Text)
    return false;
  if (editor_) CommitLayerEditor();
  const TLayer& layer = document_->Layers()[index];
  editedLayer_ = index;
  auto* editor = new QPlainTextEdit(viewport());
  editor->setObjectName("LayerTextEditor");
  editor->setPlainText(layer.text);
  editor->setFrameShape(QFrame::Box);
  editor_ = editor;
  PlaceTextEditor();
  editor->installEventFilter(this);
  editor->show();
  editor->setFocus();
  editor->selectAll();
  return true;
}

void TEditorView::PlaceTextEditor() {
  // Over the layer at the view's zoom, its font scaled alike; called again whenever the view moves.
  if (!editor_ || !document_ || editedLayer_ < 1 || editedLayer_ >= document_->Layers().size()) return;
  const TLayer& layer = document_->Layers()[editedLayer_];
  QFont font = layer.font;
  const double scale = zoom() / 100.0;
  if (font.pixelSize() > 0) font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
  else font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
  editor_->setFont(font);
  const QRectF vr(bitmapToView(layer.rect.topLeft()), bitmapToView(layer.rect.bottomRight()));
  QRect area = vr.toAlignedRect();
  area.setSize(area.size().expandedTo(QSize(60, 24)));  // room to type into a tiny layer
  editor_->setGeometry(area);
}

void TEditorView::CommitLayerEditor() {
  QPlainTextEdit* editor = editor_;
  if (!editor) return;
  editor_ = nullptr;  // first, so the focus leaving the editor as it goes does not commit again
  const QString text = editor->toPlainText();
  editor->removeEventFilter(this);
  editor->hide();
  editor->deleteLater();
  if (document_ && editedLayer_ >= 1 && editedLayer_ < document_->Layers().size() &&
      document_->Layers()[editedLayer_].kind == TLayerKind::Text && document_->Layers()[editedLayer_].text != text) {
    document_->Layers()[editedLayer_].text = text;
    Refresh();
    emit LayersChanged();
  }
  editedLayer_ = -1;
}

void TEditorView::LayersCancelEditor(bool apply) {
  if (apply) {
    CommitLayerEditor();
    return;
  }
  QPlainTextEdit* editor = editor_;
  if (!editor) return;
  editor_ = nullptr;
  editor->removeEventFilter(this);
  editor->hide();
  editor->deleteLater();
  editedLayer_ = -1;
  setFocus();
}

bool TEditorView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      LayersCancelEditor();
      return true;
    }
    if (event->type() == QEvent::FocusOut) CommitLayerEditor();
  }
  return ImageView::eventFilter(watched, event);
}

bool EditBrush(QWidget* parent, TBrush* brush) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Brush Properties"));
  auto* form = new QFormLayout(&dialog);
  auto spin = [&](const char* name, int min, int max, int value, const QString& suffix) {
    auto* box = new QSpinBox(&dialog);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    box->setValue(std::clamp(value, min, max));
    box->setSuffix(suffix);
    return box;
  };
  QSpinBox* size = spin("BrushSize", 1, 500, brush->size, QStringLiteral(" px"));
  QSpinBox* strength = spin("BrushStrength", 1, 100, brush->strength, QStringLiteral(" %"));
  QSpinBox* hardness = spin("BrushHardness", 0, 100, brush->hardness, QStringLiteral(" %"));
  form->addRow(QStringLiteral("Size:"), size);
  form->addRow(QStringLiteral("Strength:"), strength);
  form->addRow(QStringLiteral("Hardness:"), hardness);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  *brush = TBrush{size->value(), strength->value(), hardness->value()};
  return true;
}

void TEditorView::FinishPolygon() {
  if (outline_.size() > 2)
    document_->Selection().SelectPolygon(outline_, adding_ ? TSelectMode::Add : TSelectMode::Replace);
  outline_.clear();
  emit SelectionChanged();
}

void TEditorView::OnPaintOver(QPainter* p) {
  if (!document_) return;
  const double z = zoom() / 100.0;
  // Pixel grid.
  if (zoom() >= options_.minZoomDisplayGrid) {
    const QRect vis = visibleBitmapRect();
    p->setPen(QPen(QColor(128, 128, 128), 1));
    for (int x = vis.left(); x <= vis.right() + 1; ++x) {
      const QPointF a = bitmapToView(QPointF(x, vis.top())), b = bitmapToView(QPointF(x, vis.bottom() + 1));
      p->drawLine(a, b);
    }
    for (int y = vis.top(); y <= vis.bottom() + 1; ++y) {
      const QPointF a = bitmapToView(QPointF(vis.left(), y)), b = bitmapToView(QPointF(vis.right() + 1, y));
      p->drawLine(a, b);
    }
  }
  // Selection outline: "marching ants" in the two colours, four pixels each.
  const TSelection& sel = document_->Selection();
  if (!sel.IsEmpty()) {
    const double cell = std::max(1.0, z);
    for (const QPoint& pt : sel.OutlinePixels()) {
      const QColor c = ((pt.x() + pt.y() + antsPhase_) / 4) % 2 ? options_.selectionColor2 : options_.selectionColor1;
      const QPointF v = bitmapToView(QPointF(pt));
      p->fillRect(QRectF(v, QSizeF(cell, cell)), c);
    }
    // Selection grips at the selection's bounding box.
    const QRect box = sel.BoundingRect();
    const QRectF vbox(bitmapToView(QPointF(box.topLeft())), bitmapToView(QPointF(box.bottomRight() + QPoint(1, 1))));
    for (const QRectF& g : GripRects(vbox, options_.gripSize)) {
      p->fillRect(g, options_.gripColor2);
      p->setPen(options_.gripColor1);
      p->drawRect(g);
    }
  }
  // Polygon and lasso while they are drawn, the band while it is dragged.
  if (!outline_.isEmpty()) {
    p->setPen(QPen(options_.selectionColor1, 1, Qt::DashLine));
    QPolygonF poly;
    for (const QPoint& pt : outline_) poly << bitmapToView(QPointF(pt) + QPointF(0.5, 0.5));
    p->drawPolyline(poly);
  }
  if (drag_ == Drag::Band || drag_ == Drag::CreateLayer) {
    const QRect r = drag_ == Drag::Band ? ConstrainToRatio(anchor_, current_, options_.selectionAspectRatio)
                                        : QRect(anchor_, current_).normalized();
    p->setPen(QPen(options_.selectionColor1, 1, Qt::DashLine));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRectF(bitmapToView(QPointF(r.topLeft())), bitmapToView(QPointF(r.bottomRight() + QPoint(1, 1)))));
  }
  // A polyline or angle being clicked: its points so far and the segment to the mouse.
  if (!clicks_.isEmpty()) {
    p->setPen(QPen(options_.selectionColor1, 1, Qt::DashLine));
    QPolygonF poly;
    for (const QPointF& pt : clicks_) poly << bitmapToView(pt);
    poly << bitmapToView(hover_);
    p->drawPolyline(poly);
  }
  // Boxes (turned with their layers) and grips of the selected layers; the current one also has
  // its rotation grip, on a stem from the middle of its top edge.
  const auto& layers = document_->Layers();
  for (int i = 1; i < layers.size(); ++i) {
    if (!layers[i].selected && !options_.drawLayerBoxes) continue;
    const QTransform placed = LayerTransform(layers[i]);
    QPolygonF box;
    for (const QPointF& corner : LayerOutline(layers[i])) box << bitmapToView(corner);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(options_.layerGripColor1, 1, layers[i].selected ? Qt::SolidLine : Qt::DotLine));
    p->drawPolygon(box);
    if (!layers[i].selected) continue;
    if (i == document_->CurrentLayer() && tool_ == TEditorTool::MoveLayers) {
      const QPointF top = bitmapToView(placed.map(GripPoint(layers[i].rect, 1)));
      const QPointF knob = RotationGripInView(i);
      p->setPen(options_.layerGripColor1);
      p->drawLine(top, knob);
      p->setBrush(options_.layerGripColor2);
      p->drawEllipse(GripRect(knob, options_.layerGripSize + 2));
      p->setBrush(Qt::NoBrush);
    }
    for (int g = 0; g < kGripCount; ++g) {
      const QRectF grip = GripRect(bitmapToView(placed.map(GripPoint(layers[i].rect, g))), options_.layerGripSize);
      p->fillRect(grip, options_.layerGripColor2);
      p->setPen(options_.layerGripColor1);
      p->drawRect(grip);
    }
  }
}

}  // namespace korvana::editor
