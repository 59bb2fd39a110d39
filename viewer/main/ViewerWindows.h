#pragma once
// The Viewer's windows are singletons owned by the program body (or by a test); windows reach each
// other through these accessors. Set once, on the GUI thread, right after each window is created.
namespace korvana::viewer {

class TMainForm1;
class TViewerOptions;

TMainForm1* MainForm1();
TViewerOptions* ViewerOptions();
void SetMainForm1(TMainForm1* form);
void SetViewerOptions(TViewerOptions* dialog);

}  // namespace korvana::viewer
