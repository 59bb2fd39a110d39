// Writers by format, the small built-in encoders (PDF through Qt, PostScript, SVG wrapper), and the
// atomic replacement of the target file.
#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include "platform/imaging/Codecs.h"
#include "platform/text/TextCodec.h"

namespace korvana::imaging {

using namespace detail;

namespace detail {

bool WritePostScript(const QList<QImage>& pages, bool eps, QByteArray* out, QString* error) {
  QList<QImage> list;
  for (const QImage& p : pages)
    if (!p.isNull()) list.append(p.convertToFormat(QImage::Format_RGB888));
  if (list.isEmpty()) { if (error) *error = QStringLiteral("no picture"); return false; }
  if (eps) list = list.mid(0, 1);
  int maxW = 0, maxH = 0;
  for (const QImage& p : list) { maxW = qMax(maxW, p.width()); maxH = qMax(maxH, p.height()); }
  out->clear();
  out->append(eps ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n");
  out->append(QStringLiteral("%%BoundingBox: 0 0 %1 %2\n%%Pages: %3\n%%LanguageLevel: 2\n%%EndComments\n")
                  .arg(maxW).arg(maxH).arg(list.size()).toLatin1());
  static const char kHex[] = "0123456789abcdef";
  for (qsizetype i = 0; i < list.size(); ++i) {
    const QImage& img = list[i];
    const int w = img.width(), h = img.height();
    out->append(QStringLiteral("%%Page: %1 %1\ngsave\n%2 %3 scale\n/DeviceRGB setcolorspace\n"
                               "<< /ImageType 1 /Width %2 /Height %3 /BitsPerComponent 8 /Decode [0 1 0 1 0 1]\n"
                               "   /ImageMatrix [%2 0 0 -%3 0 %3] /DataSource currentfile /ASCIIHexDecode filter >> image\n")
                    .arg(i + 1).arg(w).arg(h).toLatin1());
    QByteArray line;
    for (int y = 0; y < h; ++y) {
      const uchar* row = img.constScanLine(y);
      for (int x = 0; x < w * 3; ++x) {
        line.append(kHex[row[x] >> 4]);
        line.append(kHex[row[x] & 15]);
        if (line.size() >= 76) { out->append(line); out->append('\n'); line.clear(); }
      }
    }
    out->append(line);
    out->append(">\ngrestore\nshowpage\n");
  }
  out->append("%%EOF\n");
  return true;
}

bool WriteSvg(const QImage& image, QByteArray* out, QString* error) {
  QByteArray png;
  if (!WritePng(image, SaveOptions{}, &png, error)) return false;
  *out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n"
                        "<image width=\"%1\" height=\"%2\" xlink:href=\"data:image/png;base64,")
             .arg(image.width()).arg(image.height()).toUtf8();
  out->append(png.toBase64());
  out->append("\"/>\n</svg>\n");
  return true;
}

}  // namespace detail

namespace {

const char* PnmFlavour(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("pbm")) return "pbm";
  if (suffix == QLatin1String("pgm")) return "pgm";
  return "ppm";
}

bool Encode(const QList<QImage>& pages, ImageFormat format, const QString& path, QByteArray* out,
            const SaveOptions& o, QString* error) {
  if (pages.isEmpty() || pages.first().isNull()) { if (error) *error = QStringLiteral("no picture"); return false; }
  const QImage& first = pages.first();
  switch (format) {
    case ImageFormat::Jpeg: return WriteJpeg(first, o, out, error);
    case ImageFormat::Png: return WritePng(first, o, out, error);
    case ImageFormat::Jpeg2000: return WriteJpeg2000(first, false, out, error);
    case ImageFormat::J2kCodestream: return WriteJpeg2000(first, true, out, error);
    case ImageFormat::Tiff: return WriteTiff(pages, o, out, error);
    case ImageFormat::Gif: return WriteMagick(pages, "GIF", out, error);
    case ImageFormat::WebP: return WriteWebp(first, o, out, error);
    case ImageFormat::Pdf: return WritePdf(pages, o, out, error);
    case ImageFormat::Svg: return WriteSvg(first, out, error);
    case ImageFormat::Heif: return WriteHeif(first, false, o, out, error);
    case ImageFormat::Avif: return WriteHeif(first, true, o, out, error);
    case ImageFormat::JpegXR: return WriteJxr(first, o, out, error);
    case ImageFormat::Bmp: return WriteBmp(first, o, out, error);
    case ImageFormat::Ico: return WriteQt(first, "ico", out, error);
    case ImageFormat::Cur: return WriteQt(first, "cur", out, error);
    case ImageFormat::Pnm: return WriteQt(first, PnmFlavour(path), out, error);
    case ImageFormat::Tga: return WriteMagick({first}, "TGA", out, error);
    case ImageFormat::Wbmp: return WriteMagick({first}, "WBMP", out, error);
    case ImageFormat::Pcx:
      return WriteMagick({first}, "PCX", out, error, o.pcxRle ? MagickCompression::Rle : MagickCompression::None);
    case ImageFormat::Dcx: return WriteMagick(pages, "DCX", out, error);
    case ImageFormat::Psd: return WriteMagick({first}, "PSD", out, error);
    case ImageFormat::Dds: return WriteMagick({first}, "DDS", out, error);
    case ImageFormat::Fax: return WriteMagick({first}, "FAX", out, error);
    case ImageFormat::PostScript:
      return WritePostScript(pages, path.endsWith(QLatin1String(".eps"), Qt::CaseInsensitive), out, error);
    default: break;
  }
  if (error) *error = QStringLiteral("no writer for the %1 format").arg(QString::fromLatin1(InfoOf(format).name));
  return false;
}

}  // namespace

bool EncodeImage(const QList<QImage>& pages, ImageFormat format, QByteArray* out, const SaveOptions& options,
                 QString* error) {
  return Encode(pages, format, QString(), out, options, error);
}

bool SaveImages(const QList<QImage>& pages, const QString& path, const SaveOptions& options, QString* error) {
  const ImageFormat format = FormatForPath(path);
  if (!CanWrite(format)) {
    if (error) *error = QStringLiteral("no writer for %1").arg(QFileInfo(path).fileName());
    return false;
  }
  QByteArray bytes;
  if (!Encode(pages, format, path, &bytes, options, error)) return false;
  return WriteFileAtomic(path, bytes, error);
}

bool SaveImage(const QImage& image, const QString& path, const SaveOptions& options, QString* error) {
  return SaveImages({image}, path, options, error);
}

}  // namespace korvana::imaging
