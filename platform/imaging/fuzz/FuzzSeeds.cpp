// Writes one small seed file per fuzzed format into the folder given as the argument, with the
// layer's own writers: seeds/<name>/seed.<name>.
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

#include "platform/imaging/Imaging.h"

using namespace korvana::imaging;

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
    if (!SaveImages({alpha ? picture : opaque, opaque}, dir + "/seed." + ext, {}, &error)) {
      std::fprintf(stderr, "no seed for %s: %s\n", ext, qPrintable(error));
      ++failures;
    }
  }
  // The metadata target starts from a JPEG carrying a rating and a label.
  QDir().mkpath(root + "/metadata");
  const QString meta = root + "/metadata/seed.jpg";
  SaveImage(opaque, meta);
  SetRating(meta, 3);
  SetColorLabel(meta, "Later");
  return failures > 4 ? 1 : 0;
}
