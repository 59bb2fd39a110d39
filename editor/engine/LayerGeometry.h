#pragma once
// Where a layer lies on the picture once rotated, and the arithmetic of the view's layer mouse work:
// hit tests, the eight resize grips and the rotation grip, turning by a drag, layers made from
// clicked points, sizing a text layer to its text, the aspect ratio of an image layer and the centre
// position value. Pure functions of the values, headless (Qt Gui), any thread.
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include "editor/engine/Layer.h"

namespace korvana::editor {

// A layer position that stands for "centred on the background" (the largest int less 10).
inline constexpr int kLayerCentrePosition = 2147483637;

// The layer's own frame (its rect, unrotated) to picture coordinates: turned counter-clockwise by
// its rotation about the rect's centre, as the composition draws it.
QTransform LayerTransform(const TLayer& layer);

// The rect's four corners on the picture: top left, top right, bottom right, bottom left.
QPolygonF LayerOutline(const TLayer& layer);

// Whether the picture point lies on the layer (inside its turned rect).
bool LayerContains(const TLayer& layer, QPointF picturePoint);

// Grips 0..7 clockwise from the top left corner (top left, top, top right, right, bottom right,
// bottom, bottom left, left), in the layer's own frame.
inline constexpr int kGripCount = 8;
QPointF GripPoint(const QRectF& rect, int grip);

// The rotation grip: `distance` picture pixels out from the middle of the top edge, turned with the
// layer.
QPointF RotationGripPoint(const TLayer& layer, double distance);

// Degrees (counter-clockwise as shown, y down) that turn the direction centre->from into
// centre->to, in (-180, 180].
double TurnAngle(QPointF centre, QPointF from, QPointF to);
// An angle in [0, 360).
double NormalisedDegrees(double degrees);

// The rect after dragging `grip` of a layer whose rect was `start` by `delta` picture pixels: the
// drag is measured along the layer's own axes and the opposite grip keeps its place on the picture.
// Edges that cross swap; `keepAspect` keeps start's width to height ratio (the height follows).
QRectF ResizedLayerRect(const QRectF& start, double rotation, int grip, QPointF delta, bool keepAspect);

// A line, polyline or angle layer through picture points: its rect is their bounding box (at least
// one pixel each way), its points relative to the rect's top left.
TLayer PointsLayer(TLayerKind kind, const QList<QPointF>& picturePoints, bool closed = false);

// A text layer's rect resized (top left kept) to hold its text in its font on one line per line of
// text, with its border around it.
QRectF SizeToText(const TLayer& layer);

// An image layer's rect with the height following the width in its picture's ratio (others as they
// are).
QRectF RestoreAspectRatio(const TLayer& layer);

// The rect with kLayerCentrePosition in either coordinate of `topLeft` resolved to centre it on a
// background of that size.
QRectF PlaceLayer(const QRectF& rect, QPointF topLeft, QSizeF background);

}  // namespace korvana::editor
