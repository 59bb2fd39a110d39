#pragma once
// The screen-capture component of the Editor's frame: its options, the common frame of every
// capture (before-event, hiding the main window, the delay, the grab, the clipboard, after-event,
// count) and the capture operations. A capture returns std::nullopt when the user backed out, an
// empty QImage when the chosen rectangle had no area, else a 24-bit picture the caller owns. Runs on
// the GUI thread; the delay blocks it, and the overlays run their own modal loops.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

#include "platform/x11/X11Desktop.h"

#include <QWidget>

namespace korvana::editor {

// Where the pixels, monitors, pointer and active window come from: the X server by default; tests
// give a desktop of their own.
class TDesktopSource {
 public:
  virtual ~TDesktopSource() = default;
  virtual QList<QRect> Monitors() const;         // geometry of each monitor, the primary first
  virtual QImage Grab(const QRect& rect) const;  // RGB32 pixels of the virtual desktop
  virtual QPoint Pointer() const;
  virtual std::optional<x11::CursorShape> Cursor() const;
  virtual QRect ActiveWindowFrame() const;       // empty: no active window
  virtual quint32 WindowAt(QPoint point) const;  // the top-level window there, 0: none
  virtual QRect WindowRect(quint32 window, bool clientOnly) const;
  virtual QString WindowText(quint32 window) const;
};

class TCaptureOverlay;
class TfrmPosition;

class TASGScreenCapture : public QObject {
  Q_OBJECT
 public:
  explicit TASGScreenCapture(QObject* owner = nullptr);
  ~TASGScreenCapture() override;

  // Properties (construction values).
  bool Auto = true;
  unsigned Delay = 500;
  bool Minimize = true;
  bool ShowHint = true;
  bool ShowCursor = false;
  int MonitorNum = -1;
  bool ShowInfoDialog = false;
  QString Version() const { return QStringLiteral("6.0"); }
  void SetVersion(const QString&) {}
  int ObjectLeft = 0, ObjectTop = 0, ObjectWidth = 0, ObjectHeight = 0;
  int ObjectRLeft = 0, ObjectRTop = 0, ObjectRWidth = 0, ObjectRHeight = 0;
  unsigned CaptureCount = 0;
  std::function<void(TASGScreenCapture*)> OnBeforeCapture, OnAfterCapture;

  // The window hidden while Minimize is on (the application's main window).
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }
  void SetSource(std::shared_ptr<TDesktopSource> source) { source_ = std::move(source); }
  const TDesktopSource& Source() const { return *source_; }
  const QImage& Bitmap() const { return fBitmap; }
  int fCaptureCount() const { return captureCount_; }
  void ResetCaptureCount();
  int LastWidth() const { return fWidth; }
  int LastHeight() const { return fHeight; }

  std::optional<QImage> CaptureDesktop();
  std::optional<QImage> SpeedCaptureDesktop();
  std::optional<QImage> CaptureWholeDesktop();
  std::optional<QImage> CaptureActiveWindow();
  std::optional<QImage> CaptureSelection();
  std::optional<QImage> CaptureSpecificSize(int CaptureWidth, int CaptureHeight);
  std::optional<QImage> CaptureSpecificRegion(int CaptureX, int CaptureY, int CaptureWidth, int CaptureHeight);
  std::optional<QImage> CaptureObject();
  std::optional<QImage> CapturePolygon();
  std::optional<QImage> CaptureSpecificSizeSelection();
  std::optional<QImage> CaptureSmallIcon() { return CaptureIconSquare(16, "CaptureSmallIconForm"); }
  std::optional<QImage> CaptureIcon() { return CaptureIconSquare(32, "CaptureIconForm"); }
  std::optional<QImage> CaptureLargeIcon() { return CaptureIconSquare(48, "CaptureLargeIconForm"); }
  // window: an X window id; scrapetext receives its title. An unknown window gives an empty picture.
  std::optional<QImage> CaptureObjectByHWND(quint32 Handles, QString* scrapetext, bool onlygrabclient);
  std::optional<QImage> CaptureSpecificRegionPure(int CaptureX, int CaptureY, int CaptureWidth, int CaptureHeight);

  // The overlay an operation shows, while it shows (tests drive it).
  QWidget* CurrentOverlay() const { return overlay_; }
  TfrmPosition* InfoWindow() const;

 signals:
  void OverlayShown(QWidget* overlay);

 private:
  void Before(bool callEvent = true);
  void Wait(unsigned ms);
  void HideMain();
  void ShowMain();
  QImage Finish();  // common step 5 on fBitmap; the caller's copy
  void DrawCursor(QImage& picture, QPoint origin, bool boundsTest, QSize cell = {});
  int Target() const;
  void RecordForeground(QPoint origin);
  void ShowInfo(QWidget* overlay, const QRect& monitor, const QString& text);
  void DropInfo();
  std::optional<QImage> CaptureIconSquare(int side, const char* name);
  std::optional<QImage> CaptureMonitor(bool drawCursor);
  // Shows form modally with the information text; on OK take fills fBitmap and common step 5 runs.
  // The form is freed and the main window shown again.
  std::optional<QImage> RunOverlay(TCaptureOverlay* form, const QString& info, const std::function<void()>& take);
  void TakeRect(const QRect& r);

  std::shared_ptr<TDesktopSource> source_;
  QImage fBitmap;
  int captureCount_ = 0;
  int fWidth = 32, fHeight = 32;
  QPointer<QWidget> mainWindow_;
  QPointer<QWidget> overlay_;
  QPointer<TfrmPosition> info_;
  bool hidden_ = false;
};

}  // namespace korvana::editor
