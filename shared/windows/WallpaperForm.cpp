#include "shared/windows/WallpaperForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shared/windows/core/Wallpaper.h"

namespace korvana {
namespace {


}  // namespace

TWallpaperForm1::TWallpaperForm1(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("WallpaperForm1"));
  setWindowTitle(QStringLiteral("Set Wallpaper..."));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(491, 87);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 6, 10, 6);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  Label1 = Named(new QLabel(QStringLiteral("Picture:"), this), "Label1");
  PictureValueLabel = Named(new QLabel(this), "PictureValueLabel");
  Label2 = Named(new QLabel(QStringLiteral("in:"), this), "Label2");
  inValueLabel = Named(new QLabel(this), "inValueLabel");
  Label3 = Named(new QLabel(QStringLiteral("Mode:"), this), "Label3");
  ModeValueLabel = Named(new QLabel(this), "ModeValueLabel");
  QLabel* rows[][2] = {{Label1, PictureValueLabel}, {Label2, inValueLabel}, {Label3, ModeValueLabel}};
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(rows[r][0], r, 0, Qt::AlignRight);
    rows[r][1]->setTextFormat(Qt::PlainText);
    rows[r][1]->setMinimumWidth(1);
    grid->addWidget(rows[r][1], r, 1);
  }
  grid->setColumnStretch(1, 1);

  SetWallpaperButton = Named(new QPushButton(QStringLiteral("Set &Wallpaper"), this), "SetWallpaperButton");
  CancelButton = Named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelButton");
  SetWallpaperButton->setDefault(true);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(SetWallpaperButton);
  buttons->addWidget(CancelButton);
  grid->addLayout(buttons, 0, 2, 3, 1, Qt::AlignBottom | Qt::AlignRight);
  connect(SetWallpaperButton, &QPushButton::clicked, this, &TWallpaperForm1::SetWallpaperButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TWallpaperForm1::CancelButtonClick);
}

void TWallpaperForm1::SetRequest(const QString& picturePath, const QString& mode) {
  const QFileInfo info(picturePath);
  PictureValueLabel->setText(info.fileName());
  QString folder = info.path();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  inValueLabel->setText(folder);
  ModeValueLabel->setText(mode);
}

QString TWallpaperForm1::PicturePath() const {
  // A caller that put the whole path into the picture label still names the picture it meant.
  const QString picture = PictureValueLabel->text();
  if (picture.startsWith(QLatin1Char('/'))) return picture;
  return inValueLabel->text() + picture;
}

void TWallpaperForm1::SetWallpaperButtonClick() {
  // The bitmap's path is made once, for the copy and for the registry alike.
  const QString bitmap = WallpaperBitmapPath();
  QString error;
  if (ApplyWallpaperMode(ModeValueLabel->text(), PicturePath(), bitmap, &error) == TWallpaperResult::ConversionFailed)
    ShowWarning(this, QStringLiteral("\n\rSorry, cannot save image"));
  accept();
}

void TWallpaperForm1::CancelButtonClick() { reject(); }

void TWallpaperForm1::showEvent(QShowEvent* event) {
  if (QWidget* center = QApplication::activeWindow(); center && center != this)
    move(center->frameGeometry().center() - rect().center());
  SetWallpaperButton->setFocus();
  QDialog::showEvent(event);
}

TWallpaperForm1* GetWallpaperForm() {
  // Lives until the program ends, as the application's windows do.
  static TWallpaperForm1* form = nullptr;
  if (!form) form = new TWallpaperForm1();
  return form;
}

}  // namespace korvana
