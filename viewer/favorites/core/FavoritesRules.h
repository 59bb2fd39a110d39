#pragma once
// The favorites list without a window: what an entry's path is, which lines the list refuses, the
// caption, the command states, the compare pair, and the file work and hand-offs on entries.
// Headless (Qt Core). An entry is a path or a CustomShowEntry line; saving and the hand-off to
// Carovex keep entries whole, everything that acts on files takes the path.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "shared/launch/SiblingLaunch.h"

namespace korvana::viewer {

inline constexpr const char* kFavoritesTitle = "Favorites";
// The load and save dialogs' filter and default extension.
inline constexpr const char* kFavoritesFilter = "Favorites (*.VFL *.vfl)";
inline constexpr const char* kFavoritesExtension = "VFL";
inline constexpr const char* kRemoveMissingQuestion = "Are you sure you want to remove these items?";
inline constexpr const char* kDeleteQuestion = "Are you sure you want to delete these selected items?";

// The path of an entry: the text before the first "|", else the whole entry.
QString FavoriteEntryPath(const QString& entry);
QStringList FavoriteEntryPaths(const QStringList& entries);

// A line the list refuses: its own extension (that of the whole line, so an entry with fields never
// is), in lower case, is ".avi", ".mpg", ".mpeg" or ".wmv".
bool IsRefusedFavoriteLine(const QString& line);
// The lines that join the list, in order.
QStringList AcceptedFavoriteLines(const QStringList& lines);

// "Favorites - " + (currentIndex + 1) + " / " + count; with nothing selected the position reads 0.
QString FavoritesCaption(int currentIndex, int count, bool anySelected);

// The enabled (and checked) state of the window's commands.
struct FavoritesCommandState {
  bool carovex = false;        // CarovexButton1, Carovex1
  bool dellomar = false;       // Dellomar1
  bool compare = false;        // CompareButton1
  bool clearSelection = false; // ClearSelectionButton1
  bool moveButtons = false;    // SpeedButton1, SpeedButton2
  bool clearAll = false;       // ClearAllButton1
  bool gotoFolder = false;     // GotoImagefolder1
  bool editor = false;         // EditorButton1, Editor1
  bool removeDuplicates = false;
  bool removeNonExistent = false;
  bool selectAll = false;
  bool copyMoveDelete = false;
  bool browseAll = false;      // BrowseAll1, BrowseAll2
  bool browseAllDown = false;  // item checked, button pressed
  bool reload = false;         // Reload1, Reload2
  bool saveFavorites = false;  // SaveFavoritesButton1, SaveFavorites1
  bool imageInfoCsv = false;   // GenerateImageInfotoCSV1
  bool setImageInfo = false;   // SetImageInfo1
  bool operator==(const FavoritesCommandState&) const = default;
};

// After every change of the list's content (count entries). Browse All is released either way.
void UpdateFavoritesCommands(FavoritesCommandState* state, int count);
// After every change of the selection.
void UpdateFavoritesSelection(FavoritesCommandState* state, int selectedCount);

// Compare: with exactly two selected rows, the path of the lower one in the list (higher index)
// first, the upper one second.
std::optional<std::pair<QString, QString>> ComparePair(const QStringList& entries, const QList<int>& selectedRows);

// The entries without the given rows.
QStringList WithoutRows(const QStringList& entries, const QList<int>& rows);

// The rows whose file is gone (a folder does not count).
QList<int> MissingFileRows(const QStringList& entries);

// The first row whose entry begins with path (letter case counts); -1 when none does.
int FirstRowStartingWith(const QStringList& entries, const QString& path);

// "Delete": each selected entry's file to the trash. trashedRows are the rows whose file went (they
// leave the list); a file that could not go keeps its entry and is named in failures.
struct TrashOutcome {
  QList<int> trashedRows;
  QStringList failures;  // "path (reason)"
};
TrashOutcome TrashEntryFiles(const QStringList& entries, const QList<int>& rows);

// Hand-offs. Carovex gets every entry whole as "CustomShow.txt" (written also when the player is
// missing); the Editor and Dellomar get the paths of the given entries as their hand-off lists, and
// nothing is written when their executable is missing.
TLaunchOutcome HandFavoritesToCarovex(const QString& exeFolder, const QString& settingsFolder,
                                      const QStringList& entries);
TLaunchOutcome HandFavoritesToEditor(const QString& exeFolder, const QString& settingsFolder,
                                     const QStringList& entries);
TLaunchOutcome HandFavoritesToDellomar(const QString& exeFolder, const QString& settingsFolder,
                                       const QStringList& entries);

}  // namespace korvana::viewer
