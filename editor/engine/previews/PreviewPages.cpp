#include "editor/engine/previews/PreviewPages.h"

#include <mutex>

#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/Effects.h"
#include "editor/engine/processing/Geometry.h"

namespace korvana::editor::previews {

using namespace processing;

namespace {

std::mutex& UserFilterLock() {
  static std::mutex lock;
  return lock;
}
QList<TUserFilter>& UserFilterList() {
  static QList<TUserFilter> list;
  return list;
}

QStringList UserFilterNames(const QList<TUserFilter>& filters) {
  QStringList names;
  for (const TUserFilter& f : filters) names << f.name;
  return names;
}

QStringList OtherEffects() {
  return {"Sepia", "Noise", "Gray Scale", "Negative", "Edge Detection (Sobel)", "Edge Detection (Shen-Castan)"};
}

}  // namespace

void AddUserFilters(const QList<TUserFilter>& filters) {
  const std::lock_guard<std::mutex> hold(UserFilterLock());
  UserFilterList() << filters;
}

QList<TUserFilter> UserFilters() {
  const std::lock_guard<std::mutex> hold(UserFilterLock());
  return UserFilterList();
}

QString PageTitle(TPreviewPage page) {
  static const char* titles[] = {"Contrast", "HSV", "HSL", "RGB", "Equalization", "FFT", "Gamma", "Sharpen",
                                 "Auto Enhance", "User Filter", "Bump Map", "Lens", "Morphing", "Rotate", "Resize",
                                 "Soft Shadow", "Crop", "Other Effects"};
  return titles[int(page)];
}

QList<TPageParam> PageParams(TPreviewPage page) {
  switch (page) {
    case TPreviewPage::peContrast: return {{"Brightness", -100, 100, 0}, {"Contrast", -100, 100, 0}};
    case TPreviewPage::peHSV: return {{"Hue", -180, 180, 0}, {"Saturation", -100, 100, 0}, {"Value", -100, 100, 0}};
    case TPreviewPage::peHSL: return {{"Hue", -180, 180, 0}, {"Saturation", -100, 100, 0}, {"Luminosity", -100, 100, 0}};
    case TPreviewPage::peRGB: return {{"Red", -255, 255, 0}, {"Green", -255, 255, 0}, {"Blue", -255, 255, 0}};
    case TPreviewPage::peEqualize: return {};
    case TPreviewPage::peFFT: return {{"Cut-off (%)", 1, 100, 20}, {"Pass", 0, 1, 0, {"Low pass", "High pass"}}};
    case TPreviewPage::peGamma:
      return {{"Gamma", 10, 500, 100, {}, 100}, {"Red", 0, 1, 1, {"Off", "On"}}, {"Green", 0, 1, 1, {"Off", "On"}},
              {"Blue", 0, 1, 1, {"Off", "On"}}};
    case TPreviewPage::peSharpen: return {{"Amount", 1, 50, 3}, {"Window size", 2, 20, 3}};
    case TPreviewPage::peAutoEnhance: return {{"Method", 0, 2, 2, {"Enhancement 1", "Enhancement 2", "Enhancement 3"}}};
    case TPreviewPage::peUserFilt: {
      // Without filters the page has nothing to choose and changes nothing.
      const QStringList names = UserFilterNames(UserFilters());
      if (names.isEmpty()) return {};
      return {{"Filter", 0, int(names.size()) - 1, 0, names}};
    }
    case TPreviewPage::peBumpMap: return {{"Depth", 1, 10, 1}};
    case TPreviewPage::peLens: return {{"Refraction", 11, 50, 20, {}, 10}};
    case TPreviewPage::peMorph:
      return {{"Operation", 0, 3, 0, {"Erode", "Dilate", "Open", "Close"}}, {"Radius", 1, 10, 1}};
    case TPreviewPage::peRotate: return {{"Angle", -359, 359, 0}};
    case TPreviewPage::peResize:
      return {{"Width (%)", 1, 400, 100}, {"Height (%)", 1, 400, 100},
              {"Filter", 0, kResampleFilterCount - 1, int(TResampleFilter::Bicubic), ResampleFilterNames()}};
    case TPreviewPage::peSoftShadow: return {{"Radius", 1, 100, 3}, {"Horiz Offset", -30, 30, 3}, {"Vert Offset", -30, 30, 3}};
    case TPreviewPage::peCrop:
      return {{"Left (%)", 0, 49, 0}, {"Top (%)", 0, 49, 0}, {"Right (%)", 0, 49, 0}, {"Bottom (%)", 0, 49, 0}};
    case TPreviewPage::peOtherEffects: {
      const QStringList names = OtherEffects();
      return {{"Effect", 0, int(names.size()) - 1, 0, names}, {"Amount", 0, 100, 20}};
    }
  }
  return {};
}

QImage ApplyPage(TPreviewPage page, const QList<int>& valuesIn, const QImage& in) {
  const QList<TPageParam> params = PageParams(page);
  QList<int> v;
  for (int i = 0; i < params.size(); ++i)
    v << std::clamp(i < valuesIn.size() ? valuesIn[i] : params[i].value, params[i].min, params[i].max);
  switch (page) {
    case TPreviewPage::peContrast: return Contrast(IntensityRGBAll(in, v[0], v[0], v[0]), v[1]);
    case TPreviewPage::peHSV: return HSVvar(in, v[0], v[1], v[2]);
    case TPreviewPage::peHSL: return HSLvar(in, v[0], v[1], v[2]);
    case TPreviewPage::peRGB: return IntensityRGBAll(in, v[0], v[1], v[2]);
    case TPreviewPage::peEqualize: return HistAutoEqualize(in);
    case TPreviewPage::peFFT: return FrequencyFilter(in, v[0] / 100.0, v[1] == 1);
    case TPreviewPage::peGamma: return GammaCorrect(in, v[0] / 100.0, {v[1] == 1, v[2] == 1, v[3] == 1});
    case TPreviewPage::peSharpen: return Sharpen(in, v[0], v[1]);
    case TPreviewPage::peAutoEnhance:
      return v[0] == 0 ? AutoImageEnhance1(in, {}) : v[0] == 1 ? AutoImageEnhance2(in, {}) : AutoImageEnhance3(in, {});
    case TPreviewPage::peUserFilt: {
      const QList<TUserFilter> filters = UserFilters();
      return v.isEmpty() || v[0] >= filters.size() ? in : ApplyFilter(in, filters[v[0]]);
    }
    case TPreviewPage::peBumpMap: return Emboss(in, v[0]);
    case TPreviewPage::peLens: return Lens(in, v[0] / 10.0);
    case TPreviewPage::peMorph: return Morph(in, TMorphOp(v[0]), v[1]);
    case TPreviewPage::peRotate: return Rotate(in, v[0], TAntialias::Bicubic);
    case TPreviewPage::peResize:
      return Resample(in, std::max(1, in.width() * v[0] / 100), std::max(1, in.height() * v[1] / 100), TResampleFilter(v[2]));
    case TPreviewPage::peSoftShadow: {
      TSoftShadow shadow;
      shadow.radius = v[0];
      shadow.offsetX = v[1];
      shadow.offsetY = v[2];
      return AddSoftShadow(in, shadow);
    }
    case TPreviewPage::peCrop: {
      const int l = in.width() * v[0] / 100, t = in.height() * v[1] / 100;
      const int r = in.width() * v[2] / 100, b = in.height() * v[3] / 100;
      return Crop(in, QRect(l, t, std::max(1, in.width() - l - r), std::max(1, in.height() - t - b)));
    }
    case TPreviewPage::peOtherEffects:
      switch (v[0]) {
        case 0: return ConvertToSepia(in, v[1]);
        case 1: return AddNoise(in, v[1]);
        case 2: return ConvertToGray(in);
        case 3: return Negative(in);
        case 4: return EdgeDetect_Sobel(in);
        default: return EdgeDetect_ShenCastan(in);
      }
  }
  return in;
}

QList<TPreviewPage> ColorAdjustPages() {
  using P = TPreviewPage;
  return {P::peContrast, P::peHSV, P::peHSL, P::peRGB, P::peEqualize, P::peFFT, P::peGamma, P::peSharpen, P::peAutoEnhance};
}

QList<TPreviewPage> EffectsPages() {
  using P = TPreviewPage;
  return {P::peUserFilt, P::peBumpMap, P::peLens, P::peMorph, P::peRotate, P::peResize, P::peSoftShadow, P::peCrop,
          P::peOtherEffects};
}

}  // namespace korvana::editor::previews
