#pragma once
// Texts and tables of the Viewer's browsing views: status-bar texts, the incremental-search compare,
// the thumbnail list's view styles, sort items and size menus, and the folder-shortcut bar's rules.
// Headless; any thread.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace korvana::viewer {

// ---- status bar ----

// Panel 0: "Selected: 0 (0 KB)" for no selection, else "Selected: " + count + " (" + size text + ")".
QString SelectedStatusText(int count, std::int64_t bytes);
// Panel 0 while the file list is empty: "Selected: " + count + " (0 KB)".
QString SelectedEmptyListText(int count);
// Panel 1: "Total Objects: " + objects, and " (" + directorySize + ")" unless special is set.
QString TotalObjectsText(const QString& objects, const QString& directorySize, bool special);

// Compares the first n characters of a and b without regard to letter case: 0 when equal, negative
// when a sorts first, positive otherwise. A text shorter than n takes part with its full length.
int StrLICompBounded(const QString& a, const QString& b, int n);

// ".avi", ".mpg", ".mpeg" or ".wmv" in any letter case: the file list's Enter opens the video window.
bool IsVideoFileForEnter(const QString& path);

// ---- thumbnail view styles ----

inline constexpr int kViewStyleCount = 8;
inline constexpr int kThumbnailsStyle = 4;
struct TViewStyleRow {
  int index;
  const char* caption;    // "Icon"
  const char* comboItem;  // "elsIcon"
  const char* baseName;   // "ViewStyleIcon": menu items are baseName + "1", "2", "3"
};
const std::vector<TViewStyleRow>& ViewStyleRows();
QStringList ViewStyleComboItems();

// ---- sort items ----

struct TSortRow {
  int column;             // 0 name, 1 size, 3 date modified
  bool ascending;
  const char* caption;    // "Name Ascending" (sort popup)
  const char* shortName;  // "Name" (View menu and context menu)
  const char* baseName;   // "NameAscending": items baseName + "1", "2", "3"
};
const std::vector<TSortRow>& SortRows();

// ---- thumbnail sizes ----

inline constexpr int kThumbTrackMin = 6;
inline constexpr int kThumbTrackMax = 60;
struct TPredefinedSize {
  const char* caption;  // "60 X 70"
  const char* name;     // "N60X701"
  int width;
  int height;
};
const std::vector<TPredefinedSize>& PredefinedSizes();

struct TSizeItem {
  int value;     // pixels
  QString name;  // "N601", "N2002" (width) or "N602", "N2003" (height)
};
struct TSizeGroup {
  QString caption;  // "60-100"
  bool separatorBefore = false;
  std::vector<TSizeItem> items;
};
// The groups of the "Width" submenu (height = false) or of the "Height" submenu.
std::vector<TSizeGroup> SizeGroups(bool height);
// "W X H" from the two pixel values, as the size tool button shows it.
QString ThumbSizeButtonCaption(int width, int height);

// ---- folder-shortcut bar ----

inline constexpr int kMaxShortcutButtons = 20;
inline constexpr int kShortcutBarSmallHeight = 28;
inline constexpr int kShortcutBarLargeHeight = 84;
// The height the bar gets after a removal: 28 when fewer than 5 buttons remain, else unchanged.
int ShortcutBarHeightAfterRemoval(int remaining, int currentHeight);
// The 20 captions of the remove popup: "n. " + caption for existing buttons, "n." beyond.
QStringList RemovePopupCaptions(const QStringList& buttonCaptions);
// The 20 captions the remove popup gets back after a removal: "1." .. "20.".
QStringList PlainRemovePopupCaptions();

}  // namespace korvana::viewer
