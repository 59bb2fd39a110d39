#pragma once
// The capture overlays: frameless, top-most windows over one monitor that show the monitor as it was
// when they were created, and let the user click (desktop), drag a rubber band (rectangle) or move a
// fixed frame (specific size). Each ends with Accepted (the modal result OK) and leaves its pixels in
// RectBitmap; closing one any other way ends it rejected. Created by the capture component for one
// operation and deleted by it. GUI thread only.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRect>

class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;

namespace korvana::editor {

class TDesktopSource;

// The information window: what to do, at the top-right corner of the overlay's monitor.
class TfrmPosition : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmPosition(QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TCaptureOverlay : public QDialog {
  Q_OBJECT
 public:
  // Freezes monitor monitorNum (or the one nearest the pointer) of source and covers it.
  TCaptureOverlay(const TDesktopSource& source, int monitorNum, QWidget* parent = nullptr);
  int M = 0;
  QImage fBmp;
  QRect MonitorRect() const { return monitor_; }
  // Frees the information window (F8, the desktop overlay's click).
  QPointer<TfrmPosition> hintWindow;
  void FreeHintWindow();
  void ShowOverlay();  // covers the monitor, on top, with the keyboard

 protected:
  void paintEvent(QPaintEvent* event) override;
  QRect monitor_;
};

class TCaptureDesktopForm : public TCaptureOverlay {
  Q_OBJECT
 public:
  TCaptureDesktopForm(const TDesktopSource& source, int monitorNum, QWidget* parent = nullptr);
  QPoint ClickPosition;  // in overlay coordinates
  bool PauseOnRelease = true;  // the desktop overlay waits 500 ms after the click; the object overlay not

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The marching-ants frame shared by the rectangle overlays.
class TCaptureFrameOverlay : public TCaptureOverlay {
  Q_OBJECT
 public:
  TCaptureFrameOverlay(const TDesktopSource& source, int monitorNum, const QColor& dark, QWidget* parent = nullptr);
  QTimer* Timer1 = nullptr;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  QRect fRect;
  QImage RectBitmap;
  int Phase() const { return phase_; }
  void Timer1Timer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void EraseAnts();
  void DrawAnts();
  // Copies r (overlay coordinates) of the frozen picture into RectBitmap; empty r leaves it empty.
  void Grab(const QRect& r);
  void MoveBy(int dx, int dy);
  bool framed_ = false;

 private:
  QColor dark_;
  int phase_ = 128;
};

class TCaptureRectForm : public TCaptureFrameOverlay {
  Q_OBJECT
 public:
  TCaptureRectForm(const TDesktopSource& source, int monitorNum, bool showHint, QWidget* parent = nullptr);
  bool ShowHint = true;
  QLabel* HintLabel = nullptr;
  int ScreenToBitmapX(int sx) const { return sx - monitor_.left() - fRect.left(); }
  int ScreenToBitmapY(int sy) const { return sy - monitor_.top() - fRect.top(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class TCaptureSpecificRectForm : public TCaptureFrameOverlay {
  Q_OBJECT
 public:
  TCaptureSpecificRectForm(const TDesktopSource& source, int monitorNum, QWidget* parent = nullptr);
  int CaptureWidth = 32, CaptureHeight = 32;
  void SetRectCoords(int CaptureX, int CaptureY, int inCaptureWidth, int inCaptureHeight);
  void FormMouseUp();  // the left-button release: grabs the frame and ends with OK
  void PlaceFrameAt(QPoint topLeft);  // the frame's top-left corner, overlay coordinates

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The freehand overlay: a line drawn with the mouse over the primary screen; on release the inside
// of the polygon it encloses, on black, in fCapBMP.
class TCaptureFreehandForm : public TCaptureOverlay {
  Q_OBJECT
 public:
  TCaptureFreehandForm(const TDesktopSource& source, bool showHint, QWidget* parent = nullptr);
  QImage fOrigBmp, fCapBMP;
  bool fDragging = false;
  QRect fRect;
  int fXMin = 1000000, fYMin = 1000000, fXMax = 0, fYMax = 0;
  QList<QPoint> Points;
  bool ShowHint = true;
  QLabel* HintLabel = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The width and height of a fixed-size selection, with the spinners' increment in a popup menu.
class TSelectionDimensionForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectionDimensionForm(QWidget* parent = nullptr);
  QSpinBox *edWidth = nullptr, *EdHeight = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
  void SetIncrement(int step);
};

}  // namespace korvana::editor
