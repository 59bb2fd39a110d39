#pragma once
// What the image-information pane's and the batch writer's grids write into a JPEG file: every cell
// is converted and checked first, so a bad value names its cell and nothing is written.
//
// Row numbers are those of the grids (1-based): the pane's EXIF rows 1 to 95 and IPTC rows 1 to 31,
// the batch writer's EXIF rows 1 to 19. Texts are written as UTF-8 (the system code page), the XP
// fields as UTF-16 and the user comment with the Unicode character code. Headless; any thread.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/imaging/ImageMetadata.h"

namespace korvana::viewer::metadata {

// The pane's EXIF rows that accept input on a JPEG file: 1, 15, 49, 51 to 57 and 58 to 66.
bool IsEditableExifRow(int row);

struct GridWrite {
  imaging::JpegFieldWrite write;
  int badRow = 0;     // the grid row whose cell did not convert; 0 when every cell did
  QString badLabel;   // its label
  QString reason;     // why ("is not a whole number")
  bool ok() const { return badRow == 0; }
  // The cell and the reason, for the failure message: "XP Rating" (row 57): "x" is not a whole number.
  QString CellText() const;
};

// The pane's "Save EXIF Info": rows holds the 95 value texts (index 0 is row 1). Only the edited
// rows are written, so an unrelated save never erases a field the grid shows empty (a hidden user
// comment, a colour label). Text rows write their cell, an empty cell removing the tag; the rating
// only when its cell is not empty; the GPS position (rows 58 to 66) only when rows 58, 59, 60, 61,
// 63, 64 and 65 hold values, and then its seconds rows must hold numbers too.
GridWrite PaneExifWrite(const QStringList& rows, const QSet<int>& editedRows);

// The pane's "Save IPTC Info": the 31 datasets of the rows are replaced by the grid's values (each
// cell split at ";", empty pieces dropped); every other dataset of the file stays.
imaging::JpegFieldWrite PaneIptcWrite(const QStringList& iptcRows);

// The batch writer's run for one file: exifRows holds its 19 EXIF texts, iptcRows the 31 IPTC
// texts. A row left empty leaves its field as the file has it; with an empty IPTC grid no IPTC is
// written; the GPS group as in the pane (rows 11 to 19).
GridWrite BatchWrite(const QStringList& exifRows, const QStringList& iptcRows);

// Writes one field write into each of the files, several at a time (each file is replaced through
// its own atomic write, whose flush to disk dominates the time); files whose extension is not .jpg,
// .jpeg or .jpe (any letter case) are skipped. progress (may be empty) is called on the calling thread
// after each group of files with the count done and returns false to stop. Returns "path: reason"
// for every file that could not be written.
QStringList WriteFieldsToFiles(const QStringList& paths, const imaging::JpegFieldWrite& write,
                               const std::function<bool(int)>& progress);

// The batch writer's EXIF labels, rows 1 to 19.
const QStringList& BatchExifLabels();

}  // namespace korvana::viewer::metadata
