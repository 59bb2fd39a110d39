#pragma once
// The curve presets and frame masks the Editor ships in the folders "Curves" and "Mask" beside its
// executable, drawn and written by the build (MakeAdjustAssets). Masks are white where the frame
// covers the picture and black where the picture shows, grey where they blend. Headless (Qt Gui).
#include <QImage>
#include <QList>
#include <QString>

#include "editor/engine/processing/Curves.h"

namespace korvana::editor::adjust {

struct TCurvePreset {
  QString name;  // the file name without ".acv"
  processing::TCurves curves;
};
QList<TCurvePreset> CurvePresets();

struct TFrameMask {
  QString name;  // the file name without ".png"
  QImage mask;   // Grayscale8
};
QList<TFrameMask> FrameMasks(QSize size = QSize(800, 600));

// Writes every preset as "<folder>/Curves/<name>.acv" and every mask as "<folder>/Mask/<name>.png";
// false with the reason at the first failure.
bool WriteAdjustAssets(const QString& folder, QString* error);

}  // namespace korvana::editor::adjust
