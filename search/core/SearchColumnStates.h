#pragma once
// "SearchColumnStates.ini" in the settings folder: the result list's column layout, written when a
// search begins and read back when it ends (the columns are hidden meanwhile), deleted when Search
// ends. System code page (UTF-8 without mark), section "Column State", one key per column ("0",
// "1", ...) whose value is visible (1 or 0), column number, position and width joined by "," and
// enclosed in double quotes: "1,0,0,200". Headless.
#include <QString>
#include <optional>
#include <vector>

namespace korvana::search {

inline constexpr const char* kSearchColumnStatesName = "SearchColumnStates.ini";
inline constexpr const char* kColumnStateSection = "Column State";

struct TColumnState {
  bool visible = true;
  int column = 0;
  int position = 0;
  int width = 0;
  bool operator==(const TColumnState&) const = default;
};

// "\"1,0,0,200\"".
QString ColumnStateText(const TColumnState& state);

// Writes the section anew (erased first); false when the file cannot be written.
bool SaveSearchColumnStates(const QString& iniPath, const std::vector<TColumnState>& states);

// The states to apply, in file order; nothing when the file is missing or unreadable, when the
// number of lines differs from columnCount, or when any line is not four numbers naming a column
// with a position and a width of zero or more.
std::optional<std::vector<TColumnState>> ReadSearchColumnStates(const QString& iniPath, int columnCount);

}  // namespace korvana::search
