#include "platform/thumbnails/ThumbnailEngine.h"

#include "platform/thumbnails/ThumbnailAlbum.h"

#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/sys/SpecialFolders.h"
#include "platform/text/TextCodec.h"

namespace korvana {

namespace {

constexpr int kFlushDelayMs = 1500;
constexpr qint64 kDefaultMemoryLimit = qint64(64) << 20;
constexpr qint64 kMaxAlbumBytes = qint64(256) << 20;
constexpr int kMaxLoadedAlbums = 16;
constexpr qint64 kDefaultDecodeBudget = qint64(100) << 20;
constexpr qint64 kUnknownDecodeEstimate = qint64(16) << 20;
// Thumbnails made with colour management on get their own entries ("|cms" at the end), so that
// neither state is served the other's pixels; entries without it are those made with it off.
QString OptionsKey(const ThumbnailOptions& o, bool cms = imaging::CmsEnabled()) {
  const int flags = (o.useExifThumbnail ? 1 : 0) | (o.useExifOrientation ? 2 : 0) | (o.useSubsampling ? 4 : 0) |
                    (o.stretch ? 8 : 0);
  QString key =
      QStringLiteral("%1x%2|%3|%4").arg(o.maxSize.width()).arg(o.maxSize.height()).arg(flags).arg(o.frameIndex);
  if (cms) key += QStringLiteral("|cms");
  return key;
}

QString AbsolutePath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

struct Album {
  std::mutex m;
  bool loaded = false;
  bool dirty = false;
  quint64 lastUse = 0;
  QString file;
  QString folder;
  AlbumEntries entries;  // file name + "|" + options key
};

// Bytes of pictures being decoded at once, shared by the workers: a job waits until its estimate fits
// (a job larger than the whole budget runs alone), so a folder of huge pictures cannot multiply its
// peak memory by the number of cores.
class MemoryBudget {
 public:
  void setLimit(qint64 bytes) {
    std::unique_lock<std::mutex> l(m_);
    limit_ = std::max<qint64>(1, bytes);
    cv_.notify_all();
  }
  qint64 limit() const {
    std::unique_lock<std::mutex> l(m_);
    return limit_;
  }
  // In the order asked: a large picture waiting for room is not overtaken by the small ones behind
  // it, which would otherwise keep the budget busy until the queue is empty.
  qint64 acquire(qint64 bytes) {
    std::unique_lock<std::mutex> l(m_);
    const qint64 n = std::clamp<qint64>(bytes, 1, limit_);
    const quint64 turn = nextTurn_++;
    cv_.wait(l, [&] { return turn == serving_ && (used_ == 0 || used_ + n <= limit_); });
    ++serving_;
    used_ += n;
    cv_.notify_all();
    return n;
  }
  void release(qint64 n) {
    std::unique_lock<std::mutex> l(m_);
    used_ -= n;
    cv_.notify_all();
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  qint64 limit_ = kDefaultDecodeBudget;
  qint64 used_ = 0;
  quint64 nextTurn_ = 0;  // the turn the next acquire takes
  quint64 serving_ = 0;   // the turn that may take its bytes now
};

struct BudgetHold {
  BudgetHold(MemoryBudget& b, qint64 bytes) : budget(b), held(b.acquire(bytes)) {}
  ~BudgetHold() { budget.release(held); }
  MemoryBudget& budget;
  qint64 held;
};

struct MemEntry {
  QImage image;
  QSize imageSize;
  int frameCount = 0;
  qint64 fileSize = 0;
  qint64 mtimeNs = 0;
};

// The picture brought to the thumbnail's size: a box reduction to about twice the size, then the
// good filter (or the fast one with subsampling).
QImage Reduce(const QImage& image, QSize target, bool subsampling) {
  if (target == image.size()) return image;
  const int k = std::min(image.width() / std::max(1, 2 * target.width()), image.height() / std::max(1, 2 * target.height()));
  const QImage pre = k >= 2 ? BoxShrink(image, k) : image;  // about twice the size, then the good filter
  return imaging::Resample(pre, target, subsampling ? imaging::ResampleFilter::Triangle : imaging::ResampleFilter::Lanczos3);
}

// Reads an album file; anything malformed gives an empty album (it is rewritten on the next save).
void LoadAlbum(Album& a) {
  a.loaded = true;
  QByteArray bytes;
  if (!ReadFileBytes(a.file, &bytes, kMaxAlbumBytes)) return;
  AlbumEntries entries;
  if (ParseAlbum(bytes, &entries)) a.entries = std::move(entries);
}

}  // namespace

QString DefaultThumbnailCacheFolder() { return LocalAppDataFolder() + QStringLiteral("/Korvana Viewer/Cache"); }

// ---------------------------------------------------------------------------------------------

struct ThumbnailEngine::Job {
  quint64 id = 0;
  quint64 seq = 0;
  QString key;
  QString path;
  ThumbnailOptions options;
  int priority = 0;
  bool running = false;
  std::atomic<bool> cancelled{false};
  QSet<quint64> tickets;
};

struct ThumbnailEngine::Shared {
  struct Settings {
    QString cacheFolder;
    QString storageName;
    bool load = true;
    bool save = true;
    bool compressed = true;
    Decoder decoder;
  };

