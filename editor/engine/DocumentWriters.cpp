#include "editor/engine/DocumentWriters.h"

#include <QPainter>
#include <cmath>

#include "platform/text/TextCodec.h"

namespace korvana::editor {

namespace {

QImage Flattened(const QImage& page) {
  QImage rgb(page.size(), QImage::Format_RGB888);
  rgb.fill(Qt::white);
  QPainter p(&rgb);
  p.drawImage(0, 0, page);
  return rgb;
}

bool Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool SavePdf(const QList<QImage>& pages, const QString& path, double dpi, QString* error,
             imaging::PdfCompression compression) {
  if (pages.isEmpty() || dpi <= 0) return Fail(error, QStringLiteral("nothing to write"));
  for (int i = 0; i < pages.size(); ++i)
    if (pages[i].isNull()) return Fail(error, QStringLiteral("page %1 is empty").arg(i + 1));
  imaging::SaveOptions options;
  options.dpi = dpi;
  options.pdfCompression = compression;
  QByteArray bytes;
  if (!imaging::EncodeImage(pages, imaging::ImageFormat::Pdf, &bytes, options, error)) return false;
  return WriteFileAtomic(path, bytes, error);
}

QByteArray PostScriptBytes(const QList<QImage>& pages, bool encapsulated, double dpi) {
  const QList<QImage> written = encapsulated ? pages.mid(0, 1) : pages;
  QByteArray out;
  auto line = [&out](const QByteArray& text) { out += text + '\n'; };
  int maxW = 0, maxH = 0;
  for (const QImage& p : written) {
    maxW = std::max(maxW, int(std::ceil(p.width() * 72.0 / dpi)));
    maxH = std::max(maxH, int(std::ceil(p.height() * 72.0 / dpi)));
  }
  line(encapsulated ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0");
  line("%%Creator: Korvana Editor");
  line("%%LanguageLevel: 2");
  line("%%BoundingBox: 0 0 " + QByteArray::number(maxW) + ' ' + QByteArray::number(maxH));
  line("%%Pages: " + QByteArray::number(written.size()));
  line("%%EndComments");
  static const char hex[] = "0123456789abcdef";
  for (int i = 0; i < written.size(); ++i) {
    const QImage rgb = Flattened(written[i]);
    const double w = rgb.width() * 72.0 / dpi, h = rgb.height() * 72.0 / dpi;
    line("%%Page: " + QByteArray::number(i + 1) + ' ' + QByteArray::number(i + 1));
    if (!encapsulated)
      line("<< /PageSize [" + QByteArray::number(w, 'f', 3) + ' ' + QByteArray::number(h, 'f', 3) + "] >> setpagedevice");
    line("gsave");
    line(QByteArray::number(w, 'f', 3) + ' ' + QByteArray::number(h, 'f', 3) + " scale");
    line("/DeviceRGB setcolorspace");
    line("<< /ImageType 1 /Width " + QByteArray::number(rgb.width()) + " /Height " + QByteArray::number(rgb.height()) +
         " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [" + QByteArray::number(rgb.width()) + " 0 0 -" +
         QByteArray::number(rgb.height()) + " 0 " + QByteArray::number(rgb.height()) +
         "] /DataSource currentfile /ASCIIHexDecode filter >> image");
    // 36 pixels (216 hex digits) a line.
    for (int y = 0; y < rgb.height(); ++y) {
      const uchar* row = rgb.constScanLine(y);
      const int bytes = rgb.width() * 3;
      QByteArray text;
      text.reserve(bytes * 2 + bytes / 108 + 2);
      for (int b = 0; b < bytes; ++b) {
        text += hex[row[b] >> 4];
        text += hex[row[b] & 15];
        if (b % 108 == 107) text += '\n';
      }
      if (!text.endsWith('\n')) text += '\n';
      out += text;
    }
    line(">");
    line("grestore");
    line("showpage");
  }
  line("%%Trailer");
  line("%%EOF");
  return out;
}

bool SavePostScript(const QList<QImage>& pages, const QString& path, bool encapsulated, double dpi, QString* error) {
  if (pages.isEmpty() || dpi <= 0) return Fail(error, QStringLiteral("nothing to write"));
  for (const QImage& p : pages)
    if (p.isNull()) return Fail(error, QStringLiteral("a page is empty"));
  return WriteFileAtomic(path, PostScriptBytes(pages, encapsulated, dpi), error);
}

}  // namespace korvana::editor
