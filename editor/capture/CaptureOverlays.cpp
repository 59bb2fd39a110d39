#include "editor/capture/CaptureOverlays.h"

#include <QActionGroup>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include "editor/capture/CaptureRules.h"
#include "editor/capture/ScreenCapture.h"

namespace korvana::editor {

using namespace capture;

TfrmPosition::TfrmPosition(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("frmPosition");
  setWindowTitle("Position Mouse (F8 To Close)");
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(289, 56);
  Label1 = new QLabel("Click on the object to capture.", this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setGeometry(8, 8, 280, 40);
}

void TfrmPosition::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) hide();
  else QWidget::keyPressEvent(event);
}

TCaptureOverlay::TCaptureOverlay(const TDesktopSource& source, int monitorNum, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  const QList<QRect> monitors = source.Monitors();
  M = std::max(0, TargetMonitor(monitorNum, monitors, source.Pointer()));
  monitor_ = monitors.value(M);
  fBmp = source.Grab(monitor_).convertToFormat(QImage::Format_RGB888);
  setGeometry(monitor_);
  setFixedSize(monitor_.size());
}

void TCaptureOverlay::ShowOverlay() {
  setWindowTitle(objectName());  // the overlays have no caption; the name lets tools find them
  setGeometry(monitor_);
  show();
  raise();
  activateWindow();
}

void TCaptureOverlay::FreeHintWindow() {
  if (hintWindow) delete hintWindow.data();
  hintWindow.clear();
}

void TCaptureOverlay::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect().topLeft(), fBmp, event->rect());
}

TCaptureDesktopForm::TCaptureDesktopForm(const TDesktopSource& source, int monitorNum, QWidget* parent)
    : TCaptureOverlay(source, monitorNum, parent) {
  setObjectName("CaptureDesktopForm");
}

void TCaptureDesktopForm::mouseReleaseEvent(QMouseEvent* event) {
  ClickPosition = event->position().toPoint();
  FreeHintWindow();
  if (PauseOnRelease) QThread::msleep(500);
  accept();
}

TCaptureFrameOverlay::TCaptureFrameOverlay(const TDesktopSource& source, int monitorNum, const QColor& dark,
                                           QWidget* parent)
    : TCaptureOverlay(source, monitorNum, parent), dark_(dark) {
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TCaptureFrameOverlay::Timer1Timer);
  Timer1->start();
}

void TCaptureFrameOverlay::Timer1Timer() {
  phase_ = NextAntsPhase(phase_);
  DrawAnts();
}

void TCaptureFrameOverlay::EraseAnts() {
  const QRect r = ReleaseRect({X1, Y1}, {X2, Y2});
  update(QRegion(r.adjusted(-1, -1, 2, 2)) - QRegion(r.adjusted(1, 1, -1, -1)));
}

void TCaptureFrameOverlay::DrawAnts() {
  if (!framed_) return;
  const QRect r = ReleaseRect({X1, Y1}, {X2, Y2});
  update(QRegion(r.adjusted(-1, -1, 2, 2)) - QRegion(r.adjusted(1, 1, -1, -1)));
}

void TCaptureFrameOverlay::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect().topLeft(), fBmp, event->rect());
  if (!framed_) return;
  const QList<QPoint> outline = AntsOutline(X1, Y1, X2, Y2);
  const QList<bool> light = AntsPattern(phase_, int(outline.size()));
  for (int i = 0; i < outline.size(); ++i) {
    p.setPen(light[i] ? QColor(Qt::white) : dark_);
    p.drawPoint(outline[i]);
  }
}

void TCaptureFrameOverlay::Grab(const QRect& r) {
  RectBitmap = r.isEmpty() ? QImage() : fBmp.copy(r);
}

void TCaptureFrameOverlay::MoveBy(int dx, int dy) {
  EraseAnts();
  X1 += dx;
  X2 += dx;
  Y1 += dy;
  Y2 += dy;
  DrawAnts();
  QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
}

TCaptureRectForm::TCaptureRectForm(const TDesktopSource& source, int monitorNum, bool showHint, QWidget* parent)
    : TCaptureFrameOverlay(source, monitorNum, Qt::black, parent), ShowHint(showHint) {
  setObjectName("CaptureRectForm");
  setCursor(Qt::CrossCursor);
  setMouseTracking(false);
  HintLabel = new QLabel(this);
  HintLabel->setObjectName("HintLabel");
  HintLabel->setAutoFillBackground(true);
  HintLabel->setStyleSheet("QLabel { background: #ffffe1; color: black; border: 1px solid black; padding: 1px; }");
  HintLabel->hide();
}

