#pragma once
// The keys of "Viewer.ini" (section "ViewerOptions") that the main window reads and writes itself,
// beside the options store, and the window-size rules that depend on them. Headless.
//
// The direct reads compare texts exactly: only "TRUE" and "FALSE" count, and each comparison has its
// own meaning for a missing key (see TStartKeys). Integers are decimal; a value that is not a number
// counts as missing, so one bad value never stops the keys after it from being read.
#include <QString>
#include <optional>

namespace korvana {
class TIniFileStorage;
}

namespace korvana::viewer {

inline constexpr const char* kViewerIniName = "Viewer.ini";
inline constexpr const char* kViewerOptionsSection = "ViewerOptions";

inline constexpr const char* kRootFolderKey = "RootFolder_ItemIndex";
inline constexpr const char* kFilterIndexKey = "FilterComboBox_ItemIndex";
inline constexpr const char* kCustomFilterKey = "CustomFilter";
inline constexpr const char* kLaunchAsMaximizedKey = "LaunchAsMaximized_Checked";
inline constexpr const char* kRememberSizeKey = "RememberPreviewThumbviewSize_Checked";
inline constexpr const char* kTabWidthKey = "PreviewThumbviewSize_Width";
inline constexpr const char* kStartInThumbviewKey = "StartinThumbview_Checked";
inline constexpr const char* kStartInExpandedViewKey = "StartinExpandedView_Checked";
inline constexpr const char* kFullScreenAndExitKey = "FullScreenandExitViewerWhenStartingWithImage_Checked";

// Reads as the options file's direct reads do: the stored text, or defaultText when the key is
// missing, compared exactly with expected.
bool KeyReads(const TIniFileStorage& ini, const char* key, const char* expected, const char* defaultText);

// The integer of a key; nothing when the key is missing or its value is not a decimal number (an
// empty value reads 0).
std::optional<int> KeyInteger(const TIniFileStorage& ini, const char* key);

// The eight keys that the show handler reads.
struct TStartKeys {
  int rootFolder = 0;                 // missing: 0 (desktop)
  int filterIndex = 1;                // missing: 1 ("All Known Image Formats")
  bool normalBranch = true;           // LaunchAsMaximized reads "FALSE" (missing: yes)
  bool maximizedBranch = true;        // LaunchAsMaximized reads "TRUE" (missing: yes)
  bool rememberFalse = true;          // RememberPreviewThumbviewSize reads "FALSE" (missing: yes)
  bool rememberTrue = true;           // ... reads "TRUE" (missing: yes)
  std::optional<int> storedTabWidth;  // PreviewThumbviewSize_Width; missing: the half-window value
  bool startInThumbview = false;      // reads "TRUE" (missing: no)
  bool startInExpandedView = false;   // reads "TRUE" (missing: no)
  bool fullScreenAndExit = true;      // reads "TRUE" (missing: yes)
};
TStartKeys ReadStartKeys(const TIniFileStorage& ini);
// Reads the file (a missing or unreadable one reads as empty).
TStartKeys ReadStartKeysFromFile(const QString& viewerIniPath);

// value / 2 rounded to the nearest integer, a half to the even neighbour.
int HalfRoundedEven(int value);

// TabControl1's width in a maximized window when the width is not remembered: by the screen width
// (1024: 524; 1152: 646; 1280, 1400, 1440: minus 510; 1600: minus 512; 1680, 1920, 2048, 2560:
// minus 508), otherwise half the screen width.
int MaximizedTabWidth(int screenWidth);

// Result of the window-size step of the show handler. Both branches may run (normal first); the
// later one wins. Nothing set: a value that neither branch accepts leaves state and width alone.
struct TWindowSizePlan {
  std::optional<bool> maximized;
  std::optional<int> tabWidth;
};
TWindowSizePlan PlanWindowSize(const TStartKeys& keys, int windowWidth, int screenWidth);

// The width TabControl1 takes on a resize, or nothing when it keeps its width. rememberFalse and
// rememberTrue are the two readings of "RememberPreviewThumbviewSize_Checked" (a missing key makes
// both true).
std::optional<int> ResizeTabWidth(bool rememberFalse, bool rememberTrue, bool normalState, bool expanded,
                                  int windowWidth, int clientWidth);

// The destruction handler's writes: "FilterComboBox_ItemIndex"; "CustomFilter" when the index is 0;
// "PreviewThumbviewSize_Width" when "RememberPreviewThumbviewSize_Checked" reads "TRUE" (missing:
// "TRUE"). Every other key and line of the file stays; an existing file keeps its encoding. False
// when the file could not be written or is read-only (then it is left as it is).
bool SaveMainWindowKeys(const QString& viewerIniPath, int filterIndex, const QString& customFilter, int tabWidth);

}  // namespace korvana::viewer
