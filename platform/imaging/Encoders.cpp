// Writers of our own: BMP with RLE8, PDF with each picture stored through one chosen filter (none,
// RunLength, CCITT fax, DCT, LZW or Flate; the fax and LZW data come from libtiff, whose strips are
// the same streams), and PostScript Level 2. Pages are sized from the pictures at the dpi (72 points
// an inch); transparency is flattened on white.
#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <cmath>

#include <zlib.h>

#include "platform/imaging/Codecs.h"

namespace korvana::imaging::detail {

namespace {

// A premultiplied pixel composed over white.
inline QRgb OverWhite(QRgb p) {
  const int a = qAlpha(p);
  return qRgb(qRed(p) + 255 - a, qGreen(p) + 255 - a, qBlue(p) + 255 - a);
}

QImage OpaqueOverWhite(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage flat(src.size(), QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
    for (int x = 0; x < src.width(); ++x) d[x] = OverWhite(s[x]);
  }
  return flat;
}

void AppendLe16(QByteArray& b, quint16 v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
void AppendLe32(QByteArray& b, quint32 v) {
  AppendLe16(b, quint16(v & 0xFFFF));
  AppendLe16(b, quint16(v >> 16));
}

// RLE8 of one row of palette indices: runs of two or more as (count, index), stretches of three or
// more differing indices in absolute mode (0, count, indices, padded to a word), then end of line.
void EncodeRle8Row(const uchar* row, int width, QByteArray& out) {
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      out.append(char(run));
      out.append(char(row[x]));
      x += run;
      continue;
    }
    // A literal stretch ends where a run of two begins.
    int lit = 1;
    while (x + lit < width && lit < 255 && !(x + lit + 1 < width && row[x + lit] == row[x + lit + 1])) ++lit;
    if (lit < 3) {
      for (int i = 0; i < lit; ++i) {
        out.append(char(1));
        out.append(char(row[x + i]));
      }
    } else {
      out.append(char(0));
      out.append(char(lit));
      out.append(reinterpret_cast<const char*>(row + x), lit);
      if (lit & 1) out.append(char(0));
    }
    x += lit;
  }
  out.append(char(0));
  out.append(char(0));
}

// PDF's RunLengthDecode data: (n - 1, n bytes) for literals, (257 - n, byte) for runs, 128 at the end.
QByteArray RunLength(const QByteArray& in) {
  QByteArray out;
  const auto* d = reinterpret_cast<const uchar*>(in.constData());
  const qsizetype n = in.size();
  qsizetype i = 0;
  while (i < n) {
    qsizetype run = 1;
    while (i + run < n && run < 128 && d[i + run] == d[i]) ++run;
    if (run >= 2) {
      out.append(char(257 - run));
      out.append(char(d[i]));
      i += run;
      continue;
    }
    qsizetype lit = 1;
    while (i + lit < n && lit < 128 && !(i + lit + 1 < n && d[i + lit] == d[i + lit + 1])) ++lit;
    out.append(char(lit - 1));
    out.append(reinterpret_cast<const char*>(d + i), lit);
    i += lit;
  }
  out.append(char(128));
  return out;
}

bool Deflate(const QByteArray& in, QByteArray* out) {
  uLongf size = compressBound(uLong(in.size()));
  out->resize(qsizetype(size));
  if (compress2(reinterpret_cast<Bytef*>(out->data()), &size, reinterpret_cast<const Bytef*>(in.constData()),
                uLong(in.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  out->resize(qsizetype(size));
  return true;
}

QByteArray RgbBytes(const QImage& opaque) {
  const QImage rgb = opaque.convertToFormat(QImage::Format_RGB888);
  QByteArray bytes;
  const int rowBytes = rgb.width() * 3;
  bytes.reserve(qsizetype(rowBytes) * rgb.height());
  for (int y = 0; y < rgb.height(); ++y) bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rowBytes);
  return bytes;
}

// The image dictionary's entries after /Height, and its stream data, for one page.
bool PdfImage(const QImage& page, const SaveOptions& options, QByteArray* dict, QByteArray* data, QString* error) {
  const QImage opaque = OpaqueOverWhite(page);
  const QByteArray rgb = " /ColorSpace /DeviceRGB /BitsPerComponent 8";
  const QByteArray rows = QByteArray::number(page.height()), cols = QByteArray::number(page.width());
  switch (options.pdfCompression) {
    case PdfCompression::Uncompressed:
      *dict = rgb;
      *data = RgbBytes(opaque);
      return true;
    case PdfCompression::RunLength:
      *dict = rgb + " /Filter /RunLengthDecode";
      *data = RunLength(RgbBytes(opaque));
      return true;
    case PdfCompression::Group4:
    case PdfCompression::Group3TwoD: {
      const bool g4 = options.pdfCompression == PdfCompression::Group4;
      if (!EncodeTiffStrip(opaque, g4 ? TiffCompression::Group4 : TiffCompression::Group3TwoD, data)) break;
      // The fax data code black as 1; decoded with BlackIs1 false, black comes out as 0 (DeviceGray black).
      *dict = " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms << /K " +
              QByteArray(g4 ? "-1" : "4") + " /Columns " + cols + " /Rows " + rows + " /BlackIs1 false >>";
      return true;
    }
    case PdfCompression::Jpeg:
      if (!WriteJpeg(opaque, options, data, error)) return false;
      *dict = rgb + " /Filter /DCTDecode";
      return true;
    case PdfCompression::Lzw:
      if (!EncodeTiffStrip(opaque, TiffCompression::Lzw, data)) break;
      *dict = rgb + " /Filter /LZWDecode";
      return true;
    case PdfCompression::Deflate:
      if (!Deflate(RgbBytes(opaque), data)) break;
      *dict = rgb + " /Filter /FlateDecode";
      return true;
  }
  if (error) *error = QStringLiteral("PDF picture cannot be encoded");
  return false;
}

QByteArray Points(double pixels, double dpi) { return QByteArray::number(pixels * 72.0 / dpi, 'f', 3); }

}  // namespace

QByteArray PackBlackAndWhite(const QImage& image, int* rowBytes) {
  const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  *rowBytes = (src.width() + 7) / 8;
  QByteArray bits(qsizetype(*rowBytes) * src.height(), '\0');
  for (int y = 0; y < src.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* d = reinterpret_cast<uchar*>(bits.data()) + qsizetype(y) * *rowBytes;
    for (int x = 0; x < src.width(); ++x)
      if (qGray(OverWhite(s[x])) < 128) d[x >> 3] |= uchar(0x80 >> (x & 7));
  }
  return bits;
}

bool WriteBmp(const QImage& image, const SaveOptions& options, QByteArray* out, QString* error) {
  if (!options.bmpRle) return WriteQt(image, "bmp", out, error);
  const QImage opaque = OpaqueOverWhite(image);
  // The palette of the picture's own colours; a picture of more than 256 keeps every colour, uncompressed.
  QHash<QRgb, uchar> index;
  QList<QRgb> palette;
  QByteArray indices(qsizetype(opaque.width()) * opaque.height(), '\0');
  for (int y = 0; y < opaque.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
    for (int x = 0; x < opaque.width(); ++x) {
      const QRgb c = s[x] | 0xFF000000u;
      auto it = index.constFind(c);
      if (it == index.cend()) {
        if (palette.size() == 256) return WriteQt(image, "bmp", out, error);
        it = index.insert(c, uchar(palette.size()));
        palette.append(c);
      }
      indices[qsizetype(y) * opaque.width() + x] = char(*it);
    }
  }
  QByteArray pixels;
  for (int y = opaque.height() - 1; y >= 0; --y)  // bottom-up
    EncodeRle8Row(reinterpret_cast<const uchar*>(indices.constData()) + qsizetype(y) * opaque.width(), opaque.width(),
                  pixels);
  pixels.append(char(0));
  pixels.append(char(1));  // end of bitmap
  const quint32 offset = 14 + 40 + 256 * 4;
  out->clear();
  out->append("BM");
  AppendLe32(*out, offset + quint32(pixels.size()));
  AppendLe32(*out, 0);
  AppendLe32(*out, offset);
  AppendLe32(*out, 40);
  AppendLe32(*out, quint32(opaque.width()));
  AppendLe32(*out, quint32(opaque.height()));
  AppendLe16(*out, 1);
  AppendLe16(*out, 8);
  AppendLe32(*out, 1);  // BI_RLE8
  AppendLe32(*out, quint32(pixels.size()));
  AppendLe32(*out, 2835);  // 72 dpi in pixels per metre
  AppendLe32(*out, 2835);
  AppendLe32(*out, quint32(palette.size()));
  AppendLe32(*out, 0);
  for (int i = 0; i < 256; ++i) {
    const QRgb c = palette.value(i, 0);
    out->append(char(qBlue(c)));
    out->append(char(qGreen(c)));
    out->append(char(qRed(c)));
    out->append(char(0));
  }
  out->append(pixels);
  return true;
}

bool WritePdf(const QList<QImage>& pages, const SaveOptions& options, QByteArray* out, QString* error) {
  const double dpi = options.dpi > 0 ? options.dpi : 96;
  QList<const QImage*> written;
  for (const QImage& p : pages)
    if (!p.isNull()) written.append(&p);
  if (written.isEmpty()) { if (error) *error = QStringLiteral("no picture"); return false; }
  // Objects: 1 catalogue, 2 page tree, then per page its page, content and picture.
  QList<qsizetype> offsets;
  out->clear();
  out->append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  auto begin = [&](int number) {
    offsets.append(out->size());
    out->append(QByteArray::number(number) + " 0 obj\n");
  };
  begin(1);
  out->append("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  begin(2);
  QByteArray kids;
  for (int i = 0; i < written.size(); ++i) kids += QByteArray::number(3 + 3 * i) + " 0 R ";
  out->append("<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(written.size()) + " >>\nendobj\n");
  for (int i = 0; i < written.size(); ++i) {
    const QImage& page = *written[i];
    const int n = 3 + 3 * i;
    const QByteArray w = Points(page.width(), dpi), h = Points(page.height(), dpi);
    begin(n);
    out->append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /Im0 " +
                QByteArray::number(n + 2) + " 0 R >> >> /Contents " + QByteArray::number(n + 1) + " 0 R >>\nendobj\n");
    const QByteArray content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    begin(n + 1);
    out->append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n");
    QByteArray dict, data;
    if (!PdfImage(page, options, &dict, &data, error)) return false;
    begin(n + 2);
    out->append("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(page.width()) + " /Height " +
                QByteArray::number(page.height()) + dict + " /Length " + QByteArray::number(data.size()) +
                " >>\nstream\n");
    out->append(data);
    out->append("\nendstream\nendobj\n");
  }
  const qsizetype xref = out->size();
  out->append("xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n");
  for (qsizetype o : offsets) out->append(QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n");
  out->append("trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
              QByteArray::number(xref) + "\n%%EOF\n");
  return true;
}

bool WritePostScript(const QList<QImage>& pages, bool encapsulated, double dpi, QByteArray* result, QString* error) {
  QList<QImage> nonEmpty;
  for (const QImage& p : pages)
    if (!p.isNull()) nonEmpty.append(p);
  if (nonEmpty.isEmpty() || dpi <= 0) { if (error) *error = QStringLiteral("no picture"); return false; }
  const QList<QImage> written = encapsulated ? nonEmpty.mid(0, 1) : nonEmpty;
  QByteArray out;
  auto line = [&out](const QByteArray& text) { out += text + '\n'; };
  int maxW = 0, maxH = 0;
  for (const QImage& p : written) {
    maxW = std::max(maxW, int(std::ceil(p.width() * 72.0 / dpi)));
    maxH = std::max(maxH, int(std::ceil(p.height() * 72.0 / dpi)));
  }
  line(encapsulated ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0");
  line("%%Creator: Korvana");
  line("%%LanguageLevel: 2");
  line("%%BoundingBox: 0 0 " + QByteArray::number(maxW) + ' ' + QByteArray::number(maxH));
  line("%%Pages: " + QByteArray::number(written.size()));
  line("%%EndComments");
  static const char hex[] = "0123456789abcdef";
  for (int i = 0; i < written.size(); ++i) {
    const QImage rgb = OpaqueOverWhite(written[i]).convertToFormat(QImage::Format_RGB888);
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
  *result = out;
  return true;
}

}  // namespace korvana::imaging::detail
