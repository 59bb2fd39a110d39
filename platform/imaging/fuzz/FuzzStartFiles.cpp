// Writes one small start file per fuzzed format into the folder given as the argument, with the
// layer's own writers: start/<name>/start.<name>.
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

#include "platform/imaging/DecodeHelper.h"
#include "platform/imaging/Imaging.h"

using namespace korvana::imaging;
using namespace korvana::imaging::detail;

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString root = QString::fromLocal8Bit(argv[1]);
  QImage picture(24, 16, QImage::Format_ARGB32);
  picture.fill(QColor(200, 40, 40, 255));
  QPainter p(&picture);
  p.fillRect(12, 0, 12, 8, QColor(20, 200, 60, 128));
  p.fillRect(0, 8, 12, 8, QColor(20, 60, 220));
  p.end();
  QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
  int failures = 0;
  for (const char* ext : {"jpg", "png", "tif", "gif", "webp", "jp2", "j2k", "jxr", "heic", "avif", "bmp", "ico", "ppm",
                          "tga", "pcx", "dcx", "psd", "dds", "wbmp", "pdf", "svg"}) {
    const QString dir = root + "/" + ext;
    QDir().mkpath(dir);
    QString error;
    const bool alpha = QByteArray("png tif webp ico psd svg").contains(ext);
    if (!SaveImages({alpha ? picture : opaque, opaque}, dir + "/start." + ext, {}, &error)) {
      std::fprintf(stderr, "no start file for %s: %s\n", ext, qPrintable(error));
      ++failures;
    }
  }
  // The reply target starts from the helper's replies: a picture, parameters only, a failure. The
  // first byte is the target's own (bit 0: a picture is expected; the rest: the piece size).
  QDir().mkpath(root + "/reply");
  ImageParams params;
  params.width = opaque.width();
  params.height = opaque.height();
  params.bitsPerSample = 8;
  params.samplesPerPixel = 3;
  params.frameCount = 1;
  QByteArray withPicture = EncodeReplyHead(true, {}, params, opaque);
  AppendReplyPixels(&withPicture, opaque);
  const QByteArray replies[] = {QByteArray(1, char(0x0F)) + withPicture,
                                QByteArray(1, char(0x40)) + EncodeReplyHead(true, {}, params, {}),
                                QByteArray(1, char(0x01)) + EncodeReplyHead(false, "HEIF data cannot be decoded", {}, {})};
  int n = 0;
  for (const QByteArray& r : replies) {
    QFile f(root + QStringLiteral("/reply/start%1.reply").arg(n++));
    if (!f.open(QIODevice::WriteOnly) || f.write(r) != r.size()) ++failures;
  }
  // The profile target starts from RGB profiles of both kinds of white point.
  QDir().mkpath(root + "/icc");
  const QColorSpace spaces[] = {QColorSpace(QColorSpace::AdobeRgb), QColorSpace(QColorSpace::DisplayP3),
                                QColorSpace(QColorSpace::ProPhotoRgb)};
  n = 0;
  for (const QColorSpace& space : spaces) {
    QFile f(root + QStringLiteral("/icc/start%1.icc").arg(n++));
    if (!f.open(QIODevice::WriteOnly) || f.write(space.iccProfile()) != space.iccProfile().size()) ++failures;
  }
  // The metadata target starts from a JPEG carrying a rating and a label.
  QDir().mkpath(root + "/metadata");
  const QString meta = root + "/metadata/start.jpg";
  SaveImage(opaque, meta);
  SetRating(meta, 3);
  SetColorLabel(meta, "Later");
  return failures > 4 ? 1 : 0;
}
