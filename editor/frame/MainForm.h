#pragma once
// The Editor's frame: the MDI area with its document windows and the tab bar kept in step, the menus,
// tool bars and status bar, the hand-off list "EditorFiles.txt" picked up while idle, drops, and the
// file, edit, view, window and device commands on the active document. Settings live in the options
// dialog's controls; "Editor.ini" is written by the frame's storage (UTF-16LE) at the first start and
// at exit. GUI thread only.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

#include "editor/core/SelectionRatio.h"
#include "platform/ini/IniFileStorage.h"

class QAction;
class QDialog;
class QComboBox;
class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QProgressBar;
class QSlider;
class QTabBar;
class QTimer;
class QToolBar;
class QActionGroup;

namespace korvana {
class TFormStorage;
}

namespace korvana::editor::batch {
class TBatchForm;
struct TBatchJob;
}  // namespace korvana::editor::batch

namespace korvana::editor::adjust {
class TMatchColorForm;
class TFrameForm1;
class TFormCurves;
class TAutoImageEnhanceForm;
}  // namespace korvana::editor::adjust

namespace korvana::editor {

class TCaptureCommands;
class TMDIChild;
class TOptionsForm;
class TSelection;
class TfRotate;
class TfResize;
class TCustomSelectedAreaForm1;
class TLossLessTransformForm;
// Colour and channel commands.
class TfConvBW;
class TfHistogram;
class TPickDialog;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  TMainForm(const QStringList& args, const QString& settingsFolder, const QString& localSettingsFolder,
            const QString& exeFolder, const QString& workFolder);
  ~TMainForm() override;

  void SetOptionsForm(TOptionsForm* options);
  TOptionsForm* Options() const { return options_; }

  QMdiArea* MdiArea = nullptr;
  QTabBar* FormTabsBar = nullptr;
  QToolBar *TopToolBar1 = nullptr, *LeftToolBar1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QWidget* RightScrollBox = nullptr;
  QComboBox* ComboBox1 = nullptr;  // the zoom list
  QSlider* TrackBar1 = nullptr;    // zoom in tenths of a percent
  QMenu *File1 = nullptr, *Edit1 = nullptr, *Image1 = nullptr, *Layer1 = nullptr, *Select1 = nullptr,
        *Capture1 = nullptr, *Tools1 = nullptr, *View1 = nullptr, *Window1 = nullptr, *Help1 = nullptr,
        *Zoom1 = nullptr;
  QAction *FileNewItem = nullptr, *Multipage1 = nullptr, *FileOpenItem = nullptr, *FileCloseItem = nullptr,
          *CloseAll1 = nullptr, *FileSaveItem = nullptr, *FileSaveAsItem = nullptr, *Print1 = nullptr,
          *Printersetup1 = nullptr, *Selectscanner1 = nullptr, *Acquire1 = nullptr, *FileExitItem = nullptr,
          *Undo1 = nullptr, *Redo1 = nullptr, *RotateCW1 = nullptr, *RotateCCW1 = nullptr, *ZoomIn1 = nullptr,
          *ZoomOut1 = nullptr, *FitonScreen1 = nullptr, *ActualPixels1 = nullptr, *FullScreenwithMenu1 = nullptr,
          *FullScreenwithTools1 = nullptr, *WindowCascadeItem = nullptr, *WindowTileVerticallyItem = nullptr,
          *WindowTileHorizontallyItem = nullptr, *WindowArrangeItem = nullptr, *WindowMinimizeItem = nullptr,
          *WindowNextItem = nullptr, *WindowPreviousItem = nullptr, *Options1 = nullptr, *Search1 = nullptr,
          *Tavisk1 = nullptr, *HelpAboutItem = nullptr, *CancelOpeningAction = nullptr, *Navigator1 = nullptr;
  QList<QAction*> ZoomItems;  // the View > Zoom items in zoom-list order
  QList<QAction*> RotateButtons;

  TCaptureCommands* Capture = nullptr;  // the Capture menu, its hot keys and the tray icon

