#include "multi_monitor/ImageWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>
#include <array>
#include <memory>

#include "platform/imageview/ImageView.h"
#include "platform/sys/MulDiv.h"

namespace korvana::dellomar {

namespace {
std::array<std::unique_ptr<TScreenForm>, kImageWindowCount>& Forms() {
  static std::array<std::unique_ptr<TScreenForm>, kImageWindowCount> forms;
  return forms;
}
}  // namespace

TScreenForm::TScreenForm(int number, ImageWindowHost host) : QWidget(nullptr), number_(number), host_(std::move(host)) {
  setObjectName(QStringLiteral("Screen%1Form").arg(number));
  setWindowTitle(QStringLiteral("Image Window %1").arg(number));
  Image1 = new ImageView(this);
  Image1->setObjectName("Image1");
  Image1->setFrameShape(QFrame::NoFrame);
  Image1->setScrollBarsVisible(false);
  Image1->setBackgroundColor(Qt::black);
  Image1->setZoomFilter(ZoomFilter::Triangle);
  Image1->setDelayZoomFilter(true);
  Image1->setMouseInteract(ImageView::Scroll);
  Image1->setAutoShrink(true);
  Image1->setWheelInverted(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Image1);

  PopupMenu1 = new QMenu(this);
  ImageWindowstoFullScreen1 = PopupMenu1->addAction("Full Screen");
  ImageWindowstoFullScreen1->setObjectName("ImageWindowstoFullScreen1");
  connect(ImageWindowstoFullScreen1, &QAction::triggered, this, &TScreenForm::ImageWindowstoFullScreen1Click);
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(Image1->mapToGlobal(p)); });

  connect(Image1, &ImageView::clicked, this, &TScreenForm::Image1Click);
  connect(Image1, &ImageView::keyDown, this, [this](QKeyEvent* e, bool* handled) { *handled = HandleKeyDown(e); });
  connect(Image1, &ImageView::keyUp, this, [this](QKeyEvent* e, bool* handled) { *handled = HandleKeyUp(e); });

  // Client area 778 x 553 at 96 DPI, scaled for the monitor the window will stand on.
  const int ppi = screen() ? int(screen()->logicalDotsPerInch()) : 96;
  resize(MulDiv(778, ppi, 96), MulDiv(553, ppi, 96));
}

TScreenForm::~TScreenForm() = default;

void TScreenForm::ShowPicture(const QImage& image) {
  Image1->lockPaint();
  if (image.isNull()) {
    Image1->clear();
  } else {
    Image1->setAutoShrink(true);
    Image1->setImage(image);
  }
  Image1->unlockPaint();
}

QSize TScreenForm::ViewSize() const { return Image1->viewport()->size(); }

WindowGeometry TScreenForm::CurrentGeometry() const {
  return {x(), y(), width(), height(), isMaximized()};
}

void TScreenForm::ApplyNormalGeometry(const WindowGeometry& g, bool keepZeroSize) {
  setWindowFlag(Qt::FramelessWindowHint, false);
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  showNormal();
  move(g.left, g.top);
  resize(keepZeroSize && g.width == 0 ? width() : g.width, keepZeroSize && g.height == 0 ? height() : g.height);
}

void TScreenForm::EnterFullScreen() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  setWindowFlag(Qt::FramelessWindowHint, true);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setGeometry(s->geometry());
  showFullScreen();
}

void TScreenForm::LeaveFullScreen(const WindowGeometry& g) {
  setWindowFlag(Qt::FramelessWindowHint, false);
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  showNormal();
  move(g.left, g.top);
  resize(g.width > 0 ? g.width : width(), g.height > 0 ? g.height : height());
  if (g.maximized) showMaximized();
}

void TScreenForm::showEvent(QShowEvent* event) {
  if (!placed_) {
    // The first showing: window N stands centred on the N-th monitor beyond the primary one, where
    // there is one, at its client size for that monitor's DPI.
    placed_ = true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    QList<QScreen*> further;
    for (QScreen* s : screens)
      if (s != primary) further << s;
    if (number_ - 1 < further.size()) {
      QScreen* target = further[number_ - 1];
      const int ppi = int(target->logicalDotsPerInch());
      const QSize size(MulDiv(778, ppi, 96), MulDiv(553, ppi, 96));
      const QRect area = target->availableGeometry();
      setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
  }
  QWidget::showEvent(event);
  // FormShow: the options' mouse interaction.
  const int mode = host_.mouseInteract ? host_.mouseInteract() : 0;
  if (mode == 1) {
    Image1->setMouseInteract(ImageView::SelectZoom);
    Image1->clearSelection();
  } else {
    Image1->setMouseInteract(ImageView::Scroll);
  }
}

void TScreenForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Image1->setAutoShrink(true);
  Image1->updateView();
}

void TScreenForm::closeEvent(QCloseEvent* event) {
  // Closing only hides the window.
  event->ignore();
  hide();
  if (host_.windowClosed) host_.windowClosed();
}

void TScreenForm::Image1Click() {
  Image1->setAutoShrink(false);
  Image1->updateView();
  Image1->setFocus();
}

void TScreenForm::ImageWindowstoFullScreen1Click() {
  if (host_.toggleFullScreen) host_.toggleFullScreen();
}

bool TScreenForm::HandleKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_F && event->modifiers() == Qt::ControlModifier) {
    ImageWindowstoFullScreen1Click();
    return true;
  }
  return false;
}

bool TScreenForm::HandleKeyUp(QKeyEvent* event) {
  if (event->isAutoRepeat()) return false;
  if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
    if (host_.stepList) host_.stepList(event->key());
    Image1Click();
    return true;
  }
  return false;
}

void TScreenForm::keyPressEvent(QKeyEvent* event) {
  if (!HandleKeyDown(event)) QWidget::keyPressEvent(event);
}

void TScreenForm::keyReleaseEvent(QKeyEvent* event) {
  if (!HandleKeyUp(event)) QWidget::keyReleaseEvent(event);
}

TScreenForm* GetScreenForm(int number, const ImageWindowHost& host) {
  auto& form = Forms().at(number - 1);
  if (!form) form = std::make_unique<TScreenForm>(number, host);
  return form.get();
}

TScreenForm* ExistingScreenForm(int number) { return Forms().at(number - 1).get(); }

void DestroyScreenForms() {
  for (auto& f : Forms()) f.reset();
}

}  // namespace korvana::dellomar
