#include "viewer/fullsize/core/FullSizeSteps.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

#include "platform/imageview/ZoomMath.h"

namespace korvana::viewer {

ZoomStep FullScreenZoomStep(const ZoomCheck& checked, int barPosition, bool in) {
  ZoomStep step;
  const auto& ladder = kZoomLadder;
  const auto at = std::find(ladder.begin(), ladder.end(), checked.preset);
  if (checked.preset != 0 && at != ladder.end()) {
    const auto i = at - ladder.begin();
    step.kind = ZoomStep::Preset;
    step.endsEvent = true;
    if (in) step.value = i + 1 < qsizetype(ladder.size()) ? ladder[i + 1] : ladder[i];
    else step.value = i > 0 ? ladder[i - 1] : ladder[i];
    return step;
  }
  if (checked.custom) {
    step.kind = ZoomStep::Bar;
    step.value = std::clamp(barPosition + (in ? 1 : -1), 5, 1600);
  }
  return step;
}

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

StartExitRule StartExitRuleFor(const std::vector<QString>& arguments, bool fullScreenAndExitOnAtStart) {
  StartExitRule rule;
  rule.exitWithFullSize =
      fullScreenAndExitOnAtStart && arguments.size() == 1 && arguments.front() != QLatin1String("/portable");
  return rule;
}

}  // namespace korvana::viewer
