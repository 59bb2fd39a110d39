#include <gtest/gtest.h>

#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "platform/imaging/Imaging.h"
#include "platform/thumbnails/ThumbnailEngine.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

// Left half red, right half blue.
QImage Halves(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.fillRect(0, 0, w / 2, h, Qt::red);
  p.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
  return img;
}

QString Save(const QString& dir, const QString& name, const QImage& img) {
  const QString path = dir + "/" + name;
  QString error;
  EXPECT_TRUE(imaging::SaveImage(img, path, {}, &error)) << error.toStdString();
  return path;
}

bool Near(QColor a, QColor b, int tol = 40) {
  return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
         std::abs(a.blue() - b.blue()) <= tol;
}

// Collects results delivered to the owner thread.
struct Collector {
  explicit Collector(ThumbnailEngine& e) {
    QObject::connect(&e, &ThumbnailEngine::thumbnailReady, [this](const ThumbnailResult& r) { results.push_back(r); });
  }
  const ThumbnailResult* byTicket(quint64 t) const {
    for (const auto& r : results)
      if (r.ticket == t) return &r;
    return nullptr;
  }
  std::vector<ThumbnailResult> results;
};

// A decoder that holds every call on a gate until the test opens it, and records the order.
struct GatedDecoder {
  QSemaphore gate;
  QSemaphore entered;
  std::mutex m;
  QStringList order;
  ThumbnailEngine::Decoder fn() {
    return [this](const QString& path, const imaging::DecodeOptions&) {
      {
        std::lock_guard<std::mutex> l(m);
        order << QFileInfo(path).fileName();
      }
      entered.release();
      gate.acquire();
      imaging::DecodeResult r;
      r.image = Halves(64, 32);
      r.params.width = 64;
      r.params.height = 32;
      r.params.frameCount = 1;
      return r;
    };
  }
};

ThumbnailOptions Box(int side) {
  ThumbnailOptions o;
  o.maxSize = QSize(side, side);
  return o;
}

}  // namespace

TEST(ThumbnailEngine, MakesThumbnailsOfJpegAndPngFixtures) {
  const QString dir = test::freshDir("thumbs");
  QImage alpha(300, 100, QImage::Format_ARGB32);
  alpha.fill(QColor(0, 200, 0, 128));
  struct Case {
    QString path;
    QSize original;
    QColor left;
    bool alpha;
  };
  const Case cases[] = {
      {Save(dir, "photo.jpg", Halves(640, 480)), {640, 480}, Qt::red, false},
      {Save(dir, "wide.jpg", Halves(2000, 500)), {2000, 500}, Qt::red, false},
      {Save(dir, "tall.png", Halves(90, 300)), {90, 300}, Qt::red, false},
      {Save(dir, "alpha.png", alpha), {300, 100}, QColor(0, 200, 0), true},
      {Save(dir, "small.png", Halves(40, 20)), {40, 20}, Qt::red, false},  // not enlarged
  };
  ThumbnailEngine engine;
  engine.setDiskCacheSave(false);
  engine.setDiskCacheLoad(false);
  Collector got(engine);
  std::vector<quint64> tickets;
  for (const Case& c : cases) tickets.push_back(engine.request(c.path, Box(128)));
  ASSERT_TRUE(engine.waitForIdle(20000));
  ASSERT_EQ(got.results.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const ThumbnailResult* r = got.byTicket(tickets[i]);
    ASSERT_NE(r, nullptr) << c.path.toStdString();
    ASSERT_TRUE(r->ok()) << r->error.toStdString();
    EXPECT_EQ(r->source, ThumbnailSource::Decoded);
    EXPECT_EQ(r->imageSize, c.original);
    EXPECT_EQ(r->path, c.path);
    const QSize s = r->image.size();
    const bool fits = c.original.width() <= 128 && c.original.height() <= 128;
    if (fits) {
      EXPECT_EQ(s, c.original);
    } else {
      EXPECT_EQ(std::max(s.width(), s.height()), 128) << c.path.toStdString();
      const double want = double(c.original.width()) / c.original.height();
      EXPECT_NEAR(double(s.width()) / s.height(), want, want * 0.05) << c.path.toStdString();
    }
    EXPECT_TRUE(Near(r->image.pixelColor(QPoint(1, s.height() / 2)), c.left)) << c.path.toStdString();
    EXPECT_EQ(r->image.hasAlphaChannel(), c.alpha) << c.path.toStdString();
  }
}

