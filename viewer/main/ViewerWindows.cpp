#include "viewer/main/ViewerWindows.h"

namespace korvana::viewer {
namespace {
TMainForm1* gMainForm1 = nullptr;
TViewerOptions* gViewerOptions = nullptr;
}  // namespace

TMainForm1* MainForm1() { return gMainForm1; }
TViewerOptions* ViewerOptions() { return gViewerOptions; }
void SetMainForm1(TMainForm1* form) { gMainForm1 = form; }
void SetViewerOptions(TViewerOptions* dialog) { gViewerOptions = dialog; }

}  // namespace korvana::viewer
