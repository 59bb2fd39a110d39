#include "platform/text/TextCodec.h"

#include <QFile>
#include <QStringDecoder>

namespace korvana {
namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString DecodeCp1252(QByteArrayView bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
  }
  return out;
}

}  // namespace

DecodedText DecodeText(const QByteArray& bytes) {
  DecodedText result;
  if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) {
    result.encoding = TextEncoding::Utf16LE;
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + 2);
    for (qsizetype i = 0; i < units; ++i) text[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
    result.text = text;
    return result;
  }
  if (bytes.size() >= 3 && uchar(bytes[0]) == 0xEF && uchar(bytes[1]) == 0xBB && uchar(bytes[2]) == 0xBF) {
    result.encoding = TextEncoding::Utf8Bom;
    result.text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return result;
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  result.text = utf8.hasError() ? DecodeCp1252(bytes) : text;
  return result;
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16LE: {
      QByteArray out;
      out.reserve(2 + text.size() * 2);
      out.append(char(0xFF)).append(char(0xFE));
      for (QChar ch : text) {
        const char16_t u = ch.unicode();
        out.append(char(u & 0xFF)).append(char(u >> 8));
      }
      return out;
    }
    case TextEncoding::Utf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::SystemCodePage:
      break;
  }
  return text.toUtf8();
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.append(text.mid(start, i - start));
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

QString JoinLinesCrLf(const QStringList& lines) {
  QString out;
  for (const QString& line : lines) {
    out += line;
    out += QStringLiteral("\r\n");
  }
  return out;
}

bool ReadFileBytes(const QString& path, QByteArray* bytes, qint64 maxBytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  if (file.size() > maxBytes) return false;
  // readAll sizes its buffer from the file, not from the limit; the check after it covers files that
  // grew, and pseudo-files whose size reads as 0.
  *bytes = file.readAll();
  return bytes->size() <= maxBytes;
}

}  // namespace korvana
