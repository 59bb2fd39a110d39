#pragma once
// The full-size window's rules without a window: the zoom steps through the preset ladder, the steps
// through the main window's lists and through the favorites, and the start flag that decides
// whether closing the window ends the program. Pure functions; any thread.
#include <QString>
#include <vector>

namespace korvana::viewer {

// What is checked in the zoom menu: a preset (5 .. 1600), "Custom:" alone, or nothing.
struct ZoomCheck {
  int preset = 0;       // the checked preset; 0 when none
  bool custom = false;  // "Custom:" checked
};

// One zoom step: to a preset (through that preset's own handler), the zoom bar moved by one, or
// nothing. endsEvent: the key or wheel turn goes no further (every preset row, "stays" included).
struct ZoomStep {
  enum Kind { None, Preset, Bar } kind = None;
  int value = 0;  // the preset, or the bar's new position
  bool endsEvent = false;
};

// FullScreenZoomInStep (in) and FullScreenZoomOutStep: the first checked item in the order 1600 ..
// 5, custom decides; a preset steps one rung (1600 in and 5 out stay), custom moves the bar by one
// within 5 .. 1600.
ZoomStep FullScreenZoomStep(const ZoomCheck& checked, int barPosition, bool in);

// One item of the main window's list in use, in view order.
struct StepEntry {
  QString path;
  bool folder = false;  // a folder of the file system (a ".zip" archive counts as a file)
  bool image = false;   // of a known image format (video formats count as unknown)
};

// A step of NextImageExecute or PreviousImageExecute through the main list.
struct ListStep {
  enum Kind {
    None,      // at the end, or nothing selected: nothing happens
    Show,      // select and show entries[index]
    Blank,     // select entries[index], blank the view and name it in status panel 2
    TurnBack,  // a folder: the selection goes back to the start item, which is shown again
  } kind = None;
  int index = -1;        // the item selected afterwards
  int currentNode = -1;  // what CurrentNode becomes; keep is set when it stays as it was
  bool keepCurrentNode = false;
};
ListStep StepThroughList(const std::vector<StepEntry>& entries, int start, bool next);

// A step through the favorites: the index of the entry to show, or -1 at either end.
int StepThroughFavorites(int count, int current, bool next);

// The program start as the full-size window's leaving rules see it: fixed once at start.
struct StartExitRule {
  // Closing the full-size window ends the program: a start with exactly one argument that is not
  // "/portable" while "Full Screen and Exit Viewer" was on when the start read it.
  bool exitWithFullSize = false;
};
StartExitRule StartExitRuleFor(const std::vector<QString>& arguments, bool fullScreenAndExitOnAtStart);

}  // namespace korvana::viewer
