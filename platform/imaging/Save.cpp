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
    case ImageFormat::Gif: return WriteGif(pages, o, out, error);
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
      return WritePostScript(pages, o.encapsulated || path.endsWith(QLatin1String(".eps"), Qt::CaseInsensitive),
                             o.dpi > 0 ? o.dpi : 72, out, error);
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
