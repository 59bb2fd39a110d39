#pragma once
// The image commands of the main window without any widget: writing ratings and colour labels into
// the selected files, the icons drawn on thumbnails, and which selection-dependent commands are
// enabled. Pure functions apart from the file writes; GUI thread (the writes are short and the
// window's handler shows the hourglass meanwhile).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "viewer/preview/core/PreviewRules.h"

namespace korvana::viewer {

// The known-format test of the commands: the imaging layer reads the extension's format; videos
// are never known.
bool IsKnownImageFile(const QString& path);

// What a rating or label run did with each path of the selection.
struct TagWriteReport {
  QStringList written;  // JPEG files that now hold the new value
  QStringList failed;   // JPEG files the value could not be written into (one warning each)
  QStringList skipped;  // not of a known format, or not a JPEG: passed over without a message
};

// Writes the rating (1..5, -1 removes it) into every JPEG of the paths, in order. Each failure
// calls onFailure(path) at once (the window shows "\n\rSorry, failed to inject EXIF tag") and the
// run goes on with the next path.
TagWriteReport WriteRatingToFiles(const QStringList& paths, int rating,
                                  const std::function<void(const QString&)>& onFailure = {});
// The same with the colour label (one of the five words; empty removes it).
TagWriteReport WriteColorLabelToFiles(const QStringList& paths, const QString& label,
                                      const std::function<void(const QString&)>& onFailure = {});

// The twelve rating and label items of "Rating && Color Labels", in menu order, with their
// captions and what they write.
struct RatingCommand {
  const char* name;     // "N5Excellent1" ...
  const char* caption;  // "5 - Excellent" ...
  bool isRating;
  int rating;           // for ratings (-1: "Unrated")
  const char* label;    // for labels ("" : "Uncolored")
  const char* shortcut; // QKeySequence text, empty for none
};
const QList<RatingCommand>& RatingCommands();

// Icons on a thumbnail: rating at the cell's corner, the tag MulDiv(16, ppi, 96) to the right; only
// with the option on and a parsing name ending in ".jpg", ".jpe" or ".jpeg" (any case).
QList<OverlayIcon> ThumbnailIcons(bool optionOn, const QString& parsingName, int rating,
                                  const QString& userComment, int ppi);

// The selection of the list in use, as UpdateSelectionCommands sees it.
struct SelectionFacts {
  int count = 0;                // selected items
  bool firstKnown = false;      // the first selected item is a file of a known format
  QString firstPath;            // its path (for the single-video rule)
};
// UpdateSelectionCommands: rename, compare, set image info, CSV, the rating items (as
// "RatingItems"), the video items and "Email Selected". Applied in order: a later entry of the same
// name wins.
QList<CommandState> SelectionCommandStates(const SelectionFacts& facts);
// UpdateThumbImageCommands: the wallpaper and image-information commands for the thumbnail list;
// an unknown first file disables them.
QList<CommandState> ThumbImageCommandStates(bool firstKnown);

// The wallpaper modes of "&Set Wallpaper" with the handler names of their three menus.
struct WallpaperCommand {
  const char* mode;      // "Tiled" ...
  const char* baseName;  // WallpaperTiled1 (preview menu)
  const char* fileName;  // Tiled1 (File menu)
  const char* dropName;  // WallpaperTiled2 (SetWallpaperMenu)
};
const QList<WallpaperCommand>& WallpaperCommands();

// The folder a wallpaper dialog gets: the file's folder with its trailing separator.
QString FolderWithSeparator(const QString& filePath);

}  // namespace korvana::viewer
