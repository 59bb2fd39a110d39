#include "viewer/fullsize/core/FullSizeSteps.h"

#include <QFileInfo>

namespace korvana::viewer {

ListStep StepThroughList(const std::vector<StepEntry>& entries, int start, bool next) {
  ListStep step;
  const int count = int(entries.size());
  if (start < 0 || start >= count) return step;
  if (next ? start == count - 1 : start == 0) return step;
  const int to = next ? start + 1 : start - 1;
  const StepEntry& e = entries[size_t(to)];
  const bool zip = QFileInfo(e.path).suffix().toLower() == QLatin1String("zip");
  if (e.folder && !zip) {
    step.kind = ListStep::TurnBack;
    step.index = start;
    step.currentNode = start;
    return step;
  }
  step.index = to;
  step.kind = e.image && !zip ? ListStep::Show : ListStep::Blank;
  if (zip) step.keepCurrentNode = true;
  else step.currentNode = to;
  return step;
}

int StepThroughFavorites(int count, int current, bool next) {
  if (next) return current + 1 < count ? current + 1 : -1;
  return current > 0 && current - 1 < count ? current - 1 : -1;
}

}  // namespace korvana::viewer
