#include "slide_show/transitions/PicShow.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "slide_show/transitions/EffectMath.h"
#include "slide_show/transitions/PSEffect.h"

// Qt's posted-event queue hands an event from the posting thread to the window's thread under its
// own lock, which ThreadSanitizer cannot see in the uninstrumented Qt libraries; these annotations
// state that hand-over so the sanitizer checks everything else.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#define KORVANA_HANDOVER_RELEASE(p) __tsan_release(p)
#define KORVANA_HANDOVER_ACQUIRE(p) __tsan_acquire(p)
#else
#define KORVANA_HANDOVER_RELEASE(p) ((void)(p))
#define KORVANA_HANDOVER_ACQUIRE(p) ((void)(p))
#endif

namespace korvana {

namespace {

bool DefaultTimerCaps(TimerCaps& caps) {
  caps = TimerCaps{};
  return true;
}

}  // namespace

TCustomPicShow::TCustomPicShow(QWidget* parent)
    : QWidget(parent), fTimerCapsQuery(DefaultTimerCaps), keySource_(std::random_device{}()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  fFrameColor = palette().color(QPalette::Mid);   // the platform's active border colour
  fColor = palette().color(QPalette::Base);       // the platform's window colour
  resize(100, 100);
}

TCustomPicShow::~TCustomPicShow() { BeginDestroy(); }

void TCustomPicShow::BeginDestroy() {
  Destroying = true;
  Stop();
  timer_.Stop();
}

TPicShow::~TPicShow() { BeginDestroy(); }

// ---------------------------------------------------------------- properties

void TCustomPicShow::SetPicture(const QImage& picture) {
  fPicture = picture;
  PictureChange();
}

void TCustomPicShow::PictureChange() {
  if (Destroying) return;
  if (!Empty() && fAutoSize) AdjustAutoSize();
  DoChange();
}

void TCustomPicShow::SetBgPicture(const QImage& picture) {
  fBgPicture = picture;
  BgPictureChange();
}

void TCustomPicShow::BgPictureChange() {
  if (fBgMode == bmNone) return;
  {
    std::lock_guard<std::recursive_mutex> lock(CS);
    if (DynamicOldPic_ && !OldPic.isNull()) RebuildOldPicture();
  }
  update();
}

void TCustomPicShow::SetBgMode(TBackgroundMode mode) {
  if (mode == fBgMode) return;
  fBgMode = mode;
  if (fBgPicture.isNull()) return;
  {
    std::lock_guard<std::recursive_mutex> lock(CS);
    if (DynamicOldPic_ && !OldPic.isNull()) RebuildOldPicture();
  }
  update();
}

void TCustomPicShow::SetFrameColor(const QColor& color) {
  if (color == fFrameColor) return;
  fFrameColor = color;
  if (fFrameWidth != 0 && !Display().isNull()) update();
}

void TCustomPicShow::SetFrameWidth(int width) {
  width = std::max(0, width);
  if (width == fFrameWidth) return;
  fFrameWidth = width;
  if (fAutoSize) AdjustAutoSize();
  if (!Display().isNull()) {
    CalculateDisplayRect();
    update();
  }
}

void TCustomPicShow::SetCenter(bool on) {
  if (on == fCenter) return;
  fCenter = on;
  CalculateDisplayRect();
  if (!Display().isNull()) update();
}

void TCustomPicShow::SetStretch(bool on) {
  if (on == fStretch) return;
  fStretch = on;
  CalculateDisplayRect();
  if (!Display().isNull()) update();
}

void TCustomPicShow::SetProportional(bool on) {
  if (on == fProportional) return;
  fProportional = on;
  CalculateDisplayRect();
  if (!Display().isNull()) update();
}

void TCustomPicShow::SetManual(bool on) {
  if (on == fManual) return;
  fManual = on;
  StopTransitionTimer();
  if (!fBusy) fProgress = fReverse ? 100 : 0;
  else if (!fManual) AnimateTransition();
}

void TCustomPicShow::SetStyle(int style) {
  if (style < 0 || style > transitions::kEffectCount || style == fStyle) return;
  fStyle = style;
  if (fBusy && fManual && !Stopping) {
    RenderFrame();
    update(DisplayRect());
  }
}

QString TCustomPicShow::StyleName() const { return transitions::StyleName(fStyle); }

void TCustomPicShow::SetStyleName(const QString& name) {
  const int s = transitions::StyleByName(name);
  if (s >= 0) SetStyle(s);
}

void TCustomPicShow::SetStep(int step) {
  if (step <= 0) fStep = 1;
  else if (step > 100) fStep = 99;
  else fStep = step;
}

void TCustomPicShow::SetDelay(int ms) { fDelay = std::clamp(ms, 0, 65535); }

void TCustomPicShow::SetColor(const QColor& color) {
  if (color == fColor) return;
  fColor = color;
  update();
}

void TCustomPicShow::SetAutoSize(bool on) {
  if (on == fAutoSize) return;
  fAutoSize = on;
  if (fAutoSize) AdjustAutoSize();
}

void TCustomPicShow::SetProgress(int value) { UpdateProgress(value); }

QImage TCustomPicShow::Display() const {
  std::lock_guard<std::recursive_mutex> lock(CS);
  return Display_.copy();
}

QRect TCustomPicShow::DisplayRect() const {
  std::lock_guard<std::recursive_mutex> lock(CS);
  return DisplayRect_;
}

QRect TCustomPicShow::PicRect() const {
  std::lock_guard<std::recursive_mutex> lock(CS);
  return PicRect_;
}

bool TCustomPicShow::DynamicOldPic() const {
  std::lock_guard<std::recursive_mutex> lock(CS);
  return DynamicOldPic_;
}

void TCustomPicShow::GetStyleNames(QStringList& Names) const { Names << transitions::EffectNames(); }

bool TCustomPicShow::CanAutoSize(int& NewWidth, int& NewHeight) const {
  if (Empty() || fAlign == alClient) return true;
  const QRect client = contentsRect();
  if (fAlign != alTop && fAlign != alBottom)
    NewWidth = fPicture.width() + 2 * fFrameWidth + (width() - client.width());
  if (fAlign != alLeft && fAlign != alRight)
    NewHeight = fPicture.height() + 2 * fFrameWidth + (height() - client.height());
  return true;
}

void TCustomPicShow::AdjustAutoSize() {
  int w = width(), h = height();
  if (CanAutoSize(w, h) && (w != width() || h != height())) resize(w, h);
}

// ---------------------------------------------------------------- events

void TCustomPicShow::DoChange() {
  if (OnChange) OnChange(this);
}
void TCustomPicShow::DoProgress() {
  if (OnProgress) OnProgress(this);
}
void TCustomPicShow::DoCustomDraw(QImage& Picture, QImage& Screen) {
  if (OnCustomDraw) OnCustomDraw(this, Picture, Screen);
}
void TCustomPicShow::DoBeforeNewFrame(QImage& Picture, QImage& Screen) {
  if (OnBeforeNewFrame) OnBeforeNewFrame(this, Picture, Screen);
}
void TCustomPicShow::DoAfterNewFrame(QImage& Picture, QImage& Screen) {
  if (OnAfterNewFrame) OnAfterNewFrame(this, Picture, Screen);
}
void TCustomPicShow::DoComplete() {
  if (OnComplete) OnComplete(this);
}
void TCustomPicShow::DoStart(QImage& Picture, QImage& Screen) {
  if (OnStart) OnStart(this, Picture, Screen);
}
void TCustomPicShow::DoStop() {
  if (OnStop) OnStop(this);
}

void TCustomPicShow::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomPicShow::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TCustomPicShow::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
}

