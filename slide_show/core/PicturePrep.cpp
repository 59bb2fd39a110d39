#include "slide_show/core/PicturePrep.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/imaging/Imaging.h"

namespace korvana::carovex {

namespace {

int MulDiv64(qint64 number, qint64 numerator, qint64 denominator) {
  if (denominator == 0) return -1;
  const long double v = (long double)number * numerator / denominator;
  return int(std::llround(v));
}

}  // namespace

QSize FittedSize(QSize source, QSize area, bool onlyShrink) {
  const int W = source.width(), H = source.height(), NW = area.width(), NH = area.height();
  if (W <= 0 || H <= 0 || NW <= 0 || NH <= 0) return source;
  if (!onlyShrink || W > NW || H > NH) {
    if (double(NH) / H > double(NW) / W) return {NW, std::max(1, MulDiv64(H, NW, W))};
    return {std::max(1, MulDiv64(W, NH, H)), NH};
  }
  return source;
}

QSize TargetSize(QSize source, QSize area, bool autoFitSmall, bool autoFillSmall) {
  const int W = source.width(), H = source.height();
  if (W > 0 && H > 0 && W < area.width() && H < area.height()) {
    if (autoFitSmall) return FittedSize(source, area, false);
    if (autoFillSmall) return {area.width(), std::max(1, MulDiv64(H, area.width(), W))};
  }
  return FittedSize(source, area, true);
}

QSize ComputeDisplaySize(const AreaInputs& in, bool landscape) {
  if (!in.resizeToFullScreen) return in.control;
  const int n = int(in.monitors.size());
  if (n == 1) return in.monitors.at(0);
  if (n != 2) return in.previous;
  const QSize m1 = in.monitors.at(0), m2 = in.monitors.at(1);
  if (in.autoMonitorSwitch) {
    QSize chosen = in.previous;
    const bool portrait = !landscape;
    if (in.monitor1ItemIndex == 0 && portrait) chosen = m1;
    if (in.monitor2ItemIndex == 1 && landscape) chosen = m2;
    if (in.monitor1ItemIndex == 1 && landscape) chosen = m1;
    if (in.monitor2ItemIndex == 0 && portrait) chosen = m2;
    return chosen;
  }
  if (landscape) return m2.width() > m1.width() ? m2 : m1;
  return m2.height() > m1.height() ? m2 : m1;
}

QColor AverageColor(const QImage& source) {
  if (source.isNull()) return {};
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  quint64 r = 0, g = 0, b = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      r += qRed(line[x]);
      g += qGreen(line[x]);
      b += qBlue(line[x]);
    }
  }
  const quint64 n = quint64(image.width()) * quint64(image.height());
  return QColor(int(r / n), int(g / n), int(b / n));
}

QColor DominantColor(const QImage& source) {
  if (source.isNull()) return {};
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  struct Bin { quint32 count = 0; quint64 r = 0, g = 0, b = 0; };
  std::vector<Bin> bins(4096);
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      Bin& bin = bins[((qRed(p) >> 4) << 8) | ((qGreen(p) >> 4) << 4) | (qBlue(p) >> 4)];
      ++bin.count;
      bin.r += qRed(p);
      bin.g += qGreen(p);
      bin.b += qBlue(p);
    }
  }
  const Bin& best = *std::max_element(bins.begin(), bins.end(),
                                      [](const Bin& a, const Bin& b) { return a.count < b.count; });
  if (!best.count) return {};
  return QColor(int(best.r / best.count), int(best.g / best.count), int(best.b / best.count));
}

QString FailureMessage(PrepFailure failure) {
  switch (failure) {
    case PrepFailure::CannotOpen:
      return QStringLiteral("\n\rSorry, cannot open image: Please select another folder or reload folder");
    case PrepFailure::TooLarge: return QStringLiteral("\n\rSorry, image too large to handle");
    case PrepFailure::NotValid: return QStringLiteral("\n\rSorry, image is not valid");
    default: return {};
  }
}

