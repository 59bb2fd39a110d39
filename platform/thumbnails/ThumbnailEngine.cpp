#include "platform/thumbnails/ThumbnailEngine.h"

#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QWaitCondition>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <vector>

#include "platform/sys/SpecialFolders.h"
#include "platform/text/TextCodec.h"

namespace korvana {

namespace {

constexpr int kFlushDelayMs = 1500;
constexpr qint64 kDefaultMemoryLimit = qint64(64) << 20;
constexpr qint64 kMaxAlbumBytes = qint64(256) << 20;
constexpr quint32 kMaxAlbumEntries = 1000000;
constexpr int kMaxThumbSide = 8192;
constexpr int kMaxLoadedAlbums = 16;
constexpr qint64 kDefaultDecodeBudget = qint64(1024) << 20;
constexpr qint64 kUnknownDecodeEstimate = qint64(16) << 20;
const char kAlbumMagic[8] = {'K', 'V', 'T', 'H', 'A', 'L', 'B', '1'};
constexpr quint32 kAlbumVersion = 1;

enum class Encoding : quint8 { Raw = 0, Png = 1, Jpeg = 2 };

QString OptionsKey(const ThumbnailOptions& o) {
  const int flags = (o.useExifThumbnail ? 1 : 0) | (o.useExifOrientation ? 2 : 0) | (o.useSubsampling ? 4 : 0) |
                    (o.stretch ? 8 : 0);
  return QStringLiteral("%1x%2|%3|%4").arg(o.maxSize.width()).arg(o.maxSize.height()).arg(flags).arg(o.frameIndex);
}

QString AbsolutePath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

struct AlbumEntry {
  qint64 fileSize = 0;
  qint64 mtimeNs = 0;
  QSize imageSize;
  qint32 frameCount = 0;
  Encoding encoding = Encoding::Raw;
  QByteArray payload;
};

struct Album {
  QMutex m;
  bool loaded = false;
  bool dirty = false;
  quint64 lastUse = 0;
  QString file;
  QString folder;
  QHash<QString, AlbumEntry> entries;  // file name + "|" + options key
};

// Bytes of pictures being decoded at once, shared by the workers: a job waits until its estimate fits
// (a job larger than the whole budget runs alone), so a folder of huge pictures cannot multiply its
// peak memory by the number of cores.
class MemoryBudget {
 public:
  void setLimit(qint64 bytes) {
    QMutexLocker l(&m_);
    limit_ = std::max<qint64>(1, bytes);
    cv_.wakeAll();
  }
  qint64 limit() const {
    QMutexLocker l(&m_);
    return limit_;
  }
  qint64 acquire(qint64 bytes) {
    QMutexLocker l(&m_);
    const qint64 n = std::clamp<qint64>(bytes, 1, limit_);
    while (used_ > 0 && used_ + n > limit_) cv_.wait(&m_);
    used_ += n;
    return n;
  }
  void release(qint64 n) {
    QMutexLocker l(&m_);
    used_ -= n;
    cv_.wakeAll();
  }

