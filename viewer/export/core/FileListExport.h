#pragma once
// File-list export ("Generate File Listing"): the visible rows and columns of the file list written
// as an HTML page, a UTF-16 text (".uni"), an RTF document, a CSV file or a plain text.
//
// Headless: the window hands over an ExportTable taken from the file list, the filter index the
// user chose and the typed file name; this unit makes the file name, the text and the bytes, and
// writes them. Pure functions except WriteExportFile; GUI thread or any other.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvana::viewer {

// What is exported: the visible columns in display order and the visible rows in display order
// (rows inside collapsed folders are not part of it; rows scrolled out of view are).
struct ExportTable {
  QStringList captions;    // header captions of the visible columns
  QList<int> widths;       // their widths in pixels (RTF cell edges); missing entries count 100
  int mainColumn = 0;      // position (in captions) of the tree column that carries the levels
  struct Row {
    int level = 0;         // 0 for a row of the shown folder, 1 for a child of an expanded folder ...
    QStringList cells;     // one text per visible column; missing cells are empty
  };
  QList<Row> rows;
};

// The save dialog's filters, numbered from 1 as the dialog numbers them.
enum class ExportFilter { Html = 1, Unicode = 2, Rtf = 3, Csv = 4, Text = 5 };

// The five filter strings of the save dialog, in order ("HTML file in UTF-8 (*.htm; *.html)" ...).
// Each caption carries its mask so that a Qt file dialog can use it as a name filter.
QStringList ExportFilterCaptions();

// The filter of a dialog index (1..5); any other index is the plain text export.
ExportFilter ExportFilterFromIndex(int index);

// The file name that is written for the name the user chose. HTML: ".html" appended when the file
// name holds no "." at all, else kept. The others: the extension (from the last "." of the file
// name on) replaced by, or set to, ".uni", ".rtf", ".csv" or ".txt". Only the file name is looked
// at: a "." in a folder name is no extension.
QString ExportFileName(const QString& chosen, ExportFilter filter);

// The text export: a header line of the captions and one line per row, fields separated by
// `separator`, every line ended by CR LF. The main column's caption is followed by as many extra
// separators as the deepest row level; in the rows the main column's text is preceded by one
// separator per level of the row and followed by one per level the row lies above the deepest.
// A cell holding the separator, a double quote, CR or LF is written in double quotes with inner
// quotes doubled; captions are never quoted.
QString TextExport(const ExportTable& table, QChar separator);

// The HTML table of the rows (names escaped, so a file called "<b>&x.jpg" shows literally).
QString HtmlTableExport(const ExportTable& table);

// The fixed head of the HTML file (8 lines, each ended by CR LF).
QString HtmlHead();

// Head, table and "</body></html>" (no final line break).
QString HtmlDocument(const ExportTable& table);

// A complete RTF document holding a table of the visible columns. Pure 7-bit ASCII: characters
// outside it are written as RTF Unicode escapes (\uN?), so nothing is lost in the ASCII file.
QByteArray RtfDocument(const ExportTable& table);

// The bytes of the file for a filter, with the encoding's byte-order mark: HTML and CSV UTF-8 with
// EF BB BF, ".uni" UTF-16LE with FF FE, RTF 7-bit ASCII, TXT the system code page (UTF-8, no mark).
// listSeparator is the user's list separator (CSV only).
QByteArray ExportBytes(const ExportTable& table, ExportFilter filter, QChar listSeparator);

// How an existing file at the written name is treated.
enum class ReplaceMode {
  NeverReplace,  // the user did not confirm replacing it: an existing file (also one that appears
                 // while writing) is left as it is and the write fails
  Replace,       // the user confirmed: the file is replaced atomically
};

// Whether the user must be asked before the adjusted name is written: the name differs from the one
// the dialog asked about (or the dialog did not ask) and a file of that name exists.
bool NeedsReplaceQuestion(const QString& typed, const QString& adjusted, bool typedConfirmed);

// Writes the bytes through a temporary file in the same folder and a rename; with NeverReplace the
// rename refuses to replace an existing file. False and the reason on failure; the target is then
// untouched and no temporary file is left behind.
bool WriteExportFile(const QString& path, const QByteArray& bytes, ReplaceMode mode,
                     QString* error = nullptr);

}  // namespace korvana::viewer