PrepFailure ClassifyDecodeError(const QString& path, const QString& error) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || !info.isReadable() || error.startsWith(QLatin1String("cannot open")))
    return PrepFailure::CannotOpen;
  if (error.contains(QLatin1String("exceeds the limit")) || error.contains(QLatin1String("too large")))
    return PrepFailure::TooLarge;
  // An empty picture is the division by zero of the fit: no message.
  if (error == QLatin1String("empty file")) return PrepFailure::Silent;
  return PrepFailure::NotValid;
}

namespace {

QImage Turn(const QImage& image, int by) {
  if (by == RotateCW) return imaging::Rotate90Clockwise(image);
  if (by == RotateCCW) return imaging::Rotate90CounterClockwise(image);
  return image;
}

}  // namespace

PreparedPicture PreparePicture(const PrepareRequest& rq) {
  PreparedPicture out;
  out.path = rq.path;

  // The decode must cover the largest area this picture can be fitted into, turned either way when
  // a turn may follow.
  QSize need;
  for (const QSize& s : rq.area.monitors) need = need.expandedTo(s);
  if (!rq.area.resizeToFullScreen) need = rq.area.control;
  need = need.expandedTo(rq.area.previous.isValid() && rq.area.resizeToFullScreen ? rq.area.previous : QSize());

  const bool exifTurn = (rq.autoRotate && rq.rotateMode != RotateMode::PortraitLandscape &&
                         rq.manual == ManualTurn::None) ||
                        rq.manual == ManualTurn::Exif;
  const bool mayTurnQuarter = (rq.autoRotate && rq.rotateMode == RotateMode::PortraitLandscape) ||
                              rq.manual == ManualTurn::Clockwise || rq.manual == ManualTurn::CounterClockwise;
  if (mayTurnQuarter || exifTurn) {
    const int side = std::max(need.width(), need.height());
    need = QSize(side, side);
  }

  imaging::DecodeOptions options;
  options.jpegScale = need.isEmpty() ? imaging::JpegScale::Full : imaging::JpegScale::Auto;
  options.requestedSize = need;
  options.detectFromContent = true;  // a wrong extension is retried by the content's format
  // Orientation 2 to 8 is applied whether or not the file carries an EXIF thumbnail.
  options.applyExifOrientation = exifTurn;
  imaging::DecodeResult decoded = imaging::DecodeImage(rq.path, options);
  if (!decoded.ok()) {
    out.failure = ClassifyDecodeError(rq.path, decoded.error);
    out.detail = decoded.error;
    return out;
  }
  out.jpegDenominator = decoded.scaleDenominator;
  out.fileHeight = decoded.params.height;
  QImage image = decoded.image;

  // Sizes are those of the full picture, whatever reduction the decode used.
  int w = decoded.params.width, h = decoded.params.height;
  if (decoded.orientationApplied && imaging::OrientationSwapsSides(decoded.params.exifOrientation)) std::swap(w, h);
  if (rq.autoRotate && rq.rotateMode == RotateMode::PortraitLandscape && rq.manual == ManualTurn::None) {
    const int by = IsLandscape(decoded.params.width, decoded.params.height) ? rq.landscapeBy : rq.portraitBy;
    image = Turn(image, by);
    if (by == RotateCW || by == RotateCCW) std::swap(w, h);
  }
  if (rq.manual == ManualTurn::Clockwise || rq.manual == ManualTurn::CounterClockwise) {
    image = Turn(image, rq.manual == ManualTurn::Clockwise ? RotateCW : RotateCCW);
    std::swap(w, h);
  }
  if (w <= 0 || h <= 0) {
    out.failure = PrepFailure::Silent;
    return out;
  }
  out.width = w;
  out.height = h;
  out.landscape = IsLandscape(w, h);
  out.area = ComputeDisplaySize(rq.area, out.landscape);
  if (out.area.isEmpty()) out.area = QSize(w, h);

  const QSize target = TargetSize(QSize(w, h), out.area, rq.autoFitSmall, rq.autoFillSmall);
  if (image.size() != target)
    image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  out.picture = image.convertToFormat(QImage::Format_RGB32);
  if (rq.colorSource == ColorSource::Average) out.dominant = AverageColor(out.picture);
  if (rq.colorSource == ColorSource::Dominant) out.dominant = DominantColor(out.picture);
  return out;
}

}  // namespace korvana::carovex
