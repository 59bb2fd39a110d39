#pragma once
// Dellomar's rules without a window: what an entry's path is, which entries the list keeps, the order
// of files added through the dialog, the captions, the command states, which image windows a monitor
// count shows, the add dialog's filter and the keys of "Dellomar.ini". Headless (Qt Core); any thread.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

namespace korvana {
class TIniFileStorage;
}

namespace korvana::dellomar {

inline constexpr const char* kAppTitle = "Korvana Dellomar";
inline constexpr const char* kExeName = "Dellomar.exe";
inline constexpr const char* kHandOffFile = "DellomarFiles.txt";
inline constexpr const char* kIniFile = "Dellomar.ini";
inline constexpr const char* kSection = "Dellomar Options";
inline constexpr int kImageWindowCount = 5;
inline constexpr int kOpenWithCount = 9;

// The path of a list entry: the text before the first "|" of a custom-show line, else the entry.
QString EntryPath(const QString& entry);
// Entries the list drops at once: ".avi", ".mpg", ".mpeg" and ".wmv" by the extension of the final
// path component, in any letter case.
bool IsVideoEntry(const QString& entry);
// A path the list accepts from drops, hand-offs and the command line: a format the imaging layer reads.
bool IsRecognisedImage(const QString& path);

// The order in which files chosen together in the add dialog are appended: ascending by the
// lower-case full path, compared by UTF-16 code units; files with the same key keep their order.
QStringList SortDialogFiles(const QStringList& files);

// "Korvana Dellomar" for an empty list, else "Korvana Dellomar - i / n" with i the caret index + 1,
// or 0 when nothing is selected.
QString CounterCaption(int caretIndex, int count, bool anySelected);

// The image windows (1 to 5) that a load fills for a number of monitors: 1 for one or two monitors,
// then one more for each further monitor, at most five.
QList<int> WindowsForMonitorCount(int monitors);

// The "1st Monitor" size: 800 x 600 scaled by ppi / 96 as MulDiv does.
QSize FirstMonitorSize(int ppi);

// The add dialog's filter text: label and patterns alternating with "|".
QString AddDialogFilter();
inline constexpr const char* kVflFilter = "Favorites (*.VFL)|*.VFL";

// Enabled states of the list commands, kept in step with the list's content and selection.
struct CommandStates {
  bool clearSelection = false;
  bool moveButtons = false;
  bool clearAll = false;
  bool selectAll = false;
  bool browseAll = false;
  bool browseAllChecked = false;
  bool reload = false;
  bool saveFavorites = false;
  bool editor = false;
  bool search = false;
};
// After every change of the list's content. With an empty list the caller also shrinks the window
// back and hides the thumbnail pane.
void UpdateListActions(CommandStates* states, int count, int selectedCount);
// At the start of every list click and after "Select All".
void UpdateSelectionActions(CommandStates* states, int selectedCount, bool browseAllDown);

// Geometry fields of one image window; 0 until set. Outer bounds in screen pixels.
struct WindowGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;  // before full screen; not stored
};
using WindowGeometries = std::array<WindowGeometry, kImageWindowCount>;

// "Form1Width", "Form1Height", "Form1Left", "Form1Top", ... "Form5Top": the order they are written.
QStringList GeometryKeys();
void WriteGeometries(TIniFileStorage& storage, const WindowGeometries& geometries);
// A missing or unreadable key keeps the field.
void ReadGeometries(const TIniFileStorage& storage, WindowGeometries* geometries);

struct OpenWithItemState {
  QString caption;  // "1." ... "9." until named
  bool enabled = false;
};
using OpenWithStates = std::array<OpenWithItemState, kOpenWithCount>;
OpenWithStates DefaultOpenWithStates();
// For n = 1 to 9: "OpenWithProgramN_Caption", then "OpenWithProgramN_Enabled".
void WriteOpenWithStates(TIniFileStorage& storage, const OpenWithStates& states);
void ReadOpenWithStates(const TIniFileStorage& storage, OpenWithStates* states);

// The options dialog's keys.
inline constexpr const char* kUseCmsKey = "UseColorManagementSystem_Checked";
inline constexpr const char* kMouseInteractKey = "MouseInteractForPreview_ItemIndex";
inline constexpr const char* kStyleKey = "StyleComboBox_ItemIndex";

}  // namespace korvana::dellomar
