#include "viewer/metadata/core/MapSettings.h"

#include <QDir>

#include "platform/ini/IniDocument.h"
#include "platform/sys/SpecialFolders.h"
#include "platform/text/TextCodec.h"
#include "viewer/metadata/core/GeoTag.h"

namespace korvana::viewer::metadata {

MapSettings ReadMapSettings() {
  MapSettings s{QString::fromLatin1(kDefaultTileServer), QString::fromLatin1(kDefaultMapSearchSite)};
  QByteArray bytes;
  if (!ReadFileBytes(QDir(SettingsFolder()).filePath(QStringLiteral("Viewer.ini")), &bytes, qint64(4) << 20)) return s;
  const IniDocument ini(DecodeText(bytes).text);
  const QString tiles = ini.Value(QStringLiteral("Map"), QStringLiteral("TileServer")).value_or(QString()).trimmed();
  const QString site = ini.Value(QStringLiteral("Map"), QStringLiteral("SearchSite")).value_or(QString()).trimmed();
  if (!tiles.isEmpty()) s.tileServer = tiles;
  if (!site.isEmpty()) s.searchSite = site;
  return s;
}

}  // namespace korvana::viewer::metadata
