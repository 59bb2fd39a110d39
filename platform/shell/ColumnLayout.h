#pragma once
// Column layout of a shell list as the column-settings dialog edits it: the columns in display
// order, each shown or hidden, with its width. Headless.
#include <QString>
#include <vector>

namespace korvana::shell {

struct TColumnSetting {
  int column = 0;  // logical index
  QString caption;
  bool visible = true;
  int width = 100;
  bool operator==(const TColumnSetting&) const = default;
};

// Moves the entry at position by delta (-1 up, +1 down); false when it cannot move. The first
// column (the names) stays first and always visible.
bool MoveColumnSetting(std::vector<TColumnSetting>& settings, int position, int delta);
// Sets visibility; refused (false) for the names column.
bool SetColumnVisible(std::vector<TColumnSetting>& settings, int position, bool visible);

}  // namespace korvana::shell