TEST(ThumbnailEngine, StretchEnlargesSmallPictures) {
  const QString dir = test::freshDir("stretch");
  const QString path = Save(dir, "small.png", Halves(40, 20));
  ThumbnailEngine engine;
  engine.setDiskCacheSave(false);
  Collector got(engine);
  ThumbnailOptions o = Box(128);
  o.stretch = true;
  engine.request(path, o);
  ASSERT_TRUE(engine.waitForIdle(20000));
  ASSERT_EQ(got.results.size(), 1u);
  EXPECT_EQ(got.results[0].image.size(), QSize(128, 64));
}

TEST(ThumbnailEngine, BadFilesGiveErrorResults) {
  const QString dir = test::freshDir("bad");
  test::writeAll(dir + "/empty.jpg", QByteArray());
  static const char kNotPng[] = "\x89PNG\r\n\x1a\nthis is not a png at all";
  test::writeAll(dir + "/garbage.png", QByteArray(kNotPng, sizeof kNotPng - 1));
  QByteArray truncated;
  {
    QByteArray full;
    ASSERT_TRUE(imaging::EncodeImage({Halves(200, 200)}, imaging::ImageFormat::Jpeg, &full));
    truncated = full.left(40);
  }
  test::writeAll(dir + "/truncated.jpg", truncated);
  const QStringList paths = {dir + "/empty.jpg", dir + "/garbage.png", dir + "/truncated.jpg", dir + "/missing.jpg",
                             dir};
  ThumbnailEngine engine;
  engine.setDiskCacheFolder(dir + "/cache");
  Collector got(engine);
  for (const QString& p : paths) engine.request(p, Box(64));
  ASSERT_TRUE(engine.waitForIdle(20000));
  ASSERT_EQ(got.results.size(), size_t(paths.size()));
  for (const auto& r : got.results) {
    EXPECT_FALSE(r.ok()) << r.path.toStdString();
    EXPECT_FALSE(r.error.isEmpty()) << r.path.toStdString();
  }
  EXPECT_TRUE(engine.flushDiskCache());
  EXPECT_FALSE(QFile::exists(engine.albumPathFor(dir))) << "failures are not cached";
}

TEST(ThumbnailEngine, CancelledWorkIsDroppedAndNeverDelivered) {
  const QString dir = test::freshDir("cancel");
  QStringList paths;
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
    paths << dir + "/" + n;
    test::writeAll(paths.back(), "x");
  }
  struct Case {
    const char* name;
    std::function<void(ThumbnailEngine&, const std::vector<quint64>&)> cancel;
    QStringList delivered;  // file names with a result
    QStringList decoded;    // file names that reached the decoder
  };
  const Case cases[] = {
      {"ticket of queued work", [](ThumbnailEngine& e, const std::vector<quint64>& t) { e.cancel(t[1]); },
       {"a.jpg", "c.jpg", "d.jpg"}, {"a.jpg", "c.jpg", "d.jpg"}},
      {"ticket of running work", [](ThumbnailEngine& e, const std::vector<quint64>& t) { e.cancel(t[0]); },
       {"b.jpg", "c.jpg", "d.jpg"}, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}},
      {"by path", [&](ThumbnailEngine& e, const std::vector<quint64>&) { e.cancelPath(paths[2]); },
       {"a.jpg", "b.jpg", "d.jpg"}, {"a.jpg", "b.jpg", "d.jpg"}},
      {"visible set", [&](ThumbnailEngine& e, const std::vector<quint64>&) { e.retainOnly({paths[3]}); },
       {"d.jpg"}, {"a.jpg", "d.jpg"}},
      {"older generations", [](ThumbnailEngine& e, const std::vector<quint64>&) { e.cancelOlderThan(1); },
       {"c.jpg", "d.jpg"}, {"a.jpg", "c.jpg", "d.jpg"}},
      {"everything", [](ThumbnailEngine& e, const std::vector<quint64>&) { e.cancelAll(); }, {}, {"a.jpg"}},
  };
  for (const Case& c : cases) {
    GatedDecoder dec;
    ThumbnailEngine engine;
    engine.setDiskCacheSave(false);
    engine.setDiskCacheLoad(false);
    engine.setMaxThreads(1);
    engine.setDecoder(dec.fn());
    Collector got(engine);
    std::vector<quint64> tickets;
    for (int i = 0; i < paths.size(); ++i) {
      ThumbnailRequest r;
      r.path = paths[i];
      r.options = Box(32);
      r.generation = i < 2 ? 0 : 1;  // a and b are of the older generation
      tickets.push_back(engine.request(r));
      if (i == 0) {
        ASSERT_TRUE(dec.entered.tryAcquire(1, 10000));  // a is running on the one worker
      }
    }
    c.cancel(engine, tickets);
    dec.gate.release(10);
    ASSERT_TRUE(engine.waitForIdle(20000)) << c.name;
    QStringList delivered;
    for (const auto& r : got.results) delivered << QFileInfo(r.path).fileName();
    delivered.sort();
    EXPECT_EQ(delivered, c.delivered) << c.name;
    QStringList decoded = dec.order;
    decoded.sort();
    EXPECT_EQ(decoded, c.decoded) << c.name;
    EXPECT_EQ(engine.pendingCount(), 0) << c.name;
  }
}

