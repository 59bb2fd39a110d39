#pragma once
// Change notification of the shell views: one notifier per view watches one folder through inotify
// and reports, a moment after the last event of a burst, that the folder's items changed (created,
// deleted, renamed or moved, written and closed, attributes). The watch is on the folder only, not
// on the folders below it. All notifiers of a process share one inotify instance. GUI thread (the
// thread that created the first notifier); QFileSystemWatcher is not used because it does not report
// writes to files inside a watched folder, which leaves sizes of copied files stale.
#include <QObject>
#include <QString>
#include <QTimer>

namespace korvana::shell {

class TShellChangeNotifier : public QObject {
  Q_OBJECT
 public:
  explicit TShellChangeNotifier(QObject* parent = nullptr);
  ~TShellChangeNotifier() override;

  // Watches folder (an existing directory) instead of the previous one; any other path watches
  // nothing. Returns whether a watch is in place.
  bool Watch(const QString& folder);
  QString Watched() const { return watched_; }
  // Off: events are dropped and no Changed is emitted (the registration with the notifier).
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  // Quiet time after the last event before Changed (default 150 ms); a burst that lasts longer is
  // reported at least every maxDelayMs (default 600 ms).
  void SetDelays(int quietMs, int maxDelayMs);

  // Called by the shared inotify reader.
  void Event(bool folderGone);

 signals:
  void Changed(const QString& folder);

 private:
  void Fire();

  QString watched_;
  int wd_ = -1;
  bool enabled_ = true;
  QTimer quiet_;
  QTimer max_;
};

}  // namespace korvana::shell
