#include "editor/adjust/ColorCurve.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "editor/engine/processing/CurveEditing.h"
#include "platform/imageview/ImageView.h"
#include "platform/sys/MulDiv.h"

namespace korvana::editor::adjust {

using namespace processing;

namespace {
constexpr int kMargin = 6;
constexpr int kPreviewSide = 640;  // the preview works on a copy at most this large
constexpr int kGrabRadius = 6;     // curve units around a point that grab it

QColor ChannelColour(TCurveChannel c) {
  switch (c) {
    case TCurveChannel::Red: return QColor(200, 0, 0);
    case TCurveChannel::Green: return QColor(0, 150, 0);
    case TCurveChannel::Blue: return QColor(0, 0, 200);
    case TCurveChannel::RGB: break;
  }
  return QColor(30, 30, 30);
}
}  // namespace

TIEColorCurve::TIEColorCurve(QWidget* parent) : QWidget(parent) {
  setObjectName("IEColorCurve1");
  setMouseTracking(true);
  setMinimumSize(MulDiv(200, logicalDpiX(), 96), MulDiv(200, logicalDpiY(), 96));
}

void TIEColorCurve::AssignSource(const QImage& picture) {
  source_ = picture;
  reduced_ = picture.width() > kPreviewSide || picture.height() > kPreviewSide
                 ? picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                 : picture;
  UpdatePreview();
}

void TIEColorCurve::SetChannel(TCurveChannel channel) {
  channel_ = channel;
  dragging_ = -1;
  update();
}

void TIEColorCurve::SetCurves(const TCurves& curves) {
  curves_ = curves;
  Changed();
}

void TIEColorCurve::ResetChannelCurve() {
  curves_.ResetChannelCurve(channel_);
  Changed();
}

void TIEColorCurve::ResetAllCurves() {
  curves_.ResetAllCurves();
  Changed();
}

bool TIEColorCurve::LoadCurveFromFile(const QString& path, QString* error) {
  const std::optional<TCurves> curves = processing::LoadCurveFromFile(path, error);
  if (!curves) return false;
  SetCurves(*curves);
  return true;
}

QRectF TIEColorCurve::Plot() const {
  const double side = std::max(1, std::min(width(), height()) - 2 * kMargin);
  return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QPoint TIEColorCurve::ToCurve(QPointF p) const {
  const QRectF r = Plot();
  const int x = int(std::lround((p.x() - r.left()) * 255 / r.width()));
  const int y = int(std::lround((r.bottom() - p.y()) * 255 / r.height()));
  return {x, y};
}

QPointF TIEColorCurve::ToWidget(QPoint c) const {
  const QRectF r = Plot();
  return {r.left() + c.x() * r.width() / 255, r.bottom() - c.y() * r.height() / 255};
}

void TIEColorCurve::Changed() {
  update();
  UpdatePreview();
  emit CurveChanged();
}

void TIEColorCurve::UpdatePreview() {
  if (!preview_ || reduced_.isNull()) return;
  preview_->setImage(processing::ApplyCurve(reduced_, curves_));
  preview_->updateView();
}

void TIEColorCurve::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = Plot();
  p.fillRect(r, palette().base());
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(r);
  if (Guidelines) {
    QPen guide(palette().color(QPalette::Mid), 1, Qt::DotLine);
    p.setPen(guide);
    for (int i = 1; i < 4; ++i) {
      const double x = r.left() + r.width() * i / 4, y = r.top() + r.height() * i / 4;
      p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
      p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.drawLine(r.bottomLeft(), r.topRight());
  }
  const QList<QPoint>& points = curves_.points[size_t(channel_)];
  const auto table = CurveTable(points);
  QPainterPath path;
  for (int v = 0; v < 256; ++v) {
    const QPointF w = ToWidget(QPoint(v, table[size_t(v)]));
    if (v == 0) path.moveTo(w);
    else path.lineTo(w);
  }
  p.setPen(QPen(ChannelColour(channel_), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(QPen(palette().color(QPalette::Text), 1));
  p.setBrush(PointFill.isValid() ? QBrush(PointFill) : QBrush(Qt::NoBrush));
  const double half = PointSize / 2.0;
  for (const QPoint& c : points) {
    const QPointF w = ToWidget(c);
    const QRectF box(w.x() - half, w.y() - half, PointSize, PointSize);
    if (PointShape == TPointShape::Ellipse) p.drawEllipse(box);
    else p.drawRect(box);
  }
  if (CursorSight && r.contains(mouse_)) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    p.drawLine(QPointF(mouse_.x(), r.top()), QPointF(mouse_.x(), r.bottom()));
    p.drawLine(QPointF(r.left(), mouse_.y()), QPointF(r.right(), mouse_.y()));
    const QPoint c = ToCurve(mouse_);
    p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
               QString("%1, %2").arg(std::clamp(c.x(), 0, 255)).arg(std::clamp(c.y(), 0, 255)));
  }
}

void TIEColorCurve::mousePressEvent(QMouseEvent* event) {
  QList<QPoint>& points = curves_.points[size_t(channel_)];
  const QPoint c = ToCurve(event->position());
  const int hit = NearestCurvePoint(points, c, kGrabRadius);
  if (event->button() == Qt::RightButton) {
    if (hit >= 0 && RemoveCurvePoint(&points, hit)) Changed();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  dragging_ = hit >= 0 ? hit : InsertCurvePoint(&points, c);
  if (dragging_ >= 0 && hit < 0) Changed();
}

void TIEColorCurve::mouseMoveEvent(QMouseEvent* event) {
  mouse_ = event->position();
  if (dragging_ >= 0 && (event->buttons() & Qt::LeftButton)) {
    MoveCurvePoint(&curves_.points[size_t(channel_)], dragging_, ToCurve(event->position()));
    Changed();
    return;
  }
  if (CursorSight) update();
}

void TIEColorCurve::mouseReleaseEvent(QMouseEvent*) { dragging_ = -1; }

void TIEColorCurve::leaveEvent(QEvent*) {
  mouse_ = QPointF(-1, -1);
  update();
}

}  // namespace korvana::editor::adjust
