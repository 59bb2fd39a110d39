#pragma once
// The Editor's options dialog: its controls hold the live settings that the frame and the document
// windows read at the moment of use. Read from "Editor.ini" when it is created (if the file exists),
// written when it closes; setting a check box from the file runs its click handler as a user's click
// does. Created once after the frame and kept until exit. GUI thread only.
#include <QDialog>
#include <functional>
#include <memory>

#include "platform/ini/IniFileStorage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace korvana::editor {

class TColorBox;

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void()> endProgram;           // OK on the restart question, after the dialog closed
    std::function<void(bool)> trayIcon;          // "Show Tray Icon"
    std::function<void(int, bool)> captureItem;  // 0 Minimize, 1 Automatic, 2 Include Cursor, 3 Delay, 4 Show Hint
    std::function<bool(int)> captureItemChecked; // the Capture > Options items' marks, copied on show
    std::function<void(int)> captureDelay;       // the capture component's delay in ms
  };
  TOptionsForm(const QString& settingsFolder, Hooks hooks, QWidget* parent = nullptr);
  ~TOptionsForm() override;

  QTabWidget* PageControl1 = nullptr;
  QWidget *General = nullptr, *Selection = nullptr, *ZoomScroll = nullptr, *Layer = nullptr, *Capture = nullptr,
          *Style = nullptr;
  QCheckBox *LaunchAsMaximized = nullptr, *ShowTrayIcon = nullptr, *OpenImagesAsMaximized = nullptr,
            *UseColorManagementSystem = nullptr, *CheckBoxExtendedSelectionDrawing = nullptr,
            *CheckBoxMarkOuter = nullptr, *DelayedFiltering = nullptr, *ZoomwithScrollWheel = nullptr,
            *HideScrollBars = nullptr, *LayerDrawBoxaroundLayers = nullptr, *CaptureMinimize = nullptr,
            *CaptureAutomatic = nullptr, *CaptureIncludeCursor = nullptr, *CaptureDelay = nullptr,
            *CaptureShowHint = nullptr;
  QLineEdit* GripSize1 = nullptr;
  QSpinBox* UpDownSize = nullptr;
  TColorBox *ColorBoxColor1 = nullptr, *ColorBoxColor2 = nullptr, *ColorBox1 = nullptr, *ColorBox2 = nullptr;
  QComboBox *ZoomFilterBox = nullptr, *MouseInteract = nullptr, *LayerPreviewQuality = nullptr,
            *StyleComboBox = nullptr;
  QSpinBox* CaptureDelayValue = nullptr;
  QPushButton* CloseButton = nullptr;

  // Shows or hides the pages "Selection", "Zoom && Scroll" and "Layer" (a document is open).
  void SetDocumentPagesVisible(bool on);
  bool DocumentPagesVisible() const { return documentPages_; }
  // The grip size as a whole number (the up-down control's position while the text is not one).
  int GripSize() const;
  static bool ColorManagementOn();

  void ReadFromAppStorage(TIniFileStorage& storage, const QString& basePath);
  void WriteToAppStorage(TIniFileStorage& storage, const QString& basePath);
  TIniFileStorage& Storage() { return *storage_; }

  void FormCreate();
  void FormShow();
  void FormClose();
  void UseColorManagementSystemClick();
  void StyleComboBoxChange();
  void GripSize1Change();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QWidget* ControlOf(const char* name) const;
  std::unique_ptr<TIniFileStorage> storage_;
  Hooks hooks_;
  bool documentPages_ = true;
};

}  // namespace korvana::editor
