#include "viewer/preview/core/PreviewLoader.h"

#include <condition_variable>

namespace korvana::viewer {

struct PreviewLoader::Shared {
  std::mutex mutex;
  std::condition_variable idle;  // signalled when a decode ends
  bool running = false;
  std::optional<Request> pending;
  std::optional<PreviewLoadResult> done;
  quint64 nextTicket = 0;
  quint64 latest = 0;  // results of other tickets are dropped
  int maxPending = 0;
  int started = 0;
  int dropped = 0;
};

PreviewLoader::PreviewLoader(QObject* parent)
    : PreviewLoader(
          [](const QString& path, const imaging::DecodeOptions& options) {
            return imaging::DecodeImage(path, options);
          },
          [](const QString& path) { return imaging::ReadRatingAndColorLabel(path); }, parent) {}

PreviewLoader::PreviewLoader(DecodeFunction decode, TagsFunction tags, QObject* parent)
    : QObject(parent), decode_(std::move(decode)), tags_(std::move(tags)), shared_(std::make_shared<Shared>()) {
  static const int registered = qRegisterMetaType<PreviewLoadResult>();
  Q_UNUSED(registered);
  pool_.setMaxThreadCount(1);
  pool_.setExpiryTimeout(-1);  // keep the worker: loads come in bursts
}

PreviewLoader::~PreviewLoader() { pool_.waitForDone(); }

quint64 PreviewLoader::request(const QString& path, const imaging::DecodeOptions& options, bool readTags) {
  std::lock_guard lock(shared_->mutex);
  Request r{++shared_->nextTicket, path, options, readTags};
  shared_->latest = r.ticket;
  if (!shared_->running) {
    startLocked(r);
  } else {
    if (shared_->pending) ++shared_->dropped;  // replaced before it ever started
    shared_->pending = r;
    shared_->maxPending = qMax(shared_->maxPending, 1);
  }
  return r.ticket;
}

void PreviewLoader::startLocked(const Request& request) {
  shared_->running = true;
  ++shared_->started;
  std::shared_ptr<Shared> shared = shared_;
  DecodeFunction decode = decode_;
  TagsFunction tags = tags_;
  pool_.start([this, shared, decode, tags, request] {
    PreviewLoadResult result;
    result.ticket = request.ticket;
    result.path = request.path;
    result.decode = decode(request.path, request.options);
    if (request.readTags && result.decode.ok() && result.decode.params.format == imaging::ImageFormat::Jpeg && tags) {
      result.tags = tags(request.path);
      result.tagsRead = true;
    }
    {
      std::lock_guard lock(shared->mutex);
      if (shared->done) ++shared->dropped;  // an undelivered older result is stale now
      shared->done = std::move(result);
      shared->running = false;
    }
    shared->idle.notify_all();
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
  });
}

void PreviewLoader::deliver() {
  std::optional<PreviewLoadResult> result;
  {
    std::lock_guard lock(shared_->mutex);
    result.swap(shared_->done);
    if (shared_->pending && !shared_->running) {
      const Request next = *shared_->pending;
      shared_->pending.reset();
      startLocked(next);
    }
    if (result && result->ticket != shared_->latest) {
      ++shared_->dropped;
      result.reset();
    }
  }
  if (result) emit loaded(*result);
}

void PreviewLoader::cancel() {
  std::lock_guard lock(shared_->mutex);
  if (shared_->pending) ++shared_->dropped;
  shared_->pending.reset();
  shared_->latest = ++shared_->nextTicket;  // no request has this ticket: nothing is delivered
}

void PreviewLoader::flush() {
  for (;;) {
    {
      std::unique_lock lock(shared_->mutex);
      shared_->idle.wait(lock, [&] { return !shared_->running; });
    }
    deliver();
    std::lock_guard lock(shared_->mutex);
    if (!shared_->running && !shared_->pending && !shared_->done) return;
  }
}

bool PreviewLoader::busy() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->running || shared_->done.has_value();
}

bool PreviewLoader::hasPendingRequest() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->pending.has_value();
}

quint64 PreviewLoader::latestTicket() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->latest;
}

int PreviewLoader::maxPendingSeen() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->maxPending;
}

int PreviewLoader::decodesStarted() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->started;
}

int PreviewLoader::resultsDropped() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->dropped;
}

}  // namespace korvana::viewer
