#pragma once
// ThumbnailEngine: makes thumbnails of image files on a pool of worker threads and hands them to the
// thread that owns the engine (the GUI thread) through the queued signal thumbnailReady.
//
// Threads: the engine object lives on one thread (its owner, normally the GUI thread); every public
// function is called there and returns at once (no file access, no decoding). Decoding, cache look-ups
// and cache writes run on the engine's own QThreadPool. thumbnailReady is emitted on the owner thread.
//
// Work that is no longer wanted is dropped: each request returns a ticket; cancelling the ticket (or
// the file's path, or everything older than a generation, or everything outside the set of paths
// still shown) removes queued work, and the result of work already running is thrown away, so no
// thumbnailReady ever arrives for a cancelled ticket. Requests for the same file and options share
// one job.
//
// Picture source: every file is decoded at the smallest size that still covers the thumbnail where
// its decoder can reduce (JPEG at the largest DCT reduction, 1/2 .. 1/8; WebP scaled by libwebp;
// non-interlaced PNG averaged over boxes as its rows arrive; JPEG 2000 by resolution levels; camera
// RAW at half size), the other formats whole; with useExifThumbnail the EXIF thumbnail is taken
// instead when it is at least as large as the thumbnail. The result fits in the requested box
// keeping its aspect ratio (smaller pictures grow only with stretch).
//
// Caches: a memory cache bounded in bytes (least recently used thumbnails go first), and a disk cache:
// per folder of pictures one album file "<16 hex digits>.<storage file name>" (default
// "Thumbnails.album") in the cache folder (default LocalSettingsFolder + "/Cache"). An album entry is
// keyed by the file name, its size and modification time, the thumbnail box, the options and the
// colour-management switch (imaging::CmsEnabled) at the time it was made, so a changed file, or a
// change of the switch, gives a thumbnail made anew. Albums are written whole to a temporary file and renamed over the old
// one, in the background a moment after the last new thumbnail, and at the engine's destruction.
// A damaged album is read as empty. clearDiskCache deletes only album files of this naming.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/imaging/Imaging.h"

namespace korvana {

inline constexpr const char* kDefaultThumbnailStorageFileName = "Thumbnails.album";

// LocalSettingsFolder + "/Cache": $XDG_DATA_HOME/Korvana Viewer/Cache.
QString DefaultThumbnailCacheFolder();

struct ThumbnailOptions {
  QSize maxSize{256, 256};         // the thumbnail fits in this box
  bool useExifThumbnail = false;   // take a large enough EXIF thumbnail instead of decoding
  bool useExifOrientation = false; // turn the thumbnail by the EXIF orientation
  bool useSubsampling = false;     // reduce with the fast filter instead of the good one
  bool stretch = false;            // enlarge pictures smaller than the box
  int frameIndex = 0;              // page or frame of multi-page files
  bool operator==(const ThumbnailOptions&) const = default;
};

struct ThumbnailRequest {
  QString path;
  ThumbnailOptions options;
  int priority = 0;    // higher runs first; equal priorities run in the order asked
  int generation = 0;  // the caller's epoch (see cancelOlderThan)
};

enum class ThumbnailSource { None, Memory, Disk, ExifThumbnail, Decoded };

struct ThumbnailResult {
  quint64 ticket = 0;
  QString path;
  ThumbnailOptions options;
  QImage image;      // null on failure
  QSize imageSize;   // the picture's own stored size (0 x 0 when unknown)
  int frameCount = 0;
  ThumbnailSource source = ThumbnailSource::None;
  QString error;     // why image is null
  bool ok() const { return !image.isNull(); }
};

class ThumbnailEngine : public QObject {
  Q_OBJECT

 public:
  using Decoder = std::function<imaging::DecodeResult(const QString& path, const imaging::DecodeOptions& options)>;

  explicit ThumbnailEngine(QObject* parent = nullptr);
  // Drops queued work, waits for running jobs and writes the albums that changed.
  ~ThumbnailEngine() override;

  // Queues a request; returns its ticket (never 0).
  quint64 request(const ThumbnailRequest& request);
  quint64 request(const QString& path, const ThumbnailOptions& options, int priority = 0);

  void cancel(quint64 ticket);
  void cancelPath(const QString& path);             // every ticket for that file
  void cancelOlderThan(int generation);             // tickets asked with a smaller generation
  void retainOnly(const QSet<QString>& paths);      // tickets of files outside the set
  void cancelAll();
  // Raises the priority of the queued tickets of a file (a view scrolled it into sight).
  void setPriority(const QString& path, int priority);

  int pendingCount() const;  // jobs queued or running
  // Runs the owner thread's events until every job is delivered or dropped; false on time-out.
  bool waitForIdle(int timeoutMs);

  void setMaxThreads(int count);  // default: one per core
  int maxThreads() const;

  // Bytes that the files being decoded at one moment may take together (estimated from each file's
  // parameters: its bytes, the decoded picture at its reduction, the decoder's own buffers, such as
  // the coefficients a progressive JPEG keeps); default 100 MiB, so that the largest pictures are
  // decoded one at a time and the peak does not grow with the number of files. A picture larger
  // than the budget is decoded alone. Jobs take their share in the order they ask for it.
  void setDecodeMemoryBudget(qint64 bytes);
  qint64 decodeMemoryBudget() const;

  // Memory cache (bytes of pixel data); 0 switches it off.
  void setMemoryCacheLimit(qint64 bytes);
  qint64 memoryCacheLimit() const;
  qint64 memoryCacheBytes() const;
  void clearMemoryCache();
  // The memory cache's thumbnail for a file without touching the file (null when absent). It may be
  // out of date when the file changed since; a request checks that.
  QImage cachedThumbnail(const QString& path, const ThumbnailOptions& options) const;

  // Disk cache. Load: look thumbnails up in the albums; save: store new ones in them.
  void setDiskCacheFolder(const QString& folder);
  QString diskCacheFolder() const;
  void setStorageFileName(const QString& name);
  QString storageFileName() const;
  void setDiskCacheLoad(bool on);
  void setDiskCacheSave(bool on);
  bool diskCacheLoad() const;
  bool diskCacheSave() const;
  // Compressed albums keep thumbnails as JPEG (PNG when they have transparency); otherwise as raw
  // pixels, which are larger but faster to read.
  void setDiskCacheCompressed(bool on);
  bool diskCacheCompressed() const;
  // Writes every changed album now (waits for it); false when an album could not be written.
  bool flushDiskCache(QString* error = nullptr);
  // Deletes this cache's album files from the cache folder (nothing else there) and forgets the
  // albums read so far; running jobs are not disturbed. False when a file could not be deleted.
  bool clearDiskCache(QString* error = nullptr);
  // Album file that holds the thumbnails of files in folderPath.
  QString albumPathFor(const QString& folderPath) const;

  // Replaces the decoder (default imaging::DecodeImage); set it before the first request.
  void setDecoder(Decoder decoder);

 signals:
  void thumbnailReady(const korvana::ThumbnailResult& result);

 private:
  struct Shared;
  struct Job;
  void startRunners();
  void deliver(quint64 jobId, const ThumbnailResult& result);
  void scheduleFlush();
  void dropTicket(quint64 ticket);

  std::shared_ptr<Shared> d_;
  QThreadPool pool_;
  QTimer flushTimer_;
};

}  // namespace korvana

Q_DECLARE_METATYPE(korvana::ThumbnailResult)
