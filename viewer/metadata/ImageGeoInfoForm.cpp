#include "viewer/metadata/ImageGeoInfoForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"
#include "viewer/metadata/SlippyMap.h"
#include "viewer/metadata/core/GeoTag.h"
#include "viewer/metadata/core/MapSettings.h"

namespace korvana::viewer {

namespace {

QLabel* Label(QWidget* parent, const char* name, const char* text) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  if (*name) l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

TImageGeoInfoForm::TImageGeoInfoForm(const QString& tileServer, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ImageGeoInfoForm"));
  setWindowTitle(QStringLiteral("Image Geo Info"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(640, 480);
  resize(798, 632);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* grid = new QGridLayout(panel);
  // Only digits and "." can be typed: southern and western positions come from the map.
  auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
  LatEdit = new QLineEdit(panel);
  LatEdit->setObjectName(QStringLiteral("LatEdit"));
  LongEdit = new QLineEdit(panel);
  LongEdit->setObjectName(QStringLiteral("LongEdit"));
  edtProvider = new QLineEdit(panel);
  edtProvider->setObjectName(QStringLiteral("edtProvider"));
  edtProvider->setText(tileServer);
  edtProvider->setReadOnly(true);
  grid->addWidget(Label(panel, "", "Latitude:"), 0, 0);
  grid->addWidget(Label(panel, "", "Longitude:"), 0, 2);
  grid->addWidget(LatEdit, 1, 0);
  grid->addWidget(Label(panel, "", "/"), 1, 1);
  grid->addWidget(LongEdit, 1, 2);
  grid->addWidget(Label(panel, "", "Map Provider"), 0, 3);
  grid->addWidget(edtProvider, 1, 3);
  LatDegrees = Label(panel, "LatDegrees", "Degrees");
  LatMinutes = Label(panel, "LatMinutes", "Minutes");
  LatSeconds = Label(panel, "LatSeconds", "Seconds");
  LatRef = Label(panel, "LatRef", "");
  LongDegrees = Label(panel, "LongDegrees", "Degrees");
  LongMinutes = Label(panel, "LongMinutes", "Minutes");
  LongSeconds = Label(panel, "LongSeconds", "Seconds");
  LongRef = Label(panel, "LongRef", "");
  grid->addWidget(Label(panel, "", "Latitude:"), 2, 0);
  auto* latRow = new QHBoxLayout;
  for (QLabel* l : {LatDegrees, LatMinutes, LatSeconds, LatRef}) latRow->addWidget(l);
  grid->addLayout(latRow, 3, 0);
  grid->addWidget(Label(panel, "", "Longitude:"), 2, 2);
  auto* longRow = new QHBoxLayout;
  for (QLabel* l : {LongDegrees, LongMinutes, LongSeconds, LongRef}) longRow->addWidget(l);
  grid->addLayout(longRow, 3, 2);
  OkButton = new QPushButton(QStringLiteral("&Ok"), panel);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setToolTip(QStringLiteral("Marks Latitude / Longitude in to EXIF GPS Tags"));
  OkButton->setEnabled(false);
  OkButton->setAutoDefault(false);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), panel);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setToolTip(QStringLiteral("Closes Image Geo Info Window"));
  CancelButton->setAutoDefault(false);
  grid->addWidget(OkButton, 1, 4);
  grid->addWidget(CancelButton, 3, 4);
  layout->addWidget(panel);
  LatEdit->setValidator(numbers);
  LongEdit->setValidator(numbers);

  ImageEnView1 = new TSlippyMapView(tileServer, this);
  ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
  ImageEnView1->SetZoom(4);
  ImageEnView1->SetCentre(60.20361457405602, 25.1277475079346);
  layout->addWidget(ImageEnView1, 1);
  connect(ImageEnView1, &TSlippyMapView::beginWork, this, [] { QApplication::setOverrideCursor(Qt::WaitCursor); });
  connect(ImageEnView1, &TSlippyMapView::finishWork, this, [] { QApplication::restoreOverrideCursor(); });
  connect(ImageEnView1, &TSlippyMapView::mousePressed, this, [this](QPoint p) {
    mouseDownPoint = p;
    mouseDownCoords = QPointF(ImageEnView1->Longitude(), ImageEnView1->Latitude());
  });
  connect(ImageEnView1, &TSlippyMapView::mouseMoved, this, [this](QPoint p, Qt::MouseButtons buttons) {
    FollowPointer(p);
    if (!(buttons & Qt::LeftButton)) return;
    // Pan so that the point under the pointer at the press stays under it.
    const double lat0 = ImageEnView1->Latitude(), lon0 = ImageEnView1->Longitude();
    ImageEnView1->SetCentre(mouseDownCoords.y(), mouseDownCoords.x());
    const int cx = ImageEnView1->LongitudeToBmpX(mouseDownCoords.x());
    const int cy = ImageEnView1->LatitudeToBmpY(mouseDownCoords.y());
    const double lon = ImageEnView1->BmpXToLongitude(cx + mouseDownPoint.x() - p.x());
    const double lat = ImageEnView1->BmpYToLatitude(cy + mouseDownPoint.y() - p.y());
    Q_UNUSED(lat0);
    Q_UNUSED(lon0);
    ImageEnView1->SetCentre(lat, lon);
  });
  connect(ImageEnView1, &TSlippyMapView::clicked, this, [this](QPoint p) {
    FollowPointer(p);
    if (!LatEdit->text().isEmpty() && !LongEdit->text().isEmpty()) ApplyLatLongEdits();
  });
  connect(ImageEnView1, &TSlippyMapView::wheelZoom, this, [this](int steps) {
    ImageEnView1->SetZoom(ImageEnView1->Zoom() + steps);
  });

  auto button = [&](QToolButton** field, const char* name, const char* text, const char* hint, void (TImageGeoInfoForm::*slot)()) {
    auto* b = new QToolButton(ImageEnView1);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromLatin1(hint));
    b->setAutoRaise(false);
    connect(b, &QToolButton::clicked, this, slot);
    *field = b;
  };
  button(&ButtonUp, "ButtonUp", "\u2191", "Scroll Up", &TImageGeoInfoForm::ButtonUpClick);
  button(&ButtonLeft, "ButtonLeft", "\u2190", "Scroll Left", &TImageGeoInfoForm::ButtonLeftClick);
  button(&ButtonDown, "ButtonDown", "\u2193", "Scroll Down", &TImageGeoInfoForm::ButtonDownClick);
  button(&ButtonRight, "ButtonRight", "\u2192", "Scroll Right", &TImageGeoInfoForm::ButtonRightClick);
  button(&ButtonZoomIn, "ButtonZoomIn", "+", "Zoom In", &TImageGeoInfoForm::ButtonZoomInClick);
  button(&ButtonZoomOut, "ButtonZoomOut", "\u2212", "Zoom Out", &TImageGeoInfoForm::ButtonZoomOutClick);
  connect(OkButton, &QPushButton::clicked, this, &TImageGeoInfoForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  LatEdit->installEventFilter(this);
  LongEdit->installEventFilter(this);
}

void TImageGeoInfoForm::FollowPointer(QPoint p) {
  LatEdit->setText(metadata::CoordinateText(ImageEnView1->BmpYToLatitude(p.y())));
  LongEdit->setText(metadata::CoordinateText(ImageEnView1->BmpXToLongitude(p.x())));
}

bool TImageGeoInfoForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == LatEdit || watched == LongEdit) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (!LatEdit->text().isEmpty() && !LongEdit->text().isEmpty()) ApplyLatLongEdits();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TImageGeoInfoForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceMapButtons();
}

