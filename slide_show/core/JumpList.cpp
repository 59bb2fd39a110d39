#include "slide_show/core/JumpList.h"

#include <algorithm>

namespace korvana::carovex {

int JumpOpeningRow(int index, const QString& changeDirection, int count, bool pictureShown) {
  if (count <= 0) return -1;
  if (index < 0 || index >= count) return 0;  // nothing prepared yet (or a stale position)
  if (!pictureShown) return index;             // the prepared entry is the first to be shown
  if (changeDirection == QLatin1String("Up")) return index + 1 < count ? index + 1 : 0;
  return index > 0 ? index - 1 : count - 1;
}

int FindEntry(const QStringList& entries, const QString& text, int from) {
  for (int i = std::max(0, from); i < entries.size(); ++i) {
    const QString& e = entries.at(i);
    if (text.isEmpty() ? !e.isEmpty() : e.contains(text, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

int JumpIndex(int row, bool forward, int count) {
  if (count <= 0) return -1;
  // StepIndex moves from Index one place in the direction and wraps at the ends.
  // Backward from count the step reaches the last row without counting as a wrap.
  return forward ? row - 1 : row + 1;
}

}  // namespace korvana::carovex
