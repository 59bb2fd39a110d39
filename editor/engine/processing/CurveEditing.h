#pragma once
// Editing a tone curve's control points as the curve control does it, and writing ".acv" curve files
// (the format Curves.h reads). Headless, any thread. Points are (input, output) in 0..255, sorted by
// input, at most one per input; the first and the last point are never removed.
#include <QByteArray>
#include <QList>
#include <QPoint>

#include "editor/engine/processing/Curves.h"

namespace korvana::editor::processing {

inline constexpr int kMaxCurvePoints = 256;

// The index of the point nearest to `p` within `radius` (in curve units, both axes), -1 when none.
int NearestCurvePoint(const QList<QPoint>& points, QPoint p, int radius);
// Inserts a point at `p` (clamped to 0..255) between its neighbours by input; a point with the same
// input is moved instead. The index of the point, -1 when the curve is full.
int InsertCurvePoint(QList<QPoint>* points, QPoint p);
// Moves point `index` to `p`: the output is clamped to 0..255 and the input kept strictly between the
// neighbours' inputs. Returns where the point went.
QPoint MoveCurvePoint(QList<QPoint>* points, int index, QPoint p);
// Removes point `index` unless it is the first or the last one; false when nothing was removed.
bool RemoveCurvePoint(QList<QPoint>* points, int index);

// ".acv" bytes of the four curves (version 1).
QByteArray WriteCurves(const TCurves& curves);

}  // namespace korvana::editor::processing