void TCustomPicShow::mouseDoubleClickEvent(QMouseEvent* e) {
  QWidget::mouseDoubleClickEvent(e);
  if (OnDblClick) OnDblClick(this);
}

// ---------------------------------------------------------------- transitions

void TCustomPicShow::Execute() {
  if (Empty() || fBusy) return;
  fBusy = true;
  stopFromFrame_ = false;
  const uint64_t id = ++transitionId_;
  {
    std::lock_guard<std::recursive_mutex> lock(CS);
    transitionKey_ = uint32_t(keySource_());
    frameCounter_ = 0;
  }
  try {
    PrepareFrameBitmaps();
    if (!fManual && !Stopping && fBusy && transitionId_ == id) AnimateTransition();
  } catch (...) {
    if (transitionId_ == id) {
      StopTransitionTimer();
      {
        std::lock_guard<std::recursive_mutex> lock(CS);
        Pic = QImage();
        OldPic = QImage();
      }
      fBusy = false;
    }
    throw;
  }
}

void TCustomPicShow::PrepareFrameBitmaps() {
  const int W = fPicture.width(), H = fPicture.height();
  {
    std::lock_guard<std::recursive_mutex> lock(CS);
    if (fOverDraw && Display_.width() == W && Display_.height() == H) {
      OldPic = Display_.convertToFormat(QImage::Format_RGB32);
      DynamicOldPic_ = false;
    } else {
      OldPic = QImage(W, H, QImage::Format_RGB32);
      OldPic.fill(fColor);
      DynamicOldPic_ = true;
    }
    Pic = QImage(W, H, QImage::Format_RGB32);
    Pic.fill(fColor);
    {
      QPainter p(&Pic);
      p.drawImage(0, 0, fPicture);
    }
    Display_ = QImage(W, H, QImage::Format_RGB32);
    PicRect_ = QRect(0, 0, W, H);
  }
  CalculateDisplayRect();
  {
    std::lock_guard<std::recursive_mutex> lock(CS);
    Display_ = OldPic.copy();
  }
  fProgress = fReverse ? 100 : 0;
  update();
  DoStart(Pic, OldPic);
}

