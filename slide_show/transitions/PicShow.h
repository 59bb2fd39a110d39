#pragma once
// TPicShow: the control that shows one picture and changes it to the next through a transition
// effect, frame by frame.
//
// Threads. All public operations, painting and the events OnStart, OnProgress, OnComplete, OnStop,
// OnChange, OnClick run on the window's (GUI) thread. With Threaded on (the default) the frames are
// computed on the control's own timer thread (PeriodicTimer): it advances Progress and draws each
// frame into the back buffer Display under the control's lock CS, raising OnBeforeNewFrame,
// OnCustomDraw and OnAfterNewFrame there; it never touches the window. It posts progress and finish
// notices carrying the transition's id to the widget; the widget repaints the newest frame under
// the same lock and ignores notices of a transition that is no longer the running one. With
// Threaded off, Execute runs the frames in a loop on the calling thread, processing events between
// frames. The event callbacks are plain members: assign them while no transition runs.
//
// Destruction: the destructor stops a running transition without raising events. A class derived
// from TCustomPicShow must call BeginDestroy() first thing in its own destructor, so that the timer
// thread has ended before the derived part (and its overrides of the Do operations) is destroyed.
//
// Pictures: Display, OldPic and Pic are 32 bits a pixel and as large as Picture; frames are drawn at
// that size and stretched into DisplayRect on screen (nearest pixel).
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>

#include "slide_show/transitions/PeriodicTimer.h"
#include "slide_show/transitions/TransitionTiming.h"

class QPainter;

namespace korvana {

enum TBackgroundMode { bmNone, bmTiled, bmStretched, bmCentered };

// Where the control is docked in its parent; alClient fills the parent (auto size then does nothing).
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Notices posted by the timer thread to the control (their payload travels in the control's own
// locked mailbox, tagged with the transition id).
constexpr int WM_TRANSITIONDONE = QEvent::User + 1;
constexpr int WM_TRANSITIONPROGRESS = QEvent::User + 2;

using TShowStyle = uint8_t;  // 0 "Custom", 1..176 the effects
using TPercent = uint8_t;    // 0..100
// The published About property: no behaviour.
struct TAbout {};

// Reads the limits; false when they cannot be read. Replaceable for tests.
using TimerCapsQuery = std::function<bool(TimerCaps& caps)>;

class TCustomPicShow : public QWidget {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TCustomPicShow* Sender)>;
  using TCustomDrawEvent = std::function<void(TCustomPicShow* Sender, QImage& Picture, QImage& Screen)>;

  explicit TCustomPicShow(QWidget* parent = nullptr);
  ~TCustomPicShow() override;

  // --- properties
  QImage Picture() const { return fPicture; }
  void SetPicture(const QImage& picture);  // raises OnChange
  QImage BgPicture() const { return fBgPicture; }
  void SetBgPicture(const QImage& picture);
  TBackgroundMode BgMode() const { return fBgMode; }
  void SetBgMode(TBackgroundMode mode);
  QColor FrameColor() const { return fFrameColor; }
  void SetFrameColor(const QColor& color);
  int FrameWidth() const { return fFrameWidth; }
  void SetFrameWidth(int width);  // negative counts as 0
  bool Center() const { return fCenter; }
  void SetCenter(bool on);
  bool Stretch() const { return fStretch; }
  void SetStretch(bool on);
  bool Proportional() const { return fProportional; }
  void SetProportional(bool on);
  bool OverDraw() const { return fOverDraw; }
  void SetOverDraw(bool on) { fOverDraw = on; }
  bool Threaded() const { return fThreaded; }
  void SetThreaded(bool on) { fThreaded = on; }
  bool Manual() const { return fManual; }
  void SetManual(bool on);
  int Style() const { return fStyle; }
  void SetStyle(int style);  // values outside 0..176 are ignored
  QString StyleName() const;
  void SetStyleName(const QString& name);  // unknown names change nothing
  int Step() const { return fStep; }
  void SetStep(int step);  // 0 (or less) stores 1, above 100 stores 99
  int Delay() const { return fDelay; }
  void SetDelay(int ms);  // kept within 0..65535
  // Reverse runs Progress from 100 down to 0 and draws the effect backward with the two pictures'
  // roles exchanged, so the transition still starts from the starting image and ends on Picture.
  bool Reverse() const { return fReverse; }
  void SetReverse(bool on) { fReverse = on; }
  bool ExactTiming() const { return fExactTiming; }
  void SetExactTiming(bool on) { fExactTiming = on; }
  QColor Color() const { return fColor; }
  void SetColor(const QColor& color);
  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool on);
  TAlign Align() const { return fAlign; }
  void SetAlign(TAlign align) { fAlign = align; }
  int Progress() const { return fProgress; }
  void SetProgress(int value);
  bool Busy() const { return fBusy; }
  bool Empty() const { return fPicture.isNull() || fPicture.width() == 0 || fPicture.height() == 0; }

  TAbout About() const { return {}; }

