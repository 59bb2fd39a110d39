#pragma once
// Text files of the suite: how their bytes become text and back, and how they are replaced safely.
//
// Reading follows the byte-order mark: FF FE is UTF-16LE, EF BB BF is UTF-8; without a mark the
// bytes are UTF-8 when valid, else Windows-1252 (files made on Windows). The "system code page" of
// the suite is UTF-8 without a mark.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/text/AtomicFile.h"  // WriteFileAtomic: every file of the suite is replaced whole

namespace korvana {

enum class TextEncoding {
  SystemCodePage,  // UTF-8 without byte-order mark (read also: Windows-1252 when not valid UTF-8)
  Utf8Bom,         // UTF-8 with EF BB BF
  Utf16LE,         // UTF-16LE with FF FE
};

struct DecodedText {
  QString text;
  TextEncoding encoding = TextEncoding::SystemCodePage;
};

// Never fails: an odd trailing byte of UTF-16LE is dropped, invalid sequences become U+FFFD.
DecodedText DecodeText(const QByteArray& bytes);

// The text with the encoding's byte-order mark (none for SystemCodePage).
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// Splits on CR LF, LF or lone CR. A final line end does not make an empty last line.
QStringList SplitLines(const QString& text);

// Joins lines, each followed by CR LF (the last one too).
QString JoinLinesCrLf(const QStringList& lines);

// Reads a whole file; false when it cannot be opened or is larger than maxBytes.
bool ReadFileBytes(const QString& path, QByteArray* bytes, qint64 maxBytes = qint64(256) << 20);

}  // namespace korvana
