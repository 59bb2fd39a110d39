#include "slide_show/core/MediaPrograms.h"

#include <QFileInfo>

#include "platform/sys/Launcher.h"
#include "platform/sys/SpecialFolders.h"

namespace korvana::carovex {

const QStringList& MediaFileTypes() {
  static const QStringList types = {
      ".mpg", ".mpeg", ".m2v", ".avi", ".flac", ".flv", ".mid", ".midi", ".mp1", ".mp2",
      ".mp3", ".mp4",  ".ogg", ".wav", ".wma",  ".wmv", ".asf", ".pls",  ".aac", ".ape",
      ".divx", ".m1v", ".m2v", ".mov", ".mpc",  ".xvid", ".zpl", ".m3u", ".xspf"};
  return types;
}

QString CarovexProgramConfigsPath() {
  return SettingsFolder() + u'/' + QString::fromLatin1(kCarovexProgramConfigsFile);
}

bool LoadMediaProgramsGrid(GridCells* grid, const QString& file, QString* error) {
  grid->resize(kMediaColumns, kMediaRows);
  for (int r = 0; r < kMediaRows; ++r) grid->setCell(kMediaPathColumn, r, QString());
  bool ok = true;
  if (QFileInfo::exists(file)) ok = LoadGridFromFile(grid, file, error);
  if (grid->cell(0, 0).isEmpty()) {
    grid->setCell(0, 0, QStringLiteral("File Type"));
    grid->setCell(1, 0, QStringLiteral("Path"));
    grid->setCell(2, 0, QStringLiteral("Parameters"));
    for (int r = 1; r < kMediaRows; ++r) grid->setCell(0, r, MediaFileTypes().at(r - 1));
  }
  return ok;
}

int MediaProgramRow(const QString& mediaFile) {
  const QString name = QFileInfo(mediaFile).fileName();
  const int dot = name.lastIndexOf(u'.');
  if (dot < 0) return 0;
  const QString ext = name.mid(dot).toLower();
  const int i = int(MediaFileTypes().indexOf(ext));
  return i < 0 ? 0 : i + 1;
}

bool ChangeMediaRow(GridCells* grid, int row, const QString& path, const QString& parameters) {
  if (path.isEmpty() || row < 1 || row >= kMediaRows) return false;
  grid->setCell(kMediaPathColumn, row, path);
  grid->setCell(kMediaParametersColumn, row, parameters);
  return true;
}

void ChangeAllMediaRows(GridCells* grid, const QString& path, const QString& parameters) {
  for (int r = 1; r < kMediaRows; ++r) {
    grid->setCell(kMediaPathColumn, r, path);
    grid->setCell(kMediaParametersColumn, r, parameters);
  }
}

MediaStart StartMediaProgram(const GridCells& grid, const QString& mediaFile) {
  const int row = MediaProgramRow(mediaFile);
  const QString program = row > 0 ? grid.cell(kMediaPathColumn, row) : QString();
  if (program.isEmpty()) return MediaStart::Association;
  const QStringList args = OpenWithArguments(grid.cell(kMediaParametersColumn, row), mediaFile);
  return LaunchProgram(QStringLiteral("open"), program, args) ? MediaStart::Program : MediaStart::Failed;
}

}  // namespace korvana::carovex
