#pragma once
// The pages of the previews dialog: for each, its title, its parameters and the processing it runs.
// Headless (Qt Gui) and pure: ApplyPage gives the same pixels for the same values on any thread, so the
// dialog's preview (made on a worker) is exactly what OK applies.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "editor/engine/processing/Effects.h"

namespace korvana::editor::previews {

enum class TPreviewPage {
  peContrast, peHSV, peHSL, peRGB, peEqualize, peFFT, peGamma, peSharpen, peAutoEnhance,
  peUserFilt, peBumpMap, peLens, peMorph, peRotate, peResize, peSoftShadow, peCrop, peOtherEffects,
};

// A whole number in [min, max], or (with `choices`) an index into the choices.
struct TPageParam {
  TPageParam(QString label_, int min_, int max_, int value_, QStringList choices_ = {}, int divisor_ = 1)
      : label(std::move(label_)), min(min_), max(max_), value(value_), choices(std::move(choices_)), divisor(divisor_) {}
  QString label;
  int min = 0, max = 100, value = 0;
  QStringList choices;
  int divisor = 1;  // the value shown and used is value / divisor (gamma 100 -> 1.00)
};

// The user filters the user-filter page offers, in the order they were added. The list starts empty;
// the Editor's frame adds its filters when it is first shown. Added to on the GUI thread; the pages
// read a copy (any thread).
void AddUserFilters(const QList<processing::TUserFilter>& filters);
QList<processing::TUserFilter> UserFilters();

QString PageTitle(TPreviewPage page);
QList<TPageParam> PageParams(TPreviewPage page);  // with their defaults

// The page's operation on `in` with `values` (one per parameter; missing ones take the default).
QImage ApplyPage(TPreviewPage page, const QList<int>& values, const QImage& in);

// The pages the Color Adjust and the Effects commands open.
QList<TPreviewPage> ColorAdjustPages();
QList<TPreviewPage> EffectsPages();

}  // namespace korvana::editor::previews
