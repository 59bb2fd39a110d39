#include "viewer/video/VideoForm.h"

#include <QApplication>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/imageview/ImageView.h"
#include "platform/ui/Dpi.h"

namespace korvana::viewer {

QString VideoCaption(const QString& path) { return QStringLiteral("Playing: ") + QFileInfo(path).fileName(); }

QSize VideoWindowSize(QSize video, int ppi) {
  // MulDiv: multiply, then divide rounding to the nearest.
  const int extra = int((70LL * ppi + 48) / 96);
  return QSize(video.width() + extra, video.height() + extra);
}

TVideoForm::TVideoForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VideoForm"));
  setWindowTitle(QStringLiteral("Video"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addWidget(b);
    return b;
  };
  PlayButton = button("PlayButton", "P&lay");
  PauseButton = button("PauseButton", "&Pause");
  StopButton = button("StopButton", "&Stop");
  ToolBar1->addSeparator();
  CloseButton = button("CloseButton", "Clos&e");
  Image1 = new ImageView(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setMouseInteract(ImageView::Scroll);
  Image1->setWheelAction(ImageView::WheelAction::Zoom);
  Image1->setWheelInverted(true);
  Image1->setZoomFilter(ZoomFilter::FastLinear);
  Image1->setDelayZoomFilter(true);
  Image1->setBackgroundColor(Qt::black);
  layout->addWidget(ToolBar1);
  layout->addWidget(Image1, 1);
  player_ = new QMediaPlayer(this);
  player_->setAudioOutput(new QAudioOutput(this));
  sink_ = new QVideoSink(this);
  player_->setVideoOutput(sink_);
  connect(PlayButton, &QToolButton::clicked, this, &TVideoForm::PlayButtonClick);
  connect(PauseButton, &QToolButton::clicked, this, &TVideoForm::PauseButtonClick);
  connect(StopButton, &QToolButton::clicked, this, &TVideoForm::StopButtonClick);
  connect(CloseButton, &QToolButton::clicked, this, &QDialog::reject);
  // The end of the stream stops the player, as Stop does; from the event loop, since the player
  // must not be torn down inside its own notification.
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
      QMetaObject::invokeMethod(this, &TVideoForm::StopButtonClick, Qt::QueuedConnection);
  });
  connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString&) {
    QMetaObject::invokeMethod(this, &TVideoForm::StopButtonClick, Qt::QueuedConnection);
  });
  // Each new frame is copied into the view; the first one gives the window the video's own size
  // (the player reports no native size before it), unless the window is maximised.
  connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    const QImage image = frame.toImage();
    if (image.isNull()) return;
    Image1->setImage(image);
    if (sized_ || isMaximized()) return;
    sized_ = true;
    const QSize wanted = VideoWindowSize(image.size(), ScreenPpi(this));
    resize(wanted.width(), wanted.height() + ToolBar1->sizeHint().height());
  });
  resize(ScaleForPpi(640, this), ScaleForPpi(480, this));
}

int TVideoForm::PlayFile(const QString& path) {
  file_ = path;
  connected_ = false;
  sized_ = false;
  return exec();
}

void TVideoForm::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<TVideoForm*>(w); v && v->isVisible()) v->reject();
}

void TVideoForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowTitle(QStringLiteral("Video"));
  PlayButtonClick();
}

void TVideoForm::done(int result) {
  StopButtonClick();
  QDialog::done(result);
}

void TVideoForm::PlayButtonClick() {
  if (connected_) {
    if (player_->playbackState() != QMediaPlayer::PlayingState) player_->play();
    return;
  }
  if (file_.isEmpty()) return;
  setWindowTitle(VideoCaption(file_));
  connected_ = true;
  player_->setSource(QUrl::fromLocalFile(file_));
  player_->play();
}

void TVideoForm::PauseButtonClick() {
  if (connected_) player_->pause();
}

void TVideoForm::StopButtonClick() {
  const bool was = connected_;
  connected_ = false;
  player_->stop();
  player_->setSource(QUrl());
  Image1->clear();
  if (was) emit stopped();
}

}  // namespace korvana::viewer
