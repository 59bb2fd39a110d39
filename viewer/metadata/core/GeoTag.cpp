#include "viewer/metadata/core/GeoTag.h"

#include <QUrlQuery>

#include <algorithm>
#include <cmath>

#include "platform/imaging/MetadataFields.h"

namespace korvana::viewer::metadata {

namespace {

bool Number(const QString& text, double* out) {
  QString t = text.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  *out = t.toDouble(&ok);
  return ok && std::isfinite(*out);
}

// Degrees, minutes and seconds of |value| from its millionths.
void Dms(double millionths, QString* d, QString* m, QString* s) {
  const double a = std::fabs(millionths) / 1000000.0;
  const double deg = std::floor(a);
  const double min = std::floor((a - deg) * 60);
  const double sec = std::floor(((a - deg) * 60 - min) * 100000) * 60 / 100000;
  *d = imaging::GeneralNumberText(deg);
  *m = imaging::GeneralNumberText(min);
  *s = imaging::GeneralNumberText(sec);
}

}  // namespace

QStringList GpsTexts::Rows() const {
  return {QStringLiteral("2.2.0.0"), latRef, latDegrees, latMinutes, latSeconds, longRef, longDegrees, longMinutes,
          longSeconds};
}

GeoResult ApplyLatLong(const QString& latitudeText, const QString& longitudeText) {
  GeoResult r;
  double lat = 0, lon = 0;
  if (!Number(latitudeText, &lat)) {
    r.message = QStringLiteral("'%1' is not a valid floating point value").arg(latitudeText);
    return r;
  }
  const double latM = imaging::RoundHalfEven(lat * 1000000);
  if (std::fabs(latM) > 90000000) {
    r.message = QStringLiteral("Degrees Latitude must be in the range of -90. to 90.");
    return r;
  }
  if (!Number(longitudeText, &lon)) {
    r.message = QStringLiteral("'%1' is not a valid floating point value").arg(longitudeText);
    return r;
  }
  const double lonM = imaging::RoundHalfEven(lon * 1000000);
  if (std::fabs(lonM) > 180000000) {
    r.message = QStringLiteral("Degrees Longitude must be in the range of -180 to 180.");
    return r;
  }
  Dms(latM, &r.texts.latDegrees, &r.texts.latMinutes, &r.texts.latSeconds);
  Dms(lonM, &r.texts.longDegrees, &r.texts.longMinutes, &r.texts.longSeconds);
  r.texts.latRef = lat < 0 ? QStringLiteral("S") : QStringLiteral("N");
  r.texts.longRef = lon < 0 ? QStringLiteral("W") : QStringLiteral("E");
  return r;
}

QString CoordinateText(double degrees) { return imaging::GeneralNumberText(degrees); }

QString MapSearchCoordinates(const QStringList& rows) {
  if (rows.size() < 8) return {};
  const QString latRef = rows[0].trimmed(), longRef = rows[4].trimmed();
  if ((latRef != u"N" && latRef != u"S") || (longRef != u"E" && longRef != u"W")) return {};
  const double limits[8] = {0, 90, 60, 60, 0, 180, 60, 60};
  for (int k : {1, 2, 3, 5, 6, 7}) {
    bool ok = false;
    const double v = rows[k].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > limits[k]) return {};
  }
  const QString latD = rows[1].trimmed(), latMin = rows[2].trimmed(), latS = rows[3].trimmed();
  const QString lonD = rows[5].trimmed(), lonMin = rows[6].trimmed(), lonS = rows[7].trimmed();
  auto zero = [](const QString& t) { return t == u"0"; };
  const bool withoutSeconds = zero(latS) && zero(lonS) && !zero(latD) && !zero(lonD);
  if (withoutSeconds)
    return latD + u' ' + latMin + u' ' + latRef + u',' + lonD + u' ' + lonMin + u' ' + longRef;
  return latD + u' ' + latMin + u' ' + latS + latRef + u',' + lonD + u' ' + lonMin + u' ' + lonS + longRef;
}

QUrl MapSearchUrl(const QString& site, const QStringList& gpsRows) {
  const QString coordinates = MapSearchCoordinates(gpsRows);
  if (coordinates.isEmpty()) return {};
  QUrl url(site);
  if (!url.isValid() || url.scheme().isEmpty()) return {};
  url.setPath(QStringLiteral("/maps"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("ie"), QStringLiteral("UTF8"));
  query.addQueryItem(QStringLiteral("hl"), QStringLiteral("en"));
  query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(coordinates)));
  url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return url;
}

QPointF WorldPixel(double latitude, double longitude, int zoom) {
  const double world = kTileSize * std::ldexp(1.0, zoom);
  const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * M_PI / 180;
  const double x = (longitude + 180) / 360 * world;
  const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / M_PI) / 2 * world;
  return {x, y};
}

void WorldPixelToPosition(QPointF pixel, int zoom, double* latitude, double* longitude) {
  const double world = kTileSize * std::ldexp(1.0, zoom);
  double lon = pixel.x() / world * 360 - 180;
  lon = std::fmod(lon + 180, 360);
  if (lon < 0) lon += 360;
  *longitude = lon - 180;
  const double y = std::clamp(pixel.y(), 0.0, world);
  const double n = M_PI * (1 - 2 * y / world);
  *latitude = std::clamp(std::atan(std::sinh(n)) * 180 / M_PI, -kMaxLatitude, kMaxLatitude);
}

QString TileAddress(const QString& pattern, int zoom, int x, int y) {
  QString s = pattern;
  static const char* const kSub[] = {"a", "b", "c"};
  s.replace(QLatin1String("{s}"), QLatin1String(kSub[(unsigned(x) + unsigned(y)) % 3]));
  s.replace(QLatin1String("{z}"), QString::number(zoom));
  s.replace(QLatin1String("{x}"), QString::number(x));
  s.replace(QLatin1String("{y}"), QString::number(y));
  return s;
}

}  // namespace korvana::viewer::metadata
