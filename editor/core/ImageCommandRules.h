#pragma once
// The rules of the image commands without windows: the rotate angle's antialiasing and undo caption,
// the resize dialog's linked width and height fields and its result sizes, and the custom-area
// dialog's rectangle. Qt Core only. "round" here is rounding to nearest with halves to even.
#include <QRect>
#include <QString>
#include <optional>

namespace korvana::editor {

// Rounds to nearest, halves to even (2.5 gives 2, 3.5 gives 4).
long long RoundHalfEven(double value);

// Rotate by angle: the platform angle is the entry negated; exact quarter turns are fast, others
// bicubic. The undo caption repeats the entry ("Rotate: 45", "Rotate: -30").
bool RotateIsFast(double platformAngle);
QString RotateUndoCaption(double entry, QChar decimalSeparator);

// The resize dialog: a field's unit, item 0 "percent" or 1 "pixels".
enum class TSizeUnit { Percent = 0, Pixels = 1 };
// A text read as a whole number; 0 when it is not one.
int WholeNumber(const QString& text);
// The partner field's text when the driving field changes while "Aspect Ratio" is checked:
// `value` is the driving field, `org` / `orgPartner` the original size along the driving field's and
// the partner's axis. Also gives the pixel sizes the dialog keeps when the driver is in pixels.
struct TLinkedField {
  QString partnerText;
  bool setsPixels = false;  // the driver is in pixels: the results take both fields as they are now
};
TLinkedField LinkedFieldText(int value, TSizeUnit driverUnit, TSizeUnit partnerUnit, int org, int orgPartner);
// The result size text of a field at OK: percent of the original, or the field's text as it is.
QString ResultPixelsText(const QString& fieldText, TSizeUnit unit, int org);

// The custom-area dialog.
enum class TAreaUnit { Pixels, Inches, Centimeters };
enum class TAreaDpiBase { Image, Print, Screen };
inline constexpr int kPrintDpi = 300;
struct TCustomAreaFields {
  QString xPos, yPos, width, height;
  TAreaUnit unit = TAreaUnit::Centimeters;
  TAreaDpiBase base = TAreaDpiBase::Print;
};
// The two corners (x, y) and (imageW, imageH) the selection runs between; nullopt when any field is
// empty. Positions are pixels whatever the unit; width and height are converted by the resolution.
struct TAreaCorners {
  QPoint from, to;
};
std::optional<TAreaCorners> CustomAreaCorners(const TCustomAreaFields& fields, double imageDpi, double screenDpi);
// The predefined sizes, "640 x 480 pixels" first.
const QList<QSize>& PredefinedAreaSizes();
QString PredefinedAreaCaption(QSize size);

// The lossless transform's result file: beside the source with "_LosslessTransform" before the
// extension when the original is kept, else the source itself.
QString LosslessResultPath(const QString& source, bool keepOriginal);
// Whether a document path names a JPEG file: ".jpg", ".jpeg" or ".jpe", letter case and surrounding
// blanks ignored.
bool IsJpegDocumentPath(const QString& path);

}  // namespace korvana::editor
