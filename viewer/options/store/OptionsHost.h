#pragma once
// What the options dialog and the main window offer each other, so that neither includes the other:
// the main window fills the host (what the dialog's handlers set on it and ask of it) when it is
// built; the dialog fills the dialog calls (what the main window asks of the dialog) when it is
// built. An entry left empty does nothing and answers "nothing there". GUI thread only.
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QDialog;
class QWidget;

namespace korvana::viewer {

// What the browsing views hold at the moment they are asked; a start without "Viewer.ini" copies
// these into the options dialog.
struct TBrowsingViewValues {
  // The thumbnail list's thumbnail manager.
  bool loadAllAtOnce = false;
  bool useSubsampling = false;
  bool stretch = false;
  bool storageCompressed = false;
  bool useExifThumbnail = false;
  bool useExifOrientation = false;
  int cellWidth = 0;  // the thumbnail cell in pixels
  int cellHeight = 0;
  int border = 0;
  // Row heights of the folder tree, the file list and the path box's drop-down tree.
  int folderNodeHeight = 0;
  int fileListNodeHeight = 0;
  int dropdownNodeHeight = 0;
  int fontSize = 0;  // the path box's font size in points
};

struct TOptionsHost {
  QWidget* window = nullptr;  // the main window (its screen's PPI, its width)
  std::function<QStringList()> Arguments;  // the command line without the program name
  std::function<TBrowsingViewValues()> BrowsingViewValues;
  std::function<int()> CurrentTab;  // 0 preview, 1 thumbnails; -1 when unknown
  // The expanded-view button is down; the image-information / multi-page pane items are checked.
  std::function<bool()> ExpandedViewDown;
  std::function<bool()> ImageInfoChecked;
  std::function<bool()> MultipageViewChecked;
  // The main window's "Open With" item n (1..9); null when not built.
  std::function<QAction*(int n)> OpenWithItem;
  std::function<void(const QString& caption)> SetThumbSizeCaption;
  std::function<void()> DisableUpFolder;
  std::function<void(bool on)> SetShowRatingColorLabels;
  std::function<void()> SetStyle;  // the main window's part of a style change
  std::function<void()> Exit;      // closes the main window (ends the program)
};

// The host of the dialogs built from now on (the main window sets it, a test may set its own).
void SetOptionsHost(TOptionsHost host);
const TOptionsHost& OptionsHost();

struct TOptionsDialogCalls {
  QDialog* dialog = nullptr;
  std::function<bool()> WriteOptions;             // writes "Viewer.ini"; false when that failed
  std::function<void()> UpdateDockable;           // "Image Info and Multipage View Dockable" now
  std::function<void()> SetStyle;                 // the dialog's part of a style change
};

void SetOptionsDialogCalls(TOptionsDialogCalls calls);
const TOptionsDialogCalls& OptionsDialogCalls();

}  // namespace korvana::viewer
