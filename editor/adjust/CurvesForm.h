#pragma once
// "Curves": the curve control with its preview, the presets of the folder "Curves" beside the
// executable, the channel, the two resets and the control's display options. Made on first use by
// the frame and kept until exit, so the curves stay between uses. GUI thread only.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace korvana {
class ImageView;
}

namespace korvana::editor::adjust {

class TIEColorCurve;

class TFormCurves : public QDialog {
  Q_OBJECT
 public:
  // exeFolder: where the folder "Curves" is looked for.
  TFormCurves(const QString& exeFolder, QWidget* parent = nullptr);

  TIEColorCurve* IEColorCurve1 = nullptr;
  ImageView* imgPreview = nullptr;
  QComboBox* PresetComboBox = nullptr;   // sorted preset names
  QComboBox* ChannelComboBox = nullptr;  // "RGB", "Red", "Green", "Blue"
  QPushButton *ResetButton = nullptr, *ResetAllButton = nullptr;
  QCheckBox *GuidelinesCheckBox = nullptr, *CursorSightCheckBox = nullptr, *CircularPointsCheckBox = nullptr,
            *SmallPointsCheckBox = nullptr;
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;

  void FormCreate();
  void LoadCurvePresets();
  // A preset that cannot be read shows why and leaves the curves as they were.
  void PresetComboBoxChange();
  void ChannelComboBoxChange();
  void ResetButtonClick();
  void ResetAllButtonClick();
  void GuidelinesCheckBoxClick();
  void CursorSightCheckBoxClick();
  void CircularPointsCheckBoxClick();
  void SmallPointsCheckBoxClick();

 private:
  QString exeFolder_;
};

}  // namespace korvana::editor::adjust
