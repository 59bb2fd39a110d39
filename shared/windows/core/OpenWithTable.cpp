#include "shared/windows/core/OpenWithTable.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

#include "platform/sys/Launcher.h"
#include "platform/sys/SpecialFolders.h"

namespace korvana {

QString ExternalProgramConfigsPath() {
  return SettingsFolder() + QLatin1Char('/') + QString::fromLatin1(kExternalProgramConfigsFile);
}

QString OpenWithPlaceholder(int row) { return QString::number(row) + QLatin1Char('.'); }

void WriteOpenWithHeader(GridCells* grid) {
  grid->setCell(0, 0, QStringLiteral("Program Name"));
  grid->setCell(1, 0, QStringLiteral("Path"));
  grid->setCell(2, 0, QStringLiteral("Parameters"));
  for (int row = 1; row < kOpenWithRows; ++row) grid->setCell(kOpenWithNameColumn, row, OpenWithPlaceholder(row));
}

GridCells DefaultOpenWithGrid() {
  GridCells grid(kOpenWithColumns, kOpenWithRows);
  WriteOpenWithHeader(&grid);
  return grid;
}

void ClearOpenWithGrid(GridCells* grid) {
  WriteOpenWithHeader(grid);
  for (int row = 1; row < kOpenWithRows; ++row) {
    grid->setCell(kOpenWithPathColumn, row, QString());
    grid->setCell(kOpenWithParametersColumn, row, QString());
  }
}

bool ChangeOpenWithRow(GridCells* grid, int row, const QString& path, const QString& parameters) {
  if (path.isEmpty() || row < 1 || row >= kOpenWithRows) return false;
  // The name without its final extension ("editor.exe" gives "editor", "gimp" stays "gimp").
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  grid->setCell(kOpenWithNameColumn, row, dot > 0 ? name.left(dot) : name);
  grid->setCell(kOpenWithPathColumn, row, path);
  grid->setCell(kOpenWithParametersColumn, row, parameters);
  return true;
}

TOpenWithItemState OpenWithItemState(const GridCells& grid, int row) {
  TOpenWithItemState state;
  state.caption = grid.cell(kOpenWithNameColumn, row);
  QString plain = state.caption;
  plain.remove(QLatin1Char('&'));
  state.enabled = plain != OpenWithPlaceholder(row);
  return state;
}

bool LoadOpenWithGrid(GridCells* grid, const QString& file, QString* error) {
  *grid = GridCells(kOpenWithColumns, kOpenWithRows);
  bool ok = true;
  if (QFileInfo(file).isFile()) ok = LoadGridFromFile(grid, file, error);
  if (grid->cell(0, 0).isEmpty()) {
    // A file that set smaller counts still gets the whole header and the nine rows.
    if (grid->columnCount() < kOpenWithColumns || grid->rowCount() < kOpenWithRows)
      grid->resize(std::max(grid->columnCount(), kOpenWithColumns), std::max(grid->rowCount(), kOpenWithRows));
    WriteOpenWithHeader(grid);
  }
  return ok;
}

bool IsStorableProgramPath(const QString& path) {
  return !path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n'));
}

GridCells MergeOpenWithGrids(const GridCells& base, const GridCells& ours, const GridCells& theirs) {
  const auto sameShape = [](const GridCells& a, const GridCells& b) {
    return a.columnCount() == b.columnCount() && a.rowCount() == b.rowCount();
  };
  if (!sameShape(ours, theirs) || !sameShape(ours, base)) return ours;
  GridCells merged = theirs;
  for (int row = 0; row < ours.rowCount(); ++row) {
    bool changed = false;
    for (int column = 0; column < ours.columnCount() && !changed; ++column)
      changed = ours.cell(column, row) != base.cell(column, row);
    if (!changed) continue;
    for (int column = 0; column < ours.columnCount(); ++column) merged.setCell(column, row, ours.cell(column, row));
  }
  return merged;
}

TFileStamp TFileStamp::Of(const QString& file) {
  TFileStamp stamp;
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0) return stamp;
  stamp.exists_ = true;
  stamp.size_ = st.st_size;
  stamp.inode_ = st.st_ino;
  stamp.mtimeNs_ = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

bool StartOpenWithProgram(const QString& programPath, const QString& parameters, const QString& file) {
  // Through the desktop's association only: a picture on a disk that marks every file executable
  // must never be run as a program.
  if (programPath.isEmpty()) return ShellOpen(file);
  return LaunchProgram(QStringLiteral("open"), programPath, OpenWithArguments(parameters, file));
}

}  // namespace korvana
