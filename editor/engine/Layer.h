#pragma once
// Layers of an Editor document above its background picture, and their composition to one picture.
//
// Six kinds, in the order the layer panel counts them: image, shape, line, polyline, text, angle.
// Positions and sizes are in picture pixels (the layer's bounding box before rotation, which turns
// the layer about its centre). Colours that are "none" are invalid QColors. Rendering and composition
// are pure functions of the values: headless (Qt Gui, no widgets), any thread.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace korvana::editor {

enum class TLayerKind { Image = 0, Shape = 1, Line = 2, Polyline = 3, Text = 4, Angle = 5 };
inline constexpr int kLayerKindCount = 6;

enum class TLayerShape { Rectangle = 0, Ellipse = 1 };

// Blending of a layer over what lies below, in the order of the layer panel's operation list.
enum class TBlendOperation {
  Normal, Add, Sub, Div, Mul, Or, And, Xor, Max, Min, Average, Screen, Negation, Exclusion, Overlay,
  HardLight, SoftLight, XFader, ColorEdge, ColorBurn, InverseColorDodge, InverseColorBurn, SoftDodge,
  SoftBurn, Reflect, Glow, Freeze, Eat, Subtractive, Interpolation, Stamp, Red, Green, Blue, Hue,
  Saturation, Color, Luminosity,
};
inline constexpr int kBlendOperationCount = 38;

// Fill gradients, in the order of the layer panel's gradient list.
enum class TFillGradient {
  None, Horizontal, Vertical, HorzCenter, VertCenter, Diagonal, Diagonal2, DiagCenter, DiagCenter2,
  Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight,
};
inline constexpr int kFillGradientCount = 17;

struct TLayer {
  TLayerKind kind = TLayerKind::Image;
  QString name;
  QRectF rect;             // bounding box in picture pixels
  double rotation = 0;     // degrees counter-clockwise about the centre
  double opacity = 1;      // 0..1
  QColor borderColor;      // none: no border / line
  int borderWidth = 1;
  QColor fillColor;        // none: not filled
  QColor fillColor2;       // none: no gradient
  TFillGradient gradient = TFillGradient::None;
  TBlendOperation operation = TBlendOperation::Normal;
  int edgeFeather = 0;     // pixels of alpha feathering at the edges
  bool softShadow = false;
  bool antiAlias = true;
  bool aspectRatioLocked = false;
  bool cropped = false;    // drawn only inside the background
  bool locked = false;
  bool visible = true;
  bool selected = false;
  TLayerShape shape = TLayerShape::Rectangle;
  QImage image;            // image layers: the picture, scaled to rect when drawn
  QList<QPointF> points;   // line (2), polyline (n), angle (3): relative to rect's top left
  bool closed = false;     // polyline: closed and fillable
  QString text;            // text layers
  QFont font;

  bool operator==(const TLayer& other) const;
};

// What each kind supports (the layer panel enables its controls by these).
bool SupportsBorder(TLayerKind kind);
bool SupportsFill(TLayerKind kind);
bool SupportsGradient(TLayerKind kind);

// "Layer %d (Image)" ... "Layer %d (Angle)" with index for %d.
QString LayerPanelCaption(TLayerKind kind, int index);

// The layer drawn alone, unrotated, in a picture of its rect's size (rounded up), premultiplied ARGB.
QImage RenderLayer(const TLayer& layer);

// Blends one colour channel pair (0..255 each) by the operation; the hue, saturation, colour and
// luminosity operations work on whole pixels and are handled by BlendPixel.
QRgb BlendPixel(TBlendOperation op, QRgb src, QRgb dst);

// A document's layers: layer 0 is the background picture (an image layer at the origin, its rect the
// picture's size); the others lie above it in list order.
// Draws the visible layers 1.. in order over layer 0's picture; the result has the background's size
// and a 32-bit format (ARGB32). Nothing reaches outside the background.
QImage ComposeLayers(const QList<TLayer>& layers);

// The Arrange menu's moves of the selected layers; the background at 0 never moves and no layer moves
// below it.
enum class TArrange { BringToFront, BringForward, SendBackward, SendToBack };
void ArrangeLayers(QList<TLayer>* layers, TArrange how);

// Fills rect of painter's device with the gradient from c1 to c2 (TFillGradient::None: c1 solid).
void FillGradient(QImage* image, const QRect& rect, TFillGradient gradient, const QColor& c1, const QColor& c2);

}  // namespace korvana::editor
