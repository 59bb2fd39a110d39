#include "viewer/metadata/SlippyMap.h"

#include <QDir>
#include <QMouseEvent>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>

#include <cmath>

#include "platform/sys/SpecialFolders.h"
#include "viewer/metadata/core/GeoTag.h"

namespace korvana::viewer {

namespace {

constexpr int kMaxZoom = 19;
// Tiles kept in memory at most; the disk cache holds the rest.
constexpr int kMaxTilesInMemory = 512;

}  // namespace

TSlippyMapView::TSlippyMapView(const QString& tileServer, QWidget* parent) : QWidget(parent), tileServer_(tileServer) {
  setMouseTracking(true);
  setMinimumSize(64, 64);
  network_ = new QNetworkAccessManager(this);
  auto* cache = new QNetworkDiskCache(network_);
  cache->setCacheDirectory(QDir(LocalSettingsFolder()).filePath(QStringLiteral("MapTiles")));
  cache->setMaximumCacheSize(qint64(100) << 20);
  network_->setCache(cache);
}

QString TSlippyMapView::Key(int zoom, int x, int y) { return QStringLiteral("%1/%2/%3").arg(zoom).arg(x).arg(y); }

void TSlippyMapView::SetCentre(double latitude, double longitude) {
  latitude_ = std::clamp(latitude, -metadata::kMaxLatitude, metadata::kMaxLatitude);
  double lon = std::fmod(longitude + 180, 360);
  if (lon < 0) lon += 360;
  longitude_ = lon - 180;
  update();
}

void TSlippyMapView::SetZoom(int zoom) {
  zoom_ = std::clamp(zoom, 0, kMaxZoom);
  update();
}

void TSlippyMapView::SetPointPosition(QPoint p) {
  pointPosition_ = p;
  update();
}

int TSlippyMapView::LongitudeToBmpX(double longitude) const {
  const double dx = metadata::WorldPixel(latitude_, longitude, zoom_).x() - metadata::WorldPixel(latitude_, longitude_, zoom_).x();
  return pointPosition_.x() + int(std::lround(dx));
}

int TSlippyMapView::LatitudeToBmpY(double latitude) const {
  const double dy = metadata::WorldPixel(latitude, longitude_, zoom_).y() - metadata::WorldPixel(latitude_, longitude_, zoom_).y();
  return pointPosition_.y() + int(std::lround(dy));
}

double TSlippyMapView::BmpXToLongitude(int x) const {
  const QPointF c = metadata::WorldPixel(latitude_, longitude_, zoom_);
  double lat = 0, lon = 0;
  metadata::WorldPixelToPosition(QPointF(c.x() + (x - pointPosition_.x()), c.y()), zoom_, &lat, &lon);
  return lon;
}

double TSlippyMapView::BmpYToLatitude(int y) const {
  const QPointF c = metadata::WorldPixel(latitude_, longitude_, zoom_);
  double lat = 0, lon = 0;
  metadata::WorldPixelToPosition(QPointF(c.x(), c.y() + (y - pointPosition_.y())), zoom_, &lat, &lon);
  return lat;
}

void TSlippyMapView::Request(int zoom, int x, int y) {
  const QString key = Key(zoom, x, y);
  if (tiles_.contains(key) || pending_.contains(key) || failed_.contains(key)) return;
  QNetworkRequest request(QUrl(metadata::TileAddress(tileServer_, zoom, x, y)));
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KorvanaViewer/1.0 (Korvana imaging suite)"));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
  request.setTransferTimeout(20000);
  if (pending_.isEmpty()) emit beginWork();
  pending_.insert(key);
  QNetworkReply* reply = network_->get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
    reply->deleteLater();
    pending_.remove(key);
    QImage tile;
    // A tile larger than 4 MB is no tile.
    if (reply->error() == QNetworkReply::NoError) tile.loadFromData(reply->read(4 << 20));
    if (tile.isNull()) {
      failed_.insert(key);
    } else {
      if (tiles_.size() >= kMaxTilesInMemory) tiles_.clear();
      tiles_.insert(key, tile);
      update();
    }
    if (pending_.isEmpty()) emit finishWork();
  });
}

void TSlippyMapView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
  const QPointF c = metadata::WorldPixel(latitude_, longitude_, zoom_);
  const int tiles = 1 << zoom_;
  // The world pixel at the widget's top-left corner.
  const double left = c.x() - pointPosition_.x(), top = c.y() - pointPosition_.y();
  const int firstX = int(std::floor(left / metadata::kTileSize));
  const int lastX = int(std::floor((left + width()) / metadata::kTileSize));
  const int firstY = std::max(0, int(std::floor(top / metadata::kTileSize)));
  const int lastY = std::min(tiles - 1, int(std::floor((top + height()) / metadata::kTileSize)));
  for (int ty = firstY; ty <= lastY; ++ty) {
    for (int tx = firstX; tx <= lastX; ++tx) {
      const int wrapped = ((tx % tiles) + tiles) % tiles;  // the world repeats east and west
      const QRect target(int(std::lround(tx * double(metadata::kTileSize) - left)),
                         int(std::lround(ty * double(metadata::kTileSize) - top)), metadata::kTileSize,
                         metadata::kTileSize);
      const auto it = tiles_.constFind(Key(zoom_, wrapped, ty));
      if (it != tiles_.cend()) p.drawImage(target, *it);
      else Request(zoom_, wrapped, ty);
    }
  }
}

void TSlippyMapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  pointPosition_ = QPoint(width() / 2, height() / 2);
}

void TSlippyMapView::mousePressEvent(QMouseEvent* event) {
  pressPoint_ = event->position().toPoint();
  moved_ = false;
  emit mousePressed(pressPoint_);
}

void TSlippyMapView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if ((event->buttons() & Qt::LeftButton) && (at - pressPoint_).manhattanLength() > 2) moved_ = true;
  emit mouseMoved(at, event->buttons());
}

void TSlippyMapView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !moved_) emit clicked(event->position().toPoint());
}

void TSlippyMapView::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / 120;
  if (steps) emit wheelZoom(steps);
}

}  // namespace korvana::viewer
