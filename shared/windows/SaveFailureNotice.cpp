#include "shared/windows/SaveFailureNotice.h"

#include "platform/ui/MessageBox.h"
#include "shared/core/SettingsSave.h"

namespace korvana {

void TellSaveFailed(QWidget* parent, const QString& path) {
  if (FirstSaveFailure(path)) ShowWarning(parent, SaveFailedText(path));
}

}  // namespace korvana
