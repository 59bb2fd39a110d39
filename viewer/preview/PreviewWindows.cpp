#include "viewer/preview/PreviewWindows.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "platform/imageview/ImageView.h"
#include "platform/imageview/MultiImageView.h"
#include "platform/shell/ThumbnailList.h"
#include "viewer/main/MainForm.h"

namespace korvana::viewer {

// ---------------------------------------------------------------------------------------------
// Full-size window

TBigPictureWindow::TBigPictureWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BigPicture"));
  setWindowTitle(QStringLiteral("Full Screen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Image1 = new ImageView(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setBackgroundColor(Qt::black);
  Image1->setScrollBarsVisible(false);
  Image1->setDelayZoomFilter(true);
  layout->addWidget(Image1);
  connect(Image1, &ImageView::doubleClicked, this, &QDialog::accept);
}

int TBigPictureWindow::ShowPicture(const QImage& image, const QString& caption) {
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Full Screen") : caption);
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) setGeometry(screen->availableGeometry());
  Image1->lockPaint();
  Image1->setZoom(100);  // BackTo100Size
  Image1->setAutoShrink(true);
  Image1->setImage(image);
  Image1->unlockPaint();
  setWindowState(windowState() | Qt::WindowMaximized);
  const int result = exec();
  Image1->clear();
  return result;
}

void TBigPictureWindow::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* big = qobject_cast<TBigPictureWindow*>(w); big && big->isVisible()) big->reject();
}

void TBigPictureWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Multi-page strip

TMultipageStrip::TMultipageStrip(TMainForm1* form) : QDockWidget(QStringLiteral("Multipage View"), form) {
  setObjectName(QStringLiteral("MultipageviewForm1"));
  ImageEnMView1 = new MultiImageView(this);
  ImageEnMView1->setObjectName(QStringLiteral("ImageEnMView1"));
  ImageEnMView1->setThumbSize(140, 140);
  ImageEnMView1->setGaps(0, 3, 3);
  ImageEnMView1->setTextMargin(0);
  ImageEnMView1->setSelectionFrame(3, Qt::red);
  ImageEnMView1->setMultiSelect(false);
  ImageEnMView1->setGridWidth(1);
  ImageEnMView1->setTextBackgroundColor(QColor(255, 255, 232));
  setWidget(ImageEnMView1);
}

void TMultipageStrip::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  emit closedByUser();
}

// ---------------------------------------------------------------------------------------------
// Image-information pane

TImageInfoPane::TImageInfoPane(QWidget* parent) : QDockWidget(QStringLiteral("Image Info"), parent) {
  setObjectName(QStringLiteral("ImageInfoForm"));
  auto* body = new QSplitter(Qt::Vertical, this);
  ImageEnView1 = new ImageView(body);
  ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
  ImageEnView1->setAutoShrink(true);
  ImageEnView1->setScrollBarsVisible(false);
  ImageEnView1->setMinimumHeight(100);
  Memo1 = new QPlainTextEdit(body);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  body->addWidget(ImageEnView1);
  body->addWidget(Memo1);
  setWidget(body);
}

void TImageInfoPane::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  emit closedByUser();
}

// ---------------------------------------------------------------------------------------------
// Video window

TVideoWindow::TVideoWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VideoForm"));
  setWindowTitle(QStringLiteral("Video"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  auto* video = new QVideoWidget(this);
  video->setObjectName(QStringLiteral("Image1"));
  player_ = new QMediaPlayer(this);
  player_->setAudioOutput(new QAudioOutput(this));
  player_->setVideoOutput(video);
  auto add = [&](const char* name, const char* caption, auto slot) {
    QAction* a = bar->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
  };
  add("PlayButton", "P&lay", [this] { player_->play(); });
  add("PauseButton", "&Pause", [this] { player_->pause(); });
  add("StopButton", "&Stop", [this] { player_->stop(); });
  bar->addSeparator();
  add("CloseButton", "Clos&e", [this] { reject(); });
  layout->addWidget(bar);
  layout->addWidget(video, 1);
  resize(640, 480);
}

int TVideoWindow::PlayFile(const QString& path) {
  file_ = path;
  player_->setSource(QUrl::fromLocalFile(path));
  player_->play();
  const int result = exec();
  player_->stop();
  player_->setSource(QUrl());
  return result;
}

void TVideoWindow::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<TVideoWindow*>(w); v && v->isVisible()) v->reject();
}

// ---------------------------------------------------------------------------------------------
// State

TPreviewState::TPreviewState(TMainForm1* form) : QObject(form), form_(form) {
  setObjectName(QStringLiteral("PreviewState"));
  clock.start();
}

QAbstractItemView* TPreviewState::FileList() {
  if (!fileList) fileList = form_->findChild<QAbstractItemView*>(QStringLiteral("VirtualExplorerListview1"));
  return fileList;
}

QAbstractItemView* TPreviewState::Thumbview() {
  if (!thumbview) thumbview = form_->findChild<QWidget*>(QStringLiteral("VirtualExplorerEasyListview1"));
  if (auto* view = qobject_cast<QAbstractItemView*>(thumbview.data())) return view;
  // The thumbnail list shows its items in the view of its current style.
  if (auto* list = qobject_cast<shell::TVirtualExplorerEasyListview*>(thumbview.data())) return list->ActiveView();
  return nullptr;
}

QAbstractItemView* TPreviewState::ListInUse() {
  return form_->TabControl1 && form_->TabControl1->currentIndex() == 1 ? Thumbview() : FileList();
}

TBigPictureWindow* TPreviewState::BigPicture() {
  if (!bigPicture) bigPicture = new TBigPictureWindow(form_);
  return bigPicture;
}

TMultipageStrip* TPreviewState::Strip() {
  if (!strip) {
    strip = new TMultipageStrip(form_);
    strip->hide();
  }
  return strip;
}

TImageInfoPane* TPreviewState::InfoPane() {
  if (!infoPane) {
    infoPane = new TImageInfoPane(form_);
    infoPane->hide();
  }
  return infoPane;
}

TVideoWindow* TPreviewState::Video() {
  if (!video) video = new TVideoWindow(form_);
  return video;
}

// ---------------------------------------------------------------------------------------------

void SetCommandEnabled(QObject* root, const char* name, bool enabled) {
  const QString n = QString::fromLatin1(name);
  for (QAction* a : root->findChildren<QAction*>(n)) a->setEnabled(enabled);
  for (QWidget* w : root->findChildren<QWidget*>(n)) {
    w->setEnabled(enabled);
    if (auto* menu = qobject_cast<QMenu*>(w)) menu->menuAction()->setEnabled(enabled);
  }
}

bool CommandEnabled(QObject* root, const char* name) {
  const QString n = QString::fromLatin1(name);
  if (QAction* a = root->findChild<QAction*>(n)) return a->isEnabled();
  if (auto* menu = root->findChild<QMenu*>(n)) return menu->menuAction()->isEnabled();
  if (QWidget* w = root->findChild<QWidget*>(n)) return w->isEnabled();
  return false;
}

}  // namespace korvana::viewer
