#include "platform/shell/ItemTags.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "platform/imaging/Imaging.h"

namespace korvana::shell {

TItemTagCache::TItemTagCache(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(2);
  reader_ = [](const QString& path) {
    TItemTag tag;
    if (!imaging::IsJpegPath(path)) return tag;
    const imaging::RatingAndColorLabel r = imaging::ReadRatingAndColorLabel(path);
    tag.rating = r.rating;
    tag.colorLabel = r.colorLabel;
    return tag;
  };
}

TItemTagCache::~TItemTagCache() {
  pool_.clear();
  pool_.waitForDone();
}

const TItemTag* TItemTagCache::Lookup(const QString& path, qint64 size, const QDateTime& modified) {
  const qint64 mtime = modified.isValid() ? modified.toMSecsSinceEpoch() : 0;
  auto it = entries_.find(path);
  if (it != entries_.end() && it->size == size && it->mtimeMs == mtime) return it->ready ? &it->tag : nullptr;
  Entry e;
  e.size = size;
  e.mtimeMs = mtime;
  entries_.insert(path, e);
  ++pending_;
  Reader reader = reader_;
  pool_.start([this, reader, path, size, mtime] {
    const TItemTag tag = reader ? reader(path) : TItemTag();
    reads_.fetch_add(1);
    QMetaObject::invokeMethod(this, [this, path, size, mtime, tag] { Deliver(path, size, mtime, tag); },
                              Qt::QueuedConnection);
  });
  return nullptr;
}

void TItemTagCache::Deliver(const QString& path, qint64 size, qint64 mtimeMs, const TItemTag& tag) {
  --pending_;
  auto it = entries_.find(path);
  // A newer date asked meanwhile keeps waiting for its own read.
  if (it == entries_.end() || it->size != size || it->mtimeMs != mtimeMs) return;
  it->ready = true;
  it->tag = tag;
  emit TagReady(path);
}

bool TItemTagCache::WaitForIdle(int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (pending_ > 0) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace korvana::shell