TEST(ThumbnailEngine, SameFileAndOptionsShareOneJobAndPriorityOrdersTheQueue) {
  const QString dir = test::freshDir("share");
  for (const char* n : {"first.jpg", "low.jpg", "high.jpg", "mid.jpg"}) test::writeAll(dir + "/" + n, "x");
  GatedDecoder dec;
  ThumbnailEngine engine;
  engine.setDiskCacheSave(false);
  engine.setDiskCacheLoad(false);
  engine.setMaxThreads(1);
  engine.setDecoder(dec.fn());
  Collector got(engine);
  engine.request(dir + "/first.jpg", Box(32));
  ASSERT_TRUE(dec.entered.tryAcquire(1, 10000));
  const quint64 low1 = engine.request(dir + "/low.jpg", Box(32), 0);
  const quint64 low2 = engine.request(dir + "/low.jpg", Box(32), 0);
  engine.request(dir + "/high.jpg", Box(32), 10);
  engine.request(dir + "/mid.jpg", Box(32), 5);
  dec.gate.release(10);
  ASSERT_TRUE(engine.waitForIdle(20000));
  EXPECT_EQ(dec.order, QStringList({"first.jpg", "high.jpg", "mid.jpg", "low.jpg"}));
  ASSERT_NE(got.byTicket(low1), nullptr);
  ASSERT_NE(got.byTicket(low2), nullptr);
  EXPECT_EQ(got.results.size(), 5u);
  // Cancelling one of two shared tickets keeps the job for the other.
  const quint64 s1 = engine.request(dir + "/first.jpg", Box(48));
  const quint64 s2 = engine.request(dir + "/first.jpg", Box(48));
  engine.cancel(s1);
  dec.gate.release(10);
  ASSERT_TRUE(engine.waitForIdle(20000));
  EXPECT_EQ(got.byTicket(s1), nullptr);
  EXPECT_NE(got.byTicket(s2), nullptr);
}

