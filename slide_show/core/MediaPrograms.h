#pragma once
// Background media of a show: the table of media programs, "CarovexProgramConfigs.ini" in the
// settings folder, a GridTextFile of 3 columns ("File Type", "Path", "Parameters") and 30 rows (the
// header, then the 29 file types of MediaFileTypes()). Headless (Qt Core).
#include <QString>
#include <QStringList>

#include "shared/lists/GridTextFile.h"

namespace korvana::carovex {

inline constexpr const char* kCarovexProgramConfigsFile = "CarovexProgramConfigs.ini";
inline constexpr int kMediaColumns = 3;
inline constexpr int kMediaRows = 30;
inline constexpr int kMediaPathColumn = 1;
inline constexpr int kMediaParametersColumn = 2;

// The 29 file types of rows 1 to 29 in row order (".m2v" stands in rows 3 and 23).
const QStringList& MediaFileTypes();
// SettingsFolder()/"CarovexProgramConfigs.ini".
QString CarovexProgramConfigsPath();

// The table as the dialog makes it: 3 x 30, the Path column emptied, the file (when it exists) read
// over it, and the header with the 29 types filled in when the top-left cell is still empty. False
// with error when the file exists but could not be read whole (what was read stays).
bool LoadMediaProgramsGrid(GridCells* grid, const QString& file, QString* error = nullptr);

// The first row (1..29) whose fixed file type equals the media file's extension in lower case, dot
// included; 0 when none. The grid's own "File Type" column does not count.
int MediaProgramRow(const QString& mediaFile);

// "Change": the row's Path and Parameters, when path is not empty and the row is 1 to 29.
bool ChangeMediaRow(GridCells* grid, int row, const QString& path, const QString& parameters);
// "Change to All": rows 1 to 29 all get path and parameters (an empty path clears every program).
void ChangeAllMediaRows(GridCells* grid, const QString& path, const QString& parameters);

enum class MediaStart {
  Program,      // the row's program was started with the media file as one argument
  Association,  // no program for the type: the caller plays the file itself
  Failed,       // the program could not be started
};
// Starts the row's program for mediaFile: the Parameters cell split into words as a shell splits
// them (no expansion) and the media file's path as one argument of its own, never through a shell.
MediaStart StartMediaProgram(const GridCells& grid, const QString& mediaFile);

}  // namespace korvana::carovex