  mutable std::mutex m;  // jobs, queue, tickets, settings
  std::unordered_map<quint64, std::shared_ptr<Job>> jobs;
  std::vector<std::shared_ptr<Job>> queue;
  QHash<QString, quint64> byKey;
  QHash<quint64, quint64> ticketJob;
  QHash<quint64, int> ticketGeneration;
  int activeRunners = 0;
  int maxThreads = 1;
  quint64 nextTicket = 1;
  quint64 nextJob = 1;
  quint64 nextSeq = 1;
  bool shuttingDown = false;
  Settings settings;

  mutable std::mutex memM;
  QCache<QString, MemEntry> mem;
  MemoryBudget budget;

  std::mutex albumsM;  // the album table (each album has its own lock)
  QHash<QString, std::shared_ptr<Album>> albums;
  std::atomic<quint64> useClock{0};
  std::mutex flushM;  // one flush or clear at a time

  std::shared_ptr<Album> albumFor(const QString& folder, const Settings& s) {
    const QString file = AlbumFile(s.cacheFolder, s.storageName, folder);
    std::unique_lock<std::mutex> lock(albumsM);
    std::shared_ptr<Album>& a = albums[file];
    if (!a) {
      a = std::make_shared<Album>();
      a->file = file;
      a->folder = folder;
    }
    a->lastUse = ++useClock;
    return a;
  }

  static QString AlbumFile(const QString& cacheFolder, const QString& storageName, const QString& folder) {
    const QByteArray h = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return cacheFolder + QLatin1Char('/') + QString::fromLatin1(h) + QLatin1Char('.') + storageName;
  }

  void memInsert(const QString& key, const MemEntry& e) {
    std::unique_lock<std::mutex> lock(memM);
    if (mem.maxCost() <= 0) return;
    const qsizetype cost = std::max<qsizetype>(1, e.image.sizeInBytes());
    if (cost > mem.maxCost()) return;
    mem.insert(key, new MemEntry(e), cost);
  }

  bool memFind(const QString& key, MemEntry* out) const {
    std::unique_lock<std::mutex> lock(memM);
    const MemEntry* e = mem.object(key);
    if (!e) return false;
    *out = *e;
    return true;
  }

