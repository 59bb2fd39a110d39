#include "viewer/preview/core/PreviewLoader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <condition_variable>
#include <mutex>

namespace korvana::viewer {
namespace {

// A decode function that blocks until the test opens the gate, and records what it decoded.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;
  int waiting = 0;
  QStringList decoded;

  imaging::DecodeResult decode(const QString& path, const imaging::DecodeOptions& options) {
    std::unique_lock lock(mutex);
    ++waiting;
    cv.notify_all();
    cv.wait(lock, [&] { return open; });
    --waiting;
    decoded.append(path);
    imaging::DecodeResult r;
    r.image = QImage(options.requestedSize.isEmpty() ? QSize(4, 3) : options.requestedSize, QImage::Format_RGB32);
    r.params.format = imaging::ImageFormat::Jpeg;
    r.params.width = r.image.width();
    r.params.height = r.image.height();
    return r;
  }
  void waitUntilDecoding() {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return waiting > 0; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    cv.notify_all();
  }
};

struct Fixture {
  Gate gate;
  QList<PreviewLoadResult> delivered;
  PreviewLoader loader{[this](const QString& p, const imaging::DecodeOptions& o) { return gate.decode(p, o); },
                       [](const QString& p) {
                         imaging::RatingAndColorLabel t;
                         t.rating = p.endsWith("rated.jpg") ? 4 : -1;
                         return t;
                       }};
  Fixture() {
    QObject::connect(&loader, &PreviewLoader::loaded, [this](const PreviewLoadResult& r) { delivered.append(r); });
  }
};

TEST(PreviewLoader, HeldKeyKeepsOnePendingLoadAndEndsOnTheLastFile) {
  Fixture f;
  f.loader.request("/f/0.jpg", {});
  f.gate.waitUntilDecoding();
  for (int i = 1; i <= 30; ++i) {
    f.loader.request(QStringLiteral("/f/%1.jpg").arg(i), {});
    EXPECT_TRUE(f.loader.hasPendingRequest());
  }
  EXPECT_EQ(f.loader.maxPendingSeen(), 1);
  f.gate.release();
  f.loader.flush();
  // The first decode ran, the 29 overtaken requests never started, the last one was decoded.
  EXPECT_EQ(f.gate.decoded, (QStringList{"/f/0.jpg", "/f/30.jpg"}));
  EXPECT_EQ(f.loader.decodesStarted(), 2);
  ASSERT_EQ(f.delivered.size(), 1) << "the overtaken first result is dropped";
  EXPECT_EQ(f.delivered[0].path, "/f/30.jpg");
  EXPECT_EQ(f.delivered[0].ticket, f.loader.latestTicket());
  EXPECT_FALSE(f.loader.busy());
}

TEST(PreviewLoader, FlushDeliversBeforeReturningAndCarriesTheFilesTags) {
  Fixture f;
  f.gate.release();
  imaging::DecodeOptions o;
  o.requestedSize = QSize(8, 6);
  f.loader.request("/f/rated.jpg", o);
  f.loader.flush();
  ASSERT_EQ(f.delivered.size(), 1);
  EXPECT_EQ(f.delivered[0].decode.image.size(), QSize(8, 6));
  EXPECT_EQ(f.delivered[0].tags.rating, 4);
  EXPECT_TRUE(f.delivered[0].tagsRead);
  // Without the icons shown the job leaves the tags alone.
  f.loader.request("/f/rated.jpg", o, false);
  f.loader.flush();
  ASSERT_EQ(f.delivered.size(), 2);
  EXPECT_FALSE(f.delivered[1].tagsRead);
  EXPECT_EQ(f.delivered[1].tags.rating, -1);
  // A queued delivery that arrives after the flush finds nothing more to deliver.
  QCoreApplication::processEvents();
  EXPECT_EQ(f.delivered.size(), 2);
}

TEST(PreviewLoader, CancelDropsRunningAndPendingWork) {
  Fixture f;
  f.loader.request("/f/a.jpg", {});
  f.gate.waitUntilDecoding();
  f.loader.request("/f/b.jpg", {});
  f.loader.cancel();
  EXPECT_FALSE(f.loader.hasPendingRequest());
  f.gate.release();
  f.loader.flush();
  EXPECT_TRUE(f.delivered.isEmpty());
  EXPECT_EQ(f.gate.decoded, QStringList{"/f/a.jpg"});
  // The loader still works afterwards.
  f.loader.request("/f/c.jpg", {});
  f.loader.flush();
  ASSERT_EQ(f.delivered.size(), 1);
  EXPECT_EQ(f.delivered[0].path, "/f/c.jpg");
}

TEST(PreviewLoader, DeliversThroughTheEventLoopWithoutFlush) {
  Fixture f;
  f.gate.release();
  f.loader.request("/f/x.jpg", {});
  QElapsedTimer t;
  t.start();
  while (f.delivered.isEmpty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(f.delivered.size(), 1);
  EXPECT_EQ(f.delivered[0].path, "/f/x.jpg");
}

TEST(PreviewLoader, RealDecoderReportsAFailureForAMissingFile) {
  PreviewLoader loader;
  QList<PreviewLoadResult> got;
  QObject::connect(&loader, &PreviewLoader::loaded, [&](const PreviewLoadResult& r) { got.append(r); });
  loader.request("/no/such/file.jpg", {});
  loader.flush();
  ASSERT_EQ(got.size(), 1);
  EXPECT_FALSE(got[0].decode.ok());
  EXPECT_FALSE(got[0].decode.error.isEmpty());
  EXPECT_EQ(got[0].tags.rating, -1);
}

}  // namespace
}  // namespace korvana::viewer
