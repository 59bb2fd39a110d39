#include "editor/capture/ScreenCapture.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QThread>
#include <QWidget>

#include "editor/capture/CaptureOverlays.h"
#include "editor/capture/CaptureRules.h"

namespace korvana::editor {

using namespace capture;

QList<QRect> TDesktopSource::Monitors() const {
  QList<QRect> monitors;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) monitors << primary->geometry();
  for (QScreen* s : QGuiApplication::screens())
    if (s != primary) monitors << s->geometry();
  return monitors;
}

QImage TDesktopSource::Grab(const QRect& rect) const {
  if (x11::Available()) return x11::GrabRoot(rect);
  // Other platforms: the screen that holds the rectangle's corner.
  QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QPoint at = rect.topLeft() - screen->geometry().topLeft();
  return screen->grabWindow(0, at.x(), at.y(), rect.width(), rect.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

QPoint TDesktopSource::Pointer() const {
  if (std::optional<QPoint> p = x11::PointerPosition()) return *p;
  return QCursor::pos();
}

std::optional<x11::CursorShape> TDesktopSource::Cursor() const { return x11::CurrentCursor(); }

QRect TDesktopSource::ActiveWindowFrame() const { return x11::CurrentActiveWindow().frame; }
quint32 TDesktopSource::WindowAt(QPoint point) const { return x11::WindowAt(point); }
QRect TDesktopSource::WindowRect(quint32 window, bool clientOnly) const { return x11::WindowRect(window, clientOnly); }
QString TDesktopSource::WindowText(quint32 window) const { return x11::WindowText(window); }

TASGScreenCapture::TASGScreenCapture(QObject* owner)
    : QObject(owner), source_(std::make_shared<TDesktopSource>()), fBitmap(1, 1, QImage::Format_RGB888) {
  setObjectName("ASGScreenCapture1");
}

TASGScreenCapture::~TASGScreenCapture() {
  DropInfo();
  delete overlay_.data();
}

TfrmPosition* TASGScreenCapture::InfoWindow() const { return info_.data(); }

void TASGScreenCapture::ResetCaptureCount() {
  captureCount_ = 0;
  CaptureCount = 0;
}

void TASGScreenCapture::Wait(unsigned ms) {
  if (ms) QThread::msleep(ms);
}

void TASGScreenCapture::HideMain() {
  if (!Minimize || !mainWindow_ || !mainWindow_->isVisible()) return;
  mainWindow_->hide();
  hidden_ = true;
  // The window manager and the windows behind repaint while we wait.
  QCoreApplication::processEvents();
  QThread::msleep(150);
  QCoreApplication::processEvents();
}

void TASGScreenCapture::ShowMain() {
  if (hidden_ && mainWindow_) mainWindow_->show();
  hidden_ = false;
}

void TASGScreenCapture::Before(bool callEvent) {
  if (callEvent && OnBeforeCapture) OnBeforeCapture(this);
  HideMain();
  Wait(Delay);
}

QImage TASGScreenCapture::Finish() {
  fBitmap = fBitmap.convertToFormat(QImage::Format_RGB888);
  QImage copy = fBitmap.copy();
  if (Auto && !fBitmap.isNull())
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(fBitmap);
  if (OnAfterCapture) OnAfterCapture(this);
  ++captureCount_;
  CaptureCount = unsigned(captureCount_);
  return copy;
}

int TASGScreenCapture::Target() const {
  return std::max(0, TargetMonitor(MonitorNum, source_->Monitors(), source_->Pointer()));
}

void TASGScreenCapture::RecordForeground(QPoint origin) {
  const QRect w = source_->ActiveWindowFrame();
  ObjectLeft = w.left() - origin.x();
  ObjectTop = w.top() - origin.y();
  ObjectWidth = w.width();
  ObjectHeight = w.height();
}

void TASGScreenCapture::DrawCursor(QImage& picture, QPoint origin, bool boundsTest, QSize cell) {
  const std::optional<x11::CursorShape> cursor = source_->Cursor();
  if (!cursor) return;
  const QPoint relative = cursor->position - origin;
  if (boundsTest && !CursorInBounds(relative, picture.size())) return;
  QPainter p(&picture);
  const QPoint at = relative - cursor->hotspot;
  if (cell.isValid()) p.setClipRect(QRect(at, cell));
  p.drawImage(at, cursor->image);
}

void TASGScreenCapture::ShowInfo(QWidget* overlay, const QRect& monitor, const QString& text) {
  if (!ShowInfoDialog) return;
  DropInfo();
  info_ = new TfrmPosition(overlay);
  info_->Label1->setText(text);
  info_->move(InfoWindowPosition(monitor, info_->size()));
  info_->show();
  if (auto* o = qobject_cast<TCaptureOverlay*>(overlay)) o->hintWindow = info_;
}

void TASGScreenCapture::DropInfo() {
  if (info_) delete info_.data();
  info_.clear();
}

std::optional<QImage> TASGScreenCapture::RunOverlay(TCaptureOverlay* form, const QString& info,
                                                    const std::function<void()>& take) {
  overlay_ = form;
  ShowInfo(form, form->MonitorRect(), info);
  if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  form->ShowOverlay();
  emit OverlayShown(form);
  std::optional<QImage> result;
  if (form->exec() == QDialog::Accepted) {
    DropInfo();
    take();
    result = Finish();
  }
  DropInfo();
  delete form;
  ShowMain();
  return result;
}

std::optional<QImage> TASGScreenCapture::CaptureMonitor(bool drawCursor) {
  const QRect monitor = source_->Monitors().value(Target());
  RecordForeground(monitor.topLeft());
  fBitmap = source_->Grab(monitor);
  if (drawCursor) DrawCursor(fBitmap, monitor.topLeft(), true);
  std::optional<QImage> result = Finish();
  ShowMain();
  return result;
}

std::optional<QImage> TASGScreenCapture::CaptureDesktop() {
  Before();
  if (!ShowCursor) return CaptureMonitor(false);
  const QRect foreground = source_->ActiveWindowFrame();
  QThread::msleep(500);  // the overlay's own pause before it freezes the screen
  auto* form = new TCaptureDesktopForm(*source_, MonitorNum);
  return RunOverlay(form,
                    "Position the mouse cursor (with the mouse or keyboard arrows) then click the left mouse button "
                    "to capture an image of the the desktop and the cursor.",
                    [&] {
                      Wait(Delay);
                      const QRect monitor = form->MonitorRect();
                      ObjectLeft = foreground.left() - monitor.left();
                      ObjectTop = foreground.top() - monitor.top();
                      ObjectWidth = foreground.width();
                      ObjectHeight = foreground.height();
                      fBitmap = form->fBmp.convertToFormat(QImage::Format_RGB32);
                      // The cursor where the user clicked, without a bounds test.
                      if (const std::optional<x11::CursorShape> cursor = source_->Cursor()) {
                        QPainter p(&fBitmap);
                        p.drawImage(form->ClickPosition - cursor->hotspot, cursor->image);
                      }
                    });
}

std::optional<QImage> TASGScreenCapture::SpeedCaptureDesktop() {
  Before();
  return CaptureMonitor(ShowCursor);
}

std::optional<QImage> TASGScreenCapture::CaptureWholeDesktop() {
  Before(false);
  QRect desktop;
  for (const QRect& m : source_->Monitors()) desktop |= m;
  RecordForeground(desktop.topLeft());
  fBitmap = source_->Grab(desktop);
  if (ShowCursor) DrawCursor(fBitmap, desktop.topLeft(), true);
  std::optional<QImage> result = Finish();
  ShowMain();
  return result;
}

std::optional<QImage> TASGScreenCapture::CaptureActiveWindow() {
  Before();
  const QRect window = source_->ActiveWindowFrame();
  fBitmap = window.isEmpty() ? QImage() : source_->Grab(window);
  if (ShowCursor && !fBitmap.isNull()) DrawCursor(fBitmap, window.topLeft(), false, QSize(32, 32));
  std::optional<QImage> result = Finish();
  ShowMain();
  return result;
}

void TASGScreenCapture::TakeRect(const QRect& r) {
  ObjectRLeft = r.left();
  ObjectRTop = r.top();
  ObjectRWidth = r.width();
  ObjectRHeight = r.height();
}

std::optional<QImage> TASGScreenCapture::CaptureSelection() {
  Before();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const QRect foreground = source_->ActiveWindowFrame();
  auto* form = new TCaptureRectForm(*source_, MonitorNum, ShowHint);
  return RunOverlay(form,
                    "Click the left mouse button and hold the left mouse button down and position the selection with "
                    "the mouse by dragging a rectangle, then release the left mouse button to capture an image of the "
                    "selection.",
                    [&] {
                      TakeRect(form->fRect);
                      ObjectLeft = foreground.left() - form->MonitorRect().left() - form->fRect.left();
                      ObjectTop = foreground.top() - form->MonitorRect().top() - form->fRect.top();
                      ObjectWidth = foreground.width();
                      ObjectHeight = foreground.height();
                      fBitmap = form->RectBitmap;
                    });
}

std::optional<QImage> TASGScreenCapture::CaptureSpecificSize(int CaptureWidth, int CaptureHeight) {
  Before();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  auto* form = new TCaptureSpecificRectForm(*source_, MonitorNum);
  form->CaptureWidth = fWidth = CaptureWidth;
  form->CaptureHeight = fHeight = CaptureHeight;
  return RunOverlay(form,
                    "Position the mouse cursor (with the mouse or keyboard arrows) then click the left mouse button "
                    "to capture an image of the the selection.",
                    [&] { fBitmap = form->RectBitmap; });
}

std::optional<QImage> TASGScreenCapture::CaptureSpecificRegion(int x, int y, int w, int h) {
  Before();
  auto* form = new TCaptureSpecificRectForm(*source_, MonitorNum);
  form->SetRectCoords(x, y, w, h);
  fWidth = w;
  fHeight = h;
  form->FormMouseUp();  // the release's grab, without showing the overlay
  fBitmap = form->RectBitmap;
  delete form;
  std::optional<QImage> result = Finish();
  ShowMain();
  return result;
}

std::optional<QImage> TASGScreenCapture::CaptureObject() {
  Before();
  auto* form = new TCaptureDesktopForm(*source_, MonitorNum);
  form->setObjectName("CaptureObjectForm");
  form->PauseOnRelease = false;
  form->setCursor(Qt::PointingHandCursor);
  return RunOverlay(form,
                    "Position the mouse cursor then click the left mouse button to capture an image of the selected "
                    "object.",
                    [&] {
                      // The window under the pointer as it looked when the overlay appeared.
                      form->hide();
                      const QRect window = source_->WindowRect(source_->WindowAt(source_->Pointer()), false);
                      TakeRect(window);
                      fBitmap = window.isEmpty() ? QImage()
                                                 : form->fBmp.copy(window.translated(-form->MonitorRect().topLeft()));
                    });
}

std::optional<QImage> TASGScreenCapture::CapturePolygon() {
  Before();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  auto* form = new TCaptureFreehandForm(*source_, ShowHint);
  return RunOverlay(form, "Position the mouse to select a polygon area to capture then release the left mouse button.",
                    [&] { fBitmap = form->fCapBMP; });
}

std::optional<QImage> TASGScreenCapture::CaptureSpecificSizeSelection() {
  Before();
  auto* form = new TCaptureSpecificRectForm(*source_, MonitorNum);
  overlay_ = form;
  ShowInfo(form, form->MonitorRect(), "Select capture dimensions.");
  if (info_) info_->setWindowTitle("Dimensions");
  TSelectionDimensionForm dialog;
  emit OverlayShown(&dialog);
  if (dialog.exec() != QDialog::Accepted) {
    DropInfo();
    delete form;
    if (hidden_ && mainWindow_) mainWindow_->showNormal();
    hidden_ = false;
    return std::nullopt;
  }
  form->CaptureWidth = fWidth = dialog.edWidth->value();
  form->CaptureHeight = fHeight = dialog.EdHeight->value();
  return RunOverlay(form,
                    "Position the mouse cursor (with the mouse or keyboard arrows) then click the left mouse button "
                    "or press the ENTER Key to capture an image of the the selection.",
                    [&] {
    TakeRect(form->fRect);
    fBitmap = form->RectBitmap;
  });
}

std::optional<QImage> TASGScreenCapture::CaptureIconSquare(int side, const char* name) {
  Before();
  auto* form = new TCaptureSpecificRectForm(*source_, 0);  // the primary screen
  form->setObjectName(name);
  form->CaptureWidth = form->CaptureHeight = fWidth = fHeight = side;
  form->PlaceFrameAt(source_->Pointer() - form->MonitorRect().topLeft());
  return RunOverlay(form,
                    "Position the mouse cursor (with the mouse or keyboard arrows) then click the left mouse button "
                    "or press the ENTER Key to capture an image of the the selection.",
                    [&] { fBitmap = form->RectBitmap; });
}

std::optional<QImage> TASGScreenCapture::CaptureObjectByHWND(quint32 window, QString* scrapetext, bool onlygrabclient) {
  Before();
  const QRect r = window ? source_->WindowRect(window, onlygrabclient) : QRect();
  if (r.isEmpty()) {
    ShowMain();
    return QImage();
  }
  if (scrapetext) *scrapetext = source_->WindowText(window).left(15998);
  TakeRect(r);
  fBitmap = source_->Grab(r);
  std::optional<QImage> result = Finish();
  ShowMain();
  return result;
}

std::optional<QImage> TASGScreenCapture::CaptureSpecificRegionPure(int x, int y, int w, int h) {
  Before();
  const QRect region(x, y, w, h);
  RecordForeground(region.topLeft());
  TakeRect(region);
  fBitmap = region.isEmpty() ? QImage() : source_->Grab(region);
  std::optional<QImage> result = Finish();
  ShowMain();
  return result;
}

}  // namespace korvana::editor