void TCaptureRectForm::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (ShowHint) {
    HintLabel->setText(QStringLiteral("%1 x %2 pixels").arg(at.x()).arg(at.y()));
    HintLabel->adjustSize();
    HintLabel->move(at);
    HintLabel->show();
  }
  EraseAnts();
  X1 = X2 = at.x();
  Y1 = Y2 = at.y();
  fRect = QRect(at, at);
  framed_ = true;
}

void TCaptureRectForm::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  EraseAnts();
  X2 = at.x();
  Y2 = at.y();
  DrawAnts();
  if (ShowHint) {
    const QString text = SizeHintText(X1, Y1, X2, Y2);
    HintLabel->setText(text);
    HintLabel->adjustSize();
    // The hint stays inside the overlay's own monitor.
    const std::optional<QPoint> place = SizeHintPosition(X1, Y1, X2, Y2, at, HintLabel->size(), size());
    HintLabel->setVisible(place.has_value());
    if (place) HintLabel->move(*place);
  }
}

void TCaptureRectForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  fRect = ReleaseRect({X1, Y1}, {X2, Y2});
  if (fRect.width() > 0 && fRect.height() > 0) {
    HintLabel->hide();
    Grab(fRect);
  }
  accept();
}

void TCaptureRectForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      fRect = EnterRect({X1, Y1}, {X2, Y2});
      Grab(fRect);
      accept();
      return;
    case Qt::Key_Left: MoveBy(-1, 0); return;
    case Qt::Key_Right: MoveBy(1, 0); return;
    case Qt::Key_Up: MoveBy(0, -1); return;
    case Qt::Key_Down: MoveBy(0, 1); return;
    case Qt::Key_F8: FreeHintWindow(); return;
    case Qt::Key_Escape: return;  // no cancel key
    default: QDialog::keyPressEvent(event);
  }
}

TCaptureSpecificRectForm::TCaptureSpecificRectForm(const TDesktopSource& source, int monitorNum, QWidget* parent)
    : TCaptureFrameOverlay(source, monitorNum, Qt::red, parent) {
  setObjectName("CaptureSpecificRectForm");
  setCursor(Qt::SizeAllCursor);
  setMouseTracking(true);
}

void TCaptureSpecificRectForm::SetRectCoords(int x, int y, int w, int h) {
  CaptureWidth = w;
  CaptureHeight = h;
  X1 = x;
  Y1 = y;
  X2 = x + w;
  Y2 = y + h;
}

void TCaptureSpecificRectForm::PlaceFrameAt(QPoint p) {
  EraseAnts();
  X1 = p.x();
  Y1 = p.y();
  X2 = X1 + CaptureWidth;
  Y2 = Y1 + CaptureHeight;
  framed_ = true;
  DrawAnts();
}

void TCaptureSpecificRectForm::mouseMoveEvent(QMouseEvent* event) { PlaceFrameAt(event->position().toPoint()); }

void TCaptureSpecificRectForm::mousePressEvent(QMouseEvent* event) {
  PlaceFrameAt(event->position().toPoint());
  fRect = QRect(QPoint(X1, Y1), QSize(X2 - X1, Y2 - Y1));
}

void TCaptureSpecificRectForm::FormMouseUp() {
  fRect = QRect(QPoint(X1, Y1), QSize(X2 - X1, Y2 - Y1));
  if (fRect.width() > 0 && fRect.height() > 0) Grab(fRect);
  accept();
}

void TCaptureSpecificRectForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FormMouseUp();
}

void TCaptureSpecificRectForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: FormMouseUp(); return;
    case Qt::Key_Left: MoveBy(-1, 0); return;
    case Qt::Key_Right: MoveBy(1, 0); return;
    case Qt::Key_Up: MoveBy(0, -1); return;
    case Qt::Key_Down: MoveBy(0, 1); return;
    case Qt::Key_F8: FreeHintWindow(); return;
    case Qt::Key_Escape: return;
    default: QDialog::keyPressEvent(event);
  }
}

TCaptureFreehandForm::TCaptureFreehandForm(const TDesktopSource& source, bool showHint, QWidget* parent)
    : TCaptureOverlay(source, 0, parent), ShowHint(showHint) {
  setObjectName("CaptureFreehandForm");
  setCursor(Qt::CrossCursor);
  fBmp = fBmp.convertToFormat(QImage::Format_RGB32);  // drawn on with an inverting pen
  fOrigBmp = fBmp.copy();
  HintLabel = new QLabel(this);
  HintLabel->setObjectName("HintLabel");
  HintLabel->setStyleSheet("QLabel { background: #ffffe1; color: black; border: 1px solid black; padding: 1px; }");
  HintLabel->hide();
}