TEST(ThumbnailEngine, DiskCacheServesAfterARestartAndFollowsFileChanges) {
  for (bool compressed : {true, false}) {
    const QString dir = test::freshDir("disk");
    const QString cache = dir + "/cache";
    const QString path = Save(dir, "photo.jpg", Halves(800, 600));
    QImage first;
    {
      ThumbnailEngine engine;
      engine.setDiskCacheFolder(cache);
      engine.setDiskCacheCompressed(compressed);
      Collector got(engine);
      engine.request(path, Box(100));
      ASSERT_TRUE(engine.waitForIdle(20000));
      ASSERT_EQ(got.results.size(), 1u);
      ASSERT_EQ(got.results[0].source, ThumbnailSource::Decoded);
      first = got.results[0].image;
    }  // destruction writes the album
    std::atomic<int> decodes{0};
    ThumbnailEngine engine;
    engine.setDiskCacheFolder(cache);
    EXPECT_TRUE(QFile::exists(engine.albumPathFor(dir))) << compressed;
    EXPECT_TRUE(engine.albumPathFor(dir).endsWith(".Thumbnails.album"));
    engine.setDecoder([&](const QString& p, const imaging::DecodeOptions& o) {
      ++decodes;
      return imaging::DecodeImage(p, o);
    });
    Collector got(engine);
    engine.request(path, Box(100));
    ASSERT_TRUE(engine.waitForIdle(20000));
    ASSERT_EQ(got.results.size(), 1u);
    const ThumbnailResult& r = got.results[0];
    EXPECT_EQ(r.source, ThumbnailSource::Disk) << compressed;
    EXPECT_EQ(decodes.load(), 0);
    EXPECT_EQ(r.image.size(), first.size());
    EXPECT_EQ(r.imageSize, QSize(800, 600));
    EXPECT_TRUE(Near(r.image.pixelColor(QPoint(2, 30)), Qt::red));
    EXPECT_TRUE(Near(r.image.pixelColor(QPoint(97, 30)), Qt::blue));
    // Another box size is another entry.
    engine.request(path, Box(50));
    ASSERT_TRUE(engine.waitForIdle(20000));
    EXPECT_EQ(got.results.back().source, ThumbnailSource::Decoded);
    // A changed file is made anew.
    Save(dir, "photo.jpg", Halves(400, 600));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    engine.clearMemoryCache();
    engine.request(path, Box(100));
    ASSERT_TRUE(engine.waitForIdle(20000));
    EXPECT_EQ(got.results.back().source, ThumbnailSource::Decoded);
    EXPECT_EQ(got.results.back().imageSize, QSize(400, 600));
  }
}

TEST(ThumbnailEngine, DamagedAlbumReadsAsEmptyAndIsRewritten) {
  const QString dir = test::freshDir("damaged");
  const QString path = Save(dir, "p.png", Halves(64, 64));
  ThumbnailEngine engine;
  engine.setDiskCacheFolder(dir + "/cache");
  const QString album = engine.albumPathFor(dir);
  const QByteArray junk[] = {QByteArray("KVTHALB1\0\0\0\x01garbage", 19), QByteArray(4096, '\xff'), QByteArray()};
  for (const QByteArray& bytes : junk) {
    test::writeAll(album, bytes);
    engine.clearDiskCache();
    test::writeAll(album, bytes);
    engine.clearMemoryCache();
    Collector got(engine);
    engine.request(path, Box(32));
    ASSERT_TRUE(engine.waitForIdle(20000));
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_EQ(got.results[0].source, ThumbnailSource::Decoded);
    QObject::disconnect(&engine, &ThumbnailEngine::thumbnailReady, nullptr, nullptr);
  }
  ASSERT_TRUE(engine.flushDiskCache());
  ThumbnailEngine again;
  again.setDiskCacheFolder(dir + "/cache");
  Collector got(again);
  again.request(path, Box(32));
  ASSERT_TRUE(again.waitForIdle(20000));
  ASSERT_EQ(got.results.size(), 1u);
  EXPECT_EQ(got.results[0].source, ThumbnailSource::Disk);
}

