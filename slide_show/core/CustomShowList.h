#pragma once
// The list rules of the custom show and its editor: sorting the added files, removing duplicates,
// moving the selected lines, the editor's caption, Change and Undo of a line's settings, and the lines
// that name no existing file. Headless (Qt Core); the lines are CustomShowEntry lines or plain paths.
#include <QList>
#include <QString>
#include <QStringList>

#include "shared/lists/CustomShowEntry.h"
#include "shared/lists/ListEditing.h"

namespace korvana::carovex {

inline constexpr const char* kEditorCaption = "Custom Show List Editor";

// The order of the add dialog's selection: ascending by the lower-case full path, ordinal
// comparison; equal keys keep their order. O(n log n).
void SortSelectedFiles(QStringList& files);

// "Remove Duplicates and Sort": sorted without regard to letter case (locale-aware), lines equal
// without regard to case kept once (the first of them). O(n log n).
QStringList RemoveDuplicatesAndSort(const QStringList& lines);

// Moving the selected rows (shared/lists/ListEditing.h).
using korvana::MoveSelectedDown;
using korvana::MoveSelectedUp;

// "Custom Show List Editor - i / n" (i the 1-based current row); empty when the list is empty (the
// caption then stays as it is).
QString EditorCaption(int currentRow, int count);

// Change: the line reduced to its path and rebuilt with the settings; empty when the path cannot be
// written as an entry (holds "|" or a line end).
QString ChangeLine(const QString& line, const CustomShowSettings& settings);
// Undo: the path alone.
QString UndoLine(const QString& line);

// The rows whose path names no existing file (a folder does not count).
using korvana::NonExistentRows;

// The lines of a drop that go into the list: readable picture files with paths up to 260 characters.
QStringList DroppedLines(const QStringList& files);

// The add dialog's filters: "All Known Image Formats" and one per format family.
QStringList AddDialogFilters(const QString& pictureMask);

}  // namespace korvana::carovex
