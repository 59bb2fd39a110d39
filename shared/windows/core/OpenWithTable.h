#pragma once
// The table of the nine "Open With" programs, "ExternalProgramConfigs.ini" in the settings folder: a
// GridTextFile of 3 columns and 10 rows. Row 0 is the header "Program Name", "Path", "Parameters";
// rows 1 to 9 are the programs: column 0 the name shown in the menus ("1." to "9." while unused),
// column 1 the program's full path, column 2 its parameters. The Viewer, Carovex, Dellomar and
// Search share the file. Headless (Qt Core).
#include <QString>

#include "shared/lists/GridTextFile.h"

namespace korvana {

inline constexpr const char* kExternalProgramConfigsFile = "ExternalProgramConfigs.ini";
inline constexpr int kOpenWithColumns = 3;
inline constexpr int kOpenWithRows = 10;
inline constexpr int kOpenWithNameColumn = 0;
inline constexpr int kOpenWithPathColumn = 1;
inline constexpr int kOpenWithParametersColumn = 2;

// SettingsFolder()/"ExternalProgramConfigs.ini".
QString ExternalProgramConfigsPath();

// "1." ... "9." for rows 1 to 9.
QString OpenWithPlaceholder(int row);

// Writes the header into row 0 and the placeholders into column 0 of rows 1 to 9 (other cells stay).
void WriteOpenWithHeader(GridCells* grid);
// A fresh table: 3 x 10, header, placeholders, empty paths and parameters.
GridCells DefaultOpenWithGrid();
// "Clear All": the header and placeholders again, paths and parameters of rows 1 to 9 emptied.
void ClearOpenWithGrid(GridCells* grid);
// "Change": row gets the program's file name without extension, its path and the parameters. False
// (nothing changed) when path is empty or row is not 1 to 9.
bool ChangeOpenWithRow(GridCells* grid, int row, const QString& path, const QString& parameters);

// A program path can be stored only without CR and LF: each cell is one line of the file.
bool IsStorableProgramPath(const QString& path);
inline constexpr const char* kProgramPathLineBreakText = "\n\rSorry, a program path with a line break cannot be used";

// The table to save when the file changed on disk since this program read it: theirs (the file now)
// with every row that this program changed (ours differs from base, the table as read) taken from
// ours, so both programs' edits stay; on a row both changed, this program's edit wins (it is the
// later save). Tables of different sizes cannot be matched row by row: ours is saved then.
GridCells MergeOpenWithGrids(const GridCells& base, const GridCells& ours, const GridCells& theirs);

struct TOpenWithItemState {
  QString caption;
  bool enabled = false;
};
// The menu item of row n: caption = the row's name; disabled exactly when the caption without any
// "&" is the row's placeholder (an empty name gives an enabled item with an empty caption).
TOpenWithItemState OpenWithItemState(const GridCells& grid, int row);

// Loads the table as a program's dialog does at creation: grid starts as 3 x 10 with empty paths,
// the file (when it exists) sets counts and cells as far as it is consistent, and a table whose
// top-left cell is empty afterwards gets the header and placeholders. False with error when the
// file exists but could not be read whole (what was read stays).
bool LoadOpenWithGrid(GridCells* grid, const QString& file, QString* error = nullptr);

// What a program last saw of the table file, so that a program reads the file again when another
// one has written it since (and never writes its stale copy over the other's change).
class TFileStamp {
 public:
  // The file's state now (absent, or size, inode and modification time).
  static TFileStamp Of(const QString& file);
  bool operator==(const TFileStamp&) const = default;

 private:
  bool exists_ = false;
  qint64 size_ = 0;
  quint64 inode_ = 0;
  qint64 mtimeNs_ = 0;
};

// Starts an "Open With" program: programPath with the parameters split into words as a shell splits
// them (no expansion) and the file path as one argument of its own, verb "open", no working folder.
// With an empty programPath the file opens with its own association (xdg-open, never executed). True when a start happened.
bool StartOpenWithProgram(const QString& programPath, const QString& parameters, const QString& file);

}  // namespace korvana
