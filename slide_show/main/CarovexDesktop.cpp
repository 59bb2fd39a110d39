// TCarovexForm: desktop mode, the wallpaper commands and background media.
#include <QAudioOutput>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>

#include "platform/imaging/Imaging.h"
#include "shared/windows/WallpaperForm.h"
#include "shared/windows/core/Wallpaper.h"
#include "slide_show/core/DesktopMode.h"
#include "slide_show/core/MediaPrograms.h"
#include "slide_show/main/CarovexForm.h"
#include "slide_show/media/MultimediaProgramsChooser.h"

namespace korvana::carovex {

namespace {
const char* kMediaFilter =
    "All Supported Multimedia Files (*.mpg *.mpeg *.m2v *.avi *.flac *.flv *.mid *.midi *.mp1 *.mp2 *.mp3 *.mp4 "
    "*.ogg *.wav *.wma *.wmv *.asf *.pls *.aac *.ape *.divx *.m1v *.mov *.mpc *.xvid *.zpl *.m3u *.xspf)";
}  // namespace

void TCarovexForm::BuildDesktopModePage(QWidget* page) {
  auto* g = static_cast<QGridLayout*>(page->layout());
  DesktopModeGroupBox = new QWidget(page);
  DesktopModeGroupBox->setObjectName(QStringLiteral("DesktopModeGroupBox"));
  auto* dg = new QGridLayout(DesktopModeGroupBox);
  dg->setContentsMargins(0, 0, 0, 0);
  int c = 0;
  for (const QString& style : DesktopModeStyles()) {
    auto* b = new QRadioButton(style, DesktopModeGroupBox);
    b->setObjectName(style + QStringLiteral("Button"));
    if (style == QLatin1String("Smart")) b->setToolTip(QStringLiteral("Determines what is best for the current image"));
    dg->addWidget(b, 0, c++);
    const QString key = b->objectName() + QStringLiteral("_Checked");
    connect(b, &QRadioButton::toggled, this, [this, key](bool on) { options_.Set(key, on); });
  }
  g->addWidget(DesktopModeGroupBox, 0, 0);
  DesktopModeGroupBox->setVisible(false);
}

void TCarovexForm::BuildMultimediaPage(QWidget* page) {
  auto* g = static_cast<QGridLayout*>(page->layout());
  MultimediaPanel = new QWidget(page);
  MultimediaPanel->setObjectName(QStringLiteral("MultimediaPanel"));
  auto* mg = new QGridLayout(MultimediaPanel);
  mg->setContentsMargins(0, 0, 0, 0);
  mg->addWidget(new QLabel(QStringLiteral("Media File:"), MultimediaPanel), 0, 0);
  MediaFile = new QLineEdit(MultimediaPanel);
  MediaFile->setObjectName(QStringLiteral("MediaFile"));
  MediaFile->setReadOnly(true);
  MediaFile->setMinimumWidth(300);
  mg->addWidget(MediaFile, 0, 1);
  auto* browse = new QPushButton(QStringLiteral("Browse"), MultimediaPanel);
  browse->setObjectName(QStringLiteral("BrowseMultimedia"));
  connect(browse, &QPushButton::clicked, this, [this] { BrowseMultimediaClick(); });
  mg->addWidget(browse, 0, 2);
  auto* choose = new QPushButton(QStringLiteral("Choose Programs"), MultimediaPanel);
  choose->setObjectName(QStringLiteral("ChooseProgramsButton"));
  connect(choose, &QPushButton::clicked, this, [this] { ChooseProgramsButtonClick(); });
  mg->addWidget(choose, 0, 3);
  g->addWidget(MultimediaPanel, 0, 0);
  MultimediaPanel->setVisible(false);
}

bool TCarovexForm::DesktopModeActive() const {
  return DesktopModeGroupBox && !DesktopModeGroupBox->isHidden();
}

void TCarovexForm::SetDesktopModeClick() {
  StopShow1Click();
  DesktopModeGroupBox->setVisible(options_.Bool(QStringLiteral("SetDesktopMode_Checked")));
}

bool TCarovexForm::SourceAgrees() const {
  const int n = CustomShowListBox1->count();
  return (!CustomShowMode() && n == 0) || (CustomShowMode() && n > 0);
}

void TCarovexForm::SetWallpaperStyle(const QString& mode) {
  if (!SourceAgrees() || !imaging::IsKnownImageFormat(state_.ShownImage)) return;
  GetWallpaperForm()->SetRequest(state_.ShownImage, mode);
}

void TCarovexForm::ApplyDesktopMode() {
  if (!DesktopModeActive() || state_.ShownImage.isEmpty()) return;
  TWallpaperForm1* dialog = GetWallpaperForm();
  for (const QString& style : DesktopModeStyles()) {
    if (style == QLatin1String("Smart") || !options_.Bool(style + QStringLiteral("Button_Checked"))) continue;
    SetWallpaperStyle(style);
    dialog->SetWallpaperButtonClick();
    return;
  }
  if (!options_.Bool(QStringLiteral("SmartButton_Checked"))) return;
  const QSize screenSize = screen() ? screen()->geometry().size() : QSize();
  const bool readable = imaging::IsKnownImageFormat(state_.ShownImage);
  for (const QString& mode : SmartWallpaperModes(screenSize, QSize(CurrentWidth, CurrentHeight), readable)) {
    if (mode == QLatin1String("Tiled")) {
      SetWallpaperStyle(mode);
      dialog->SetWallpaperButtonClick();
      continue;
    }
    // The screen-sized copy of the picture on screen; "Smart with Centered" centres it unchanged.
    const QImage& shown = prepared_.prepared.picture;
    if (!shown.isNull()) {
      const QImage copy = shown.width() > screenSize.width() || shown.height() > screenSize.height()
                              ? shown.scaled(screenSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : shown;
      copy.save(WallpaperBitmapPath(), "BMP");
    }
    dialog->ModeValueLabel->setText(mode);
    dialog->SetWallpaperButtonClick();
  }
}

void TCarovexForm::SetWallpaperClick(const QString& mode) {
  SetWallpaperStyle(mode);
  GetWallpaperForm()->exec();
}

void TCarovexForm::ClearWallpaper1Click() {
  TWallpaperForm1* dialog = GetWallpaperForm();
  dialog->ModeValueLabel->setText(QStringLiteral("Clear Wallpaper"));
  dialog->SetWallpaperButtonClick();
}

void TCarovexForm::SetMultimediaClick() {
  MultimediaPanel->setVisible(options_.Bool(QStringLiteral("SetMultimedia_Checked")));
}

void TCarovexForm::BrowseMultimediaClick() {
  const QString file = QFileDialog::getOpenFileName(this, QString(), QFileInfo(MediaFile->text()).path(),
                                                    QString::fromLatin1(kMediaFilter));
  if (!file.isEmpty()) MediaFile->setText(file);
}

TMultimediaProgramsChooserForm* TCarovexForm::GetMultimediaProgramsChooserForm() {
  if (!MultimediaProgramsChooserForm_) MultimediaProgramsChooserForm_ = new TMultimediaProgramsChooserForm(this);
  return MultimediaProgramsChooserForm_;
}

void TCarovexForm::ChooseProgramsButtonClick() { GetMultimediaProgramsChooserForm()->exec(); }

void TCarovexForm::LaunchBackgroundMedia() {
  if (!options_.Bool(QStringLiteral("SetMultimedia_Checked")) || MultimediaLaunched) return;
  MultimediaLaunched = true;
  const QString media = MediaFile->text();
  if (media.isEmpty()) return;
  if (StartMediaProgram(GetMultimediaProgramsChooserForm()->Grid(), media) != MediaStart::Association) return;
  // No program for the type: the player plays it itself, from the start, beside the show.
  if (!mediaPlayer_) {
    mediaPlayer_ = new QMediaPlayer(this);
    mediaPlayer_->setObjectName(QStringLiteral("MediaPlayer"));
    mediaPlayer_->setAudioOutput(new QAudioOutput(mediaPlayer_));
  }
  mediaPlayer_->stop();
  mediaPlayer_->setSource(QUrl::fromLocalFile(media));
  mediaPlayer_->play();
}

}  // namespace korvana::carovex
