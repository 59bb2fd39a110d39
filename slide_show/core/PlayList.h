#pragma once
// The player's play list and its navigation state machine: the order modes, the step to the next
// entry in either direction, next / previous / skip / back-to-start, the resume position and the
// position text. Headless (Qt Core); the window owns one PlayState and calls these on its GUI thread.
//
// An entry is a full path or a CustomShowEntry line; its path is the text before the first "|".
#include <QString>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <random>

namespace korvana::carovex {

enum class OrderMode { Turn, Random, Shuffle, Reverse };

struct PlayState {
  QStringList Pictures;               // the play order
  QStringList OriginalPicturesOrder;  // as scanned and sorted, or as applied from the custom list
  int Index = -1;                     // the prepared entry; -1: nothing prepared yet
  bool LoadNextImageOk = true;        // forward
  QString ChangeDirection;            // "Down" forward, "Up" backward, empty before the first choice
  bool LastImage = false;             // a step wrapped while "Non Stop" was off
  QString ShownImage;                 // path on the display
  QString LoadedImage;                // path prepared
  QString FullImageNameBeforeSplit;   // entry prepared
};

// The 86 masks of a folder scan, separated by ";".
QString PictureMask();

// The path of an entry.
QString EntryPath(const QString& entry);

// Sorts with the locale's case-insensitive comparison.
void SortPictures(QStringList& list);

// Exchanges entry i with i + r, r uniform in 0 .. n - i - 1.
void ShuffleList(QStringList& list, std::mt19937& rng);
void ReverseList(QStringList& list);

// Rebuilds Pictures from OriginalPicturesOrder for the mode (when the original list exists); Index
// stays.
void ApplyOrderMode(PlayState& s, OrderMode mode, std::mt19937& rng);

// The step of PreloadNextImage: moves Index, sets LastImage on a wrap while nonStop is off, and fills
// LoadedImage and FullImageNameBeforeSplit. An empty list clears LoadedImage and returns false.
// Random draws again (a bounded number of times) while the entry names the shown picture.
bool StepIndex(PlayState& s, OrderMode mode, bool nonStop, std::mt19937& rng);

// What the window must do for a navigation command.
struct NavResult {
  int preloads = 0;        // PreloadNextImage calls to make, in order, before the click
  bool click = false;      // PicShowClick afterwards
};

// Next: forward; after a backward run, two steps reach the entry after the shown one.
NavResult Next(PlayState& s);
// Previous. With allowDirectionChange the show turns backward; otherwise it keeps going forward and
// the prepared entry becomes the one before the shown one. A list of one entry does nothing.
NavResult Previous(PlayState& s, bool allowDirectionChange, bool showRunning);
// Skip n on the previous (negative n) or next (positive n) side; the Index is moved into the list.
NavResult Skip(PlayState& s, int n, bool allowDirectionChange, bool showRunning);
// Back to start: Index before the first entry in the current direction; one preload.
NavResult BackToStart(PlayState& s);

// The tick's first step: when LastImage is set, clears it and moves Index so that the next start
// begins with the prepared wrap; true when the show must stop instead of showing.
bool ConsumeLastImage(PlayState& s);

// "Index" as stored: the entry on screen less one, so a start that steps once shows it again. With an
// empty list -1.
int ResumeIndexToStore(const PlayState& s);
// A stored "Index" made safe for the list: clamped into -1 .. n - 2 (-1 for an empty list).
int ClampStoredIndex(int stored, int count);

// The "List Only" items: "ListOnlyNewest1" ... "ListOnlyNewest60" (created within the last n
// seconds) and "ListOnlyLast1" ... "ListOnlyLast60" (modified); in menu order.
struct ListOnlyItem {
  const char* name;
  bool created;  // "List Only (Created Today)", else "List Only (Modified Today)"
  int seconds;
};
const QList<ListOnlyItem>& ListOnlyItems();

// "(Index + 1) / n" for Turn and Random, the place of the shown entry in the original order for
// Shuffle and Reverse.
QString PositionInfo(const PlayState& s, OrderMode mode, int shownIndex);

}  // namespace korvana::carovex
