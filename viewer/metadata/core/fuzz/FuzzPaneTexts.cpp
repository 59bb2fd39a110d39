// libFuzzer target for the pane's own parsers of outside data: the XMP packet as a tree, PNG text
// chunks (zTXt and iTXt inflated), and the geo-tag and map-search texts.
#include <QCoreApplication>

#include <cstdint>

#include "viewer/metadata/core/GeoTag.h"
#include "viewer/metadata/core/PaneTexts.h"
#include "viewer/metadata/core/PaneWrite.h"

using namespace korvana::viewer::metadata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  XmpTreeText(BuildXmpTree(bytes));
  PngTextChunks(QByteArray("\x89PNG\r\n\x1a\n", 8) + bytes);
  const QStringList cells = QString::fromUtf8(bytes).split(u'|');
  ApplyLatLong(cells.value(0), cells.value(1));
  MapSearchUrl(QString::fromLatin1(kDefaultMapSearchSite), cells.mid(0, 8));
  QStringList rows = cells;
  while (rows.size() < 95) rows << QString();
  PaneExifWrite(rows, {1, 15, 49, 51, 52, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66});
  BatchWrite(rows.mid(0, 19), rows.mid(19, 31));
  CommaTextLine(cells);
  return 0;
}
