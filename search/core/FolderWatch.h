#pragma once
// Watches the folders of a complete search for changes (inotify, through the shell views' change
// notifier): the searched folder, and with subfolders the folders the search entered, up to a limit
// so that a search of a large tree cannot use up the user's inotify watches. Reports each changed
// folder a moment after its last change. GUI thread.
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

namespace korvana::shell {
class TShellChangeNotifier;
}

namespace korvana::search {

class TFolderWatch : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxWatchedFolders = 4096;

  explicit TFolderWatch(QObject* parent = nullptr);
  ~TFolderWatch() override;

  // Stops every watch.
  void Clear();
  // Watches folder ("/"-ended or not); false when it is watched already, the limit is reached or
  // the folder cannot be watched.
  bool Add(const QString& folder);
  bool Watches(const QString& folder) const;
  int Count() const { return int(notifiers_.size()); }
  // Quiet time after the last change and the longest wait in a burst (see TShellChangeNotifier).
  void SetDelays(int quietMs, int maxDelayMs);

 signals:
  // folder ends in "/".
  void Changed(const QString& folder);

 private:
  QHash<QString, shell::TShellChangeNotifier*> notifiers_;
  int quietMs_ = 150;
  int maxDelayMs_ = 600;
};

}  // namespace korvana::search
