#pragma once
// Phrase search in file contents. A file is read forward once in chunks of PhraseChunkSize bytes
// (never whole), decoded by its byte-order mark: FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8.
// Without a mark the bytes are read as UTF-8; when they turn out not to be valid UTF-8 the file is
// Windows-1252 and is scanned again as such from its first byte.
//
// Text and phrase are compared code point by code point, folded through the lower-case tables
// unless csoCaseSensitive is given, so non-ASCII letters fold correctly in every encoding. Every
// occurrence is considered (a broken partial match never hides a later one). With csoWholeWord
// an occurrence counts only when the characters before and after it are not letters or digits;
// the start and the end of the scanned text count as such.
//
// A phrase whose folded form is all ASCII is looked for byte-wise in the runs of ASCII text (any
// Windows-1252 text) with vector compares; the characters around the runs, and every other
// phrase, go through the code-point comparison. Both ways give the same answers.
#include "search/engine/SearchCriteria.h"

#include <QIODevice>

#include <stdexcept>

namespace korvana {

constexpr qint64 PhraseChunkSize = 61440;

// Which comparison a scan may use: Fastest as above, or FullFolding, the code-point comparison
// over the whole text (the reference the fast way is tested against).
enum class TPhraseScan { Fastest, FullFolding };

// Thrown when a file cannot be opened or read.
class EPhraseReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the regular file at Path holds the phrase. An empty phrase is held by every file. Throws
// EPhraseReadError when the file cannot be opened (or is not a regular file) or reading fails.
bool FileContainsPhrase(const QString& path, const TStringVariants& variants,
                        TContentSearchOptions options, TPhraseScan scan = TPhraseScan::Fastest);
bool FileContainsPhraseRaw(const QByteArray& rawPath, const TStringVariants& variants,
                           TContentSearchOptions options, TPhraseScan scan = TPhraseScan::Fastest);

// Scanners over an open device from its current position to its end. Throw EPhraseReadError when
// a read fails.
// Windows-1252 text; Phrase in Windows-1252.
bool StreamContainsAnsi(QIODevice& stream, const QByteArray& phrase, TContentSearchOptions options,
                        TPhraseScan scan = TPhraseScan::Fastest);
// UTF-16 text (an odd last byte is ignored); Phrase as UTF-16.
bool StreamContainsWide(QIODevice& stream, const QString& phrase, bool bigEndian,
                        TContentSearchOptions options);
// UTF-8 text; invalid bytes are characters of their own that match nothing and are not letters.
bool StreamContainsUtf8(QIODevice& stream, const QByteArray& phrase, TContentSearchOptions options,
                        TPhraseScan scan = TPhraseScan::Fastest);

}  // namespace korvana