  // --- state, for hosts and tests (copies taken under the lock)
  QImage Display() const;
  QRect DisplayRect() const;
  QRect PicRect() const;
  bool DynamicOldPic() const;
  unsigned TimerResolution() const { return fTimerResolution; }
  bool TimerRunning() const { return TimerID != 0; }
  // Replaces the query of the timer's limits (default: 1 to 1,000,000 ms).
  void SetTimerCapsQuery(TimerCapsQuery query) { fTimerCapsQuery = std::move(query); }

  // --- operations
  virtual void Execute();
  // From a frame event on the timer thread, Stop takes effect after that frame, on the window's
  // thread.
  virtual void Stop();
  virtual void Clear();
  void GetStyleNames(QStringList& Names) const;
  // The size auto size would give: false when it leaves the size as it is.
  bool CanAutoSize(int& NewWidth, int& NewHeight) const;

  // --- events
  TNotifyEvent OnChange, OnProgress, OnComplete, OnMouseEnter, OnMouseLeave, OnStop, OnClick, OnDblClick;
  TCustomDrawEvent OnStart;           // (Picture = Pic, Screen = OldPic), GUI thread
  TCustomDrawEvent OnCustomDraw;      // style 0, drawing thread
  TCustomDrawEvent OnBeforeNewFrame;  // drawing thread
  TCustomDrawEvent OnAfterNewFrame;   // drawing thread

 protected:
  virtual void PaintBackground(QPainter& Canvas, const QRect& Rect);
  virtual void PaintPicture(QPainter& Canvas);
  virtual void DoChange();
  virtual void DoProgress();
  virtual void DoCustomDraw(QImage& Picture, QImage& Screen);
  virtual void DoBeforeNewFrame(QImage& Picture, QImage& Screen);
  virtual void DoAfterNewFrame(QImage& Picture, QImage& Screen);
  virtual void DoComplete();
  virtual void DoStart(QImage& Picture, QImage& Screen);
  virtual void DoStop();

  // Stops the transition and the timer thread for good; no events are raised from here on.
  void BeginDestroy();

  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  struct Notice {
    int type;
    uint64_t id;
    bool failed;  // a finish because a frame failed: ends as Stop does
  };

  void PrepareFrameBitmaps();
  void AnimateTransition();
  bool StartTransitionTimer();
  void StopTransitionTimer();
  void TransitionTimerCallback(uint64_t id);
  bool AdvanceProgress();
  void UpdateProgress(int value);
  void RenderFrame();
  void FinishTransition();
  void CalculateDisplayRect();
  void RebuildOldPicture();
  void DrawTiled(QPainter& canvas, const QRect& rect, const QImage& graphic);
  void PictureChange();
  void BgPictureChange();
  void AdjustAutoSize();
  void Post(int type, uint64_t id, bool failed = false);
  void DeliverNotices();
  void WaitProcessingEvents(int ms);
  static uint32_t TickCount();

  QImage fPicture;
  QImage fBgPicture;
  TBackgroundMode fBgMode = bmTiled;
  QColor fFrameColor;
  int fFrameWidth = 0;
  bool fCenter = false;
  bool fStretch = false;
  bool fProportional = false;
  std::atomic<bool> fOverDraw{true};
  std::atomic<bool> fThreaded{true};
  std::atomic<bool> fManual{false};
  std::atomic<int> fStyle{51};
  std::atomic<int> fStep{4};
  std::atomic<int> fDelay{40};
  std::atomic<int> fProgress{0};
  std::atomic<bool> fReverse{false};
  std::atomic<bool> fBusy{false};
  std::atomic<bool> fExactTiming{false};
  QColor fColor;
  bool fAutoSize = false;
  TAlign fAlign = alNone;

  // Guarded by CS: the three bitmaps and the rectangles.
  QImage Display_;
  QRect DisplayRect_;
  QRect PicRect_;
  QImage OldPic;
  QImage Pic;
  bool DynamicOldPic_ = false;

  std::atomic<bool> Stopping{false};
  std::atomic<bool> stopFromFrame_{false};  // Stop called on the timer thread
  bool Destroying = false;
  std::atomic<int> TimerID{0};
  std::atomic<unsigned> fTimerResolution{0};
  std::atomic<uint32_t> LastUpdateTime{0};
  mutable std::recursive_mutex CS;

  PeriodicTimer timer_;
  TimerCapsQuery fTimerCapsQuery;
  int timerSerial_ = 0;

  // The running transition (GUI thread writes; the timer thread reads under CS).
  std::atomic<uint64_t> transitionId_{0};
  uint32_t transitionKey_ = 0;
  uint32_t frameCounter_ = 0;
  std::mt19937 keySource_;

  std::mutex mailMutex_;
  std::deque<Notice> mail_;
  std::atomic<uint64_t> framesRendered_{0};
  uint64_t framesPainted_ = 0;
};

class TPicShow : public TCustomPicShow {
  Q_OBJECT

 public:
  using TCustomPicShow::TCustomPicShow;
  ~TPicShow() override;
};

}  // namespace korvana
