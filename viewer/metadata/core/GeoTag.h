#pragma once
// The geo-tag picker's arithmetic: typed degrees into the EXIF GPS texts, the map search address
// of the GPS rows, and the Web-Mercator tile geometry of the slippy map. Headless; any thread.
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace korvana::viewer::metadata {

// The nine GPS texts the picker's OK hands to the pane (rows 58 to 66) and the batch writer (rows
// 11 to 19): version "2.2.0.0", then reference, degrees, minutes, seconds of latitude and longitude.
struct GpsTexts {
  QString latRef, latDegrees, latMinutes, latSeconds;
  QString longRef, longDegrees, longMinutes, longSeconds;
  QStringList Rows() const;
};

struct GeoResult {
  GpsTexts texts;
  QString message;  // the message to show instead, when the input is refused
  bool ok() const { return message.isEmpty(); }
};

// Checks and converts the two typed numbers ("." as decimal separator, "," taken too): out of
// range gives "Degrees Latitude must be in the range of -90. to 90." or "Degrees Longitude must be
// in the range of -180 to 180."; a text that is no number names itself.
GeoResult ApplyLatLong(const QString& latitudeText, const QString& longitudeText);

// The shortest decimal text of a coordinate, as the picker's edit fields show it.
QString CoordinateText(double degrees);

// The map search for the pane's GPS rows (texts of rows 59 to 66: lat ref, degrees, minutes,
// seconds, long ref, degrees, minutes, seconds): site + "/maps?ie=UTF8&hl=en&q=" and the coordinates
// text ("48 51 29.5N,2 17 40.2E", or "48 51 N,2 17 E" when both seconds are 0 and neither degrees
// are), percent-encoded. Empty unless every number parses and lies in range and the references are
// N or S and E or W.
QUrl MapSearchUrl(const QString& site, const QStringList& gpsRows);
// The coordinates text alone (empty under the same conditions).
QString MapSearchCoordinates(const QStringList& gpsRows);

inline constexpr const char* kDefaultMapSearchSite = "https://www.google.com";

// ---------------------------------------------------------------------------------------------
// Slippy map geometry: zoom z shows the world in 2^z x 2^z tiles of 256 pixels.

inline constexpr int kTileSize = 256;
inline constexpr double kMaxLatitude = 85.0511287798066;

// World pixel of a position at a zoom level (x grows east, y south).
QPointF WorldPixel(double latitude, double longitude, int zoom);
// The position of a world pixel; longitudes wrap into -180..180, latitudes clamp to the map.
void WorldPixelToPosition(QPointF pixel, int zoom, double* latitude, double* longitude);

// The tile address for a pattern with {z}, {x}, {y} and optionally {s} (one of the sub-domains a, b,
// c, chosen by the tile so a tile always comes from the same one).
QString TileAddress(const QString& pattern, int zoom, int x, int y);

// The public OpenStreetMap tile pattern.
inline constexpr const char* kDefaultTileServer = "https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png";

}  // namespace korvana::viewer::metadata