void TImageGeoInfoForm::PlaceMapButtons() {
  const int s = 24, m = 6;
  ButtonUp->setGeometry(m + s, m, s, s);
  ButtonLeft->setGeometry(m, m + s, s, s);
  ButtonRight->setGeometry(m + 2 * s, m + s, s, s);
  ButtonDown->setGeometry(m + s, m + 2 * s, s, s);
  ButtonZoomIn->setGeometry(m + s, m + 3 * s + m, s, s);
  ButtonZoomOut->setGeometry(m + s, m + 4 * s + m, s, s);
}

void TImageGeoInfoForm::ApplyLatLongEdits() {
  const metadata::GeoResult r = metadata::ApplyLatLong(LatEdit->text(), LongEdit->text());
  if (!r.ok()) {
    ShowMessage(this, r.message, MessageKind::Plain, ButtonOK);
    return;
  }
  LatDegrees->setText(r.texts.latDegrees);
  LatMinutes->setText(r.texts.latMinutes);
  LatSeconds->setText(r.texts.latSeconds);
  LatRef->setText(r.texts.latRef);
  LongDegrees->setText(r.texts.longDegrees);
  LongMinutes->setText(r.texts.longMinutes);
  LongSeconds->setText(r.texts.longSeconds);
  LongRef->setText(r.texts.longRef);
  OkButton->setEnabled(true);
}

void TImageGeoInfoForm::ButtonUpClick() {
  const QPoint c = ImageEnView1->PointPosition();
  ImageEnView1->SetCentre(ImageEnView1->BmpYToLatitude(c.y() - 64), ImageEnView1->Longitude());
}

void TImageGeoInfoForm::ButtonDownClick() {
  const QPoint c = ImageEnView1->PointPosition();
  ImageEnView1->SetCentre(ImageEnView1->BmpYToLatitude(c.y() + 64), ImageEnView1->Longitude());
}

void TImageGeoInfoForm::ButtonLeftClick() {
  const QPoint c = ImageEnView1->PointPosition();
  ImageEnView1->SetCentre(ImageEnView1->Latitude(), ImageEnView1->BmpXToLongitude(c.x() - 64));
}

void TImageGeoInfoForm::ButtonRightClick() {
  const QPoint c = ImageEnView1->PointPosition();
  ImageEnView1->SetCentre(ImageEnView1->Latitude(), ImageEnView1->BmpXToLongitude(c.x() + 64));
}

void TImageGeoInfoForm::ButtonZoomInClick() { ImageEnView1->SetZoom(ImageEnView1->Zoom() + 1); }

void TImageGeoInfoForm::ButtonZoomOutClick() {
  if (ImageEnView1->Zoom() > 0) ImageEnView1->SetZoom(ImageEnView1->Zoom() - 1);
}

void TImageGeoInfoForm::OkButtonClick() {
  metadata::GpsTexts t;
  t.latRef = LatRef->text().trimmed();
  t.latDegrees = LatDegrees->text().trimmed();
  t.latMinutes = LatMinutes->text().trimmed();
  t.latSeconds = LatSeconds->text().trimmed();
  t.longRef = LongRef->text().trimmed();
  t.longDegrees = LongDegrees->text().trimmed();
  t.longMinutes = LongMinutes->text().trimmed();
  t.longSeconds = LongSeconds->text().trimmed();
  emit positionAccepted(t.Rows());
  emit GeoTagHub()->positionAccepted(t.Rows());
  accept();
}

TGeoTagHub* GeoTagHub() {
  static TGeoTagHub* hub = new TGeoTagHub;
  return hub;
}

TImageGeoInfoForm* GetImageGeoInfoForm(QWidget* owner) {
  static QPointer<TImageGeoInfoForm> form;
  if (!form) form = new TImageGeoInfoForm(metadata::ReadMapSettings().tileServer, owner);
  return form;
}

}  // namespace korvana::viewer