 private:
  mutable QMutex m_;
  QWaitCondition cv_;
  qint64 limit_ = kDefaultDecodeBudget;
  qint64 used_ = 0;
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

// Averages k x k blocks (the area filter at an integer factor). Used ahead of the good filter so that
// it works on a picture about twice the thumbnail's size instead of the full picture: the same
// result for the eye at a fraction of the time. Works on premultiplied or opaque 32-bit pixels.
QImage BoxShrink(const QImage& src, int k) {
  if (k < 2) return src;
  const QImage in = src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32_Premultiplied
                        ? src
                        : src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                    : QImage::Format_RGB32);
  const int w = in.width() / k, h = in.height() / k;
  if (w < 1 || h < 1) return src;
  QImage out(w, h, in.format());
  if (out.isNull()) return src;
  std::vector<quint32> acc(size_t(w) * 4);
  const quint32 area = quint32(k) * quint32(k);
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0u);
    for (int dy = 0; dy < k; ++dy) {
      const quint32* row = reinterpret_cast<const quint32*>(in.constScanLine(y * k + dy));
      for (int x = 0; x < w; ++x) {
        quint32* a = &acc[size_t(x) * 4];
        const quint32* p = row + size_t(x) * k;
        for (int dx = 0; dx < k; ++dx) {
          const quint32 v = p[dx];
          a[0] += v & 0xFF;
          a[1] += (v >> 8) & 0xFF;
          a[2] += (v >> 16) & 0xFF;
          a[3] += v >> 24;
        }
      }
    }
    quint32* o = reinterpret_cast<quint32*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const quint32* a = &acc[size_t(x) * 4];
      o[x] = ((a[0] + area / 2) / area) | (((a[1] + area / 2) / area) << 8) | (((a[2] + area / 2) / area) << 16) |
             (((a[3] + area / 2) / area) << 24);
    }
  }
  return out;
}

// The picture brought to the thumbnail's size: a box reduction to about twice the size, then the
// good filter (or the fast one with subsampling).
QImage Reduce(const QImage& image, QSize target, bool subsampling) {
  if (target == image.size()) return image;
  const int k = std::min(image.width() / std::max(1, 2 * target.width()), image.height() / std::max(1, 2 * target.height()));
  const QImage pre = k >= 2 ? BoxShrink(image, k) : image;
  return imaging::Resample(pre, target, subsampling ? imaging::ResampleFilter::Triangle : imaging::ResampleFilter::Lanczos3);
}

QByteArray EncodePayload(const QImage& image, bool compressed, Encoding* encoding) {
  if (compressed) {
    QByteArray out;
    const bool alpha = image.hasAlphaChannel();
    imaging::SaveOptions so;
    so.jpegQuality = 85;
    if (imaging::EncodeImage({image}, alpha ? imaging::ImageFormat::Png : imaging::ImageFormat::Jpeg, &out, so)) {
      *encoding = alpha ? Encoding::Png : Encoding::Jpeg;
      return out;
    }
  }
  const QImage img = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                   : QImage::Format_RGB32);
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s << quint8(img.format() == QImage::Format_RGB32 ? 0 : 1) << qint32(img.width()) << qint32(img.height());
  for (int y = 0; y < img.height(); ++y)
    s.writeRawData(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4);
  *encoding = Encoding::Raw;
  return out;
}