  // Image and the picture's Edit commands.
  QAction *Rotate1 = nullptr, *Verticalflip1 = nullptr, *Horizontalflip1 = nullptr, *Resize1 = nullptr,
          *Resample1 = nullptr, *Crop1 = nullptr, *CropVisibleArea1 = nullptr, *Clear1 = nullptr;
  // Layer.
  QAction *CreateLayer1 = nullptr, *DeleteLayer1 = nullptr, *LayerMergeAll1 = nullptr, *BringtoFront1 = nullptr,
          *BringForward1 = nullptr, *SendBackward1 = nullptr, *SendtoBack1 = nullptr, *LayerCenterLayer1 = nullptr,
          *ConverttoImageLayer1 = nullptr, *SelectAll2 = nullptr, *Deselect2 = nullptr, *Cut2 = nullptr,
          *Copy2 = nullptr, *Paste3 = nullptr, *LayerSizetoFit1 = nullptr, *LayerRestoreAspectRatio1 = nullptr;
  // The picture's clipboard commands of the Edit menu.
  QAction *CutItem = nullptr, *CopyItem = nullptr, *PastetoRect1 = nullptr, *PasteasNewImage1 = nullptr;
  // Select and its Selection Ratio submenu.
  QAction *SelectAll1 = nullptr, *Unselect1 = nullptr, *InvertSelection1 = nullptr, *CustomSelection1 = nullptr,
          *SaveSelection1 = nullptr, *RestoreSelection1 = nullptr, *Rectangle1 = nullptr, *Polygon1 = nullptr,
          *Circle1 = nullptr, *Lasso1 = nullptr, *MagicWand1 = nullptr, *SetMagicWandTolerance1 = nullptr;
  QAction *LandscapeSelectionAspectRatio1 = nullptr, *PortraitSelectionAspectRatio1 = nullptr,
          *FreeSelectionAspectRatio1 = nullptr, *SelectionRatioFromImage1 = nullptr,
          *CustomSelectionAspectRatio1 = nullptr, *RememberSelectionRatio1 = nullptr;
  QList<QAction*> FixedRatioItems;  // in FixedRatios() order
  // Tools > Metadata and the ratings.
  QMenu *Metadata1 = nullptr, *ClearMetadata1 = nullptr, *RatingColorLabels1 = nullptr;
  QAction* LosslessTransform1 = nullptr;
  QAction *UpdateExifThumbnail1 = nullptr, *UpdateEXIFOrientation1 = nullptr, *ReplaceEXIFThumbnail1 = nullptr,
          *Exif1 = nullptr, *ExifThumbnail1 = nullptr, *EXIFGPS1 = nullptr, *IPTC1 = nullptr, *XMP1 = nullptr;
  // The left tool bar's tools (one is down at a time) and its command buttons.
  QAction *HandButton = nullptr, *ZoomButton = nullptr, *DeselectButton = nullptr,
          *MakeaPolygonSelectionButton = nullptr, *MakeaRectangularSelectionButton = nullptr,
          *MakeaEllipseSelectionButton = nullptr, *LassoButton = nullptr, *MagicWandButton = nullptr,
          *SelectLayersButton = nullptr, *DeleteLayerButton = nullptr, *NewLineLayerButton = nullptr,
          *NewRectangleLayerButton = nullptr, *NewCircleLayerButton = nullptr, *NewTextLayerButton = nullptr;
  QActionGroup* ToolGroup = nullptr;
  QList<QAction*> ImageButtons;  // Crop Selected Area, Rotate CW/CCW, Resize Image Canvas, Resize Image

  // --- fields
  QString OpenedFileName;
  QString SelectedScanner;  // SANE device name; empty: the first device found
  int ScanResolution = 0;   // dots per inch asked of the scanner; 0: the device's own setting
  bool CancelOpening = false;
  TSelectionRatioState SelectionRatio;  // the Selection Ratio submenu's check marks