  bool flush(QString* error) {
    std::unique_lock<std::mutex> flushLock(flushM);
    std::vector<std::shared_ptr<Album>> all;
    {
      std::unique_lock<std::mutex> lock(albumsM);
      for (const auto& a : albums) all.push_back(a);
    }
    bool ok = true;
    for (const auto& a : all) {
      QByteArray bytes;
      {
        std::unique_lock<std::mutex> lock(a->m);
        if (!a->dirty) continue;
        a->dirty = false;
        bytes = SerializeAlbum(a->folder, a->entries);
      }
      QString why;
      if (!WriteFileAtomic(a->file, bytes, &why)) {
        ok = false;
        if (error) *error = why;
      }
    }
    // Keep the table small: forget the least recently used clean albums.
    std::unique_lock<std::mutex> lock(albumsM);
    while (albums.size() > kMaxLoadedAlbums) {
      auto oldest = albums.end();
      for (auto it = albums.begin(); it != albums.end(); ++it) {
        std::unique_lock<std::mutex> al(it.value()->m);
        if (it.value()->dirty) continue;
        if (oldest == albums.end() || it.value()->lastUse < oldest.value()->lastUse) oldest = it;
      }
      if (oldest == albums.end()) break;
      albums.erase(oldest);
    }
    return ok;
  }
};

namespace {

struct Made {
  ThumbnailResult result;
  bool addedToAlbum = false;
};

Made MakeThumbnail(ThumbnailEngine::Decoder& decoder, const QString& path, const ThumbnailOptions& opt,
                   const std::atomic<bool>& cancelled, const std::function<std::shared_ptr<Album>(const QString&)>& albumFor,
                   const std::function<bool(const QString&, MemEntry*)>& memFind,
                   const std::function<void(const QString&, const MemEntry&)>& memInsert, bool load, bool save,
                   bool compressed, MemoryBudget& budget) {
  Made made;
  ThumbnailResult& r = made.result;
  r.path = path;
  r.options = opt;
  const QFileInfo fi(path);
  // stat() itself: nanosecond times, and no local-time conversion on the worker threads.
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
    r.error = QStringLiteral("File not found");
    return made;
  }
  const qint64 size = qint64(st.st_size);
  const qint64 mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  const bool cms = imaging::CmsEnabled();
  const QString optKey = OptionsKey(opt, cms);
  const QString memKey = path + QLatin1Char('|') + optKey;

  MemEntry me;
  if (memFind(memKey, &me) && me.fileSize == size && me.mtimeNs == mtime) {
    r.image = me.image;
    r.imageSize = me.imageSize;
    r.frameCount = me.frameCount;
    r.source = ThumbnailSource::Memory;
    return made;
  }

  std::shared_ptr<Album> album;
  const QString entryKey = fi.fileName() + QLatin1Char('|') + optKey;
  if (load || save) album = albumFor(fi.absolutePath());
  if (load && album) {
    std::unique_lock<std::mutex> lock(album->m);
    if (!album->loaded) LoadAlbum(*album);
    const auto it = album->entries.constFind(entryKey);
    if (it != album->entries.constEnd() && it->fileSize == size && it->mtimeNs == mtime) {
      const AlbumEntry e = *it;
      lock.unlock();
      const QImage img = DecodeThumbnailPayload(e);
      if (!img.isNull()) {
        r.image = img;
        r.imageSize = e.imageSize;
        r.frameCount = e.frameCount;
        r.source = ThumbnailSource::Disk;
        memInsert(memKey, {img, e.imageSize, e.frameCount, size, mtime});
        return made;
      }
    }
  }
  if (cancelled) return made;

