#pragma once
// The associations as the Linux desktop sees them, beside the registry store that no file manager
// reads: the Viewer's desktop entry (with the MIME types of the registered extensions and an icon)
// in $XDG_DATA_HOME/applications/, and the Viewer as the default application of those types in
// $XDG_CONFIG_HOME/mimeapps.list (the XDG MIME-apps file, a key file with LF line ends).
//
// mimeapps.list keeps, as the registry keeps "Korvana.bak", the default that a type had before the
// Viewer took it, in a group of its own beside "[Default Applications]":
//   [Default Applications]
//   image/jpeg=korvana-viewer.desktop;
//   [X-Korvana Previous Defaults]
//   image/jpeg=org.gnome.eog.desktop;
// Releasing a type puts that previous value back (or removes the type's default when there was
// none) only while the default still names the Viewer's entry; a default that another program set
// since is left alone. Every other line of the file keeps its text. Files are replaced atomically.
//
// File managers and xdg-mime read these files afresh (GIO watches them), so no notice is needed.
// Headless (Qt Core only); not thread-safe.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvana {

inline constexpr char kViewerDesktopId[] = "korvana-viewer.desktop";
inline constexpr char kViewerIconName[] = "korvana-viewer";
inline constexpr char kDefaultApplicationsGroup[] = "Default Applications";
inline constexpr char kPreviousDefaultsGroup[] = "X-Korvana Previous Defaults";

struct DesktopPlaces {
  QString applicationsFolder;  // $XDG_DATA_HOME/applications
  QString iconFolder;          // $XDG_DATA_HOME/icons/hicolor/scalable/apps
  QString mimeAppsList;        // $XDG_CONFIG_HOME/mimeapps.list
};

// The places of this user ($XDG_DATA_HOME and $XDG_CONFIG_HOME, else ~/.local/share and ~/.config).
DesktopPlaces UserDesktopPlaces();

// The MIME types that the shared-mime-info database gives files with this extension (lower case,
// with its dot). Where the database names several, the image types among them are kept (".vst" is
// a Visio template and a TGA picture: only "image/x-tga"). Empty where the database does not know
// the extension: such files are not told apart by the desktop, so they get no desktop association.
QStringList MimeTypesForExtension(const QString& extension);
// The types of several extensions, each once, in first-seen order.
QStringList MimeTypesForExtensions(const QStringList& extensions);

// A path as one argument of a desktop entry's Exec key: in double quotes, with the quoting and
// string escapes of the Desktop Entry format and "%" doubled. Empty for a path with a line break.
QString DesktopExecArgument(const QString& path);
// A path as a plain string value (TryExec): "\" escaped. Empty for a path with a line break.
QString DesktopStringValue(const QString& path);

// A desktop entry from one of the suite's templates (desktop/*.desktop.in): "@EXEC@" becomes the
// quoted program path, "@TRYEXEC@" the plain one; a "MimeType" line with mimeTypes is added when
// there are any. Empty when the path cannot be written into an entry.
QString DesktopEntryFromTemplate(const QString& templateText, const QString& programPath, const QStringList& mimeTypes);

// The new text of mimeapps.list: desktopId becomes the default of every type in take (the former
// default goes into the previous-defaults group unless it already is desktopId, so a second take
// keeps the first one's backup), then every type in release gets its previous default back while
// its default is still desktopId, and loses its backup entry in any case.
QString UpdateMimeAppsList(const QString& text, const QString& desktopId, const QStringList& take,
                           const QStringList& release);

// The Viewer's template and icon, built into the program.
QString ViewerDesktopTemplate();
QByteArray ViewerIconSvg();

// Installs the Viewer's desktop entry (MIME types = registeredTypes) and icon, and updates
// mimeapps.list with take and release. False with a reason on the first file that cannot be written.
bool SyncDesktopAssociations(const DesktopPlaces& places, const QString& viewerPath, const QStringList& registeredTypes,
                             const QStringList& take, const QStringList& release, QString* error = nullptr);

struct AssociationContext;
struct AssociationChange;

// The desktop's side of one run, for AssociationContext::desktop: a registration takes the MIME
// types of its extensions; an unregistration releases those that no registered extension still
// has. The entry lists the types of every extension registered now. Runs of several processes take
// turns on a lock file beside mimeapps.list ("mimeapps.list.korvana-lock", gone after the run).
bool ApplyDesktopAssociations(const AssociationContext& context, const AssociationChange& change,
                              const QString& viewerPath, const DesktopPlaces& places, QString* error = nullptr);

}  // namespace korvana