TEST(ThumbnailEngine, ClearDiskCacheDeletesOnlyItsOwnAlbums) {
  const QString dir = test::freshDir("clear");
  const QString cache = dir + "/cache";
  const QString path = Save(dir, "p.png", Halves(64, 64));
  ThumbnailEngine engine;
  engine.setDiskCacheFolder(cache);
  Collector got(engine);
  engine.request(path, Box(32));
  ASSERT_TRUE(engine.waitForIdle(20000));
  ASSERT_TRUE(engine.flushDiskCache());
  const QString album = engine.albumPathFor(dir);
  ASSERT_TRUE(QFile::exists(album));
  const QStringList foreign = {cache + "/notes.txt", cache + "/abc.Thumbnails.album",
                               cache + "/0123456789abcdef.Other.album", cache + "/0123456789abcdef.Thumbnails.album.bak"};
  for (const QString& f : foreign) test::writeAll(f, "keep me");
  EXPECT_TRUE(engine.clearDiskCache());
  EXPECT_FALSE(QFile::exists(album));
  for (const QString& f : foreign) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
  // The storage file name cannot lead outside the cache folder.
  engine.setStorageFileName("../../escape.album");
  EXPECT_EQ(engine.storageFileName(), "escape.album");
  EXPECT_TRUE(engine.albumPathFor(dir).startsWith(cache + "/"));
}

TEST(ThumbnailEngine, MemoryCacheAnswersRepeatsWithinItsByteLimit) {
  const QString dir = test::freshDir("mem");
  QStringList paths;
  for (int i = 0; i < 6; ++i) paths << Save(dir, QString("p%1.png").arg(i), Halves(200, 200));
  ThumbnailEngine engine;
  engine.setMaxThreads(1);  // finished in the order asked, so the last one is the most recent
  engine.setDiskCacheSave(false);
  engine.setDiskCacheLoad(false);
  const qint64 one = qint64(100) * 100 * 4;
  engine.setMemoryCacheLimit(3 * one);
  Collector got(engine);
  for (const QString& p : paths) engine.request(p, Box(100));
  ASSERT_TRUE(engine.waitForIdle(20000));
  EXPECT_LE(engine.memoryCacheBytes(), 3 * one);
  EXPECT_GT(engine.memoryCacheBytes(), 0);
  // The last one is still there, served from memory.
  EXPECT_FALSE(engine.cachedThumbnail(paths.last(), Box(100)).isNull());
  engine.request(paths.last(), Box(100));
  ASSERT_TRUE(engine.waitForIdle(20000));
  EXPECT_EQ(got.results.back().source, ThumbnailSource::Memory);
  // Switched off, nothing is kept.
  engine.setMemoryCacheLimit(0);
  engine.request(paths.first(), Box(100));
  ASSERT_TRUE(engine.waitForIdle(20000));
  EXPECT_EQ(got.results.back().source, ThumbnailSource::Decoded);
  EXPECT_EQ(engine.memoryCacheBytes(), 0);
}

TEST(ThumbnailEngine, ExifThumbnailAndOrientationOptions) {
  const QString dir = test::freshDir("exif");
  const QString path = Save(dir, "cam.jpg", Halves(1600, 1200));
  imaging::JpegMetadataChanges ch;
  ch.setExifThumbnail = true;
  QImage thumb(160, 120, QImage::Format_RGB32);
  thumb.fill(Qt::green);
  ch.exifThumbnail = thumb;
  ch.edits.push_back({"Exif.Image.Orientation", "6", imaging::MetaValueKind::Short, false});
  QString error;
  ASSERT_TRUE(imaging::WriteJpegMetadata(path, ch, &error)) << error.toStdString();
  struct Case {
    int box;
    bool exif;
    bool orient;
    ThumbnailSource source;
    QSize size;
    QColor colour;  // at the centre
  };
  const Case cases[] = {
      {128, true, false, ThumbnailSource::ExifThumbnail, {128, 96}, Qt::green},
      {256, true, false, ThumbnailSource::Decoded, {256, 192}, Qt::red},  // EXIF thumbnail too small
      {128, false, false, ThumbnailSource::Decoded, {128, 96}, Qt::red},
      {128, false, true, ThumbnailSource::Decoded, {96, 128}, Qt::red},
  };
  for (const Case& c : cases) {
    ThumbnailEngine engine;
    engine.setDiskCacheSave(false);
    Collector got(engine);
    ThumbnailOptions o = Box(c.box);
    o.useExifThumbnail = c.exif;
    o.useExifOrientation = c.orient;
    engine.request(path, o);
    ASSERT_TRUE(engine.waitForIdle(20000));
    ASSERT_EQ(got.results.size(), 1u);
    const ThumbnailResult& r = got.results[0];
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.source, c.source) << c.box << c.exif << c.orient;
    EXPECT_EQ(r.image.size(), c.size) << c.box << c.exif << c.orient;
    // Orientation 6 turns the picture clockwise: the red left half becomes the top.
    const QPoint probe = c.orient ? QPoint(r.image.width() / 2, 3) : QPoint(3, r.image.height() / 2);
    EXPECT_TRUE(Near(r.image.pixelColor(QPoint(probe)), c.colour)) << c.box << c.exif << c.orient;
  }
}