  imaging::DecodeOptions o;
  o.frameIndex = opt.frameIndex;
  o.applyExifOrientation = opt.useExifOrientation;
  o.preferExifThumbnail = opt.useExifThumbnail;
  o.jpegScale = imaging::JpegScale::Auto;
  o.reduceToRequestedSize = true;
  o.requestedSize = opt.maxSize;
  // The decoders reduce to what covers the fitted thumbnail (not the whole box); the decoded size
  // decides the memory the job holds while it runs.
  qint64 estimate = kUnknownDecodeEstimate;
  // The parameters read holds the whole file too.
  std::optional<BudgetHold> reading(std::in_place, budget, size);
  if (cancelled) return made;
  const imaging::ParamsResult pr = imaging::ReadParams(path, opt.frameIndex, true);
  reading.reset();
  if (pr.ok() && pr.params.width > 0 && pr.params.height > 0) {
    const QSize stored(pr.params.width, pr.params.height);
    const bool swap = opt.useExifOrientation && imaging::OrientationSwapsSides(pr.params.exifOrientation);
    QSize fitted = imaging::FitSize(swap ? stored.transposed() : stored, opt.maxSize, false);
    o.requestedSize = fitted;
    if (swap) fitted.transpose();  // in stored orientation from here on
    QSize decoded = stored;
    qint64 working = 0;  // what the decoder holds besides its result
    switch (pr.params.format) {
      case imaging::ImageFormat::Jpeg:
        decoded = imaging::ScaledJpegSize(stored, imaging::AutoJpegDenominator(stored, fitted));
        break;
      case imaging::ImageFormat::CameraRaw:
        decoded = QSize((stored.width() + 1) / 2, (stored.height() + 1) / 2);
        break;
      case imaging::ImageFormat::WebP:
        decoded = imaging::CoveringSize(stored, fitted);
        break;
      case imaging::ImageFormat::Png:
        if (!pr.params.progressive) {
          decoded = imaging::ScaledJpegSize(stored, imaging::CoveringBoxFactor(stored, fitted));
          working = qint64(stored.width()) * 8;
        }
        break;
      default: break;
    }
    // A progressive JPEG keeps every DCT coefficient of the picture, 2 bytes a sample at most,
    // whatever the reduction.
    if (pr.params.format == imaging::ImageFormat::Jpeg && pr.params.progressive)
      working = qint64(stored.width()) * stored.height() * 2 * std::max(1, pr.params.samplesPerPixel);
    // The file's bytes, the decoded picture and the working copies made from it.
    estimate = pr.params.fileSize + qint64(decoded.width()) * decoded.height() * 4 * 2 + working;
  }
  const BudgetHold hold(budget, estimate);
  if (cancelled) return made;
  const imaging::DecodeResult dr = decoder(path, o);
  if (cancelled) return made;
  r.imageSize = QSize(dr.params.width, dr.params.height);
  r.frameCount = dr.params.frameCount;
  if (!dr.ok()) {
    r.error = dr.error.isEmpty() ? QStringLiteral("Cannot read the picture") : dr.error;
    return made;
  }
  QImage img = dr.image;
  img = Reduce(img, imaging::FitSize(img.size(), opt.maxSize, opt.stretch), opt.useSubsampling);
  if (img.isNull()) {
    r.error = QStringLiteral("Cannot reduce the picture");
    return made;
  }
  r.image = img;
  r.source = dr.scaleDenominator == 0 ? ThumbnailSource::ExifThumbnail : ThumbnailSource::Decoded;
  // The switch changed while this one decoded: its pixels may follow either state, so no cache keeps them.
  if (imaging::CmsEnabled() != cms) return made;
  memInsert(memKey, {img, r.imageSize, r.frameCount, size, mtime});
  if (save && album) {
    AlbumEntry e;
    e.fileSize = size;
    e.mtimeNs = mtime;
    e.imageSize = r.imageSize;
    e.frameCount = r.frameCount;
    e.payload = EncodeThumbnailPayload(img, compressed, &e.encoding);
    std::unique_lock<std::mutex> lock(album->m);
    if (!album->loaded) LoadAlbum(*album);
    album->entries.insert(entryKey, std::move(e));
    album->dirty = true;
    made.addedToAlbum = true;
  }
  return made;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ThumbnailEngine::ThumbnailEngine(QObject* parent) : QObject(parent), d_(std::make_shared<Shared>()) {
  qRegisterMetaType<korvana::ThumbnailResult>();
  static std::once_flag mallocTuned;
  std::call_once(mallocTuned, [] {
    // File bytes and pictures of 1 MiB and more are mapped and unmapped one by one. glibc's default
    // threshold grows to the size of the largest such block freed, after which these blocks come from
    // the heap of each worker thread, which keeps them: the process then grew with every folder of
    // large pictures (from 0.6 to 1.4 GB over 800 photos with the memory cache off).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
  });
  const int cores = std::max(1, QThread::idealThreadCount());
  pool_.setMaxThreadCount(cores);
  d_->maxThreads = cores;
  d_->mem.setMaxCost(kDefaultMemoryLimit);
  d_->settings.cacheFolder = DefaultThumbnailCacheFolder();
  d_->settings.storageName = QString::fromLatin1(kDefaultThumbnailStorageFileName);
  d_->settings.decoder = [](const QString& path, const imaging::DecodeOptions& o) { return imaging::DecodeImage(path, o); };
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(kFlushDelayMs);
  connect(&flushTimer_, &QTimer::timeout, this, [this] {
    std::shared_ptr<Shared> d = d_;
    pool_.start([d] { d->flush(nullptr); });
  });
}

ThumbnailEngine::~ThumbnailEngine() {
  {
    std::unique_lock<std::mutex> lock(d_->m);
    d_->shuttingDown = true;
    for (const auto& j : d_->queue) d_->jobs.erase(j->id);
    d_->queue.clear();
    for (auto& [id, j] : d_->jobs) j->cancelled = true;
  }
  flushTimer_.stop();
  pool_.waitForDone();
  d_->flush(nullptr);
}

quint64 ThumbnailEngine::request(const QString& path, const ThumbnailOptions& options, int priority) {
  ThumbnailRequest r;
  r.path = path;
  r.options = options;
  r.priority = priority;
  return request(r);
}

quint64 ThumbnailEngine::request(const ThumbnailRequest& req) {
  const QString path = AbsolutePath(req.path);
  const QString key = path + QLatin1Char('|') + OptionsKey(req.options);
  quint64 ticket = 0;
  {
    std::unique_lock<std::mutex> lock(d_->m);
    ticket = d_->nextTicket++;
    std::shared_ptr<Job> job;
    const auto found = d_->byKey.constFind(key);
    if (found != d_->byKey.constEnd()) {
      job = d_->jobs.at(found.value());
      job->priority = std::max(job->priority, req.priority);
    } else {
      job = std::make_shared<Job>();
      job->id = d_->nextJob++;
      job->seq = d_->nextSeq++;
      job->key = key;
      job->path = path;
      job->options = req.options;
      job->priority = req.priority;
      d_->jobs.emplace(job->id, job);
      d_->queue.push_back(job);
      d_->byKey.insert(key, job->id);
    }
    job->tickets.insert(ticket);
    d_->ticketJob.insert(ticket, job->id);
    d_->ticketGeneration.insert(ticket, req.generation);
  }
  startRunners();
  return ticket;
}

void ThumbnailEngine::startRunners() {
  std::unique_lock<std::mutex> lock(d_->m);
  while (!d_->shuttingDown && d_->activeRunners < d_->maxThreads &&
         d_->activeRunners < int(d_->queue.size())) {
    ++d_->activeRunners;
    std::shared_ptr<Shared> d = d_;
    ThumbnailEngine* engine = this;
    pool_.start([d, engine] {
      for (;;) {
        std::shared_ptr<Job> job;
        Shared::Settings s;
        {
          std::unique_lock<std::mutex> l(d->m);
          if (d->shuttingDown || d->queue.empty()) {
            --d->activeRunners;
            return;
          }
          auto best = std::min_element(d->queue.begin(), d->queue.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority > b->priority : a->seq < b->seq;
          });
          job = *best;
          d->queue.erase(best);
          job->running = true;
          s = d->settings;
        }
        Made made = MakeThumbnail(
            s.decoder, job->path, job->options, job->cancelled,
            [&](const QString& folder) { return d->albumFor(folder, s); },
            [&](const QString& k, MemEntry* e) { return d->memFind(k, e); },
            [&](const QString& k, const MemEntry& e) { d->memInsert(k, e); }, s.load, s.save, s.compressed,
            d->budget);
        if (made.addedToAlbum)
          QMetaObject::invokeMethod(engine, [engine] { engine->scheduleFlush(); }, Qt::QueuedConnection);
        if (job->cancelled) {
          std::unique_lock<std::mutex> l(d->m);
          d->jobs.erase(job->id);
          continue;
        }
        const quint64 id = job->id;
        ThumbnailResult result = std::move(made.result);
        QMetaObject::invokeMethod(engine, [engine, id, result] { engine->deliver(id, result); },
                                  Qt::QueuedConnection);
      }
    });
  }
}

void ThumbnailEngine::deliver(quint64 jobId, const ThumbnailResult& result) {
  QList<quint64> tickets;
  {
    std::unique_lock<std::mutex> lock(d_->m);
    const auto it = d_->jobs.find(jobId);
    if (it == d_->jobs.end()) return;
    const std::shared_ptr<Job> job = it->second;
    d_->jobs.erase(it);
    if (d_->byKey.value(job->key) == jobId) d_->byKey.remove(job->key);
    for (quint64 t : job->tickets) {
      d_->ticketJob.remove(t);
      d_->ticketGeneration.remove(t);
      tickets.push_back(t);
    }
  }
  std::sort(tickets.begin(), tickets.end());
  for (quint64 t : tickets) {
    ThumbnailResult r = result;
    r.ticket = t;
    emit thumbnailReady(r);
  }
}

// Caller holds d_->m.
void ThumbnailEngine::dropTicket(quint64 ticket) {
  const auto tj = d_->ticketJob.constFind(ticket);
  if (tj == d_->ticketJob.constEnd()) return;
  const quint64 jobId = tj.value();
  d_->ticketJob.erase(tj);
  d_->ticketGeneration.remove(ticket);
  const auto it = d_->jobs.find(jobId);
  if (it == d_->jobs.end()) return;
  const std::shared_ptr<Job> job = it->second;
  job->tickets.remove(ticket);
  if (!job->tickets.isEmpty()) return;
  job->cancelled = true;
  if (d_->byKey.value(job->key) == jobId) d_->byKey.remove(job->key);
  if (!job->running) {
    d_->queue.erase(std::remove(d_->queue.begin(), d_->queue.end(), job), d_->queue.end());
    d_->jobs.erase(it);
  }
  // A running job is removed by its worker or at delivery, without a result.
}

void ThumbnailEngine::cancel(quint64 ticket) {
  std::unique_lock<std::mutex> lock(d_->m);
  dropTicket(ticket);
}

void ThumbnailEngine::cancelPath(const QString& path) {
  const QString abs = AbsolutePath(path);
  std::unique_lock<std::mutex> lock(d_->m);
  QList<quint64> drop;
  for (const auto& [id, job] : d_->jobs)
    if (job->path == abs) drop += job->tickets.values();
  for (quint64 t : drop) dropTicket(t);
}

void ThumbnailEngine::cancelOlderThan(int generation) {
  std::unique_lock<std::mutex> lock(d_->m);
  QList<quint64> drop;
  for (auto it = d_->ticketGeneration.constBegin(); it != d_->ticketGeneration.constEnd(); ++it)
    if (it.value() < generation) drop.push_back(it.key());
  for (quint64 t : drop) dropTicket(t);
}

void ThumbnailEngine::retainOnly(const QSet<QString>& paths) {
  QSet<QString> keep;
  for (const QString& p : paths) keep.insert(AbsolutePath(p));
  std::unique_lock<std::mutex> lock(d_->m);
  QList<quint64> drop;
  for (const auto& [id, job] : d_->jobs)
    if (!keep.contains(job->path)) drop += job->tickets.values();
  for (quint64 t : drop) dropTicket(t);
}

void ThumbnailEngine::cancelAll() {
  std::unique_lock<std::mutex> lock(d_->m);
  const QList<quint64> all = d_->ticketJob.keys();
  for (quint64 t : all) dropTicket(t);
}

void ThumbnailEngine::setPriority(const QString& path, int priority) {
  const QString abs = AbsolutePath(path);
  std::unique_lock<std::mutex> lock(d_->m);
  for (const auto& job : d_->queue)
    if (job->path == abs) job->priority = priority;
}

int ThumbnailEngine::pendingCount() const {
  std::unique_lock<std::mutex> lock(d_->m);
  return int(d_->jobs.size());
}

bool ThumbnailEngine::waitForIdle(int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (pendingCount() > 0) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(this);
    if (pendingCount() > 0) QThread::msleep(1);
  }
  return true;
}

void ThumbnailEngine::setMaxThreads(int count) {
  count = std::max(1, count);
  pool_.setMaxThreadCount(count);
  {
    std::unique_lock<std::mutex> lock(d_->m);
    d_->maxThreads = count;
  }
  startRunners();
}

int ThumbnailEngine::maxThreads() const {
  std::unique_lock<std::mutex> lock(d_->m);
  return d_->maxThreads;
}

void ThumbnailEngine::setDecodeMemoryBudget(qint64 bytes) { d_->budget.setLimit(bytes); }

qint64 ThumbnailEngine::decodeMemoryBudget() const { return d_->budget.limit(); }

void ThumbnailEngine::setMemoryCacheLimit(qint64 bytes) {
  std::unique_lock<std::mutex> lock(d_->memM);
  d_->mem.setMaxCost(qsizetype(std::max<qint64>(0, bytes)));
}

qint64 ThumbnailEngine::memoryCacheLimit() const {
  std::unique_lock<std::mutex> lock(d_->memM);
  return d_->mem.maxCost();
}

qint64 ThumbnailEngine::memoryCacheBytes() const {
  std::unique_lock<std::mutex> lock(d_->memM);
  return d_->mem.totalCost();
}

void ThumbnailEngine::clearMemoryCache() {
  std::unique_lock<std::mutex> lock(d_->memM);
  d_->mem.clear();
}

QImage ThumbnailEngine::cachedThumbnail(const QString& path, const ThumbnailOptions& options) const {
  MemEntry e;
  if (!d_->memFind(AbsolutePath(path) + QLatin1Char('|') + OptionsKey(options), &e)) return {};
  return e.image;
}

void ThumbnailEngine::setDiskCacheFolder(const QString& folder) {
  QString f = folder;
  while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
  std::unique_lock<std::mutex> lock(d_->m);
  d_->settings.cacheFolder = f;
}

QString ThumbnailEngine::diskCacheFolder() const {
  std::unique_lock<std::mutex> lock(d_->m);
  return d_->settings.cacheFolder;
}

void ThumbnailEngine::setStorageFileName(const QString& name) {
  // A file name only: no folder parts, so the albums always stay inside the cache folder.
  QString n = QFileInfo(name).fileName();
  if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
    n = QString::fromLatin1(kDefaultThumbnailStorageFileName);
  std::unique_lock<std::mutex> lock(d_->m);
  d_->settings.storageName = n;
}

QString ThumbnailEngine::storageFileName() const {
  std::unique_lock<std::mutex> lock(d_->m);
  return d_->settings.storageName;
}

void ThumbnailEngine::setDiskCacheLoad(bool on) {
  std::unique_lock<std::mutex> lock(d_->m);
  d_->settings.load = on;
}

void ThumbnailEngine::setDiskCacheSave(bool on) {
  std::unique_lock<std::mutex> lock(d_->m);
  d_->settings.save = on;
}

bool ThumbnailEngine::diskCacheLoad() const {
  std::unique_lock<std::mutex> lock(d_->m);
  return d_->settings.load;
}

bool ThumbnailEngine::diskCacheSave() const {
  std::unique_lock<std::mutex> lock(d_->m);
  return d_->settings.save;
}

void ThumbnailEngine::setDiskCacheCompressed(bool on) {
  std::unique_lock<std::mutex> lock(d_->m);
  d_->settings.compressed = on;
}

bool ThumbnailEngine::diskCacheCompressed() const {
  std::unique_lock<std::mutex> lock(d_->m);
  return d_->settings.compressed;
}

void ThumbnailEngine::scheduleFlush() { flushTimer_.start(); }

bool ThumbnailEngine::flushDiskCache(QString* error) {
  flushTimer_.stop();
  return d_->flush(error);
}

QString ThumbnailEngine::albumPathFor(const QString& folderPath) const {
  std::unique_lock<std::mutex> lock(d_->m);
  return Shared::AlbumFile(d_->settings.cacheFolder, d_->settings.storageName,
                           QFileInfo(folderPath).absoluteFilePath());
}

bool ThumbnailEngine::clearDiskCache(QString* error) {
  QString folder, name;
  {
    std::unique_lock<std::mutex> lock(d_->m);
    folder = d_->settings.cacheFolder;
    name = d_->settings.storageName;
  }
  flushTimer_.stop();
  std::unique_lock<std::mutex> flushLock(d_->flushM);
  {
    std::unique_lock<std::mutex> lock(d_->albumsM);
    d_->albums.clear();
  }
  const QRegularExpression own(QStringLiteral("^[0-9a-f]{16}\\.") + QRegularExpression::escape(name) +
                               QStringLiteral("$"));
  QDir dir(folder);
  if (!dir.exists()) return true;
  bool ok = true;
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!own.match(fi.fileName()).hasMatch()) continue;
    if (!QFile::remove(fi.absoluteFilePath())) {
      ok = false;
      if (error) *error = QStringLiteral("cannot delete %1").arg(fi.absoluteFilePath());
    }
  }
  return ok;
}

void ThumbnailEngine::setDecoder(Decoder decoder) {
  std::unique_lock<std::mutex> lock(d_->m);
  d_->settings.decoder = std::move(decoder);
}

}  // namespace korvana
