#include "slide_show/core/FolderWatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "platform/ini/IniFileStorage.h"

namespace korvana::carovex {

void FolderKeyCheck::SetFile(const QString& iniFile) {
  file_ = iniFile;
  size_ = -2;
}

bool FolderKeyCheck::StampMoved() {
  const QFileInfo fi(file_);
  const qint64 size = fi.exists() ? fi.size() : -1;
  const QDateTime mtime = fi.exists() ? fi.lastModified() : QDateTime();
  if (size == size_ && mtime == mtime_) return false;
  size_ = size;
  mtime_ = mtime;
  return true;
}

void FolderKeyCheck::Note(const QString& value) {
  known_ = value;
  StampMoved();
}

std::optional<QString> FolderKeyCheck::Check() {
  if (file_.isEmpty() || !StampMoved()) return std::nullopt;
  ++reads_;
  QString value;
  if (QFileInfo(file_).isFile()) {
    TIniFileStorage st(file_);
    st.SetFlushOnDestroy(false);
    value = st.ReadString(QStringLiteral("Carovex"), QStringLiteral("Folder"));
  }
  if (value == known_) return std::nullopt;
  known_ = value;
  return value;
}

WatchChoice ChooseWatchFolder(const QString& folderText, bool iniExists, const QString& iniFolder, bool watchChecked) {
  WatchChoice c;
  if (folderText.contains(u';')) {
    c.uncheck = true;
    return c;
  }
  if (watchChecked && iniExists && !iniFolder.isEmpty() && QFileInfo(iniFolder).isDir()) c.folder = iniFolder;
  return c;
}

bool KeepShownPosition(PlayState& s, const QString& shownEntry) {
  const qsizetype k = shownEntry.isEmpty() ? -1 : s.Pictures.indexOf(shownEntry);
  s.Index = int(k);
  return k >= 0;
}

FolderChangeWatch::FolderChangeWatch(QObject* parent, int quietMs, int maxDelayMs) : QObject(parent) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(quietMs);
  limit_.setSingleShot(true);
  limit_.setInterval(maxDelayMs);
  connect(&quiet_, &QTimer::timeout, this, &FolderChangeWatch::Fire);
  connect(&limit_, &QTimer::timeout, this, &FolderChangeWatch::Fire);
}

void FolderChangeWatch::Activate(const QString& folder, bool subfolders, int maxFolders) {
  Deactivate();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  folder_ = folder;
  subfolders_ = subfolders;
  maxFolders_ = maxFolders;
  fs_ = new QFileSystemWatcher(this);
  QStringList dirs{folder};
  if (subfolders) {
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext() && dirs.size() < maxFolders) dirs << it.next();
  }
  fs_->addPaths(dirs);
  connect(fs_, &QFileSystemWatcher::directoryChanged, this, &FolderChangeWatch::Touch);
}

void FolderChangeWatch::Deactivate() {
  quiet_.stop();
  limit_.stop();
  delete fs_;
  fs_ = nullptr;
  folder_.clear();
}

QStringList FolderChangeWatch::Watched() const { return fs_ ? fs_->directories() : QStringList(); }

void FolderChangeWatch::Touch(const QString& path) {
  // A new subfolder is watched too, so its pictures are seen.
  if (subfolders_ && fs_) {
    const QStringList watched = fs_->directories();
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext() && watched.size() < maxFolders_) {
      const QString d = it.next();
      if (!watched.contains(d)) fs_->addPath(d);
    }
  }
  quiet_.start();
  if (!limit_.isActive()) limit_.start();
}

void FolderChangeWatch::Fire() {
  quiet_.stop();
  limit_.stop();
  if (!Active()) return;
  ++bursts_;
  emit Changed();
}

QString FolderTextBeforeChoice(const QString& text, bool append) {
  if (!append || text.isEmpty()) return QString();
  // One separator: a cancelled choice followed by another must not leave an empty folder between.
  return text.endsWith(u';') ? text : text + u';';
}

QString FolderTextAfterChoice(const QString& before, const QString& chosen) {
  return (before.endsWith(u';') ? before : QString()) + chosen;
}

QStringList FolderHistoryAdd(QStringList history, const QString& text) {
  if (history.size() > kFolderHistoryKeep) history.removeAt(kFolderHistoryKeep);  // the 51st, when there is one
  if (!text.isEmpty()) history.prepend(text);
  return history;
}

QStringList FolderHistoryRemove(QStringList history, const QString& text) {
  const qsizetype at = history.indexOf(text);
  if (at >= 0) history.removeAt(at);
  return history;
}

}  // namespace korvana::carovex
