#pragma once
// Per-file metadata that a thumbnail's label or tag icons show (rating and colour label), read once
// per file and modification date on a worker thread and cached, so painting never reads a file.
// The object lives on the GUI thread; TagReady arrives there.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>

namespace korvana::shell {

struct TItemTag {
  int rating = -1;     // -1: no rating
  QString colorLabel;  // empty: no label
  bool operator==(const TItemTag&) const = default;
};

class TItemTagCache : public QObject {
  Q_OBJECT
 public:
  // Runs on a worker thread; must be safe to call from several threads at once.
  using Reader = std::function<TItemTag(const QString& path)>;

  explicit TItemTagCache(QObject* parent = nullptr);
  ~TItemTagCache() override;

  // Default: rating and colour label of JPEG files (nothing for other formats).
  void SetReader(Reader reader) { reader_ = std::move(reader); }

  // The tag of the file as it is now (size and modification time as the view knows them); null
  // while it is being read. The first call for a file and date queues the read; later calls
  // return the cached tag without touching the file.
  const TItemTag* Lookup(const QString& path, qint64 size, const QDateTime& modified);
  void Forget(const QString& path) { entries_.remove(path); }
  void Clear() { entries_.clear(); }
  int ReadCount() const { return reads_.load(); }
  // Runs events until every queued read has been delivered; false on time-out.
  bool WaitForIdle(int timeoutMs);

 signals:
  void TagReady(const QString& path);

 private:
  struct Entry {
    qint64 size = 0;
    qint64 mtimeMs = 0;
    bool ready = false;
    TItemTag tag;
  };
  void Deliver(const QString& path, qint64 size, qint64 mtimeMs, const TItemTag& tag);

  QHash<QString, Entry> entries_;
  Reader reader_;
  std::atomic<int> reads_{0};
  int pending_ = 0;
  QThreadPool pool_;  // last: destroyed first, so running reads finish before the rest goes
};

}  // namespace korvana::shell
