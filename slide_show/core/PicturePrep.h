#pragma once
// Preparing the next picture of the show: decode (the JPEG scaled decode keeps at least the display
// area), turn by the auto-rotate rules, measure, fit into the display area with the small-picture
// rules and take the background colour from it. Also the display-area choice between monitors and
// the failure messages.
//
// Threads: PreparePicture is a pure function of its request (no shared state); the player runs it
// on a worker thread and hands the result to the window's thread. Headless (Qt Core and Gui).
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace korvana::carovex {

enum class RotateMode { ByExifOrientation, PortraitLandscape, AutoMonitorSwitch };
enum class ColorSource { Manual, Average, Dominant };
// Item index of the "Portrait"/"Landscape" combo boxes.
enum RotateBy { LeaveAlone = 0, RotateCW = 1, RotateCCW = 2 };
// An extra turn the manual rotation commands ask for.
enum class ManualTurn { None, Clockwise, CounterClockwise, Original, Exif };

// Square pictures count as landscape.
inline bool IsLandscape(int width, int height) { return width >= height; }

// Fitted size of a W x H picture in NewWidth x NewHeight, MulDiv rounding; with onlyShrink a picture
// that fits keeps its size.
QSize FittedSize(QSize source, QSize area, bool onlyShrink);

// The size the picture is resampled to, with "Auto Fit Small Image" / "Auto Fill Small Image" for
// pictures smaller than the area in both directions (fill: the area's width, height by the aspect).
QSize TargetSize(QSize source, QSize area, bool autoFitSmall, bool autoFillSmall);

// The display area. monitors are the screens' sizes in list order (0 = "1st Monitor").
struct AreaInputs {
  bool resizeToFullScreen = false;
  QSize control;               // the transition control's size
  QList<QSize> monitors;
  bool autoMonitorSwitch = false;  // auto-rotate on with "Auto Monitor Switch"
  int monitor1ItemIndex = 0;       // "1st Monitor": 0 "Portrait", 1 "Landscape"
  int monitor2ItemIndex = 1;
  QSize previous;              // kept with three or more monitors
};
QSize ComputeDisplaySize(const AreaInputs& in, bool landscape);

QColor AverageColor(const QImage& image);
// The most common colour, counted in 4-bit-per-channel bins (the bin's mean).
QColor DominantColor(const QImage& image);

enum class PrepFailure { None, CannotOpen, TooLarge, NotValid, Silent };

// The warning of a failure ("\n\rSorry, cannot open image: ..."); empty for None and Silent.
QString FailureMessage(PrepFailure failure);
// Sorts a decoder's error text into the failure classes.
PrepFailure ClassifyDecodeError(const QString& path, const QString& error);

struct PrepareRequest {
  QString path;
  bool autoRotate = false;
  RotateMode rotateMode = RotateMode::ByExifOrientation;
  int portraitBy = LeaveAlone;
  int landscapeBy = LeaveAlone;
  ManualTurn manual = ManualTurn::None;
  AreaInputs area;
  bool autoFitSmall = false;
  bool autoFillSmall = false;
  ColorSource colorSource = ColorSource::Manual;
};

struct PreparedPicture {
  QString path;
  QImage picture;        // fitted, 32 bits a pixel
  int width = 0;         // of the turned picture before fitting (CurrentWidth, CurrentHeight)
  int height = 0;
  int fileHeight = 0;    // pixel height stored in the file
  bool landscape = true;
  QSize area;            // PicShowPosWidth x PicShowPosHeight
  QColor dominant;       // valid with the Average and Dominant sources
  int jpegDenominator = 1;
  PrepFailure failure = PrepFailure::None;
  QString detail;        // the decoder's text
};

PreparedPicture PreparePicture(const PrepareRequest& request);

}  // namespace korvana::carovex
