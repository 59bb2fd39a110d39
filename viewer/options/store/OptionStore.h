#pragma once
// Reading, writing and resetting the Viewer's options (the table of OptionTable.h) through an INI
// storage, with the controls behind an interface so that the rules run without a window.
//
// Values travel as canonical texts: booleans "TRUE"/"FALSE", integers in decimal, colours in the
// text form of ColorCodec.h (a name where the colour has one, else "$" and eight hex digits), texts
// as they stand. A stored value that does not convert (an integer that is not decimal, a boolean
// that is none of the accepted words, a colour that is neither a name nor a number) is skipped: its
// control keeps its value and the keys after it are read as usual. An empty integer reads as 0.
//
// Headless (Qt Core/Gui types only). GUI thread in the program.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "viewer/options/store/OptionTable.h"

namespace korvana {
class TIniFileStorage;
}

namespace korvana::viewer {

inline constexpr const char* kViewerOptionsBasePath = "ViewerOptions";
inline constexpr const char* kFreshThumbnailStorageName = "Thumbnails.album";

// The canonical text of a stored value of that kind; nothing when it does not convert.
std::optional<QString> ParseOptionText(TOptionKind kind, const QString& stored);

// The controls the table names. Setting a value never runs a handler by itself: the store runs the
// handlers the table and the rules ask for.
class TOptionControls {
 public:
  virtual ~TOptionControls() = default;
  // The control's current value, canonical.
  virtual QString OptionValue(const TOptionDef& def) const = 0;
  // Sets the control to a canonical value. An item index outside the list means no choice (-1);
  // positions and values outside the range are clamped by the control.
  virtual void SetOptionValue(const TOptionDef& def, const QString& value) = 0;
  virtual void RunHandler(THandler handler) = 0;
  // Makes the dialog's first page the active one.
  virtual void ActivateFirstPage() = 0;
  // The thumbnail manager's storage file name (set before the first key is read).
  virtual void SetThumbnailStorageFileName(const QString& name) = 0;
};

struct TReadResult {
  int found = 0;          // keys present in the file
  QStringList skipped;    // keys whose value did not convert (in table order)
};

// Reads every key of the table in order into its control, runs the apply steps and, after the last
// key, SetStyle. A missing key leaves its control as it is.
TReadResult ReadOptions(const TIniFileStorage& storage, const QString& basePath, TOptionControls& controls);

// Writes every key of the table in order with the control's current value; keys of the section that
// the table does not name are left alone. False when a write failed (the storage keeps it pending).
bool WriteOptions(TIniFileStorage& storage, const QString& basePath, const TOptionControls& controls);

// Fill-in of empty choices after reading or a fresh start: either zoom-filter list without a choice
// gives both 9 and both "Delayed Filtering" ticked and runs the four zoom handlers; either quick-zoom
// list without a choice gives both 9; each JPEG-scale, mouse-wheel and mouse-interaction list
// without a choice gets 0 (no handler).
void FillInEmptyChoices(TOptionControls& controls);

// What a start without "Viewer.ini" takes from the main window's views.
struct TFreshValues {
  bool loadAllAtOnce = true;
  bool useSubsampling = true;
  bool useShellExtraction = false;
  bool stretch = false;
  bool storageCompressed = false;
  bool useExifThumbnail = true;
  bool useExifOrientation = true;
  int cellWidth = 120;   // thumbnail cell in pixels
  int cellHeight = 120;
  int border = 4;
  int folderNodeHeight = 17;
  int fileListNodeHeight = 17;
  int dropdownNodeHeight = 17;
  int fontSize = 9;      // the path box's font size in points
};

// The fresh start: thumbnail storage "Thumbnails.album" in LocalSettingsFolder "Cache", first page,
// the thumbnail values of `fresh` (cell sizes div 10), RootFolder 0 with its handler, both zoom
// filters 9 with delayed filtering, both JPEG scales 0, the node heights, the font size, style 0.
void ApplyFreshStart(TOptionControls& controls, const TFreshValues& fresh);

// One step of the reset to default values: a key's value, and the handler that runs in every case
// (hNone: the row's own handler runs when the value changed).
struct TDefaultStep {
  int number = 0;  // table row; 0 for a step that is only `always`
  QString value;
  THandler always = THandler::hNone;
};
// The steps in order.
const std::vector<TDefaultStep>& DefaultSteps();
// Rows the reset never touches ("Hide Captions", the association boxes, the start-folder choice,
// the cache folder field and the "Open With" items).
bool ResetLeavesAlone(int number);
void ResetOptionsToDefaults(TOptionControls& controls);

// The colour buttons' values of "Default Colors", in the order they are set.
const std::vector<std::pair<QString, QString>>& DefaultColorButtons();

// The thumbnail cache folder: the custom folder's text with a trailing "/" when "Custom Folder" is
// chosen and the text is an absolute path; LocalSettingsFolder "Cache" otherwise (also for an empty
// custom text, which would otherwise name the file-system root, and for a relative one, which would
// name a folder below whatever the working folder is).
QString CacheRepositoryFolder(bool customChosen, const QString& customText);

// "Cache On/Off": when either box is ticked both become unticked, else both ticked.
std::pair<bool, bool> CacheOnOff(bool load, bool save);

// "Image Info and Multipage View Dockable" at a main-window width: the limit is 1280 at 96 pixels
// per inch, scaled by MulDiv.
enum class TDockableState { dsEnabled, dsDisabled, dsUntickedDisabled };
TDockableState ImageInfoDockableState(int mainWindowWidth, int ppi, bool expandedViewChosen,
                                      bool expandedViewButtonDown, bool imageInfoChecked,
                                      bool multipageViewChecked);

// The main window's thumbnail-size caption: width, " X ", height (pixels).
QString ThumbSizeCaption(int widthPixels, int heightPixels);

// Metrics of the colour buttons. Designed at 96 pixels per inch: 25, 18, 13.
struct TColorButtonMetrics {
  int ButtonHeight = 25;
  int ColorSize = 18;
  int ArrowWidth = 13;
  bool operator==(const TColorButtonMetrics&) const = default;
};
// After construction: the current metrics scaled by ppi / 96 when ppi is not 96.
TColorButtonMetrics ScaledAfterConstruction(const TColorButtonMetrics& current, int ppi);
// After a move to a monitor: the designed metrics scaled to its ppi (exactly the designed ones at 96).
TColorButtonMetrics MetricsForMonitorDpi(int ppi);

}  // namespace korvana::viewer
