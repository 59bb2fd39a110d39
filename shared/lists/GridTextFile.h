#pragma once
// The text form of a string grid ("ExternalProgramConfigs.ini", "CarovexProgramConfigs.ini"): system
// code page (UTF-8 without mark), CR LF after every line; line 1 the column count, line 2 the row
// count, then every cell column by column (all rows of column 0, header row included, then column 1,
// ...), one cell a line, unquoted; an empty cell is an empty line.
#include <QString>
#include <QVector>

namespace korvana {

// Counts that a file may set; larger ones are capped (columns first, then rows so that the grid
// holds at most kMaxGridCells cells).
inline constexpr int kMaxGridColumns = 1024;
inline constexpr int kMaxGridCells = 1 << 20;

// Columns x rows of text, as a string grid holds them.
class GridCells {
 public:
  GridCells() = default;
  GridCells(int columns, int rows) { resize(columns, rows); }

  int columnCount() const { return columns_; }
  int rowCount() const { return rows_; }
  // Keeps the cells inside both the old and the new size; new cells are empty. Negative counts are
  // taken as 0.
  void resize(int columns, int rows);

  // Out-of-range cells read as empty and ignore writes.
  QString cell(int column, int row) const;
  void setCell(int column, int row, const QString& text);

  bool operator==(const GridCells&) const = default;

 private:
  int columns_ = 0;
  int rows_ = 0;
  QVector<QString> cells_;  // column-major
};

// The exact bytes of grid; empty with error when a cell holds CR or LF (it cannot be written).
QByteArray GridTextBytes(const GridCells& grid, QString* error = nullptr);

// Writes grid atomically, creating or replacing file. False (file untouched) when a cell holds a line
// break or the file cannot be written.
bool SaveGridToFile(const GridCells& grid, const QString& file, QString* error = nullptr);

// Reads bytes into grid: sets the column count from line 1 and the row count from line 2 (cells
// inside both sizes keep their text), then overwrites the cells column by column as far as lines
// exist. Lines beyond the declared cells are ignored. False with error when a count is missing, not
// a whole number or negative (the grid keeps what was set before that line) or when fewer cell
// lines exist than the counts promise (the cells read so far stay).
bool LoadGridFromBytes(GridCells* grid, const QByteArray& bytes, QString* error = nullptr);

// LoadGridFromBytes of the file's bytes; false when the file cannot be opened or read.
bool LoadGridFromFile(GridCells* grid, const QString& file, QString* error = nullptr);

}  // namespace korvana
