// JPEG XR, HEIF and ImageMagick's formats are decoded in the helper process: valid files still give
// the library's exact pixels, damaged and hostile ones give an error while this process keeps running and keeps its
// memory, and every way the helper can fail (missing, crashing, hanging, lying) becomes an error.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <sys/resource.h>

#include <magick/MagickCore.h>

#include <atomic>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "platform/imaging/DecodeHelper.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/Fixtures.h"
#include "tests/support/TestEnv.h"

using namespace korvana::imaging;
using namespace korvana::imaging::detail;
using namespace korvana::imaging::test;
using korvana::test::binDir;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

namespace {

QString BuiltHelper() { return binDir() + QLatin1Char('/') + QString::fromLatin1(kDecodeHelperName); }

// The test programs live in their own folder, not beside the helper: every test of this program
// (the readers' round trips included) uses the one in build/bin.
[[maybe_unused]] const bool kUseBuiltHelper = [] {
  SetDecodeHelperPath(BuiltHelper());
  return true;
}();

// Points the layer at another helper for one test.
struct HelperGuard {
  explicit HelperGuard(const QString& path) { SetDecodeHelperPath(path); }
  ~HelperGuard() { SetDecodeHelperPath(BuiltHelper()); }
};

struct LimitGuard {
  explicit LimitGuard(qint64 pixels) { SetMaxDecodedPixels(pixels); }
  ~LimitGuard() { SetMaxDecodedPixels(0); }
};

qint64 PeakRssBytes(int who) {
  rusage u{};
  getrusage(who, &u);
  return qint64(u.ru_maxrss) * 1024;
}

// A fake helper: a shell script with the given body.
QString Script(const QString& dir, const QString& name, const QString& body) {
  const QString path = dir + "/" + name;
  writeAll(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

QByteArray Encoded(const QImage& image, ImageFormat format, int quality = 90) {
  QByteArray bytes;
  SaveOptions o;
  o.jpegQuality = quality;
  QString error;
  if (!EncodeImage({image}, format, &bytes, o, &error)) return {};
  return bytes;
}

quint32 Be32(const QByteArray& d, qsizetype at) {
  return quint32(uchar(d[at])) << 24 | quint32(uchar(d[at + 1])) << 16 | quint32(uchar(d[at + 2])) << 8 | uchar(d[at + 3]);
}

// Offset of the first box of a type in a chain of ISO boxes between begin and end; -1 when none.
qsizetype FindBox(const QByteArray& d, const char* type, qsizetype begin, qsizetype end) {
  for (qsizetype at = begin; at + 8 <= end;) {
    const quint32 size = Be32(d, at);
    if (d.mid(at + 4, 4) == type) return at;
    if (size < 8) return -1;
    at += size;
  }
  return -1;
}

ImageParams SampleParams() {
  ImageParams p;
  p.width = 8;
  p.height = 6;
  p.bitsPerSample = 8;
  p.samplesPerPixel = 3;
  p.dpiX = 72;
  p.dpiY = 96;
  p.frameCount = 2;
  p.exifOrientation = 6;
  p.hasExif = true;
  p.hasExifThumbnail = true;
  p.exifThumbnailSize = QSize(160, 120);
  return p;
}

QByteArray WholeReply(const QImage& image, const QString& warning = {}) {
  QByteArray reply = EncodeReplyHead(true, warning, SampleParams(), image);
  AppendReplyPixels(&reply, image);
  return reply;
}

void Put32(QByteArray& b, int at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The reply format
// ---------------------------------------------------------------------------------------------

TEST(HelperReply, ArrivesWholeInPiecesOfAnySize) {
  const QImage opaque = Quadrants(8, 6).convertToFormat(QImage::Format_RGB32);
  const QImage alpha = Quadrants(7, 5, false, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (const QImage& image : {opaque, alpha}) {
    const QByteArray reply = WholeReply(image, QStringLiteral("partial picture"));
    for (const size_t piece : {size_t(1), size_t(7), kReplyHeaderSize, size_t(reply.size())}) {
      SCOPED_TRACE(piece);
      ReplyReader reader(1000, true);
      for (qsizetype at = 0; at < reply.size(); at += qsizetype(piece))
        ASSERT_TRUE(reader.feed(reply.constData() + at, size_t(qMin<qsizetype>(qsizetype(piece), reply.size() - at))))
            << reader.fault().toStdString();
      ASSERT_TRUE(reader.complete());
      ASSERT_TRUE(reader.succeeded());
      const ReadOutput out = reader.take();
      EXPECT_TRUE(out.error.isEmpty());
      EXPECT_EQ(out.warning, "partial picture");
      EXPECT_EQ(out.image.format(), image.format());
      EXPECT_EQ(out.image, image);
      const ImageParams want = SampleParams();
      EXPECT_EQ(out.params.width, want.width);
      EXPECT_EQ(out.params.frameCount, want.frameCount);
      EXPECT_EQ(out.params.exifOrientation, want.exifOrientation);
      EXPECT_EQ(out.params.dpiY, want.dpiY);
      EXPECT_EQ(out.params.exifThumbnailSize, want.exifThumbnailSize);
    }
  }
  // A failure carries its text and nothing else; a parameters-only reply carries no picture.
  ReplyReader failed(1000, true);
  const QByteArray failure = EncodeReplyHead(false, QStringLiteral("HEIF data cannot be decoded"), {}, {});
  ASSERT_TRUE(failed.feed(failure.constData(), size_t(failure.size())));
  ASSERT_TRUE(failed.complete());
  EXPECT_FALSE(failed.succeeded());
  EXPECT_EQ(failed.take().error, "HEIF data cannot be decoded");
  ReplyReader params(1000, false);
  const QByteArray head = EncodeReplyHead(true, {}, SampleParams(), {});
  ASSERT_TRUE(params.feed(head.constData(), size_t(head.size())));
  ASSERT_TRUE(params.complete());
  const ReadOutput p = params.take();
  EXPECT_TRUE(p.error.isEmpty());
  EXPECT_TRUE(p.image.isNull());
  EXPECT_EQ(p.params.height, 6);
  EXPECT_EQ(p.psdLayer.opacity, 255);  // no layer: the record's defaults
  EXPECT_FALSE(p.psdLayer.hidden);
  EXPECT_TRUE(p.psdLayer.blendKey.isEmpty());

  // A Photoshop layer's record travels with its picture.
  const QImage layerPicture = Quadrants(4, 4, false, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QByteArray layerReply = EncodeReplyHead(true, {}, SampleParams(), layerPicture, PsdLayerInfo{128, true, "scrn"});
  AppendReplyPixels(&layerReply, layerPicture);
  ReplyReader layer(1000, true);
  ASSERT_TRUE(layer.feed(layerReply.constData(), size_t(layerReply.size()))) << layer.fault().toStdString();
  const ReadOutput l = layer.take();
  EXPECT_EQ(l.psdLayer.opacity, 128);
  EXPECT_TRUE(l.psdLayer.hidden);
  EXPECT_EQ(l.psdLayer.blendKey, "scrn");
  EXPECT_EQ(l.image, layerPicture);
}

TEST(HelperReply, MalformedRepliesAreRefused) {
  const QImage image = Quadrants(8, 6).convertToFormat(QImage::Format_RGB32);
  const QByteArray good = WholeReply(image);
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> change;
    bool expectImage;
    const char* fault;  // part of ReplyReader::fault(); empty: the reply stays incomplete
  };
  const auto patch = [](int at, quint32 v) { return [=](QByteArray& b) { Put32(b, at, v); }; };
  const Case cases[] = {
      {"magic", [](QByteArray& b) { b[0] = 'X'; }, true, "no reply header"},
      {"version", patch(4, 1), true, "version"},
      {"status", patch(8, 7), true, "status"},
      {"text too long", patch(12, 1 << 20), true, "text"},
      {"negative width", patch(16, quint32(-5)), true, "negative"},
      {"bits per sample", patch(24, 65), true, "sample layout"},
      {"samples per pixel", patch(28, 99), true, "sample layout"},
      {"resolution not a number", [](QByteArray& b) { for (int i = 32; i < 40; ++i) b[i] = char(0xFF); }, true, "resolution"},
      {"frame count", patch(48, quint32(-1)), true, "frame count"},
      {"orientation", patch(52, 9), true, "orientation"},
      {"thumbnail", patch(56, 70000), true, "thumbnail"},
      {"flag", [](QByteArray& b) { b[64] = 2; }, true, "flags"},
      {"reserved byte", [](QByteArray& b) { b[67] = 1; }, true, "flags"},
      {"pixel format", patch(76, 3), true, "picture format"},
      {"layer opacity", patch(80, 256), true, "layer values"},
      {"layer flags", patch(84, 2), true, "layer values"},
      {"layer blend key", [](QByteArray& b) { b[88] = 'n'; b[89] = 1; }, true, "blend key"},
      {"picture beyond the limit", [](QByteArray& b) { Put32(b, 68, 1000); Put32(b, 72, 1000); }, true, "exceeds the limit"},
      {"zero-sized picture", patch(68, 0), true, "invalid picture size"},
      {"picture not asked for", [](QByteArray&) {}, false, "not asked for"},
      {"decode without a picture", [](QByteArray& b) { b = EncodeReplyHead(true, {}, SampleParams(), {}); }, true, "picture format"},
      {"failure with a picture", patch(8, 1), true, "failure carrying a picture"},
      {"bytes after the picture", [](QByteArray& b) { b.append('!'); }, true, "more data"},
      {"pixels missing", [](QByteArray& b) { b.chop(5); }, true, ""},
      {"header cut", [](QByteArray& b) { b.truncate(40); }, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray reply = good;
    c.change(reply);
    ReplyReader reader(1000, c.expectImage);
    reader.feed(reply.constData(), size_t(reply.size()));
    EXPECT_FALSE(reader.complete() && reader.succeeded());
    const ReadOutput out = reader.take();
    EXPECT_TRUE(out.image.isNull());
    EXPECT_FALSE(out.error.isEmpty());
    if (*c.fault) {
      EXPECT_TRUE(reader.malformed());
      EXPECT_TRUE(reader.fault().contains(c.fault)) << reader.fault().toStdString();
      // Once broken, always broken.
      EXPECT_FALSE(reader.feed("x", 1));
    } else {
      EXPECT_FALSE(reader.malformed());
      EXPECT_FALSE(reader.complete());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The helper process
// ---------------------------------------------------------------------------------------------

TEST(DecodeHelper, LimitsFollowThePixelLimit) {
  const HelperLimits params = LimitsFor(16'000'000, 1000, true);
  qint64 previous = params.memoryBytes;
  for (const qint64 pixels : {qint64(1'000'000), qint64(16'000'000), qint64(256) << 20}) {
    SCOPED_TRACE(pixels);
    const HelperLimits l = LimitsFor(pixels, 1000, false);
    // Room for the result twice over (the library's own copy and ours) and the input, and more the
    // larger the limit.
    EXPECT_GE(l.memoryBytes, pixels * 8 + 1000);
    EXPECT_GT(l.memoryBytes, previous);
    previous = l.memoryBytes;
    EXPECT_EQ(LimitsFor(pixels, 1000 + (1 << 20), false).memoryBytes, l.memoryBytes + (1 << 20));
    EXPECT_GE(l.cpuSeconds * 1000, l.wallMilliseconds);
    EXPECT_GE(l.wallMilliseconds, params.wallMilliseconds);
  }
  EXPECT_GT(LimitsFor(qint64(1) << 40, 0, false).wallMilliseconds, LimitsFor(1'000'000, 0, false).wallMilliseconds);
  // Absurd settings stay representable.
  const HelperLimits huge = LimitsFor(std::numeric_limits<qint64>::max(), 0, false);
  EXPECT_GT(huge.memoryBytes, 0);
  EXPECT_GT(huge.wallMilliseconds, 0);
}

TEST(DecodeHelper, RunsUnderItsLimitsWithTheFileOnItsInput) {
  // A stand-in helper records what it was given: its limits, its arguments and its input.
  const QString dir = freshDir("limits");
  const QString script = Script(dir, "korvana-decode",
                                "ulimit -v > '" + dir + "/limits'\nulimit -t >> '" + dir + "/limits'\n" +
                                "echo \"$@\" > '" + dir + "/args'\ncat > '" + dir + "/input'\nexit 0");
  HelperGuard guard(script);
  const QByteArray jxr = Encoded(Quadrants(32, 24), ImageFormat::JpegXR);
  ASSERT_FALSE(jxr.isEmpty());
  struct Case {
    qint64 maxPixels;
    bool paramsOnly;
  };
  for (const Case c : {Case{1'000'000, false}, Case{64'000'000, false}, Case{64'000'000, true}}) {
    SCOPED_TRACE(c.maxPixels);
    SCOPED_TRACE(c.paramsOnly);
    QString error;
    if (c.paramsOnly) {
      LimitGuard limit(c.maxPixels);
      const ParamsResult r = ReadParamsFromData(jxr, "x.jxr", 0, false);
      ASSERT_FALSE(r.ok());
      error = r.error;
    } else {
      DecodeOptions o;
      o.maxPixels = c.maxPixels;
      o.detectFromContent = false;
      const DecodeResult r = DecodeImageData(jxr, "x.jxr", o);
      ASSERT_FALSE(r.ok());
      error = r.error;
    }
    EXPECT_TRUE(error.contains("ended without a result (exit code 0)")) << error.toStdString();
    EXPECT_EQ(readAll(dir + "/input"), jxr);
    EXPECT_EQ(readAll(dir + "/args").trimmed(),
              QStringLiteral("jxr %1 0 %2").arg(c.paramsOnly ? "params" : "decode").arg(c.maxPixels).toUtf8());
    const HelperLimits want = LimitsFor(c.maxPixels, jxr.size(), c.paramsOnly);
    const QList<QByteArray> lines = readAll(dir + "/limits").trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    if (kAddressLimitApplies) {
      EXPECT_EQ(lines[0].toLongLong(), want.memoryBytes / 1024);
    }
    EXPECT_EQ(lines[1].toLongLong(), want.cpuSeconds);
  }
}

TEST(DecodeHelper, EveryFailureOfTheHelperIsAnError) {
  const QString dir = freshDir("fakes");
  const QImage image = Quadrants(8, 6).convertToFormat(QImage::Format_RGB32);
  const QByteArray good = WholeReply(image);
  writeAll(dir + "/good.reply", good);
  QByteArray big = good;
  Put32(big, 68, 100);
  Put32(big, 72, 100);
  writeAll(dir + "/big.reply", big);
  struct Case {
    const char* name;
    QString body;
    const char* error;  // empty: the reply is taken
  };
  const QString goodReply = "'" + dir + "/good.reply'";
  const Case cases[] = {
      {"segfault", "kill -SEGV $$", "crashed (signal 11"},
      {"abort", "kill -ABRT $$", "crashed (signal 6"},
      {"hang", "exec sleep 120", "no result within 1.5 s"},
      {"reply, then a hang", "cat " + goodReply + " >&3\nexec sleep 120 3>&-", "did not end after its reply"},
      {"exit without a reply", "exit 4", "ended without a result (exit code 4)"},
      {"garbage", "printf '%0200d' 0 >&3", "malformed reply (no reply header)"},
      {"picture beyond the request's limit", "cat '" + dir + "/big.reply' >&3", "malformed reply (picture of 100 x 100"},
      {"bytes after the reply", "cat " + goodReply + " >&3\nprintf 'tail' >&3", "malformed reply (more data"},
      {"reply cut short", QStringLiteral("head -c %1 ").arg(good.size() - 10) + goodReply + " >&3", "ended without a result (exit code 0)"},
      {"picture, then a failing exit", "cat " + goodReply + " >&3\nexit 5", "ended with exit code 5"},
      {"program that cannot run", "", "cannot be run"},
      {"good reply", "cat " + goodReply + " >&3", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString program = Script(dir, QStringLiteral("fake%1").arg(n++), c.body);
    if (c.body.isEmpty()) writeAll(program, "#!/nonexistent/interpreter\n");
    HelperLimits limits = LimitsFor(1000, 0, false);
    limits.wallMilliseconds = 1500;
    ReplyReader reader(1000, true);
    QString error;
    const QByteArray input("input");
    const bool ran = RunDecodeHelper(program, {"jxr", "decode", "0", "1000"}, reinterpret_cast<const uchar*>(input.constData()),
                                     size_t(input.size()), limits, reader, &error);
    if (!*c.error) {
      ASSERT_TRUE(ran) << error.toStdString();
      const ReadOutput out = reader.take();
      EXPECT_EQ(out.image, image);
    } else {
      EXPECT_FALSE(ran);
      EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    }
  }
  // Through the layer, a crashing helper is the reader's ordinary error.
  const QString crash = Script(dir, "crash", "kill -SEGV $$");
  HelperGuard guard(crash);
  const QString path = dir + "/fine.jxr";
  ASSERT_TRUE(SaveImage(Quadrants(32, 24), path));
  const DecodeResult r = DecodeImage(path);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.startsWith("JPEG XR file cannot be decoded: the decoding helper crashed")) << r.error.toStdString();
  const ParamsResult p = ReadParams(path);
  EXPECT_FALSE(p.ok());
  EXPECT_TRUE(p.error.startsWith("JPEG XR file cannot be read")) << p.error.toStdString();
}

TEST(DecodeHelper, MissingHelperGivesAClearError) {
  const QString dir = freshDir("missing");
  const QString jxr = dir + "/picture.jxr";
  ASSERT_TRUE(SaveImage(Quadrants(32, 24), jxr));
  const QString notExecutable = dir + "/plain/korvana-decode";
  writeAll(notExecutable, "#!/bin/sh\nexit 0\n");
  QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner);
  for (const QString& helper : {dir + "/nowhere/korvana-decode", notExecutable}) {
    SCOPED_TRACE(helper.toStdString());
    HelperGuard guard(helper);
    const DecodeResult r = DecodeImage(jxr);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("the decoding helper is missing (no program " + helper + ")")) << r.error.toStdString();
    const ParamsResult p = ReadParams(jxr);
    EXPECT_FALSE(p.ok());
    EXPECT_TRUE(p.error.contains("decoding helper is missing")) << p.error.toStdString();
    EXPECT_EQ(FrameCount(jxr), 0);
  }
  // Without an override the helper is looked for beside the running program.
  {
    HelperGuard guard{QString()};
    EXPECT_EQ(DecodeHelperPath(), QCoreApplication::applicationDirPath() + "/korvana-decode");
  }
  EXPECT_EQ(DecodeHelperPath(), BuiltHelper());
  EXPECT_TRUE(DecodeImage(jxr).ok());
}

TEST(DecodeHelper, RefusesWrongCalls) {
  const char* calls[][4] = {
      {"png", "decode", "0", "1000"}, {"jxr", "paint", "0", "1000"}, {"jxr", "decode", "-1", "1000"},
      {"jxr", "decode", "0", "0"},    {"heif", "decode", "0", "12x"}, {"heif", "params", "", "1000"},
      // Only the listed ImageMagick coders, by their lower-case names: no scripts, no delegates.
      {"msl", "decode", "0", "1000"}, {"TGA", "decode", "0", "1000"}, {"url", "params", "0", "1000"},
  };
  for (const auto& call : calls) {
    const QStringList arguments = {call[0], call[1], call[2], call[3]};
    SCOPED_TRACE(arguments.join(' ').toStdString());
    ReplyReader reader(1000, true);
    QString error;
    const QByteArray input("II\xBC\x01");
    ASSERT_TRUE(RunDecodeHelper(BuiltHelper(), arguments, reinterpret_cast<const uchar*>(input.constData()),
                                size_t(input.size()), LimitsFor(1000, input.size(), false), reader, &error))
        << error.toStdString();
    EXPECT_FALSE(reader.succeeded());
    EXPECT_TRUE(reader.take().error.startsWith("usage: korvana-decode"));
  }
}

// ---------------------------------------------------------------------------------------------
// Real files through the real helper
// ---------------------------------------------------------------------------------------------

TEST(DecodeHelper, ValidFilesGiveTheLibrarysPixels) {
  struct Case {
    const char* extension;
    ImageFormat format;
    bool alpha;
    int quality;
    ReaderFn library;  // the library's reader, run here as the reference (safe on our own files)
    int tolerance;
  };
  const Case cases[] = {
      {"jxr", ImageFormat::JpegXR, false, 90, ReadJxr, 40},
      {"jxr", ImageFormat::JpegXR, false, 100, ReadJxr, 0},  // lossless
      {"jxr", ImageFormat::JpegXR, true, 100, ReadJxr, 0},   // with an alpha plane
      {"heic", ImageFormat::Heif, false, 90, ReadHeif, 50},
      {"avif", ImageFormat::Avif, false, 90, ReadHeif, 50},
  };
  const QString dir = freshDir("valid");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    SCOPED_TRACE(c.quality);
    SCOPED_TRACE(c.alpha);
    // With alpha, the white quadrant is half transparent.
    QImage source = Quadrants(64, 48, false, c.alpha);
    if (c.alpha)
      for (int y = 24; y < 48; ++y)
        for (int x = 32; x < 64; ++x) source.setPixelColor(x, y, QColor(255, 255, 255, 128));
    const QByteArray bytes = Encoded(source, c.format, c.quality);
    if (bytes.isEmpty() && c.format != ImageFormat::JpegXR) continue;  // no encoder on this system
    ASSERT_FALSE(bytes.isEmpty());
    const QString path = dir + QStringLiteral("/picture%1%2.").arg(c.quality).arg(c.alpha ? "a" : "") + c.extension;
    writeAll(path, bytes);

    ReadRequest req;
    const Input in{reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), path};
    ReadOutput reference;
    ASSERT_TRUE(c.library(in, req, reference)) << reference.error.toStdString();

    const ParamsResult p = ReadParams(path);
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_EQ(p.params.format, c.format);
    EXPECT_EQ(QSize(p.params.width, p.params.height), QSize(64, 48));
    EXPECT_EQ(p.params.frameCount, 1);
    EXPECT_EQ(p.params.hasAlpha, reference.params.hasAlpha);
    EXPECT_EQ(p.params.bitsPerSample, reference.params.bitsPerSample);
    EXPECT_EQ(p.params.dpiX, reference.params.dpiX);
    EXPECT_EQ(p.params.fileSize, bytes.size());

    const DecodeResult r = DecodeImage(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image, Normalise(reference.image));
    EXPECT_EQ(r.image.format(), c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    EXPECT_EQ(r.params.hasAlpha, c.alpha);
    EXPECT_EQ(r.image.pixelColor(48, 36).alpha(), c.alpha ? 128 : 255);
    EXPECT_TRUE(HasQuadrants(r.image, c.tolerance));
    if (c.tolerance == 0) {
      EXPECT_EQ(r.image, source.convertToFormat(r.image.format()));
    }
    EXPECT_EQ(DecodeImageData(bytes, path).image, r.image);
    EXPECT_EQ(DecodeAllFrames(path).size(), 1);
    // A frame the file does not have, and a limit below the picture, are the helper's errors.
    DecodeOptions other;
    other.frameIndex = 1;
    EXPECT_FALSE(DecodeImage(path, other).ok());
    DecodeOptions tight;
    tight.maxPixels = 64 * 48 - 1;
    const DecodeResult refused = DecodeImage(path, tight);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains("exceeds the limit")) << refused.error.toStdString();
  }
}

TEST(DecodeHelper, DamagedJpegXrNeverTakesTheCallerDown) {
  // Every byte after the container's header, overwritten in turn: jxrlib reads out of bounds, or
  // asserts, on many of these. A picture that still comes out has the size its (maybe damaged)
  // header states. The decodes run on several threads at once, as the thumbnail pool runs them.
  const QByteArray valid = Encoded(Quadrants(64, 48), ImageFormat::JpegXR);
  ASSERT_GT(valid.size(), 200);
  std::vector<QByteArray> damaged;
  for (qsizetype at = 8; at < valid.size(); ++at)
    for (const char value : {char(0x00), char(0xFF)}) {
      if (valid[at] == value) continue;
      QByteArray d = valid;
      d[at] = value;
      damaged.push_back(d);
    }
  std::atomic<size_t> next{0}, refused{0};
  std::atomic<int> wrongSize{0}, silentErrors{0};
  const qint64 before = PeakRssBytes(RUSAGE_SELF);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < damaged.size();) {
        const DecodeResult r = DecodeImageData(damaged[i], "damaged.jxr");
        if (r.ok() && r.image.size() != QSize(r.params.width, r.params.height)) ++wrongSize;
        if (!r.ok()) {
          ++refused;
          if (r.error.isEmpty()) ++silentErrors;
        }
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrongSize, 0);
  EXPECT_EQ(silentErrors, 0);
  EXPECT_GT(refused, 0u);
  // Sanitizer builds (no address limit) keep freed memory in quarantine, so their peak tells nothing.
  if (kAddressLimitApplies) {
    EXPECT_LT(PeakRssBytes(RUSAGE_SELF) - before, qint64(64) << 20);
  }
  RecordProperty("damaged", int(damaged.size()));
  RecordProperty("refused", int(refused.load()));
}

TEST(DecodeHelper, HostileHeifGridStaysWithinTheMemoryLimit) {
  // A HEIF grid states 64 x 48 pixels but is composed at 20000 x 20000: libheif allocates the
  // composed picture (over a gigabyte) without asking. The helper's memory limit stops it.
  const QByteArray valid = Encoded(Quadrants(64, 48), ImageFormat::Heif);
  if (valid.isEmpty()) GTEST_SKIP() << "no HEVC encoder";
  const qsizetype meta = FindBox(valid, "meta", 0, valid.size());
  ASSERT_GE(meta, 0);
  const qsizetype metaEnd = meta + qsizetype(Be32(valid, meta));
  const qsizetype idat = FindBox(valid, "idat", meta + 12, metaEnd);
  ASSERT_GE(idat, 0) << "the writer made no grid";
  ASSERT_TRUE(valid.mid(meta, metaEnd - meta).contains("grid"));
  ASSERT_EQ(uchar(valid[idat + 3]), 16);  // an 8-byte grid descriptor with 16-bit sizes
  ASSERT_EQ(valid[idat + 9], char(0));
  QByteArray hostile = valid;
  for (const int at : {12, 14}) {
    hostile[idat + at] = char(20000 >> 8);
    hostile[idat + at + 1] = char(20000 & 0xFF);
  }
  const QString path = freshDir("grid") + "/grid.heic";
  writeAll(path, hostile);

  LimitGuard limit(4'000'000);
  const ParamsResult p = ReadParams(path);
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  EXPECT_EQ(QSize(p.params.width, p.params.height), QSize(64, 48));
  const qint64 before = PeakRssBytes(RUSAGE_SELF);
  const DecodeResult r = DecodeImage(path);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.startsWith("HEIF file cannot be decoded") || r.error.contains("memory") ||
              r.error.contains("exceeds the limit"))
      << r.error.toStdString();
  EXPECT_LT(PeakRssBytes(RUSAGE_SELF) - before, qint64(64) << 20);
  if (kAddressLimitApplies) {
    EXPECT_LT(PeakRssBytes(RUSAGE_CHILDREN), LimitsFor(4'000'000, hostile.size(), false).memoryBytes);
  }
  // The valid file still decodes under the same limit.
  writeAll(path, valid);
  const DecodeResult fine = DecodeImage(path);
  ASSERT_TRUE(fine.ok()) << fine.error.toStdString();
  EXPECT_TRUE(HasQuadrants(fine.image, 50));
}

TEST(DecodeHelper, DamagedHeifGivesAnErrorOrAPictureWithinTheLimit) {
  const QByteArray valid = Encoded(Quadrants(64, 48), ImageFormat::Heif);
  if (valid.isEmpty()) GTEST_SKIP() << "no HEVC encoder";
  // A damaged grid may be composed at another size than the file states; it stays within the limit.
  LimitGuard limit(1'000'000);
  int refused = 0;
  for (qsizetype at = 0; at < valid.size(); at += 3) {
    QByteArray d = valid;
    d[at] = char(~uchar(d[at]));
    const DecodeResult r = DecodeImageData(d, "damaged.heic");
    if (r.ok()) {
      EXPECT_LE(qint64(r.image.width()) * r.image.height(), 1'000'000) << at;
    } else {
      EXPECT_FALSE(r.error.isEmpty()) << at;
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

// ---------------------------------------------------------------------------------------------
// ImageMagick's formats
// ---------------------------------------------------------------------------------------------

// ImageMagick's time limit counts from the library's first use in a process and then ends that
// process, so these formats are read (parameters too) in the helper only.
TEST(DecodeHelper, MagickFormatsAreReadInTheHelper) {
  struct Case {
    const char* extension;
    ImageFormat format;
    bool bilevel;
    int tolerance;
  };
  const Case cases[] = {
      {"tga", ImageFormat::Tga, false, 0}, {"pcx", ImageFormat::Pcx, false, 0}, {"dcx", ImageFormat::Dcx, false, 0},
      {"psd", ImageFormat::Psd, false, 0}, {"dds", ImageFormat::Dds, false, 60}, {"wbmp", ImageFormat::Wbmp, true, 0},
  };
  const QString dir = freshDir("magick");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const QString path = dir + "/picture." + c.extension;
    ASSERT_TRUE(SaveImage(Quadrants(40, 30, c.bilevel), path));
    {
      HelperGuard guard(dir + "/nowhere/korvana-decode");
      const DecodeResult r = DecodeImage(path);
      EXPECT_FALSE(r.ok());
      EXPECT_TRUE(r.error.contains("the decoding helper is missing")) << r.error.toStdString();
      // (Without content detection: a TGA header also starts like a CUR file's.)
      const ParamsResult p = ReadParams(path, 0, false);
      EXPECT_FALSE(p.ok());
      EXPECT_TRUE(p.error.contains("the decoding helper is missing")) << p.error.toStdString();
    }
    const ParamsResult p = ReadParams(path);
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_EQ(p.params.format, c.format);
    EXPECT_EQ(QSize(p.params.width, p.params.height), QSize(40, 30));
    const DecodeResult r = DecodeImage(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(40, 30));
    EXPECT_TRUE(HasQuadrants(r.image, c.tolerance, c.bilevel));
    // A frame the file does not have is the helper's error.
    DecodeOptions other;
    other.frameIndex = 1;
    EXPECT_FALSE(DecodeImage(path, other).ok());
  }
}

TEST(DecodeHelper, NoImageMagickTimeLimitInTheCallersProcess) {
  // Writing these formats still runs ImageMagick here; reading them must not give it a time limit.
  const QString dir = freshDir("magicktime");
  for (const char* extension : {"tga", "pcx", "dcx", "psd", "dds", "wbmp"}) {
    SCOPED_TRACE(extension);
    const QString path = dir + "/picture." + extension;
    ASSERT_TRUE(SaveImage(Quadrants(16, 12), path));
    EXPECT_TRUE(DecodeImage(path).ok());
    EXPECT_TRUE(ReadParams(path).ok());
  }
  EXPECT_EQ(GetMagickResourceLimit(TimeResource), MagickResourceInfinity);
}

// ---------------------------------------------------------------------------------------------
// The checks done before a file goes to the helper
// ---------------------------------------------------------------------------------------------

TEST(ContainerChecks, HeifBoxChain) {
  const auto box = [](const char* type, qsizetype payload) {
    const quint32 size = quint32(8 + payload);
    QByteArray b;
    for (int i = 3; i >= 0; --i) b.append(char(size >> (8 * i)));
    return b + QByteArray(type, 4) + QByteArray(payload, '\0');
  };
  const QByteArray ftyp = box("ftyp", 8), meta = box("meta", 20), mdat = box("mdat", 40);
  QByteArray large("\0\0\0\x01mdat\0\0\0\0\0\0\0\x18", 16);
  large.append(8, 'x');
  QByteArray toEnd("\0\0\0\0mdat", 8);
  toEnd.append(30, 'x');
  QByteArray many = ftyp + meta;
  for (int i = 0; i < 5000; ++i) many += box("free", 0);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool sane;
  };
  const Case cases[] = {
      {"ftyp, meta, mdat", ftyp + meta + mdat, true},
      {"64-bit box size", ftyp + meta + large, true},
      {"last box to the end", ftyp + meta + toEnd, true},
      {"padding after the boxes", ftyp + meta + mdat + QByteArray(3, '\0'), true},
      {"empty", {}, false},
      {"no ftyp first", meta + ftyp + mdat, false},
      {"no meta", ftyp + mdat, false},
      {"short ftyp", box("ftyp", 4) + meta, false},
      {"box past the end", ftyp + meta + mdat.left(30), false},
      {"box smaller than its header", ftyp + meta + QByteArray("\0\0\0\x04mdat", 8), false},
      {"64-bit size past the end", ftyp + meta + large.left(20), false},
      {"too many boxes", many, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeifContainerLooksSane(reinterpret_cast<const uchar*>(c.bytes.constData()), size_t(c.bytes.size())), c.sane)
        << c.name;
  const QByteArray real = Encoded(Quadrants(16, 16), ImageFormat::Heif);
  if (!real.isEmpty()) {
    EXPECT_TRUE(HeifContainerLooksSane(reinterpret_cast<const uchar*>(real.constData()), size_t(real.size())));
  }
}

TEST(ContainerChecks, JpegXrDirectory) {
  const QByteArray valid = Encoded(Quadrants(16, 16), ImageFormat::JpegXR);
  ASSERT_FALSE(valid.isEmpty());
  const quint32 ifd = quint32(uchar(valid[4])) | quint32(uchar(valid[5])) << 8;
  const int count = uchar(valid[int(ifd)]) | uchar(valid[int(ifd) + 1]) << 8;
  qsizetype orientation = -1;
  for (int i = 0; i < count; ++i)
    if (valid.mid(qsizetype(ifd) + 2 + i * 12, 2) == QByteArray("\x02\xBC", 2)) orientation = qsizetype(ifd) + 2 + i * 12;
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> change;
    bool sane;
  };
  const Case cases[] = {
      {"as written", [](QByteArray&) {}, true},
      {"wrong magic", [](QByteArray& b) { b[2] = 'X'; }, false},
      {"directory past the end", [](QByteArray& b) { Put32(b, 4, quint32(b.size())); }, false},
      {"no entries", [&](QByteArray& b) { b[int(ifd)] = 0; b[int(ifd) + 1] = 0; }, false},
      {"unknown entry type", [&](QByteArray& b) { b[int(ifd) + 4] = 13; }, false},
      {"orientation 8", [&](QByteArray& b) { if (orientation >= 0) b[orientation + 8] = 8; }, orientation < 0},
      {"cut inside the directory", [&](QByteArray& b) { b.truncate(qsizetype(ifd) + 10); }, false},
  };
  for (const Case& c : cases) {
    QByteArray b = valid;
    c.change(b);
    EXPECT_EQ(JxrContainerLooksSane(reinterpret_cast<const uchar*>(b.constData()), size_t(b.size())), c.sane) << c.name;
    if (!c.sane) {
      // Refused here, without starting the helper.
      const DecodeResult r = DecodeImageData(b, "x.jxr", {});
      EXPECT_FALSE(r.ok()) << c.name;
    }
  }
}

TEST(ContainerChecks, MagickHeaders) {
  const auto bytes = [](std::initializer_list<int> head, int total) {
    QByteArray b(total, '\0');
    int i = 0;
    for (int v : head) b[i++] = char(v);
    return b;
  };
  QByteArray psd = bytes({'8', 'B', 'P', 'S', 0, 1}, 26), psb = psd, psd3 = psd;
  psb[5] = 2;
  psd3[5] = 3;
  QByteArray dds = bytes({'D', 'D', 'S', ' ', 124}, 128), dds100 = dds;
  dds100[4] = 100;
  struct Case {
    const char* coder;
    QByteArray bytes;
    bool sane;
  };
  const Case cases[] = {
      {"tga", bytes({0, 0, 2}, 18), true},          {"tga", bytes({0, 1, 9}, 18), true},
      {"tga", bytes({0, 0, 0}, 18), false},         {"tga", bytes({0, 0, 33}, 18), false},
      {"tga", bytes({0, 0, 2}, 17), false},         {"pcx", bytes({0x0A, 5, 1}, 128), true},
      {"pcx", bytes({0x0A, 6, 1}, 128), false},     {"pcx", bytes({0x0B, 5, 1}, 128), false},
      {"pcx", bytes({0x0A, 5, 1}, 127), false},     {"dcx", bytes({0xB1, 0x68, 0xDE, 0x3A}, 8), true},
      {"dcx", bytes({0xB1, 0x68, 0xDE, 0x3B}, 8), false}, {"dcx", bytes({0xB1, 0x68, 0xDE, 0x3A}, 7), false},
      {"psd", psd, true},                           {"psd", psb, true},
      {"psd", psd3, false},                         {"psd", psd.left(25), false},
      {"dds", dds, true},                           {"dds", dds100, false},
      {"dds", dds.left(127), false},                {"wbmp", bytes({0, 0, 10, 8}, 14), true},
      {"wbmp", bytes({0, 0, 0x81, 0x00, 8}, 100), true}, {"wbmp", bytes({1, 0, 10, 8}, 14), false},
      {"wbmp", bytes({0, 0, 0, 8}, 14), false},     {"wbmp", bytes({0, 0, 10, 0x80}, 4), false},
      {"wbmp", bytes({0, 0, 0x80, 0x80, 0x80, 0x80, 0x80}, 7), false},
      {"dcm", bytes({1}, 1), true},                 {"tga", {}, false},
      {"png", bytes({0, 0, 2}, 18), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MagickHeaderLooksSane(c.coder, reinterpret_cast<const uchar*>(c.bytes.constData()), size_t(c.bytes.size())),
              c.sane)
        << c.coder << " " << c.bytes.toHex().toStdString();
  // What the writers write passes, and a refused header is refused here, without the helper.
  const QString dir = freshDir("magickheaders");
  for (const char* extension : {"tga", "pcx", "dcx", "psd", "dds", "wbmp"}) {
    SCOPED_TRACE(extension);
    const QString path = dir + "/picture." + extension;
    ASSERT_TRUE(SaveImage(Quadrants(16, 12, QByteArray(extension) == "wbmp"), path));
    const QByteArray written = readAll(path);
    EXPECT_TRUE(MagickHeaderLooksSane(extension, reinterpret_cast<const uchar*>(written.constData()), size_t(written.size())));
    HelperGuard guard(dir + "/nowhere/korvana-decode");
    const DecodeResult r = DecodeImageData(written.left(3), path, {});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.startsWith("not a readable")) << r.error.toStdString();
  }
}
