#include "shared/core/ProcessList.h"

#include "platform/sys/ProcessList.h"

namespace korvana {

bool IsProcessRunning(const QString& exeName) { return IsProcessRunningName(exeName); }

}  // namespace korvana