  // --- documents
  QList<TMDIChild*> Documents() const;  // in the frame's window order, most recently active first
  TMDIChild* ActiveDocument() const;
  int DocumentCount() const;
  // Creates a document window for path; blank when the flag is set or the path does not exist. A file
  // that cannot be read leaves the window with what was read and the reason in error.
  TMDIChild* OpenDocument(const QString& path, bool blank, QString* error = nullptr);
  TMDIChild* NewMultiPageDocument(const QString& name);
  bool SaveDocumentAs(TMDIChild* child);

  // --- handlers
  void FormShow();
  void IdlePollFileList();
  void ReadHandOffList(const QStringList& lines);
  void DisableMainMenu();
  void EnableMainMenu();
  void ActiveFormChange();
  void UpdateMenu();
  void FileNewItemClick();
  void Multipage1Click();
  void FileOpenItemClick();
  void FileSaveAsItemClick();
  void FileCloseItemClick();
  void CloseAll1Click();
  void FileExitItemClick();
  void Undo1Click();
  void Redo1Click();
  void RotateCW1Click();
  void RotateCCW1Click();
  void Rotate1Click();
  void Verticalflip1Click();
  void Horizontalflip1Click();
  void Resize1Click();
  void Resample1Click();
  void Crop1Click();
  void CropVisibleArea1Click();
  void Clear1Click();
  // The image command frame: runs op on the active document's background picture (layers deselected,
  // the background current), on a worker with progress and cancel above the size threshold, records one
  // undo step with caption, clears redo and refreshes the menu. False when cancelled or failed (the
  // document then stays as it was, with the reason shown on failure).
  bool RunImageCommand(TMDIChild* child, const QString& caption, const std::function<QImage(const QImage&)>& op);
  TfRotate* RotateForm();
  TfResize* ResizeForm();
  TCustomSelectedAreaForm1* CustomAreaForm();

  // Select.
  void MakeaRectangularSelectionButtonClick();  // the tool-mode handler
  void DeselectButtonClick();
  void SelectAll1Click();
  void Unselect1Click();
  void InvertSelection1Click();
  void CustomSelection1Click();
  void SaveSelection1Click();
  void RestoreSelection1Click();
  void MagicWandTolerance1Click();
  void PressTool(QAction* tool);
  void ApplyToolToView(TMDIChild* child);  // the tool that is down, without the mode's other steps
  void LandscapeSelectionAspectRatio1Click();
  void PortraitSelectionAspectRatio1Click();
  void FreeSelectionAspectRatio1Click();
  void SelectionRatioFromImage1Click();
  void CustomSelectionAspectRatio1Click();
  void FixedRatioClick(int index);
  void LoadSelectionRatioSettings();
  void SaveSelectionRatioSettings();

  // Layer.
  void CreateLayer1Click();
  void DeleteLayerButtonClick();
  void LayerMergeAll1Click();
  void ArrangeLayersClick(int position);
  void LayerCenterLayer1Click();
  void ConverttoImageLayer1Click();
  void SelectAll2Click();
  void Deselect2Click();
  void Cut2Click();
  void Copy2Click();
  void Paste3Click();
  void LayerSizetoFit1Click();
  void LayerRestoreAspectRatio1Click();
  // The picture through the clipboard.
  void CutItemClick();
  void CopyItemClick();
  void PastetoRect1Click();
  void PasteasNewImage1Click();

  // Tools > Metadata and the ratings: they change the active document's file.
  void ClearMetadataClick(int which);  // 0 EXIF, 1 EXIF thumbnail, 2 EXIF GPS, 3 IPTC, 4 XMP, 5 EXIF and IPTC
  void ReplaceEXIFThumbnail1Click();
  void SetRating(int value);
  void SetColorLabel(const QString& text);
  void LosslessTransform1Click();
  TLossLessTransformForm* LosslessForm();