TEST(ThumbnailEngine, DestructionDropsQueuedWorkAndDeliversNothing) {
  const QString dir = test::freshDir("teardown");
  for (int i = 0; i < 20; ++i) test::writeAll(dir + QString("/f%1.jpg").arg(i), "x");
  GatedDecoder dec;
  int delivered = 0;
  std::thread opener;
  {
    ThumbnailEngine engine;
    engine.setMaxThreads(2);
    engine.setDecoder(dec.fn());
    QObject::connect(&engine, &ThumbnailEngine::thumbnailReady, [&](const ThumbnailResult&) { ++delivered; });
    for (int i = 0; i < 20; ++i) engine.request(dir + QString("/f%1.jpg").arg(i), Box(16));
    ASSERT_TRUE(dec.entered.tryAcquire(2, 10000));
    // The two running jobs finish only after the destructor has started waiting for them.
    opener = std::thread([&dec] {
      QThread::msleep(100);
      dec.gate.release(100);
    });
  }
  opener.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(dec.order.size(), 2) << "queued work reached the decoder after destruction began";
}

TEST(ThumbnailEngine, EveryFormatIsAskedForTheCoveringSizeOfTheFittedThumbnail) {
  const QString dir = korvana::test::freshDir("covering");
  struct Case {
    const char* name;
    QSize size;
    QSize requested;  // the fitted thumbnail in a box of 100
  };
  const Case cases[] = {
      {"wide.jpg", {800, 600}, {100, 75}},
      {"wide.png", {800, 600}, {100, 75}},
      {"tall.webp", {600, 800}, {75, 100}},
      {"tall.tif", {300, 400}, {75, 100}},
  };
  std::mutex m;
  std::map<QString, imaging::DecodeOptions> asked;
  ThumbnailEngine engine;
  engine.setDiskCacheSave(false);
  engine.setDiskCacheLoad(false);
  engine.setDecoder([&](const QString& path, const imaging::DecodeOptions& o) {
    {
      std::lock_guard<std::mutex> l(m);
      asked[QFileInfo(path).fileName()] = o;
    }
    return imaging::DecodeImage(path, o);
  });
  Collector got(engine);
  for (const Case& c : cases) engine.request(Save(dir, c.name, Halves(c.size.width(), c.size.height())), Box(100));
  ASSERT_TRUE(engine.waitForIdle(20000));
  ASSERT_EQ(got.results.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(asked.count(c.name), 1u);
    const imaging::DecodeOptions& o = asked[c.name];
    EXPECT_TRUE(o.reduceToRequestedSize);
    EXPECT_EQ(o.jpegScale, imaging::JpegScale::Auto);
    EXPECT_EQ(o.requestedSize, c.requested);
  }
  for (const ThumbnailResult& r : got.results) {
    SCOPED_TRACE(r.path.toStdString());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(std::max(r.image.width(), r.image.height()), 100);
    EXPECT_TRUE(Near(r.image.pixelColor(5, r.image.height() / 2), Qt::red));
    EXPECT_TRUE(Near(r.image.pixelColor(r.image.width() - 5, r.image.height() / 2), Qt::blue));
  }
}