void TCaptureFreehandForm::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  fDragging = true;
  fRect = QRect(at, at);
  if (ShowHint) {
    HintLabel->setText(QStringLiteral("%1 x %2 pixels").arg(at.x()).arg(at.y()));
    HintLabel->adjustSize();
    HintLabel->move(at);
    HintLabel->show();
  }
}

void TCaptureFreehandForm::mouseMoveEvent(QMouseEvent* event) {
  if (!fDragging) return;
  const QPoint at = event->position().toPoint();
  if (!Points.isEmpty()) {
    QPainter p(&fBmp);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    p.drawLine(Points.last(), at);
    update(QRect(Points.last(), at).normalized().adjusted(-1, -1, 1, 1));
  }
  fXMin = std::min(fXMin, at.x());
  fYMin = std::min(fYMin, at.y());
  fXMax = std::max(fXMax, at.x());
  fYMax = std::max(fYMax, at.y());
  Points << at;
  if (ShowHint) {
    HintLabel->setText(QStringLiteral("%1 x %2 pixels").arg(fYMax - fYMin).arg(fXMax - fXMin));
    HintLabel->adjustSize();
    HintLabel->move(at);
  }
  fRect.setBottomRight(at);
}

void TCaptureFreehandForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (!Points.isEmpty()) {
    fBmp = fOrigBmp.copy();
    int minX = 99999, minY = 99999, maxX = 0, maxY = 0;
    for (const QPoint& p : Points) {
      minX = std::min(minX, p.x());
      minY = std::min(minY, p.y());
      maxX = std::max(maxX, p.x());
      maxY = std::max(maxY, p.y());
    }
    QPolygon polygon;
    for (int i = 0; i + 1 < Points.size(); ++i) polygon << Points[i] - QPoint(minX, minY);
    fCapBMP = QImage(maxX - minX, maxY - minY, QImage::Format_RGB32);
    if (!fCapBMP.isNull()) {
      fCapBMP.fill(Qt::black);
      QPainter p(&fCapBMP);
      p.setClipRegion(QRegion(polygon, Qt::WindingFill));
      p.drawImage(0, 0, fBmp, minX, minY, fCapBMP.width(), fCapBMP.height());
    }
    Points.clear();
  }
  fDragging = false;
  accept();
}

void TCaptureFreehandForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F8) FreeHintWindow();
  else if (event->key() != Qt::Key_Escape) QDialog::keyPressEvent(event);
}

TSelectionDimensionForm::TSelectionDimensionForm(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectionDimensionForm");
  setWindowTitle("Selection Dimensions");
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(242, 175);
  auto* group = new QGroupBox("Selection Dimensions", this);
  group->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(group);
  const auto spinner = [group](const char* name) {
    auto* s = new QSpinBox(group);
    s->setObjectName(name);
    s->setRange(1, 10000);
    s->setValue(100);
    s->setSingleStep(100);
    s->setGroupSeparatorShown(false);
    s->setContextMenuPolicy(Qt::CustomContextMenu);
    return s;
  };
  edWidth = spinner("edWidth");
  EdHeight = spinner("EdHeight");
  auto* label1 = new QLabel("Width:", group);
  label1->setObjectName("Label1");
  auto* label2 = new QLabel("Height:", group);
  label2->setObjectName("Label2");
  grid->addWidget(label1, 0, 0);
  grid->addWidget(edWidth, 0, 1);
  grid->addWidget(label2, 1, 0);
  grid->addWidget(EdHeight, 1, 1);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* panel = new QWidget(this);
  panel->setObjectName("Panel1");
  auto* buttons = new QHBoxLayout(panel);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(panel);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QMenu* increment = PopupMenu1->addMenu("Increment");
  increment->setObjectName("Increment1");
  auto* radio = new QActionGroup(this);
  static const char* const kNames[] = {"N11", "N51", "N101", "N201", "N401", "N501", "N1001"};
  const int steps[] = {1, 5, 10, 20, 40, 50, 100};
  for (int i = 0; i < 7; ++i) {
    QAction* a = increment->addAction(QString::number(steps[i]));
    a->setObjectName(kNames[i]);
    a->setCheckable(true);
    a->setChecked(steps[i] == 5);
    radio->addAction(a);
    const int step = steps[i];
    // The step changes; the check mark stays where it was.
    connect(a, &QAction::triggered, this, [this, step, radio] {
      SetIncrement(step);
      for (QAction* item : radio->actions()) item->setChecked(item->objectName() == "N51");
    });
  }
  for (QSpinBox* s : {edWidth, EdHeight})
    connect(s, &QWidget::customContextMenuRequested, this, [this, s](QPoint at) { PopupMenu1->popup(s->mapToGlobal(at)); });
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void TSelectionDimensionForm::SetIncrement(int step) {
  edWidth->setSingleStep(step);
  EdHeight->setSingleStep(step);
}

}  // namespace korvana::editor