  // The preview dialogs of Image > Adjustments and Image > Effects (editor/frame/AdjustCommands.cpp):
  // each dialog is made on first use and kept until exit.
  QAction *MatchColor1 = nullptr, *FrameMask1 = nullptr, *Curves1 = nullptr, *AutoImageEnhance1 = nullptr;
  void MatchColor1Click();
  void FrameMask1Click();
  void Curves1Click();
  void AutoImageEnhance1Click();
  void BuildAdjustMenus();
  adjust::TMatchColorForm* MatchColorForm();
  adjust::TFrameForm1* FrameForm();
  adjust::TFormCurves* CurvesForm();
  adjust::TAutoImageEnhanceForm* AutoImageEnhanceForm();
  adjust::TMatchColorForm* matchColorForm_ = nullptr;
  adjust::TFrameForm1* frameForm_ = nullptr;
  adjust::TFormCurves* curvesForm_ = nullptr;
  adjust::TAutoImageEnhanceForm* autoImageEnhanceForm_ = nullptr;

  // Effects, merge and visual compare, clearing EXIF and IPTC or all metadata, GIF optimisation
  // (EffectsCommands.cpp).
  QMenu* Effects2 = nullptr;
  QAction *Effects1 = nullptr, *Edgedetection1 = nullptr, *SoftShadows1 = nullptr, *Sepia1 = nullptr,
          *RemoveRedEyes1 = nullptr, *Merge1 = nullptr, *VisualCompare1 = nullptr, *VisualCompare2 = nullptr,
          *ClearBoth1 = nullptr, *ClearAll1 = nullptr, *OptimizeGIFImage1 = nullptr, *ApplyEffectsButton = nullptr;
  QString TransformFileName;
  void BuildEffectsCommands();
  // Adds "Gauss Blur", "Sobel X" and "Sobel Y" to the previews dialog's user filters (once a process).
  void RegisterUserFilters();
  void Effects1Click();
  void Edgedetection1Click();
  void SoftShadows1Click();
  void Sepia1Click();
  void RemoveRedEyes1Click();
  void Merge1Click();
  void VisualCompare1Click();
  void VisualCompare2Click();
  void ClearBoth1Click();
  void ClearAll1Click();
  void OptimizeGIFImage1Click();
  class TSoftShadowsForm* SoftShadowsForm();
  class TfMergeDialog* MergeDialog();
  class TSoftShadowsForm* softShadowsForm_ = nullptr;
  class TfMergeDialog* mergeDialog_ = nullptr;

  // Sets the enabled state of every command of the enabling table from the active document.
  void ApplyEnablingTable();
  void ComboBox1Change();
  void TrackBar1Change();
  void ZoomMenuClick(int index);
  void ZoomIn1Click();
  void ZoomOut1Click();
  void FitonScreen1Click();
  void N1001Click() { ZoomMenuClick(4); }
  void FullScreenwithMenu1Click();
  void FullScreenwithTools1Click();
  void WindowCascadeItemClick();
  void WindowTileVerticallyItemClick();
  void WindowTileHorizontallyItemClick();
  void WindowArrangeItemClick();
  void WindowMinimizeItemClick();
  void WindowNextItemClick();
  void WindowPreviousItemClick();
  void Options1Click();
  void Navigator1Click();
  void ShowNavigatorForActiveChild();
  class Tfnav* Navigator() const { return fnav_; }
  void Print1Click();
  void Printersetup1Click();
  void Selectscanner1Click();
  void Acquire1Click();
  void Search1Click();
  void Tavisk1Click();
  void HelpAboutItemClick();
  void CancelOpeningActionExecute();
  // Paints the active document onto printer's pages (what the print preview shows and prints).
  bool PrintDocument(TMDIChild* child, QPrinter* printer);

