#include "editor/core/ImageCommandRules.h"

#include <QFileInfo>
#include <QList>
#include <QSize>
#include <cmath>

#include "editor/core/SelectionRatio.h"
#include "shared/core/TextFields.h"

namespace korvana::editor {

long long RoundHalfEven(double value) {
  // The default floating-point rounding mode is to nearest, ties to even.
  return std::llrint(value);
}

bool RotateIsFast(double platformAngle) {
  for (double a : {0.0, -90.0, -180.0, -270.0, 90.0, 180.0, 270.0})
    if (platformAngle == a) return true;
  return false;
}

QString RotateUndoCaption(double entry, QChar decimalSeparator) {
  return "Rotate: " + FormatDecimal(-(-entry), decimalSeparator);
}

int WholeNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

TLinkedField LinkedFieldText(int value, TSizeUnit driverUnit, TSizeUnit partnerUnit, int org, int orgPartner) {
  TLinkedField out;
  if (driverUnit == TSizeUnit::Percent) {
    if (partnerUnit == TSizeUnit::Percent && orgPartner != 0)
      out.partnerText = QString::number((long long)std::trunc((double(value) * orgPartner / 100) * 100 / orgPartner));
    else
      out.partnerText = QString::number(RoundHalfEven(double(value) * orgPartner / 100));
  } else {
    out.partnerText = org != 0 ? QString::number(RoundHalfEven(double(value) * orgPartner / org)) : QString("0");
    out.setsPixels = true;
  }
  return out;
}

QString ResultPixelsText(const QString& fieldText, TSizeUnit unit, int org) {
  if (unit == TSizeUnit::Percent) return QString::number(RoundHalfEven(double(WholeNumber(fieldText)) * org / 100));
  return fieldText;
}

std::optional<TAreaCorners> CustomAreaCorners(const TCustomAreaFields& f, double imageDpi, double screenDpi) {
  if (f.xPos.isEmpty() || f.yPos.isEmpty() || f.width.isEmpty() || f.height.isEmpty()) return std::nullopt;
  TAreaCorners c;
  c.from = QPoint(WholeNumber(f.xPos), WholeNumber(f.yPos));
  const double w = WholeNumber(f.width), h = WholeNumber(f.height);
  if (f.unit == TAreaUnit::Pixels) {
    c.to = QPoint(int(w), int(h));
    return c;
  }
  const double dpi = f.base == TAreaDpiBase::Image ? imageDpi : f.base == TAreaDpiBase::Print ? kPrintDpi : screenDpi;
  const double div = f.unit == TAreaUnit::Centimeters ? 2.54 : 1.0;
  c.to = QPoint(int(RoundHalfEven(dpi * (w / div))), int(RoundHalfEven(dpi * (h / div))));
  return c;
}

const QList<QSize>& PredefinedAreaSizes() {
  static const QList<QSize> sizes = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 1024},
                                     {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2048, 1536}};
  return sizes;
}

QString PredefinedAreaCaption(QSize size) {
  return QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height());
}

QString LosslessResultPath(const QString& source, bool keepOriginal) {
  const QString src = source.trimmed();
  if (!keepOriginal) return src;
  const QFileInfo info(src);
  const QString folder = src.left(src.lastIndexOf('/') + 1);
  const QString ext = info.suffix().isEmpty() ? QString() : "." + info.suffix();
  return folder + NameWithoutExtension(src) + "_LosslessTransform" + ext;
}

bool IsJpegDocumentPath(const QString& path) {
  const QString ext = QFileInfo(path.trimmed()).suffix().trimmed().toLower();
  return ext == "jpg" || ext == "jpeg" || ext == "jpe";
}

}  // namespace korvana::editor
