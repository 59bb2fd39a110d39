#pragma once
// Rules of the full-size window that need no widget: which display-mode commands the options
// dialog's mode choice runs, the mode a mode combo names, the small-picture test and fit decision of
// its shrink-to-fit mode, and its status texts. Pure functions; any thread.
#include <QList>
#include <QSize>
#include <QString>

namespace korvana::viewer {

// The full-size window's display-mode commands the options dialog can run.
enum class FullSizeCommand { ShrinkToFit2Click, OriginalSize2Click, FullScreenView1Click, Unhide1Click };

// ShrinkToFitClick of the options dialog, in order: "Shrink To Fit" chosen runs ShrinkToFit2Click,
// "Original Size" chosen OriginalSize2Click; then "Full Screen View" ticked runs FullScreenView1Click,
// unticked Unhide1Click.
QList<FullSizeCommand> FullSizeModeCommands(bool shrinkToFit, bool originalSize, bool fullScreenView);

// The display mode held by the mode combo: its index, or, with no index, its text ("Shrink To Fit",
// "Original Size", "Full Screen View"). 0 shrink to fit, 1 original size, 2 full screen; -1 none.
int ScreenModeOfCombo(int itemIndex, const QString& text);

// A picture is small in the windowed shrink mode when it is narrower than the window and lower than
// the window less MulDiv(52, ppi, 96) (the tool and status bars); in full screen the screen's size
// counts with no allowance.
bool IsSmallForFullSize(QSize picture, QSize area, int ppi, bool fullScreen);

// What the shrink-to-fit mode does with the loaded picture.
struct FullSizeFit {
  bool autoShrink = false;    // the view shrinks the picture to fit
  bool fitEnlarging = false;  // the view fits the picture, enlarging it
  bool customChecked = false; // "Custom:" checked (else "100 %")
};
// small: IsSmallForFullSize; autoFitSmall: AutoFitSmallImagesForFullScreen. In full screen an
// enlarged small picture still checks "100 %".
FullSizeFit FullSizeFitFor(bool small, bool autoFitSmall, bool fullScreen);

// Status panel 2 of the full-size window: the name, " - ", " (w x h)", " - 1:" and the load scale.
QString FullSizeStatusText(const QString& name, QSize imageSize, int scale);

// Panel 1 and the zoom bar's hint: "Zoom: " + n + " %".
QString FullSizeZoomText(int percent);

}  // namespace korvana::viewer
