#pragma once
// Where the Viewer's maps come from: section "Map" of "Viewer.ini" in SettingsFolder, keys
// "TileServer" (a tile address pattern with {z}, {x}, {y} and optionally {s}) and "SearchSite" (the
// map search page's site). Read only; missing keys take the public defaults. Headless.
#include <QString>

namespace korvana::viewer::metadata {

struct MapSettings {
  QString tileServer;
  QString searchSite;
};

MapSettings ReadMapSettings();

}  // namespace korvana::viewer::metadata