  // --- colour and channel commands (editor/frame/ColourCommands.cpp)
  QMenu *Adjustments1 = nullptr, *SwapChannels1 = nullptr;
  QAction *ColorAdjust1 = nullptr, *Autosharpness1 = nullptr, *Autoequalize1 = nullptr, *AutoWhiteBalance1 = nullptr,
          *AutoWhiteBalanceGrayWorld1 = nullptr, *Autoluminosity1 = nullptr, *Grayscale1 = nullptr,
          *Negative1 = nullptr, *Reducecolors1 = nullptr, *ConverttoBW1 = nullptr, *ConverttoTruecolor1 = nullptr,
          *Calccolornumber1 = nullptr, *Histogram1 = nullptr, *GetHSVchannels1 = nullptr, *GetRGBchannels1 = nullptr,
          *PickTransparencyColorButton = nullptr;
  QList<QAction*> SwapChannelActions;  // in SwapChannelItems() order
  void BuildColourCommands();
  void Autosharpness1Click();
  void Autoequalize1Click();
  void AutoWhiteBalance1Click();
  void AutoWhiteBalanceGrayWorld1Click();
  void Autoluminosity1Click();
  void Grayscale1Click();
  void ConverttoTruecolor1Click();
  void Negative1Click();
  void ConverttoBW1Click();
  void Reducecolors1Click();
  void ColorAdjust1Click();
  void Calccolornumber1Click();
  void Histogram1Click();
  void GetHSVchannels1Click();
  void GetRGBchannels1Click();
  void SwapChannelsClick(int index);  // index into SwapChannelItems()
  void SwapChannelRtoGClick() { SwapChannelsClick(0); }
  void SwapChannelBtoRClick() { SwapChannelsClick(1); }
  void SwapChannelBtoGClick() { SwapChannelsClick(2); }
  void SwapChannelGtoBClick() { SwapChannelsClick(3); }
  void SwapChannelGtoRClick() { SwapChannelsClick(4); }
  void SwapChannelRtoRClick() { SwapChannelsClick(5); }
  void SwapChannelBtoBClick() { SwapChannelsClick(6); }
  void SwapChannelGtoGClick() { SwapChannelsClick(7); }
  // Makes every pixel of exactly the picker's colour fully transparent in the active document.
  void SetTransparent();
  void ShowPickDialog();
  TfConvBW* ConvBWForm();
  TfHistogram* HistogramForm();
  TPickDialog* PickDialog();
  // The colour-adjust previews dialog (tests answer it): on OK true with the picture to apply and the
  // page's title; false on Cancel.
  static std::function<bool(QWidget*, const QImage&, QImage* result, QString* caption)>& PreviewsRunner();

  // --- the batch job (editor/batch/BatchFrame.cpp)
  QAction* Batch1 = nullptr;
  int BatchIncNumbering = 0;
  QStringList Pictures, ParamFileNames;
  void Batch1Click();
  // Applies the job's actions to documents and, in the converting modes, saves each of them; false with
  // the reason at the first failure.
  bool RunBatchOnOpenDocuments(const batch::TBatchJob& job, const QList<TMDIChild*>& documents, QString* error);
  batch::TBatchForm* BatchDialog();
  void PresetBatchSource();
  // Shows the batch dialog modally (tests answer it); the dialog's result.
  static std::function<int(QDialog*)>& BatchDialogRunner();

  // The dialogs, answered by tests: open (paths), save (path and the chosen filter index, 1-based;
  // empty path: cancelled).
  static std::function<QStringList(QWidget*, const QStringList& filters)>& OpenChooser();
  static std::function<QString(QWidget*, const QStringList& filters, int* filterIndex)>& SaveChooser();
  // Input boxes (title, prompt, the answer's start text): the answer, or nullopt on Cancel.
  static std::function<std::optional<QString>(QWidget*, const QString& title, const QString& prompt,
                                              const QString& text)>&
  InputChooser();
  // Modal dialogs of the image commands: true on OK (tests answer without showing them).
  static std::function<bool(QDialog*)>& DialogRunner();

