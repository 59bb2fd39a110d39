// Members of TMainForm1 that belong to this feature folder.
#include "viewer/main/MainForm.h"

namespace korvana::viewer {

void TMainForm1::BuildPreview() {}

}  // namespace korvana::viewer
