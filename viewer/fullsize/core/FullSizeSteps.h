#pragma once
// The full-size window's steps through the main window's lists and through the favorites, without
// a window. Pure functions; any thread.
#include <QString>
#include <vector>

namespace korvana::viewer {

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

}  // namespace korvana::viewer
