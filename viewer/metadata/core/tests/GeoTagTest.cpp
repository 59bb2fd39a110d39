// The geo-tag picker's arithmetic: degrees into GPS texts, the map search address, tile geometry.
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "viewer/metadata/core/GeoTag.h"

using namespace korvana::viewer::metadata;

TEST(ApplyLatLong, DegreesMinutesSecondsAndReferences) {
  struct Case {
    const char* lat;
    const char* lon;
    QStringList rows;  // the nine texts, or empty when refused
    const char* message;
  };
  const std::vector<Case> cases = {
      {"48.5", "10.015625", {"2.2.0.0", "N", "48", "30", "0", "E", "10", "0", "56.25"}, ""},
      {"90", "180", {"2.2.0.0", "N", "90", "0", "0", "E", "180", "0", "0"}, ""},
      {"0", "0", {"2.2.0.0", "N", "0", "0", "0", "E", "0", "0", "0"}, ""},
      {"-33.5", "-70.25", {"2.2.0.0", "S", "33", "30", "0", "W", "70", "15", "0"}, ""},
      {"90.0000006", "0", {}, "Degrees Latitude must be in the range of -90. to 90."},
      {"-91", "0", {}, "Degrees Latitude must be in the range of -90. to 90."},
      {"10", "180.000001", {}, "Degrees Longitude must be in the range of -180 to 180."},
      {".", "1", {}, "'.' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    const GeoResult r = ApplyLatLong(c.lat, c.lon);
    EXPECT_EQ(r.message, c.message) << c.lat << " " << c.lon;
    if (!c.rows.isEmpty()) {
      EXPECT_EQ(r.texts.Rows(), c.rows) << c.lat << " " << c.lon;
    }
  }
}

TEST(MapSearch, CoordinatesAndAddress) {
  const std::vector<std::pair<QStringList, const char*>> cases = {
      {{"N", "48", "51", "29.5", "E", "2", "17", "40.2"}, "48 51 29.5N,2 17 40.2E"},
      {{"N", "48", "51", "0", "E", "2", "17", "0"}, "48 51 N,2 17 E"},
      {{"N", "0", "0", "0", "E", "0", "0", "0"}, "0 0 0N,0 0 0E"},
      {{"S", "33", "52", "3", "W", "70", "15", "0"}, "33 52 3S,70 15 0W"},
      // Anything that is not a position in range opens nothing.
      {{"N", "48", "51", "0", "E", "2", "x", "0"}, ""},
      {{"N", "91", "0", "0", "E", "2", "0", "0"}, ""},
      {{"Q", "48", "51", "0", "E", "2", "17", "0"}, ""},
      {{"N", "48", "51", "0", "E", "2", "17&q=evil", "0"}, ""},
      {{"N", "48", "", "0", "E", "2", "17", "0"}, ""},
  };
  for (const auto& [rows, text] : cases) EXPECT_EQ(MapSearchCoordinates(rows), text) << rows.join(",").toStdString();
  const QUrl url = MapSearchUrl(kDefaultMapSearchSite, cases[0].first);
  EXPECT_EQ(url.toString(QUrl::FullyEncoded), "https://www.google.com/maps?ie=UTF8&hl=en&q=48%2051%2029.5N%2C2%2017%2040.2E");
  EXPECT_EQ(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded), "48 51 29.5N,2 17 40.2E");
  EXPECT_TRUE(MapSearchUrl(kDefaultMapSearchSite, cases[4].first).isEmpty());
  EXPECT_TRUE(MapSearchUrl("not a site", cases[0].first).isEmpty());
}

TEST(SlippyGeometry, WorldPixelsAndTiles) {
  EXPECT_EQ(WorldPixel(0, 0, 0), QPointF(128, 128));
  EXPECT_EQ(WorldPixel(0, -180, 1).x(), 0);
  EXPECT_NEAR(WorldPixel(kMaxLatitude, 0, 0).y(), 0, 1e-6);
  for (const auto& [lat, lon, zoom] : std::vector<std::tuple<double, double, int>>{
           {60.20361457405602, 25.1277475079346, 4}, {-33.5, -70.25, 12}, {0, 179.9, 3}}) {
    double la = 0, lo = 0;
    WorldPixelToPosition(WorldPixel(lat, lon, zoom), zoom, &la, &lo);
    EXPECT_NEAR(la, lat, 1e-9);
    EXPECT_NEAR(lo, lon, 1e-9);
  }
  double la = 0, lo = 0;
  WorldPixelToPosition(QPointF(256 + 64, -50), 0, &la, &lo);  // east of the world wraps; north clamps
  EXPECT_NEAR(lo, -90, 1e-9);
  EXPECT_NEAR(la, kMaxLatitude, 1e-9);
  EXPECT_EQ(TileAddress("http://127.0.0.1:8080/{z}/{x}/{y}.png", 4, 9, 4), "http://127.0.0.1:8080/4/9/4.png");
  EXPECT_EQ(TileAddress(kDefaultTileServer, 1, 1, 1), "https://c.tile.openstreetmap.org/1/1/1.png");
}