void TCustomPicShow::WaitProcessingEvents(int ms) {
  if (ms <= 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

void TCustomPicShow::AnimateTransition() {
  LastUpdateTime = TickCount();
  if (fThreaded && StartTransitionTimer()) return;
  // The loop on the calling thread (also when the timer thread cannot be started).
  const uint64_t id = transitionId_;
  QPointer<TCustomPicShow> self(this);
  auto current = [&] { return self && fBusy && transitionId_ == id; };
  bool more = AdvanceProgress();
  while (more && !fManual && !Stopping && current()) {
    WaitProcessingEvents(fDelay);
    if (!self || fManual || Stopping || !current()) break;
    more = AdvanceProgress();
  }
  if (self && current() && (Stopping || !fManual)) FinishTransition();
}

bool TCustomPicShow::StartTransitionTimer() {
  if (TimerID != 0) return true;
  TimerCaps caps;
  const bool readable = fTimerCapsQuery && fTimerCapsQuery(caps);
  const TimerPlan plan = PlanTimer(readable, caps, fDelay);
  fDelay = plan.delay;
  fTimerResolution = plan.resolution;
  const uint64_t id = transitionId_;
  if (!timer_.Start(std::chrono::milliseconds(fDelay.load()), [this, id] { TransitionTimerCallback(id); }))
    return false;
  TimerID = ++timerSerial_;
  return true;
}

void TCustomPicShow::StopTransitionTimer() {
  // From the GUI thread this waits until a frame in progress is complete and the thread has ended.
  timer_.Stop();
  TimerID = 0;
  if (!timer_.OnTimerThread()) {
    std::lock_guard<std::recursive_mutex> lock(CS);
  }
}

void TCustomPicShow::TransitionTimerCallback(uint64_t id) {
  bool more = false, failed = false;
  try {
    more = AdvanceProgress();
    if (stopFromFrame_.exchange(false)) {
      more = false;
      failed = true;
    }
  } catch (...) {
    // Nothing can catch on the timer thread: a frame that fails (a frame event that throws) stops
    // the transition where it is, as Stop does, instead of ending the program.
    failed = true;
  }
  if (!more) {
    StopTransitionTimer();
    Post(WM_TRANSITIONDONE, id, failed);
  }
}

uint32_t TCustomPicShow::TickCount() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool TCustomPicShow::AdvanceProgress() {
  const uint32_t now = TickCount();
  const int step = ProgressStep(fStep, fExactTiming, uint32_t(now - LastUpdateTime.load()), fDelay);
  // A step that rounds to 0 draws nothing and keeps the time of the last step, so that frames
  // coming faster than a step's worth of time (a Delay raised above the running timer's period)
  // add up to a step instead of each starting again from 0.
  if (step != 0) {
    LastUpdateTime = now;
    UpdateProgress(NextProgress(fProgress, step, fReverse));
  }
  return fReverse ? fProgress != 0 : fProgress != 100;
}

void TCustomPicShow::UpdateProgress(int value) {
  value = std::clamp(value, 0, 100);
  if (!fBusy || value == fProgress) return;
  fProgress = value;
  RenderFrame();
  if (timer_.OnTimerThread()) {
    // Threaded automatic mode (also for the last frame while Manual is being switched on): the
    // window's thread shows the frame and raises OnProgress.
    Post(WM_TRANSITIONPROGRESS, transitionId_);
  } else {
    update(DisplayRect());
    DoProgress();
  }
}

void TCustomPicShow::RenderFrame() {
  std::lock_guard<std::recursive_mutex> lock(CS);
  if (Pic.isNull() || OldPic.isNull()) return;
  transitions::FrameHooks hooks;
  hooks.BeforeNewFrame = [this](const QImage&, QImage& screen) { DoBeforeNewFrame(Pic, screen); };
  hooks.CustomDraw = [this](const QImage&, QImage& screen) { DoCustomDraw(Pic, screen); };
  hooks.AfterNewFrame = [this](const QImage&, QImage& screen) { DoAfterNewFrame(Pic, screen); };
  const uint32_t frameKey = transitionKey_ ^ (++frameCounter_ * 0x9E3779B9u);
  // Reverse runs the effect backward with the pictures' roles exchanged, so that a reverse
  // transition, like a forward one, starts from the starting image and ends on the new picture.
  const bool reverse = fReverse;
  transitions::RenderFrame(Display_, reverse ? Pic : OldPic, reverse ? OldPic : Pic, fStyle, fProgress,
                           transitionKey_, frameKey, &hooks);
  ++framesRendered_;
}

void TCustomPicShow::FinishTransition() {
  timer_.Stop();  // never free the pictures while the timer thread may still draw
  TimerID = 0;
  fBusy = false;
  {
    std::lock_guard<std::recursive_mutex> lock(CS);
    Pic = QImage();
    OldPic = QImage();
  }
  if (Destroying) return;
  if (!Stopping) DoComplete();
  DoStop();
}

void TCustomPicShow::Stop() {
  if (timer_.OnTimerThread()) {
    // Called from a frame event: the pictures are in use on this thread, and the ending events
    // belong to the window's thread; the timer callback hands the stop over after this frame.
    stopFromFrame_ = true;
    return;
  }
  if (!fBusy || Stopping) return;
  Stopping = true;
  try {
    StopTransitionTimer();
    FinishTransition();
  } catch (...) {
    Stopping = false;
    throw;
  }
  Stopping = false;
}

void TCustomPicShow::Clear() {
  if (fBusy) return;
  {
    std::lock_guard<std::recursive_mutex> lock(CS);
    if (Display_.isNull()) return;
    Display_ = QImage();
    PicRect_ = QRect();
    DisplayRect_ = QRect();
  }
  update();
}

// ---------------------------------------------------------------- notices from the timer thread

void TCustomPicShow::Post(int type, uint64_t id, bool failed) {
  {
    std::lock_guard<std::mutex> lock(mailMutex_);
    mail_.push_back({type, id, failed});
  }
  auto* e = new QEvent(QEvent::Type(type));
  KORVANA_HANDOVER_RELEASE(e);
  QCoreApplication::postEvent(this, e);
}

void TCustomPicShow::DeliverNotices() {
  std::deque<Notice> notices;
  {
    std::lock_guard<std::mutex> lock(mailMutex_);
    notices.swap(mail_);
  }
  QPointer<TCustomPicShow> self(this);
  for (const Notice& n : notices) {
    if (!self) return;
    // A notice of a transition that has ended (or been replaced) is ignored.
    if (!fBusy || n.id != transitionId_) continue;
    if (n.type == WM_TRANSITIONPROGRESS) {
      if (framesRendered_ != framesPainted_) repaint(DisplayRect());
      DoProgress();
    } else if (n.type == WM_TRANSITIONDONE) {
      if (n.failed) Stop();
      else FinishTransition();
    }
  }
}

bool TCustomPicShow::event(QEvent* e) {
  KORVANA_HANDOVER_ACQUIRE(e);
  if (e->type() == QEvent::Type(WM_TRANSITIONDONE) || e->type() == QEvent::Type(WM_TRANSITIONPROGRESS)) {
    DeliverNotices();
    return true;
  }
  return QWidget::event(e);
}

// ---------------------------------------------------------------- geometry and painting

void TCustomPicShow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  CalculateDisplayRect();
  if (!Display().isNull()) update();
}

void TCustomPicShow::CalculateDisplayRect() {
  std::lock_guard<std::recursive_mutex> lock(CS);
  const QRect client = contentsRect();
  const int availW = std::max(0, client.width() - 2 * fFrameWidth);
  const int availH = std::max(0, client.height() - 2 * fFrameWidth);
  int w = PicRect_.width(), h = PicRect_.height();
  if (fProportional && w > 0 && h > 0 && (fStretch || w > availW || h > availH)) {
    if (double(availH) / h > double(availW) / w) {
      h = transitions::MulDiv(h, availW, w);
      w = availW;
    } else {
      w = transitions::MulDiv(w, availH, h);
      h = availH;
    }
  } else if (fStretch) {
    w = availW;
    h = availH;
  }
  QRect r(client.left() + fFrameWidth, client.top() + fFrameWidth, w, h);
  if (fCenter) r.translate((availW - w) / 2, (availH - h) / 2);
  DisplayRect_ = r;
  if (DynamicOldPic_ && !OldPic.isNull()) RebuildOldPicture();
}

void TCustomPicShow::RebuildOldPicture() {
  std::lock_guard<std::recursive_mutex> lock(CS);
  if (OldPic.isNull()) return;
  if (DisplayRect_.width() > 0 && DisplayRect_.height() > 0) {
    QImage background(DisplayRect_.size(), QImage::Format_RGB32);
    background.fill(fColor);
    {
      QPainter p(&background);
      p.translate(-DisplayRect_.topLeft());
      PaintBackground(p, rect());
    }
    QPainter p(&OldPic);
    p.drawImage(PicRect_, background);
  } else {
    OldPic.fill(fColor);
  }
  if (fBusy && fManual && !Stopping) RenderFrame();
}

void TCustomPicShow::PaintBackground(QPainter& Canvas, const QRect& Rect) {
  if (Rect.isEmpty()) return;
  const TBackgroundMode mode = fBgPicture.isNull() || fBgPicture.width() == 0 ? bmNone : fBgMode;
  switch (mode) {
    case bmTiled: DrawTiled(Canvas, Rect, fBgPicture); break;
    case bmStretched: Canvas.drawImage(Rect, fBgPicture); break;
    case bmCentered: {
      const QRect r((Rect.width() - fBgPicture.width()) / 2, (Rect.height() - fBgPicture.height()) / 2,
                    fBgPicture.width(), fBgPicture.height());
      Canvas.drawImage(r, fBgPicture);
      Canvas.save();
      Canvas.setClipRegion(QRegion(Rect).subtracted(QRegion(r)), Qt::IntersectClip);
      Canvas.fillRect(Rect, fColor);
      Canvas.restore();
      break;
    }
    case bmNone: Canvas.fillRect(Rect, fColor); break;
  }
}

void TCustomPicShow::DrawTiled(QPainter& canvas, const QRect& rect, const QImage& graphic) {
  const int tw = graphic.width(), th = graphic.height();
  if (tw <= 0 || th <= 0) return;
  canvas.save();
  canvas.setClipRect(rect, Qt::IntersectClip);
  const QRect clip = canvas.clipBoundingRect().toAlignedRect().intersected(rect);
  const int left = clip.left() - ((clip.left() - rect.left()) % tw);
  const int top = clip.top() - ((clip.top() - rect.top()) % th);
  for (int y = top; y <= clip.bottom(); y += th)
    for (int x = left; x <= clip.right(); x += tw) canvas.drawImage(QRect(x, y, tw, th), graphic);
  canvas.restore();
}

void TCustomPicShow::PaintPicture(QPainter& Canvas) {
  std::lock_guard<std::recursive_mutex> lock(CS);
  if (Display_.isNull()) {
    PaintBackground(Canvas, rect());
    return;
  }
  Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Canvas.drawImage(DisplayRect_, Display_);
  QRect R = DisplayRect_;
  if (fFrameWidth != 0) {
    R.adjust(-fFrameWidth, -fFrameWidth, fFrameWidth, fFrameWidth);
    Canvas.save();
    Canvas.setClipRegion(QRegion(R).subtracted(QRegion(DisplayRect_)), Qt::IntersectClip);
    Canvas.fillRect(R, fFrameColor);
    Canvas.restore();
  }
  Canvas.save();
  Canvas.setClipRegion(QRegion(rect()).subtracted(QRegion(R)), Qt::IntersectClip);
  PaintBackground(Canvas, rect());
  Canvas.restore();
  framesPainted_ = framesRendered_;
}

void TCustomPicShow::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  std::lock_guard<std::recursive_mutex> lock(CS);
  if (!Display_.isNull() && DisplayRect_.contains(e->rect())) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(DisplayRect_, Display_);
    framesPainted_ = framesRendered_;
  } else {
    PaintPicture(p);
  }
}

}  // namespace korvana
