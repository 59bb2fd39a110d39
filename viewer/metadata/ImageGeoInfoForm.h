#pragma once
// "Image Geo Info": picks a latitude and longitude on the slippy map or by typing, and hands the
// EXIF GPS texts to the information pane and the batch writer (whoever is showing) on "&Ok". Writes
// no file. A single window of the Viewer, shown modally; it keeps its map and texts between uses.
// GUI thread.
#include <QDialog>
#include <QPointF>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace korvana::viewer {

class TSlippyMapView;

class TImageGeoInfoForm : public QDialog {
  Q_OBJECT
 public:
  explicit TImageGeoInfoForm(const QString& tileServer, QWidget* parent = nullptr);

  QLineEdit* LatEdit = nullptr;
  QLineEdit* LongEdit = nullptr;
  QLineEdit* edtProvider = nullptr;
  QLabel* LatDegrees = nullptr;
  QLabel* LatMinutes = nullptr;
  QLabel* LatSeconds = nullptr;
  QLabel* LatRef = nullptr;
  QLabel* LongDegrees = nullptr;
  QLabel* LongMinutes = nullptr;
  QLabel* LongSeconds = nullptr;
  QLabel* LongRef = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  TSlippyMapView* ImageEnView1 = nullptr;
  QToolButton* ButtonUp = nullptr;
  QToolButton* ButtonLeft = nullptr;
  QToolButton* ButtonDown = nullptr;
  QToolButton* ButtonRight = nullptr;
  QToolButton* ButtonZoomIn = nullptr;
  QToolButton* ButtonZoomOut = nullptr;

  void ApplyLatLongEdits();
  void ButtonUpClick();
  void ButtonDownClick();
  void ButtonLeftClick();
  void ButtonRightClick();
  void ButtonZoomInClick();
  void ButtonZoomOutClick();
  void OkButtonClick();

 signals:
  // The nine GPS texts ("2.2.0.0", latitude reference, degrees, minutes, seconds, the same for the
  // longitude) chosen with "&Ok".
  void positionAccepted(const QStringList& gpsRows);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FollowPointer(QPoint point);
  void PlaceMapButtons();

  QPoint mouseDownPoint;
  QPointF mouseDownCoords;  // longitude, latitude of the centre at the press
};

// The picker, made on first use with the tile-server address of the settings.
TImageGeoInfoForm* GetImageGeoInfoForm(QWidget* owner);

// Where the picker's "&Ok" goes: the pane and the batch writer listen here from their creation,
// each taking the texts while it shows.
class TGeoTagHub : public QObject {
  Q_OBJECT
 signals:
  void positionAccepted(const QStringList& gpsRows);
};
TGeoTagHub* GeoTagHub();

}  // namespace korvana::viewer
