#include "viewer/launch/core/ShellFileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>

namespace korvana::viewer {
namespace {

constexpr const char* kGnomeCopied = "x-special/gnome-copied-files";

bool RenameNoReplace(const QString& from, const QString& to) {
  return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                     RENAME_NOREPLACE) == 0;
}

bool CopyTree(const QString& from, const QString& to) {
  const QFileInfo info(from);
  if (info.isSymLink()) return QFile::link(info.symLinkTarget(), to);
  if (!info.isDir()) return QFile::copy(from, to);  // fails when the target exists
  if (!QDir().mkdir(to)) return false;
  const QDir dir(from);
  for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (!CopyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
  return true;
}

}  // namespace

QMimeData* FileClipboardData(const QStringList& paths, bool cut) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  QByteArray gnome = cut ? "cut" : "copy";
  for (const QString& p : paths) {
    const QUrl url = QUrl::fromLocalFile(p);
    urls << url;
    gnome += '\n' + url.toEncoded();
  }
  data->setUrls(urls);
  data->setData(QString::fromLatin1(kGnomeCopied), gnome);
  data->setText(paths.join(QLatin1Char('\n')));
  return data;
}

bool ReadFileClipboard(const QMimeData* data, QStringList* paths, bool* cut) {
  paths->clear();
  *cut = false;
  if (!data) return false;
  QList<QUrl> urls = data->urls();
  if (data->hasFormat(QString::fromLatin1(kGnomeCopied))) {
    const QList<QByteArray> lines = data->data(QString::fromLatin1(kGnomeCopied)).split('\n');
    *cut = !lines.isEmpty() && lines.first().trimmed() == "cut";
    if (urls.isEmpty())
      for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) urls << QUrl::fromEncoded(lines[i].trimmed());
  }
  for (const QUrl& url : urls)
    if (url.isLocalFile()) paths->append(url.toLocalFile());
  return !paths->isEmpty();
}

TPasteResult PasteItems(const QStringList& paths, const QString& folder, bool move) {
  TPasteResult result;
  const QString target = QDir(folder).absolutePath();
  for (const QString& source : paths) {
    const QFileInfo info(source);
    const QString to = target + QLatin1Char('/') + info.fileName();
    const QString from = info.absoluteFilePath();
    // A folder is never put inside itself.
    const bool intoItself = info.isDir() && (target == from || target.startsWith(from + QLatin1Char('/')));
    if (!info.exists() && !info.isSymLink()) {
      result.skipped << source;
      continue;
    }
    if (intoItself || QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
      result.skipped << source;
      continue;
    }
    bool ok = false;
    if (move) {
      ok = RenameNoReplace(from, to);
      if (!ok && errno == EXDEV) {
        ok = CopyTree(from, to);
        if (ok) ok = info.isDir() && !info.isSymLink() ? QDir(from).removeRecursively() : QFile::remove(from);
      }
    } else {
      ok = CopyTree(from, to);
    }
    (ok ? result.pasted : result.skipped) << (ok ? to : source);
  }
  return result;
}

QString MakeNewFolder(const QString& folder) {
  for (int n = 1; n < 1000; ++n) {
    const QString name = n == 1 ? QStringLiteral("New Folder") : QStringLiteral("New Folder (%1)").arg(n);
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(path)) continue;
    if (QDir().mkdir(path)) return path;
    if (!QFileInfo::exists(path)) return {};
  }
  return {};
}

}  // namespace korvana::viewer
