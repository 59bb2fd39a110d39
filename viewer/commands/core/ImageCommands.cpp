#include "viewer/commands/core/ImageCommands.h"

#include <QFileInfo>

#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/MulDiv.h"

namespace korvana::viewer {
namespace {

bool IsJpegFile(const QString& path) {
  // The temporary view's parameters-only read: the format the file really holds.
  const imaging::ParamsResult r = imaging::ReadParams(path);
  return r.ok() && r.params.format == imaging::ImageFormat::Jpeg;
}

TagWriteReport WriteTags(const QStringList& paths, const std::function<bool(const QString&)>& write,
                         const std::function<void(const QString&)>& onFailure) {
  TagWriteReport report;
  for (const QString& path : paths) {
    if (!IsKnownImageFile(path) || !IsJpegFile(path)) {
      report.skipped.append(path);
      continue;
    }
    if (write(path)) {
      report.written.append(path);
    } else {
      report.failed.append(path);
      if (onFailure) onFailure(path);
    }
  }
  return report;
}

}  // namespace

bool IsKnownImageFile(const QString& path) { return !IsVideoPath(path) && imaging::IsKnownImageFormat(path); }

TagWriteReport WriteRatingToFiles(const QStringList& paths, int rating,
                                  const std::function<void(const QString&)>& onFailure) {
  return WriteTags(paths, [rating](const QString& p) { return imaging::SetRating(p, rating); }, onFailure);
}

TagWriteReport WriteColorLabelToFiles(const QStringList& paths, const QString& label,
                                      const std::function<void(const QString&)>& onFailure) {
  return WriteTags(paths, [&label](const QString& p) { return imaging::SetColorLabel(p, label); }, onFailure);
}

const QList<RatingCommand>& RatingCommands() {
  static const QList<RatingCommand> commands = {
      {"N5Excellent1", "5 - Excellent", true, 5, "", "Ctrl+Shift+5"},
      {"N4Good1", "4 - Good", true, 4, "", "Ctrl+Shift+4"},
      {"N3Average1", "3 - Average", true, 3, "", "Ctrl+Shift+3"},
      {"N2BelowAverage1", "2 - Below Average", true, 2, "", "Ctrl+Shift+2"},
      {"N1Bad1", "1 - Bad", true, 1, "", "Ctrl+Shift+1"},
      {"Unrated1", "Unrated", true, -1, "", ""},
      {"Important1", "Important", false, -1, "Important", "Ctrl+Alt+5"},
      {"Work1", "Work", false, -1, "Work", "Ctrl+Alt+4"},
      {"Personal1", "Personal", false, -1, "Personal", "Ctrl+Alt+3"},
      {"ToDo1", "ToDo", false, -1, "ToDo", "Ctrl+Alt+2"},
      {"Later1", "Later", false, -1, "Later", "Ctrl+Alt+1"},
      {"Uncolored1", "Uncolored", false, -1, "", ""},
  };
  return commands;
}

QList<OverlayIcon> ThumbnailIcons(bool optionOn, const QString& parsingName, int rating,
                                  const QString& userComment, int ppi) {
  QList<OverlayIcon> icons;
  if (!optionOn) return icons;
  const QString lower = parsingName.toLower();
  if (!lower.endsWith(QLatin1String(".jpg")) && !lower.endsWith(QLatin1String(".jpe")) &&
      !lower.endsWith(QLatin1String(".jpeg")))
    return icons;
  if (rating >= 1 && rating <= 5) icons.append({kIconRating1 + rating - 1, QPoint(0, 0)});
  const int tag = TagIconForLabel(imaging::ColorLabelFromComment(userComment));
  if (tag >= 0) icons.append({tag, QPoint(MulDiv(16, ppi, 96), 0)});
  return icons;
}

QList<CommandState> SelectionCommandStates(const SelectionFacts& f) {
  QList<CommandState> s;
  const bool any = f.count >= 1;
  const bool anyKnown = any && f.firstKnown;
  s.append({"RenameSelected", anyKnown});
  s.append({"RenameSelected1", anyKnown});
  s.append({"CompareButton1", f.count == 2});
  s.append({"CompareImages1", f.count == 2});
  if (any) {
    s.append({"SetImageInfo1", true});
    s.append({"GenerateImageInfotoCSV1", true});
    s.append({"RatingItems", true});
  }
  if (!anyKnown) {
    for (const char* name : {"SetImageInfo1", "GenerateImageInfotoCSV1", "RatingItems", "Video1", "Video2",
                             "Play2", "Play3"})
      s.append({name, false});
  }
  if (f.count == 1 && IsVideoPath(f.firstPath))
    for (const char* name : {"Video1", "Video2", "Play2", "Play3"}) s.append({name, true});
  s.append({"EmailSelected1", any});
  return s;
}

QList<CommandState> ThumbImageCommandStates(bool firstKnown) {
  QList<CommandState> s;
  for (const char* name : {"SetWallpaperButton2", "SetWallpaper2", "ImageInfo1", "ImageInfo2", "ImageInfo3",
                           "ImageInfo4"})
    s.append({name, firstKnown});
  return s;
}

const QList<WallpaperCommand>& WallpaperCommands() {
  static const QList<WallpaperCommand> commands = {
      {"Tiled", "WallpaperTiled1", "Tiled1", "WallpaperTiled2"},
      {"Centered", "WallpaperCentered1", "Centered1", "WallpaperCentered2"},
      {"Stretched", "WallpaperStretched1", "Stretched1", "WallpaperStretched2"},
      {"Fitted", "WallpaperFitted1", "Fitted1", "WallpaperFitted2"},
      {"Filled", "WallpaperFilled1", "Filled1", "WallpaperFilled2"},
  };
  return commands;
}

QString FolderWithSeparator(const QString& filePath) {
  QString folder = QFileInfo(filePath).absolutePath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

}  // namespace korvana::viewer
