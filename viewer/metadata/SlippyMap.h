#pragma once
// A slippy map of our own over Qt Network: tiles of 256 pixels fetched from a tile-server address
// pattern ("https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png"), kept in a disk cache under
// LocalSettingsFolder, drawn around a centre point. Requests carry a User-Agent naming the suite.
// GUI thread; the network replies arrive on it too.
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QWidget>

namespace korvana::viewer {

class TSlippyMapView : public QWidget {
  Q_OBJECT
 public:
  explicit TSlippyMapView(const QString& tileServer, QWidget* parent = nullptr);

  QString tileServer() const { return tileServer_; }
  double Latitude() const { return latitude_; }
  double Longitude() const { return longitude_; }
  void SetCentre(double latitude, double longitude);
  int Zoom() const { return zoom_; }
  void SetZoom(int zoom);  // 0 (the world in one tile) to 19
  // The widget point where the centre is drawn; the middle of the view by default.
  QPoint PointPosition() const { return pointPosition_; }
  void SetPointPosition(QPoint p);

  int LongitudeToBmpX(double longitude) const;
  int LatitudeToBmpY(double latitude) const;
  double BmpXToLongitude(int x) const;
  double BmpYToLatitude(int y) const;

  // Tiles requested and not yet answered.
  int PendingTiles() const { return int(pending_.size()); }

 signals:
  void beginWork();   // the first tile request of a batch went out
  void finishWork();  // the last one came back
  void mousePressed(QPoint point);
  void mouseMoved(QPoint point, Qt::MouseButtons buttons);
  void clicked(QPoint point);
  void wheelZoom(int steps);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Request(int zoom, int x, int y);
  static QString Key(int zoom, int x, int y);

  QString tileServer_;
  double latitude_ = 0;
  double longitude_ = 0;
  int zoom_ = 4;
  QPoint pointPosition_;
  QPoint pressPoint_;
  bool moved_ = false;
  QNetworkAccessManager* network_ = nullptr;
  QHash<QString, QImage> tiles_;  // decoded tiles of this run, by "z/x/y"
  QSet<QString> pending_;
  QSet<QString> failed_;
};

}  // namespace korvana::viewer
