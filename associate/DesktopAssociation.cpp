#include "associate/DesktopAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMimeDatabase>

#include "associate/Association.h"
#include "associate/FileRegGroups.h"
#include "platform/ini/IniDocument.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/text/TextCodec.h"

namespace korvana {
namespace {

bool HasLineBreak(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

// The first desktop id of a "a.desktop;b.desktop;" list.
QString FirstDesktopId(const QString& value) { return value.section(u';', 0, 0).trimmed(); }

QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

DesktopPlaces UserDesktopPlaces() {
  const QString data = LocalAppDataFolder();
  return {data + QStringLiteral("/applications"), data + QStringLiteral("/icons/hicolor/scalable/apps"),
          RoamingAppDataFolder() + QStringLiteral("/mimeapps.list")};
}

QStringList MimeTypesForExtension(const QString& extension) {
  static const QMimeDatabase db;
  QStringList all, images;
  for (const QMimeType& type : db.mimeTypesForFileName(QStringLiteral("x") + extension)) {
    // Only types whose own patterns name the extension: not ones that merely match a longer glob.
    if (!type.globPatterns().contains(QStringLiteral("*") + extension, Qt::CaseInsensitive)) continue;
    all << type.name();
    if (type.name().startsWith(QStringLiteral("image/"))) images << type.name();
  }
  return images.isEmpty() ? all : images;
}

QStringList MimeTypesForExtensions(const QStringList& extensions) {
  QStringList types;
  for (const QString& extension : extensions)
    for (const QString& type : MimeTypesForExtension(extension))
      if (!types.contains(type)) types << type;
  return types;
}

QString DesktopExecArgument(const QString& path) {
  if (path.isEmpty() || HasLineBreak(path)) return {};
  // Inside double quotes the Exec format escapes ", `, $ and \ with a backslash; the key's value as a
  // whole then has "\" escaped once more as every string value has.
  QString quoted;
  for (const QChar c : path) {
    if (c == u'"' || c == u'`' || c == u'$') quoted += u'\\';
    if (c == u'\\') quoted += QStringLiteral("\\");
    quoted += c;
  }
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'%', QStringLiteral("%%"));
  return u'"' + quoted + u'"';
}

QString DesktopStringValue(const QString& path) {
  if (path.isEmpty() || HasLineBreak(path)) return {};
  QString value = path;
  value.replace(u'\\', QStringLiteral("\\\\"));
  return value;
}

QString DesktopEntryFromTemplate(const QString& templateText, const QString& programPath, const QStringList& mimeTypes) {
  const QString exec = DesktopExecArgument(programPath);
  const QString tryExec = DesktopStringValue(programPath);
  if (exec.isEmpty() || tryExec.isEmpty()) return {};
  QString text = templateText;
  text.replace(QStringLiteral("@EXEC@"), exec);
  text.replace(QStringLiteral("@TRYEXEC@"), tryExec);
  if (!text.endsWith(u'\n')) text += u'\n';
  if (!mimeTypes.isEmpty()) text += QStringLiteral("MimeType=") + mimeTypes.join(u';') + u';' + u'\n';
  return text;
}

QString UpdateMimeAppsList(const QString& text, const QString& desktopId, const QStringList& take,
                           const QStringList& release) {
  IniDocument doc(text);
  const QString defaults = QString::fromLatin1(kDefaultApplicationsGroup);
  const QString previous = QString::fromLatin1(kPreviousDefaultsGroup);
  const QString ours = desktopId + u';';
  for (const QString& type : take) {
    const QString current = doc.Value(defaults, type).value_or(QString());
    if (FirstDesktopId(current) != desktopId) doc.SetValue(previous, type, current);
    doc.SetValue(defaults, type, ours);
  }
  for (const QString& type : release) {
    const std::optional<QString> current = doc.Value(defaults, type);
    if (current && FirstDesktopId(*current) == desktopId) {
      const QString former = doc.Value(previous, type).value_or(QString());
      if (FirstDesktopId(former).isEmpty()) doc.DeleteKey(defaults, type);
      else doc.SetValue(defaults, type, former);
    }
    doc.DeleteKey(previous, type);
  }
  if (doc.SectionExists(previous) && doc.Keys(previous).isEmpty()) doc.EraseSection(previous);
  // A key file ends its lines with LF alone.
  return doc.ToText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString ViewerDesktopTemplate() { return ReadResource(QStringLiteral(":/desktop/korvana-viewer.desktop.in")); }

QByteArray ViewerIconSvg() {
  QFile file(QStringLiteral(":/desktop/icons/korvana-viewer.svg"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SyncDesktopAssociations(const DesktopPlaces& places, const QString& viewerPath, const QStringList& registeredTypes,
                             const QStringList& take, const QStringList& release, QString* error) {
  const QString templateText = ViewerDesktopTemplate();
  const QByteArray icon = ViewerIconSvg();
  if (templateText.isEmpty() || icon.isEmpty()) return Fail(error, QStringLiteral("the Viewer's desktop files are missing"));
  const QString entry = DesktopEntryFromTemplate(templateText, viewerPath, registeredTypes);
  if (entry.isEmpty()) return Fail(error, QStringLiteral("the Viewer's path cannot be written into a desktop entry"));

  const QString iconPath = places.iconFolder + u'/' + QString::fromLatin1(kViewerIconName) + QStringLiteral(".svg");
  QByteArray installedIcon;
  if ((!ReadFileBytes(iconPath, &installedIcon) || installedIcon != icon) && !WriteFileAtomic(iconPath, icon, error))
    return false;
  if (!WriteFileAtomic(places.applicationsFolder + u'/' + QString::fromLatin1(kViewerDesktopId), entry.toUtf8(), error))
    return false;

  if (take.isEmpty() && release.isEmpty()) return true;
  QByteArray bytes;
  if (QFile::exists(places.mimeAppsList) && !ReadFileBytes(places.mimeAppsList, &bytes, qint64(16) << 20))
    return Fail(error, QStringLiteral("cannot read %1").arg(places.mimeAppsList));
  const QString updated = UpdateMimeAppsList(DecodeText(bytes).text, QString::fromLatin1(kViewerDesktopId), take, release);
  return WriteFileAtomic(places.mimeAppsList, updated.toUtf8(), error);
}

bool ApplyDesktopAssociations(const AssociationContext& context, const AssociationChange& change,
                              const QString& viewerPath, const DesktopPlaces& places, QString* error) {
  // Runs at the same time take turns, and each reads the registry inside its turn, so the last one
  // writes what both registered.
  if (!QDir().mkpath(QFileInfo(places.mimeAppsList).absolutePath()))
    return Fail(error, QStringLiteral("cannot create the folder of %1").arg(places.mimeAppsList));
  QLockFile lock(places.mimeAppsList + QStringLiteral(".korvana-lock"));
  lock.setStaleLockTime(30000);
  if (!lock.tryLock(30000)) return Fail(error, QStringLiteral("cannot lock %1").arg(places.mimeAppsList));
  QStringList registered;
  for (const FileRegGroup& group : FileRegGroups())
    for (const QString& extension : group.extensions)
      if (IsExtensionRegistered(context, extension)) registered << extension;
  const QStringList registeredTypes = MimeTypesForExtensions(registered);
  QStringList take, release;
  if (change.registered) {
    take = MimeTypesForExtensions(change.extensions);
  } else {
    for (const QString& type : MimeTypesForExtensions(change.extensions))
      if (!registeredTypes.contains(type)) release << type;
  }
  return SyncDesktopAssociations(places, viewerPath, registeredTypes, take, release, error);
}

}  // namespace korvana