  // --- the layer panel, the layer and retouch tools, the guides and the view's context menu
  // (editor/frame/LayerPanelCommands.cpp)
  class TLayerPanel* LayerPanel = nullptr;  // inside RightScrollBox
  QMenu* PopupMenu1 = nullptr;               // the document view's context menu
  QMenu *BlurMenu = nullptr, *SharpenMenu = nullptr, *SmudgeMenu = nullptr;
  QAction *NewPolylineLayerButton = nullptr, *NewAngleLayerButton = nullptr, *BlurButton = nullptr,
          *SharpenButton = nullptr, *SmudgeButton = nullptr, *CloneButton = nullptr;
  QAction *Properties1 = nullptr, *BrushProperties = nullptr, *HorizontalGuide1 = nullptr, *VerticalGuide1 = nullptr;
  int guideposH = 0, guideposV = 0;  // view pixels
  int fLastLayerKind = 255;          // the kind last shown in the panel; 255: none
  void BuildLayerPanel();
  void BuildLayerToolButtons(QToolBar* bar, QActionGroup* group);
  void BuildLayerPanelMenus();
  void AttachLayerPanel(TMDIChild* child);
  // The tool-mode steps of the retouch and clone tools and the brush command's state.
  void ApplyLayerToolMode(TMDIChild* child, QAction* button);
  void RefreshControls();
  void AssignControlValues(bool saveUndo);
  void LayerControlChange();
  void StyleControlChange();
  void Properties1Click();
  void BrushPropertiesButtonClick();
  void RetouchModeClick(int tool, int item);  // tool: TRetouchTool
  void ApplyBlurToolMode();
  void ApplySharpenToolMode();
  void ApplySmudgeToolMode();
  void HorizontalGuide1Click();
  void VerticalGuide1Click();
  void GuideClick(bool horizontal);

 signals:
  void DocumentOpened(TMDIChild* child);
  void HandOffDone();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* MakeAction(const char* name, const QString& caption, void (TMainForm::*handler)(),
                      const QKeySequence& shortcut = {});
  void BuildMenus();
  void BuildCommandMenus();
  void BuildToolBars();
  void BuildToolButtons();
  void ApplyRatioToView(std::optional<double> ratio);
  void SyncRatioChecks();
  TMDIChild* PrepareImageCommand();
  void AfterGeometryChange(TMDIChild* child);
  void RunResizeDialog(bool canvas);
  void ClearPictureRedo(TMDIChild* child);
  void OpenHelp();
  // After a JPEG is saved: the EXIF orientation and thumbnail as the two Metadata toggles ask.
  void ApplyExifToggles(const QString& path, const QImage& image, const QByteArray& carriedMetadata = {});
  // SetRating and SetColorLabel: write into the active JPEG document's file.
  void WriteRatingOrLabel(const std::function<bool(const QString& path, QString* error)>& write);
  // Select commands: change the active document's selection with painting locked.
  void ChangeSelection(const std::function<void(TSelection&)>& change);
  void SyncTabs();
  // Puts child into a new MDI window with the options' settings, shown (maximized when the options
  // say so); the menus are disabled until the caller's EnableMainMenu.
  QMdiSubWindow* CreateDocumentWindow(TMDIChild* child, const QString& name);
  void SizeDocument(QMdiSubWindow* window, TMDIChild* child);
  void ApplyDocumentSettings(TMDIChild* child, bool atCreation);
  void ResetProgress();
  void RefreshFrameCaption();
  void WriteSettingsAtExit();

  QStringList args_;
  QString settingsFolder_, localSettingsFolder_, exeFolder_, workFolder_;
  std::unique_ptr<TIniFileStorage> storage_;
  TFormStorage* formStorage_ = nullptr;
  TOptionsForm* options_ = nullptr;
  QTimer* idleTimer_ = nullptr;
  class Tfnav* fnav_ = nullptr;
  int lastSaveFilter_ = 1;
  bool shown_ = false;
  bool closing_ = false;
  bool reading_ = false;
  bool fullScreenMenu_ = false, fullScreenTools_ = false;
  bool clipboardPicture_ = false;  // the clipboard holds a picture or layers (kept on its changes)
  QList<QList<QAction*>> enablingActions_;  // per EnablingTable() row, the actions of its name
  TfRotate* rotateForm_ = nullptr;
  TfResize* resizeForm_ = nullptr;
  TCustomSelectedAreaForm1* customAreaForm_ = nullptr;
  TLossLessTransformForm* losslessForm_ = nullptr;
  // Colour and channel commands.
  TfConvBW* convBWForm_ = nullptr;
  TfHistogram* histogramForm_ = nullptr;
  TPickDialog* pickDialog_ = nullptr;
  QList<QMetaObject::Connection> pickConnections_;  // the documents' mouse moves while the picker shows
};

}  // namespace korvana::editor
