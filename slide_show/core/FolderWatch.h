#pragma once
// Folder show sources: the check of the "Folder" key that the Viewer writes into "Carovex.ini" to hand
// a folder to a running player, the choice of the folder to watch, and the coalescing watcher of that
// folder. Qt Core only; everything runs on the GUI thread (QFileSystemWatcher delivers its signals on
// the thread that owns it).
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "slide_show/core/PlayList.h"

namespace korvana::carovex {

// Detects a "Folder" value written by another program. The file is read only when its modification
// time or size moved since the last look, and a value is reported only when it differs from the one
// this process last read or wrote (so a half-typed folder text never counts as a hand-off).
class FolderKeyCheck {
 public:
  explicit FolderKeyCheck(QString iniFile = QString()) : file_(std::move(iniFile)) {}
  void SetFile(const QString& iniFile);
  // The value this process has just read or written; also takes the file's current stamp.
  void Note(const QString& value);
  QString Known() const { return known_; }
  // The new value when the file changed on disk and its "Folder" differs (exactly) from Known();
  // the new value becomes Known(). A missing file reads as an empty value.
  std::optional<QString> Check();
  int Reads() const { return reads_; }  // file reads so far (each look that found a new stamp)

 private:
  bool StampMoved();
  QString file_;
  QString known_;
  QDateTime mtime_;
  qint64 size_ = -2;
  int reads_ = 0;
};

// Which folder "Watch Folder Changes" watches: the "Folder" value when the folder text names a single
// folder and the value names an existing folder; empty otherwise. uncheck: the folder text holds ";",
// so the item unchecks itself.
struct WatchChoice {
  QString folder;
  bool uncheck = false;
};
WatchChoice ChooseWatchFolder(const QString& folderText, bool iniExists, const QString& iniFolder, bool watchChecked);

// "Select Folder...": the folder text before the dialog opens (empty unless append is down; then
// ending in ";" when it holds anything) and the text after a chosen folder.
QString FolderTextBeforeChoice(const QString& text, bool append);
QString FolderTextAfterChoice(const QString& before, const QString& chosen);

// The folder history of "+" and "-": "+" drops the 51st entry when there is one, then puts a
// non-empty text on top (duplicates allowed), so at most 51 entries; "-" removes the first entry
// equal to the text.
inline constexpr int kFolderHistoryKeep = 50;
QStringList FolderHistoryAdd(QStringList history, const QString& text);
QStringList FolderHistoryRemove(QStringList history, const QString& text);

// After a rescan: the entry on screen, when it is still in the list, becomes the prepared position so
// the next preparation continues after it and the screen is left alone; else Index -1. True when kept.
bool KeepShownPosition(PlayState& s, const QString& shownEntry);

// Watches one folder (and its subfolders when asked) and reports a burst of changes once: Changed is
// emitted after quietMs without a further change, or at the latest maxDelayMs after the first change
// of a burst, so a steady stream of writes still reloads.
class FolderChangeWatch : public QObject {
  Q_OBJECT
 public:
  explicit FolderChangeWatch(QObject* parent = nullptr, int quietMs = 350, int maxDelayMs = 3000);
  // Starts watching folder; an empty or missing folder leaves the watch inactive. At most maxFolders
  // folders are watched (inotify watches are a per-user resource).
  void Activate(const QString& folder, bool subfolders, int maxFolders = 4096);
  void Deactivate();
  bool Active() const { return !folder_.isEmpty(); }
  QString Folder() const { return folder_; }
  QStringList Watched() const;
  int Bursts() const { return bursts_; }

 signals:
  void Changed();

 private:
  void Touch(const QString& path);
  void Fire();
  QFileSystemWatcher* fs_ = nullptr;
  QTimer quiet_, limit_;
  QString folder_;
  bool subfolders_ = false;
  int maxFolders_ = 4096;
  int bursts_ = 0;
};

}  // namespace korvana::carovex
