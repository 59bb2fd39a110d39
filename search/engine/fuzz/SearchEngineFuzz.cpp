// Hostile input for the parts of the engine that read outside text: target entries and masks (from
// settings files) and file contents (any file met on a walk). The first byte picks the options, the
// input up to the first NUL is the phrase or mask, the rest the text. The two ways of the phrase
// search must agree.
#include <QBuffer>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "search/engine/PhraseSearch.h"

using namespace korvana;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0];
  const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const qsizetype cut = rest.indexOf('\0');
  const QByteArray head = cut < 0 ? rest : rest.left(cut);
  const QByteArray body = cut < 0 ? QByteArray() : rest.mid(cut + 1);
  const QString headText = QString::fromUtf8(head);
  const QString bodyText = QString::fromUtf8(body);

  TContentSearchOptions options;
  if (mode & 1) options |= csoCaseSensitive;
  if (mode & 2) options |= csoWholeWord;

  WildcardMatch(bodyText, headText);
  FileMaskMatch(bodyText, headText);
  bool recursive = true;
  quint16 minLevel = 0, maxLevel = 0;
  ParseTargetFolder(headText, recursive, minLevel, maxLevel);
  TFileCriteria files;
  files.SetLocation(headText);
  files.SetFileName(bodyText);
  files.SetPaths(bodyText.split(u'\n'));
  files.BuildTargetPaths();

  TStringVariants v;
  BuildPhraseVariants(headText, v);
  const auto scan = [&](TPhraseScan way) {
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    switch ((mode >> 2) & 3) {
      case 0: return StreamContainsUtf8(buffer, v.Utf8, options, way);
      case 1: return StreamContainsAnsi(buffer, v.Ansi, options, way);
      case 2: return StreamContainsWide(buffer, v.Unicode, false, options);
      default: return StreamContainsWide(buffer, v.Unicode, true, options);
    }
  };
  // The byte-wise way for ASCII phrases answers as the code-point way does.
  if (scan(TPhraseScan::Fastest) != scan(TPhraseScan::FullFolding)) __builtin_trap();
  return 0;
}
