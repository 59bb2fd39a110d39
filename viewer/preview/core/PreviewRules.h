#pragma once
// Rules of the main window's preview pane, without any widget: the zoom ladder of the zoom menu,
// the zoom bar's texts, the preview description of the status bar, the used JPEG scale, the
// overlay icons, the enabling of the image and multi-page commands and the key rules.
// Pure functions; GUI thread or any other.
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>

#include "platform/imaging/Imaging.h"

namespace korvana::viewer {

// The zoom presets of the menu "Zoom", in menu order, and their items' names.
inline constexpr std::array<int, 17> kPreviewZoomPresets = {1600, 800, 700, 600, 500, 400, 300, 200, 150,
                                                            100,  75,  50,  40,  30,  20,  10,  5};
inline constexpr std::array<const char*, 17> kPreviewZoomPresetNames = {
    "N16001", "N8001", "N7001", "N6001", "N5001", "N4001", "N3001", "N2001", "N1503",
    "N1003",  "N751",  "N503",  "N403",  "N303",  "N203",  "N101",  "N51"};

// Caption of a preset item ("1600 %").
QString PresetCaption(int percent);

// The zoom bar's range.
inline constexpr int kGaugeMinimum = 5;
inline constexpr int kGaugeMaximum = 1600;

// What a zoom step does, decided from the checked zoom item.
struct ZoomStep {
  enum Kind { None, Preset, GaugeUp, GaugeDown } kind = None;
  int percent = 0;  // the preset to run (Preset)
};
// checkedPreset: the percentage of the checked preset, 0 when none is checked; customChecked: the
// "Custom:" item's state. In: 1600 stays, a preset goes to the next larger one, "Custom:" alone
// moves the zoom bar one position up. Out: the mirror image, 5 stays.
ZoomStep ZoomInStep(int checkedPreset, bool customChecked);
ZoomStep ZoomOutStep(int checkedPreset, bool customChecked);

// The view's zoom as a whole percentage, as the zoom bar takes it ("%4.0f" read back).
int WholePercent(double zoom);

// "Zoom: 100 %" and "Custom: 100 %".
QString ZoomHint(int position);
QString CustomZoomCaption(int position);

// Status panel 3: name + " - " + " (w x h)" + " - 1:" + scale + " @ " + "%-4.0f" zoom + "%". The
// multi-page variant leaves out " - 1:" and the scale.
QString PreviewDescription(const QString& fileName, QSize imageSize, int scaleDenominator, double zoom);
QString MultipageDescription(const QString& fileName, QSize frameSize, double zoom);

// Status panel 2 after a load: "Loaded in: " + seconds as a decimal number with the current
// decimal separator + " s".
QString LoadedInText(double milliseconds);

// The JPEG decoding scale of a choice of the options' scale lists (0 "Auto" ... 4 "Eighth"); an
// index outside the list counts as "Auto".
imaging::JpegScale JpegScaleFromIndex(int index);

// The used scale denominator of the preview: JPEG files the decoder's denominator with "Auto",
// else 1, 2, 4 or 8 for the choices; camera RAW files 2; any other file 1.
int UsedScaleForPreview(imaging::ImageFormat format, int scaleChoice, int decoderDenominator);

// Video files of the preview and the full-size hand-over: ".avi", ".mpg", ".mpeg", ".wmv" (the
// extension lower-cased).
bool IsVideoPath(const QString& path);

// Overlay icons of the image list NormalVirtualImageList2.
enum OverlayIconIndex {
  kIconRating1 = 0,  // ratings 1..5 are 0..4
  kIconTagGrey = 5,  // "Later"
  kIconTagBlue = 6,  // "ToDo"
  kIconTagPink = 7,  // "Personal"
  kIconTagOrange = 8,  // "Work"
  kIconTagRed = 9,   // "Important"
  kIconVideo = 10,
  kOverlayIconCount = 11,
};

struct OverlayIcon {
  int index = 0;
  QPoint position;
};

// Icon of a colour label word (the five words exactly); -1 for anything else.
int TagIconForLabel(const QString& label);

// What the preview draws over its picture, in drawing order. Rating and tag only when the option is
// on, a picture is shown and the file is a JPEG; the tag sits MulDiv(16, ppi, 96) to the right. The
// video icon whenever the "Video" item is enabled.
QList<OverlayIcon> PreviewOverlay(bool optionOn, bool hasPicture, bool isJpeg, int rating,
                                  const QString& userComment, bool videoEnabled, int ppi);

// A command's enabled state.
struct CommandState {
  const char* name;  // objectName of the item, button or action
  bool enabled;
};

// ImageMenuEnabled: the image commands follow whether the preview shows a picture; an empty preview
// also disables the multi-page and video commands.
QList<CommandState> ImageMenuStates(bool previewHasPicture);

// CheckMultiplePages for the selected file of the list in use.
struct MultiPageDecision {
  QList<CommandState> states;
  bool closeStrip = false;  // a single-frame picture closes an open multi-page strip
};
// readable: the file is of a format the imaging layer reads (videos not); frameCount its frames.
MultiPageDecision CheckMultiplePagesStates(const QString& selectedPath, bool readable, int frameCount);

// Whether the file list takes the focus when a key is released in the preview (outside the
// expanded view). mouseInteract: the options' choice (2 "Selection Zoom").
bool FileListTakesFocusOnKeyUp(int key, int mouseInteract);

// Stepping through the visible rows of the file list: the row to select, or -1 when nothing
// changes. firstSelected is -1 without a selection.
int NextImageRow(int firstSelected, int rowCount);
int PreviousImageRow(int firstSelected, int rowCount);

}  // namespace korvana::viewer