QImage DecodePayload(const AlbumEntry& e) {
  if (e.encoding == Encoding::Raw) {
    QDataStream s(e.payload);
    quint8 fmt = 0;
    qint32 w = 0, h = 0;
    s >> fmt >> w >> h;
    if (s.status() != QDataStream::Ok || fmt > 1 || w < 1 || h < 1 || w > kMaxThumbSide || h > kMaxThumbSide)
      return {};
    if (e.payload.size() != 9 + qint64(w) * h * 4) return {};
    QImage img(w, h, fmt == 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return {};
    for (int y = 0; y < h; ++y) s.readRawData(reinterpret_cast<char*>(img.scanLine(y)), w * 4);
    return img;
  }
  imaging::DecodeOptions o;
  o.maxPixels = qint64(kMaxThumbSide) * kMaxThumbSide;
  o.detectFromContent = false;
  const imaging::DecodeResult r =
      imaging::DecodeImageData(e.payload, e.encoding == Encoding::Png ? "t.png" : "t.jpg", o);
  return r.image;
}

QByteArray SerializeAlbum(const Album& a) {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setVersion(QDataStream::Qt_6_0);
  s.writeRawData(kAlbumMagic, sizeof kAlbumMagic);
  s << kAlbumVersion << a.folder << quint32(a.entries.size());
  for (auto it = a.entries.constBegin(); it != a.entries.constEnd(); ++it) {
    const AlbumEntry& e = it.value();
    s << it.key() << e.fileSize << e.mtimeNs << qint32(e.imageSize.width()) << qint32(e.imageSize.height())
      << e.frameCount << quint8(e.encoding) << e.payload;
  }
  return out;
}

// Reads an album file; anything malformed gives an empty album (it is rewritten on the next save).
void LoadAlbum(Album& a) {
  a.loaded = true;
  QByteArray bytes;
  if (!ReadFileBytes(a.file, &bytes, kMaxAlbumBytes)) return;
  QDataStream s(bytes);
  s.setVersion(QDataStream::Qt_6_0);
  char magic[sizeof kAlbumMagic];
  if (s.readRawData(magic, sizeof magic) != int(sizeof magic) || memcmp(magic, kAlbumMagic, sizeof magic) != 0) return;
  quint32 version = 0, count = 0;
  QString folder;
  s >> version >> folder >> count;
  if (s.status() != QDataStream::Ok || version != kAlbumVersion || count > kMaxAlbumEntries) return;
  QHash<QString, AlbumEntry> entries;
  for (quint32 i = 0; i < count; ++i) {
    QString key;
    AlbumEntry e;
    qint32 w = 0, h = 0;
    quint8 enc = 0;
    s >> key >> e.fileSize >> e.mtimeNs >> w >> h >> e.frameCount >> enc >> e.payload;
    if (s.status() != QDataStream::Ok || enc > 2) return;
    e.imageSize = QSize(w, h);
    e.encoding = Encoding(enc);
    entries.insert(key, std::move(e));
  }
  a.entries = std::move(entries);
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

  mutable QMutex m;  // jobs, queue, tickets, settings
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

  mutable QMutex memM;
  QCache<QString, MemEntry> mem;
  MemoryBudget budget;

  QMutex albumsM;  // the album table (each album has its own lock)
  QHash<QString, std::shared_ptr<Album>> albums;
  std::atomic<quint64> useClock{0};
  QMutex flushM;  // one flush or clear at a time

  std::shared_ptr<Album> albumFor(const QString& folder, const Settings& s) {
    const QString file = AlbumFile(s.cacheFolder, s.storageName, folder);
    QMutexLocker lock(&albumsM);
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
    QMutexLocker lock(&memM);
    if (mem.maxCost() <= 0) return;
    const qsizetype cost = std::max<qsizetype>(1, e.image.sizeInBytes());
    if (cost > mem.maxCost()) return;
    mem.insert(key, new MemEntry(e), cost);
  }

  bool memFind(const QString& key, MemEntry* out) const {
    QMutexLocker lock(&memM);
    const MemEntry* e = mem.object(key);
    if (!e) return false;
    *out = *e;
    return true;
  }

  bool flush(QString* error) {
    QMutexLocker flushLock(&flushM);
    std::vector<std::shared_ptr<Album>> all;
    {
      QMutexLocker lock(&albumsM);
      for (const auto& a : albums) all.push_back(a);
    }
    bool ok = true;
    for (const auto& a : all) {
      QByteArray bytes;
      {
        QMutexLocker lock(&a->m);
        if (!a->dirty) continue;
        a->dirty = false;
        bytes = SerializeAlbum(*a);
      }
      QString why;
      if (!WriteFileAtomic(a->file, bytes, &why)) {
        ok = false;
        if (error) *error = why;
      }
    }
    // Keep the table small: forget the least recently used clean albums.
    QMutexLocker lock(&albumsM);
    while (albums.size() > kMaxLoadedAlbums) {
      auto oldest = albums.end();
      for (auto it = albums.begin(); it != albums.end(); ++it) {
        QMutexLocker al(&it.value()->m);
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
  const QString optKey = OptionsKey(opt);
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
    QMutexLocker lock(&album->m);
    if (!album->loaded) LoadAlbum(*album);
    const auto it = album->entries.constFind(entryKey);
    if (it != album->entries.constEnd() && it->fileSize == size && it->mtimeNs == mtime) {
      const AlbumEntry e = *it;
      lock.unlock();
      const QImage img = DecodePayload(e);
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
  o.requestedSize = opt.maxSize;
  // The decoded size decides the memory the job holds while it runs; for JPEG the reduction only has
  // to cover the fitted thumbnail, not the whole box.
  qint64 estimate = kUnknownDecodeEstimate;
  const imaging::ParamsResult pr = imaging::ReadParams(path, opt.frameIndex, true);
  if (pr.ok() && pr.params.width > 0 && pr.params.height > 0) {
    QSize decoded(pr.params.width, pr.params.height);
    if (pr.params.format == imaging::ImageFormat::Jpeg) {
      const bool swap = opt.useExifOrientation && imaging::OrientationSwapsSides(pr.params.exifOrientation);
      QSize shown = decoded;
      if (swap) shown.transpose();
      QSize fitted = imaging::FitSize(shown, opt.maxSize, false);
      if (swap) fitted.transpose();
      o.requestedSize = fitted;
      decoded = imaging::ScaledJpegSize(decoded, imaging::AutoJpegDenominator(decoded, fitted));
    } else if (pr.params.format == imaging::ImageFormat::CameraRaw) {
      decoded = QSize((decoded.width() + 1) / 2, (decoded.height() + 1) / 2);
    }
    // The decoded picture and the working copies made from it.
    estimate = qint64(decoded.width()) * decoded.height() * 4 * 2;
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
  memInsert(memKey, {img, r.imageSize, r.frameCount, size, mtime});
  if (save && album) {
    AlbumEntry e;
    e.fileSize = size;
    e.mtimeNs = mtime;
    e.imageSize = r.imageSize;
    e.frameCount = r.frameCount;
    e.payload = EncodePayload(img, compressed, &e.encoding);
    QMutexLocker lock(&album->m);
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
    QMutexLocker lock(&d_->m);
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
    QMutexLocker lock(&d_->m);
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
  QMutexLocker lock(&d_->m);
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
          QMutexLocker l(&d->m);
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
          QMutexLocker l(&d->m);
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
    QMutexLocker lock(&d_->m);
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
  QMutexLocker lock(&d_->m);
  dropTicket(ticket);
}

void ThumbnailEngine::cancelPath(const QString& path) {
  const QString abs = AbsolutePath(path);
  QMutexLocker lock(&d_->m);
  QList<quint64> drop;
  for (const auto& [id, job] : d_->jobs)
    if (job->path == abs) drop += job->tickets.values();
  for (quint64 t : drop) dropTicket(t);
}

void ThumbnailEngine::cancelOlderThan(int generation) {
  QMutexLocker lock(&d_->m);
  QList<quint64> drop;
  for (auto it = d_->ticketGeneration.constBegin(); it != d_->ticketGeneration.constEnd(); ++it)
    if (it.value() < generation) drop.push_back(it.key());
  for (quint64 t : drop) dropTicket(t);
}

void ThumbnailEngine::retainOnly(const QSet<QString>& paths) {
  QSet<QString> keep;
  for (const QString& p : paths) keep.insert(AbsolutePath(p));
  QMutexLocker lock(&d_->m);
  QList<quint64> drop;
  for (const auto& [id, job] : d_->jobs)
    if (!keep.contains(job->path)) drop += job->tickets.values();
  for (quint64 t : drop) dropTicket(t);
}

void ThumbnailEngine::cancelAll() {
  QMutexLocker lock(&d_->m);
  const QList<quint64> all = d_->ticketJob.keys();
  for (quint64 t : all) dropTicket(t);
}

void ThumbnailEngine::setPriority(const QString& path, int priority) {
  const QString abs = AbsolutePath(path);
  QMutexLocker lock(&d_->m);
  for (const auto& job : d_->queue)
    if (job->path == abs) job->priority = priority;
}

int ThumbnailEngine::pendingCount() const {
  QMutexLocker lock(&d_->m);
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
    QMutexLocker lock(&d_->m);
    d_->maxThreads = count;
  }
  startRunners();
}

int ThumbnailEngine::maxThreads() const {
  QMutexLocker lock(&d_->m);
  return d_->maxThreads;
}

void ThumbnailEngine::setDecodeMemoryBudget(qint64 bytes) { d_->budget.setLimit(bytes); }

qint64 ThumbnailEngine::decodeMemoryBudget() const { return d_->budget.limit(); }

void ThumbnailEngine::setMemoryCacheLimit(qint64 bytes) {
  QMutexLocker lock(&d_->memM);
  d_->mem.setMaxCost(qsizetype(std::max<qint64>(0, bytes)));
}

qint64 ThumbnailEngine::memoryCacheLimit() const {
  QMutexLocker lock(&d_->memM);
  return d_->mem.maxCost();
}

qint64 ThumbnailEngine::memoryCacheBytes() const {
  QMutexLocker lock(&d_->memM);
  return d_->mem.totalCost();
}

void ThumbnailEngine::clearMemoryCache() {
  QMutexLocker lock(&d_->memM);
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
  QMutexLocker lock(&d_->m);
  d_->settings.cacheFolder = f;
}

QString ThumbnailEngine::diskCacheFolder() const {
  QMutexLocker lock(&d_->m);
  return d_->settings.cacheFolder;
}

void ThumbnailEngine::setStorageFileName(const QString& name) {
  // A file name only: no folder parts, so the albums always stay inside the cache folder.
  QString n = QFileInfo(name).fileName();
  if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
    n = QString::fromLatin1(kDefaultThumbnailStorageFileName);
  QMutexLocker lock(&d_->m);
  d_->settings.storageName = n;
}

QString ThumbnailEngine::storageFileName() const {
  QMutexLocker lock(&d_->m);
  return d_->settings.storageName;
}

void ThumbnailEngine::setDiskCacheLoad(bool on) {
  QMutexLocker lock(&d_->m);
  d_->settings.load = on;
}

void ThumbnailEngine::setDiskCacheSave(bool on) {
  QMutexLocker lock(&d_->m);
  d_->settings.save = on;
}

bool ThumbnailEngine::diskCacheLoad() const {
  QMutexLocker lock(&d_->m);
  return d_->settings.load;
}

bool ThumbnailEngine::diskCacheSave() const {
  QMutexLocker lock(&d_->m);
  return d_->settings.save;
}

void ThumbnailEngine::setDiskCacheCompressed(bool on) {
  QMutexLocker lock(&d_->m);
  d_->settings.compressed = on;
}

bool ThumbnailEngine::diskCacheCompressed() const {
  QMutexLocker lock(&d_->m);
  return d_->settings.compressed;
}

void ThumbnailEngine::scheduleFlush() { flushTimer_.start(); }

bool ThumbnailEngine::flushDiskCache(QString* error) {
  flushTimer_.stop();
  return d_->flush(error);
}

QString ThumbnailEngine::albumPathFor(const QString& folderPath) const {
  QMutexLocker lock(&d_->m);
  return Shared::AlbumFile(d_->settings.cacheFolder, d_->settings.storageName,
                           QFileInfo(folderPath).absoluteFilePath());
}

bool ThumbnailEngine::clearDiskCache(QString* error) {
  QString folder, name;
  {
    QMutexLocker lock(&d_->m);
    folder = d_->settings.cacheFolder;
    name = d_->settings.storageName;
  }
  flushTimer_.stop();
  QMutexLocker flushLock(&d_->flushM);
  {
    QMutexLocker lock(&d_->albumsM);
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
  QMutexLocker lock(&d_->m);
  d_->settings.decoder = std::move(decoder);
}

}  // namespace korvana
