#pragma once
// The Viewer's file filters: the table of 29 rows chosen in the filter menu, the mask syntax and the
// per-item test that the file list and the thumbnail list apply. Headless; any thread.
//
// Mask syntax: the mask is upper-cased and split at every "|" as a delimited text in its non-strict
// form: blanks (space and control characters) around an entry are dropped, a blank inside the text
// also ends an entry, "||" and a trailing "|" give an empty entry, an entry that begins with a
// double quote runs to the closing quote ("" inside stands for one quote), and a NUL ends the text.
// When the upper-cased mask begins with "*", every entry is compared with "*" and the file's
// extension, else with the bare extension. The extension is the part of the file name from its last
// "." on, dot included, empty without a dot.
#include <QSet>
#include <QString>
#include <QStringList>

namespace korvana::viewer {

inline constexpr int kFilterCount = 29;
inline constexpr int kCustomFilterRow = 0;
inline constexpr int kKnownFormatsRow = 1;
inline constexpr const char* kDefaultCustomMask = "*.JPG|*.JPEG|*.JPE|*.GIF|*.TIF|*.TIFF|*.PNG|*.PSD|*.JP2";
inline constexpr const char* kEditFilterHint = "Enter filter mask. Note: Filter must be started with * or .";
inline constexpr const char* kFilterBarCaption = "  Use Filter";

struct TFilterRow {
  const char* caption;  // the menu item's caption
  QString mask;         // empty for row 0, whose mask is the custom mask
};

// Row 0 to 28; nullptr outside.
const TFilterRow* FilterRow(int row);
// "FilterPopupMenuFilter1" for row 0 ... "FilterPopupMenuFilter29" for row 28.
QString FilterMenuItemName(int row);
// The 89 entries of "All Known Image Formats" joined by "|".
QString KnownFormatsMask();
// The 36 camera-raw entries of row 27 joined by "|".
QString CameraRawMask();

// The entries of a mask, upper-cased, as the delimited-text split makes them.
QStringList SplitMaskEntries(const QString& mask);

// ".jpg" for "/a/b/photo.jpg", "" for "/a/b/photo"; only the last path component counts.
QString FileExtension(const QString& parseName);

// A mask made ready for testing many names: split once, entries kept in a set.
class TExtensionMask {
 public:
  TExtensionMask() = default;
  explicit TExtensionMask(const QString& mask);

  const QString& Text() const { return text_; }
  bool StarForm() const { return star_; }
  const QStringList& Entries() const { return entries_; }
  // The comparison key of a path: its upper-cased extension, after "*" in the star form.
  QString Key(const QString& parseName) const;
  // Whether a file (not a folder) of this path is listed.
  bool Allows(const QString& parseName) const;

 private:
  QString text_;
  bool star_ = false;
  QStringList entries_;
  QSet<QString> set_;
};

// The list's per-item test (ObjAllowed): folders stay, other items only when an entry matches.
struct TEnumTestResult {
  bool allowAsChild = true;
  bool objAllowed = false;  // the extension test's outcome; unchanged (false) for folders
  bool tested = false;      // the extension test ran (the item is no folder)
};
// isControlPanel: the item is the Control Panel or one of its child folders; it is always left out.
TEnumTestResult TestListItem(const TExtensionMask& mask, const QString& parseName, bool isFolder,
                             bool isControlPanel, bool allowOnEntry = true);

}  // namespace korvana::viewer
