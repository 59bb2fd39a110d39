#include "platform/shell/ColumnLayout.h"

#include <utility>

namespace korvana::shell {

bool MoveColumnSetting(std::vector<TColumnSetting>& settings, int position, int delta) {
  const int n = static_cast<int>(settings.size());
  const int target = position + delta;
  if (position < 0 || position >= n || target < 0 || target >= n || delta == 0) return false;
  // The names column keeps the first place.
  if (settings[static_cast<size_t>(position)].column == 0 || settings[static_cast<size_t>(target)].column == 0) return false;
  std::swap(settings[static_cast<size_t>(position)], settings[static_cast<size_t>(target)]);
  return true;
}

bool SetColumnVisible(std::vector<TColumnSetting>& settings, int position, bool visible) {
  if (position < 0 || position >= static_cast<int>(settings.size())) return false;
  TColumnSetting& s = settings[static_cast<size_t>(position)];
  if (s.column == 0 && !visible) return false;
  s.visible = visible;
  return true;
}

}  // namespace korvana::shell