// A progressive JPEG keeps all its coefficients whatever the reduction: under a budget that holds
// one such file, they are decoded one at a time, while baseline files of the same size run together.
TEST(ThumbnailEngine, ProgressiveJpegsCountTheirCoefficientsInTheDecodeBudget) {
  const QString dir = korvana::test::freshDir("budget");
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive);
    QStringList files;
    for (int i = 0; i < 4; ++i) {
      const QString path = dir + QStringLiteral("/%1%2.jpg").arg(progressive ? "p" : "b").arg(i);
      imaging::SaveOptions o;
      o.jpegProgressive = progressive;
      ASSERT_TRUE(imaging::SaveImage(Halves(1200, 900), path, o));
      files << path;
    }
    std::atomic<int> running{0}, most{0};
    ThumbnailEngine engine;
    engine.setDiskCacheSave(false);
    engine.setDiskCacheLoad(false);
    engine.setMaxThreads(4);
    // 1200 x 900 x 3 samples x 2 bytes = 6.5 MB of coefficients; two of them do not fit.
    engine.setDecodeMemoryBudget(qint64(10) << 20);
    engine.setDecoder([&](const QString& path, const imaging::DecodeOptions& o) {
      const int now = ++running;
      int seen = most.load();
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      QThread::msleep(150);
      --running;
      return imaging::DecodeImage(path, o);
    });
    Collector got(engine);
    for (const QString& f : files) engine.request(f, Box(100));
    ASSERT_TRUE(engine.waitForIdle(20000));
    ASSERT_EQ(got.results.size(), 4u);
    for (const ThumbnailResult& r : got.results) EXPECT_TRUE(r.ok()) << r.error.toStdString();
    if (progressive) EXPECT_EQ(most.load(), 1);
    else EXPECT_GT(most.load(), 1);
  }
}

TEST(ThumbnailEngine, ColourManagementStatesNeverShareCachedThumbnails) {
  struct Restore {
    bool before = imaging::CmsEnabled();
    ~Restore() { imaging::EnableCMS = before; }
  } restore;
  const QString dir = test::freshDir("cms");
  const QString cache = dir + "/cache";
  // Red and green primaries swapped: a stored red is shown green with colour management on.
  QImage picture = Halves(200, 100);
  picture.setColorSpace(QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.30, 0.60), QPointF(0.64, 0.33),
                                    QPointF(0.15, 0.06), QColorSpace::TransferFunction::SRgb));
  const QString path = dir + "/tagged.png";
  ASSERT_TRUE(picture.save(path, "PNG"));  // Qt's writer embeds the profile

  const QColor shownLeft[2] = {Qt::red, Qt::green};  // by the switch's state
  auto ask = [&](ThumbnailEngine& engine, Collector& got, bool cms) {
    imaging::EnableCMS = cms;
    engine.request(path, Box(50));
    EXPECT_TRUE(engine.waitForIdle(20000));
    return got.results.back();
  };
  {
    ThumbnailEngine engine;
    engine.setDiskCacheFolder(cache);
    Collector got(engine);
    struct Step {
      bool cms;
      ThumbnailSource source;
    };
    // Each state made once, then served from memory; the other state's entry is never served.
    const Step steps[] = {{false, ThumbnailSource::Decoded}, {true, ThumbnailSource::Decoded},
                          {true, ThumbnailSource::Memory},   {false, ThumbnailSource::Memory}};
    for (const Step& s : steps) {
      SCOPED_TRACE(s.cms);
      const ThumbnailResult r = ask(engine, got, s.cms);
      ASSERT_TRUE(r.ok()) << r.error.toStdString();
      EXPECT_EQ(r.source, s.source);
      EXPECT_TRUE(Near(r.image.pixelColor(QPoint(5, 12)), shownLeft[s.cms], 12));
      EXPECT_TRUE(Near(r.image.pixelColor(QPoint(45, 12)), Qt::blue, 12));
      EXPECT_TRUE(Near(engine.cachedThumbnail(path, Box(50)).pixelColor(QPoint(5, 12)), shownLeft[s.cms], 12));
    }
  }  // destruction writes the album with both entries
  ThumbnailEngine engine;
  engine.setDiskCacheFolder(cache);
  Collector got(engine);
  for (bool cms : {true, false}) {
    SCOPED_TRACE(cms);
    const ThumbnailResult r = ask(engine, got, cms);
    EXPECT_EQ(r.source, ThumbnailSource::Disk);
    EXPECT_TRUE(Near(r.image.pixelColor(QPoint(5, 12)), shownLeft[cms], 12));
  }
}
