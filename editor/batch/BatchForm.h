#pragma once
// The batch dialog "Batch": collects the job (mode, action list with the parameters of each kind,
// source, destination, output type and compression). Its controls keep their values for the life of
// the program and are stored nowhere. The rules live in core/BatchJob.h; this window only maps its
// controls onto a TBatchJob. GUI thread only.
#include <QDialog>
#include <QPointer>
#include <functional>

#include "editor/batch/core/BatchJob.h"
#include "platform/ui/RadioGroup.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace korvana::editor::batch {

class TBatchForm : public QDialog {
  Q_OBJECT
 public:
  explicit TBatchForm(QWidget* parent = nullptr);

  TRadioGroup* GoWithRadioGroup = nullptr;
  QComboBox* ActionComboBox1 = nullptr;
  QPushButton *AddToListButton = nullptr, *RemoveFromListButton = nullptr;
  QListWidget* ActionListJvListBox = nullptr;
  QComboBox* SourceComboBox1 = nullptr;
  QLineEdit* SourceEdit = nullptr;
  QToolButton* BrowseButton1 = nullptr;
  QAction* ReloadFolder1 = nullptr;
  QGroupBox* DestinationGroup = nullptr;
  QLineEdit* edtOutputFolder = nullptr;
  QToolButton* BrowseButton2 = nullptr;
  QAction* SameasSource1 = nullptr;
  QComboBox* cmbOutputTypeFilter = nullptr;
  QCheckBox* KeepOriginalFile = nullptr;
  QComboBox *cmbTIFF_Compression = nullptr, *cmbPNG_Compression = nullptr, *cmbJPEG_Quality = nullptr,
            *cmbBMP_Compression = nullptr, *cmbPCX_Compression = nullptr, *cmbPDF_Compression = nullptr;
  QPushButton *OkButton = nullptr, *CancelButton = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QAction* Help1 = nullptr;

  // group "Action(s)" and the parameter groups of the kinds
  QGroupBox* ActionsGroup = nullptr;
  QGroupBox *DimensionsGroup = nullptr, *BrightnessContrastGroup = nullptr, *GammaGroup = nullptr,
            *BlurSharpenGroup = nullptr, *HSLGroup = nullptr, *ColorsGroup = nullptr, *LosslessGroup = nullptr;
  QLineEdit *edtWidth = nullptr, *edtHeight = nullptr, *Edit1 = nullptr, *BlurValue = nullptr,
            *WindowSizeValue = nullptr, *GammaValue = nullptr, *SharpendAmplitudeValue = nullptr;
  QSpinBox *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDownAmount = nullptr, *UpDown3 = nullptr, *UpDown4 = nullptr;
  QComboBox *ComboBox2 = nullptr, *ComboBox3 = nullptr, *cmbFilter = nullptr, *cmbOutputColor = nullptr;
  QCheckBox *cbAspectRatio = nullptr, *CheckBoxWidth = nullptr, *CheckBoxHeight = nullptr;
  TRadioGroup *BrightnessRadioGroup = nullptr, *ContrastRadioGroup = nullptr;
  QSlider *TrackBar1 = nullptr, *TrackBar2 = nullptr, *TrackBar3 = nullptr, *TrackBar4 = nullptr, *TrackBar5 = nullptr;
  QCheckBox *GammaRedChannel = nullptr, *GammaGreenChannel = nullptr, *GammaBlueChannel = nullptr;
  QRadioButton *BlurRadioButton = nullptr, *SharpenRadioButton = nullptr;
  QLabel *HueValue = nullptr, *SaturationValue = nullptr, *LuminosityValue = nullptr;
  TRadioGroup *TransformationRadioGroup = nullptr, *CopyMarkersRadioGroup = nullptr, *MetadataRadioGroup = nullptr;
  QCheckBox *CheckBoxGrayScale = nullptr, *CheckBoxUpdateEXIF = nullptr, *CheckBoxKeeporiginalimage = nullptr,
            *CheckBoxCloseafterTransform = nullptr, *CheckBoxKeepmodifieddatetime = nullptr;

  // --- fields
  QString PixelsW, PixelsH;  // the last "Resize Image" size
  QString PicPath;           // the last listed source folder, with a trailing "/"
  // The frame's file list and run number, filled and reset by the dialog (set by the frame).
  QStringList* Pictures = nullptr;
  int* BatchIncNumbering = nullptr;
  // How many documents the frame has open; the Help menu's "Viewer Help".
  std::function<int()> openDocuments;
  std::function<void()> viewerHelp;

  // The choices as a job.
  TBatchJob Job() const;

  // --- handlers
  void FormShow();
  void GoWithRadioGroupClick();
  void ActionComboBox1Change();
  void AddToListButtonClick();
  void RemoveFromListButtonClick();
  void ActionListJvListBoxDblClick();
  void SourceComboBox1Change();
  void SourceEditChange();
  void BrowseButton1Click();
  void ReloadFolder1Click();
  void BrowseButton2Click();
  void SameasSource1Click();
  void cbAspectRatioClick();
  void CheckBoxWidthClick();
  void CheckBoxHeightClick();
  void GammaChannelClick();
  void TrackBar1Change();
  void TrackBar2Change();
  void TrackBar3Change();
  void TrackBar4Change();
  void TrackBar5Change();
  void TransformationRadioGroupClick();
  void Help1Execute();
  void OkButtonStatus();
  void CreateImageList(const QString& folder);
  void CreateImageList2(const QString& listFile);

  // The folder and file dialogs, answered by tests (empty: cancelled).
  static std::function<QString(QWidget*, const QString& caption)>& FolderChooser();
  static std::function<QString(QWidget*)>& FavoritesChooser();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool sized_ = false;
  QWidget* BuildParameters();
  void ShowParameters(int kind);
};

// The dialog, created on first use and kept until exit.
TBatchForm* BatchForm(QWidget* parent);

// Only the digits 0 to 9, Backspace and Delete reach a number edit; other typed characters are dropped.
bool IsNumberEditKey(int key, const QString& text);

}  // namespace korvana::editor::batch
