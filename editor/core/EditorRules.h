#pragma once
// The Editor's rules without windows: command-line and hand-off paths, the open and save filters,
// the zoom list, the option keys of "Editor.ini" in their file order with their built-in values, new
// document names, the page texts of the page strip and the fit caption. Qt Core only.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvana::editor {

inline constexpr const char* kAppTitle = "Korvana Editor";
inline constexpr const char* kExeName = "Editor.exe";
inline constexpr const char* kIniFile = "Editor.ini";
inline constexpr const char* kSection = "Editor Options";

// The known-format test of the hand-off readers: a readable image extension, never a video.
bool IsRecognisedImage(const QString& path);
// Whether the command line asks for portable mode: exactly one argument, "/portable".
bool IsPortableCommandLine(const QStringList& args);

// Open dialog: description and masks per row, "All Known Image Formats" first.
struct FileFilter {
  QString description;
  QString masks;  // "*.a;*.b"
};
const QList<FileFilter>& OpenFilters();
const QList<FileFilter>& SaveFilters();   // index 1 is the first row
inline constexpr int kLayersSaveFilter = 16;  // "ImageEn Layers (*.ien)"
// A Qt file-dialog filter text ("Description (*.a *.b)") of the rows.
QStringList QtFilterTexts(const QList<FileFilter>& filters);
// The save filter Save As preselects for a single image of extension ext (lower case, with or without
// the dot); previous when the extension is not in the table.
int PreselectSaveFilter(const QString& ext, int previous);
// The same for a multi-page document: 1 for ".tif"/".tiff", 2 for ".gif", else previous.
int PreselectMultiPageSaveFilter(const QString& ext, int previous);
// Index of the filter row whose masks hold the file's extension (1-based), 0 when none.
int SaveFilterOfPath(const QString& path);

// The zoom list: "Fit", "25", ... "1600".
const QStringList& ZoomListItems();
inline constexpr int kZoomFitIndex = 0;
inline constexpr int kZoom100Index = 4;
// The track-bar position (tenths of a percent) an entry sets: its number x 10, 100 when not a number.
int ZoomEntryTrackPosition(const QString& entry);

// An input box's answer as a whole number: `empty` for an empty answer or Cancel (nullopt), 0 for text
// that is not a number.
int WholeNumberAnswer(const std::optional<QString>& answer, int empty);

// "New" + number.
QString NewDocumentName(int number);
// The caption after Fit on Screen: the zoom cut to a whole number without padding.
QString FitCaption(const QString& path, QSize size, double zoomPercent);

// The page strip's texts.
QString PageTopText(int index);
QString PageInfoText(QSize size);
// The GIF delay (hundredths) of a frame delay in milliseconds.
int GifDelayOfMs(int ms);
// Whether a page at index may move by delta in a strip of count pages (no move outside the strip).
bool CanMovePage(int index, int delta, int count);

// An option of the dialog with its key in "Editor.ini".
enum class OptionKind { Check, Text, Colour, Index, Number };
struct OptionKey {
  const char* control;     // object name of the control
  const char* key;         // key in "Editor.ini"
  OptionKind kind;
  const char* builtIn;     // the built-in value as the file holds it
};
// The 25 option keys in the order they are written and read.
const QList<OptionKey>& OptionKeys();
// The twenty selection-ratio keys the frame keeps, in their order.
const QStringList& SelectionRatioKeys();

// The zoom filter names in the options' list order.
const QStringList& ZoomFilterNames();

}  // namespace korvana::editor
