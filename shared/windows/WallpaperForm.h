#pragma once
// The wallpaper confirmation dialog: the caller fills the picture's name, its folder and the mode
// and shows it modally; "Set &Wallpaper" applies the mode (see Wallpaper.h) and closes. Carovex
// runs the button's handler without showing the dialog. GUI thread only.
#include <QDialog>

class QLabel;
class QPushButton;

namespace korvana {

class TWallpaperForm1 : public QDialog {
  Q_OBJECT
 public:
  explicit TWallpaperForm1(QWidget* parent = nullptr);

  // Fills the labels for picture (its name, its folder with a trailing "/") and mode.
  void SetRequest(const QString& picturePath, const QString& mode);
  // The picture named by the labels: inValueLabel's text followed by PictureValueLabel's (a full
  // path in PictureValueLabel stands alone).
  QString PicturePath() const;

  QLabel* Label1 = nullptr;
  QLabel* PictureValueLabel = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* inValueLabel = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* ModeValueLabel = nullptr;
  QPushButton* SetWallpaperButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void SetWallpaperButtonClick();
  void CancelButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

// The program's dialog, made on the first call.
TWallpaperForm1* GetWallpaperForm();

}  // namespace korvana
