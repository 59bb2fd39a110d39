#pragma once
// Column states of the file list ("Column State") and of the thumbnail list's report columns
// ("Column State2") in "ViewerWindowColumnStates.ini". Headless.
//
// One key per column, its index as decimal text from "0", in column order; the value is four decimal
// integers joined by ",": visible (1 or 0), the column's index, its position, its width, as in
// 1,0,0,250, written without quotes. A section is applied only when its number of keys equals the
// number of columns; its lines are then applied in file order. A line whose value (after one pair of
// enclosing quotes is stripped) is not four integers, whose column index is not a column of the list,
// or whose position or width is negative is skipped; the other lines still apply.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

namespace korvana::viewer {

inline constexpr const char* kColumnStatesFileName = "ViewerWindowColumnStates.ini";
inline constexpr const char* kWindowStateSection = "Window State";
inline constexpr const char* kFileListColumnSection = "Column State";
inline constexpr const char* kThumbviewColumnSection = "Column State2";

struct ColumnStateValue {
  int visible = 1;  // 1 shows the column, 0 hides it; any other number leaves it as it is
  int column = 0;
  int position = 0;
  int width = 0;
  bool operator==(const ColumnStateValue&) const = default;
};

QString FormatColumnStateValue(const ColumnStateValue& value);

// Nothing for a malformed value or a column index outside 0..columnCount-1.
std::optional<ColumnStateValue> ParseColumnStateValue(const QString& text, int columnCount);

// The states to apply, in line order; nothing when the number of lines differs from columnCount.
std::optional<std::vector<ColumnStateValue>> ColumnStatesToApply(const QList<QPair<QString, QString>>& lines,
                                                                 int columnCount);

// Writes a section: erased first, then one key per state ("0", "1", ...). The file is read again and
// saved through a temporary file; other sections and lines stay; an existing file keeps its
// encoding and a new one is written as UTF-16LE with byte-order mark. False when it could not be
// written or is read-only (then it is left as it is).
bool SaveColumnStates(const QString& iniPath, const QString& section, const std::vector<ColumnStateValue>& states);

// The section's (key, value) lines of the file (empty when file or section is missing).
QList<QPair<QString, QString>> ReadColumnStateLines(const QString& iniPath, const QString& section);

}  // namespace korvana::viewer
