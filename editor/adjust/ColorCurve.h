#pragma once
// The curve control of the "Curves" dialog: the tone curve of one channel (RGB, red, green or blue)
// drawn over a 0..255 square; a click adds a point, a drag moves it between its neighbours, a right
// click removes it (never the two end points). Every change repaints the preview view, if one is set,
// with the curves applied to a reduced copy of the source picture. GUI thread only.
#include <QColor>
#include <QImage>
#include <QWidget>

#include "editor/engine/processing/Curves.h"

namespace korvana {
class ImageView;
}

namespace korvana::editor::adjust {

enum class TPointShape { Rectangle, Ellipse };  // iesRectangle, iesEllipse

class TIEColorCurve : public QWidget {
  Q_OBJECT
 public:
  explicit TIEColorCurve(QWidget* parent = nullptr);

  // What the control shows besides the curve.
  bool Guidelines = true;   // quarter lines and the identity diagonal
  bool CursorSight = true;  // cross lines through the mouse position
  TPointShape PointShape = TPointShape::Rectangle;
  int PointSize = 8;        // pixels
  QColor PointFill;         // invalid: no fill (clNone)

  void SetPreviewTarget(ImageView* view) { preview_ = view; }
  void AssignSource(const QImage& picture);
  const QImage& Source() const { return source_; }

  processing::TCurveChannel Channel() const { return channel_; }
  void SetChannel(processing::TCurveChannel channel);
  const processing::TCurves& Curves() const { return curves_; }
  void SetCurves(const processing::TCurves& curves);
  void ResetChannelCurve();
  void ResetAllCurves();
  // False, with the reason, when the file is no curve file (the curves then stay as they were).
  bool LoadCurveFromFile(const QString& path, QString* error);
  QImage ApplyCurve(const QImage& picture) const { return processing::ApplyCurve(picture, curves_); }

  // Curve coordinates (0..255, output upwards) of a widget point and back.
  QPoint ToCurve(QPointF widgetPoint) const;
  QPointF ToWidget(QPoint curvePoint) const;

  QSize sizeHint() const override { return {280, 280}; }

 signals:
  void CurveChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QRectF Plot() const;
  void Changed();
  void UpdatePreview();

  processing::TCurves curves_;
  processing::TCurveChannel channel_ = processing::TCurveChannel::RGB;
  QImage source_, reduced_;
  ImageView* preview_ = nullptr;
  int dragging_ = -1;
  QPointF mouse_{-1, -1};
};

}  // namespace korvana::editor::adjust
