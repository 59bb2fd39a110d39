#include "shared/lists/GridTextFile.h"

#include <algorithm>
#include <limits>

#include "platform/text/TextCodec.h"
#include "shared/lists/HandOffList.h"

namespace korvana {

void GridCells::resize(int columns, int rows) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  if (columns == columns_ && rows == rows_) return;
  QVector<QString> cells(qsizetype(columns) * rows);
  const int keepColumns = std::min(columns, columns_), keepRows = std::min(rows, rows_);
  for (int c = 0; c < keepColumns; ++c)
    for (int r = 0; r < keepRows; ++r) cells[qsizetype(c) * rows + r] = cells_[qsizetype(c) * rows_ + r];
  cells_ = std::move(cells);
  columns_ = columns;
  rows_ = rows;
}

QString GridCells::cell(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return {};
  return cells_[qsizetype(column) * rows_ + row];
}

void GridCells::setCell(int column, int row, const QString& text) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
  cells_[qsizetype(column) * rows_ + row] = text;
}

QByteArray GridTextBytes(const GridCells& grid, QString* error) {
  QStringList lines;
  lines.reserve(2 + qsizetype(grid.columnCount()) * grid.rowCount());
  lines << QString::number(grid.columnCount()) << QString::number(grid.rowCount());
  for (int c = 0; c < grid.columnCount(); ++c) {
    for (int r = 0; r < grid.rowCount(); ++r) {
      const QString text = grid.cell(c, r);
      if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        if (error) *error = QStringLiteral("cell %1,%2 holds a line break").arg(c).arg(r);
        return {};
      }
      lines << text;
    }
  }
  return EncodeText(JoinLinesCrLf(lines), TextEncoding::SystemCodePage);
}

bool SaveGridToFile(const GridCells& grid, const QString& file, QString* error) {
  QString why;
  const QByteArray bytes = GridTextBytes(grid, &why);
  if (!why.isEmpty()) {
    if (error) *error = why;
    return false;
  }
  return WriteFileAtomic(file, bytes, error);
}

namespace {

bool ParseCount(const QStringList& lines, int index, qint64* count, QString* error) {
  if (index >= lines.size()) {
    if (error) *error = QStringLiteral("line %1 is missing").arg(index + 1);
    return false;
  }
  bool ok = false;
  const qint64 value = lines[index].trimmed().toLongLong(&ok, 10);
  if (!ok || value < 0 || value > std::numeric_limits<int>::max()) {
    if (error) *error = QStringLiteral("line %1 is not a count: '%2'").arg(index + 1).arg(lines[index].left(40));
    return false;
  }
  *count = value;
  return true;
}

}  // namespace

bool LoadGridFromBytes(GridCells* grid, const QByteArray& bytes, QString* error) {
  const QStringList lines = SplitLines(DecodeText(bytes).text);

  qint64 declaredColumns = 0, declaredRows = 0;
  if (!ParseCount(lines, 0, &declaredColumns, error)) return false;
  const int columns = static_cast<int>(std::min<qint64>(declaredColumns, kMaxGridColumns));
  grid->resize(columns, grid->rowCount());
  if (!ParseCount(lines, 1, &declaredRows, error)) return false;
  const qint64 rowLimit = columns > 0 ? kMaxGridCells / columns : kMaxGridCells;
  const int rows = static_cast<int>(std::min<qint64>(declaredRows, rowLimit));
  grid->resize(columns, rows);

  // Cells are placed by the declared counts, so that capping keeps every kept cell in its place.
  const qint64 declaredCells = declaredColumns * declaredRows;  // both counts fit in 31 bits
  const qint64 available = lines.size() - 2;
  const qint64 readable = std::min(available, declaredCells);
  for (qint64 k = 0; k < readable; ++k) {
    const qint64 column = k / declaredRows, row = k % declaredRows;
    if (column >= columns) break;
    if (row < rows) grid->setCell(static_cast<int>(column), static_cast<int>(row), lines[2 + k]);
  }
  if (available < declaredCells) {
    if (error) *error = QStringLiteral("%1 cells promised, %2 found").arg(declaredCells).arg(std::max<qint64>(available, 0));
    return false;
  }
  return true;
}

bool LoadGridFromFile(GridCells* grid, const QString& file, QString* error) {
  QByteArray bytes;
  if (!ReadFileBytes(file, &bytes, kMaxListFileBytes)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(file);
    return false;
  }
  return LoadGridFromBytes(grid, bytes, error);
}

}  // namespace korvana
