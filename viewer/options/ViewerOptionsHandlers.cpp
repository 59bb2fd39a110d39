// The options dialog's apply handlers: each reads its control and sets the matching property of the
// main window's or the full-size window's components (kept in Effects() while those are not there),
// then reports it through OptionApplied. They run on a user's change and from the store.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolTip>

#include "platform/imaging/Imaging.h"
#include "platform/thumbnails/ThumbnailEngine.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "platform/sys/SpecialFolders.h"
#include "viewer/options/ColorButton.h"
#include "viewer/options/ViewerOptions.h"
#include "viewer/options/store/OptionsHost.h"

namespace korvana::viewer {
namespace {

TViewerOptions::FontChooser& TheFontChooser() {
  static TViewerOptions::FontChooser chooser = [](QWidget* parent, const QFont& current) -> std::optional<QFont> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, current, parent, QStringLiteral("Font"));
    if (!ok) return std::nullopt;
    return f;
  };
  return chooser;
}

TViewerOptions::FolderChooser& TheFolderChooser() {
  static TViewerOptions::FolderChooser chooser = [](QWidget* parent, const QString& current) {
    return QFileDialog::getExistingDirectory(parent, QString(), current.isEmpty() ? QStringLiteral("/") : current);
  };
  return chooser;
}

// What the handlers set on the main window, through its host.
void SetThumbSizeCaption(const QString& text) {
  if (OptionsHost().SetThumbSizeCaption) OptionsHost().SetThumbSizeCaption(text);
}

}  // namespace

void TViewerOptions::SetFontChooser(FontChooser chooser) { TheFontChooser() = std::move(chooser); }
void TViewerOptions::SetFolderChooser(FolderChooser chooser) { TheFolderChooser() = std::move(chooser); }

void TViewerOptions::ConnectHandlers() {
  auto click = [this](QAbstractButton* b, void (TViewerOptions::*h)()) { connect(b, &QAbstractButton::clicked, this, h); };
  auto color = [this](TColorButton* b, void (TViewerOptions::*h)()) { connect(b, &TColorButton::ColorChange, this, h); };
  auto list = [this](QComboBox* c, void (TViewerOptions::*h)()) {
    connect(c, &QComboBox::currentIndexChanged, this, h);
  };
  click(StartinPreview, &TViewerOptions::StartinPreviewClick);
  click(StartinThumbview, &TViewerOptions::StartinThumbviewClick);
  click(StartInExpandedView, &TViewerOptions::StartInExpandedViewClick);
  click(LastVisitedFolder, &TViewerOptions::LastVisitedFolderClick);
  click(ResetStartupTo, &TViewerOptions::ResetStartupToClick);
  click(OkandSave, &TViewerOptions::OkandSaveClick);
  click(ShowRatingandColorLabels, &TViewerOptions::ShowRatingandColorLabelsClick);
  click(UseColorManagementSystem, &TViewerOptions::UseColorManagementSystemClick);
  click(DefaultSettings1, &TViewerOptions::DefaultSettings1Click);
  connect(RootFolder, &QComboBox::activated, this, &TViewerOptions::RootFolderClick);
  click(AnimateExpandForFileListAndFolder, &TViewerOptions::AnimateExpandForFileListAndFolderClick);
  click(AutoExpandForFileListAndFolder, &TViewerOptions::AutoExpandForFileListAndFolderClick);
  click(AutoScrollOnExpand, &TViewerOptions::AutoScrollOnExpandClick);
  click(HotTrackForFileListAndFolder, &TViewerOptions::HotTrackForFileListAndFolderClick);
  click(ExpandableFoldersForFileListAndFolder, &TViewerOptions::ExpandableFoldersForFileListAndFolderClick);
  click(AutoFitColumnsForFileList, &TViewerOptions::AutoFitColumnsForFileListClick);
  click(CenterScrollintoViewForFolder, &TViewerOptions::CenterScrollintoViewForFolderClick);
  click(FolderObject, &TViewerOptions::FolderObjectClick);
  click(NonFolderObject, &TViewerOptions::NonFolderObjectClick);
  click(HiddenObject, &TViewerOptions::HiddenObjectClick);
  connect(TreeLineMode, &TRadioGroup::Click, this, &TViewerOptions::TreeLineModeClick);
  click(SaveMappedDrivePaths, &TViewerOptions::SaveMappedDrivePathsClick);
  click(SaveNetworkPaths, &TViewerOptions::SaveNetworkPathsClick);
  click(SaveRemovableDrivePaths, &TViewerOptions::SaveRemovableDrivePathsClick);
  connect(FolderNodeHeightEdit, &QSpinBox::valueChanged, this, &TViewerOptions::FolderNodeHeightEditChange);
  connect(FileListNodeHeightEdit, &QSpinBox::valueChanged, this, &TViewerOptions::FileListNodeHeightEditChange);
  connect(FolderDropdownNodeHeightEdit, &QSpinBox::valueChanged, this,
          &TViewerOptions::FolderDropdownNodeHeightEditChange);
  connect(FontName, &TClickLabel::Click, this, &TViewerOptions::FontNameClick);
  click(SelectFontButton, &TViewerOptions::SelectFontButtonClick);
  click(DefaultFontButton, &TViewerOptions::DefaultFontButtonClick);
  click(HideCaptions, &TViewerOptions::HideCaptionsClick);
  click(ShowDetailedHint, &TViewerOptions::ShowDetailedHintClick);
  click(HotTrackForThumbview, &TViewerOptions::HotTrackForThumbviewClick);
  click(AlwaysShowHeader, &TViewerOptions::AlwaysShowHeaderClick);
  click(UseShellExtraction, &TViewerOptions::UseShellExtractionClick);
  click(UseSubsampling, &TViewerOptions::UseSubsamplingClick);
  click(UseStretch, &TViewerOptions::UseStretchClick);
  click(UseExifExtraction, &TViewerOptions::UseExifExtractionClick);
  click(UseExifOrientation, &TViewerOptions::UseExifOrientationClick);
  click(LoadAllThumbnailsAtOnce, &TViewerOptions::LoadAllThumbnailsAtOnceClick);
  connect(ThumbWidth, &QSlider::valueChanged, this, &TViewerOptions::ThumbWidthChange);
  connect(ThumbHeight, &QSlider::valueChanged, this, &TViewerOptions::ThumbHeightChange);
  connect(ThumbBorderSize, &QSlider::valueChanged, this, &TViewerOptions::ThumbBorderSizeChange);
  click(LoadTheThumbnailCache, &TViewerOptions::LoadTheThumbnailCacheClick);
  click(SaveTheThumbnailCache, &TViewerOptions::SaveTheThumbnailCacheClick);
  click(Compressed, &TViewerOptions::CompressedClick);
  connect(CacheFileName, &QLineEdit::textChanged, this, &TViewerOptions::CacheFileNameChange);
  click(CentralFolder, &TViewerOptions::CentralFolderClick);
  click(CustomFolder, &TViewerOptions::CentralFolderClick);
  connect(CustomFolderCache, &QLineEdit::textChanged, this, &TViewerOptions::CustomFolderCacheChange);
  click(BrowseButton, &TViewerOptions::BrowseButtonClick);
  click(CacheOnOff, &TViewerOptions::CacheOnOffClick);
  click(ClearCacheButton, &TViewerOptions::ClearCacheButtonClick);
  color(BackgroundColor, &TViewerOptions::BackgroundColorColorChange);
  color(TextColor, &TViewerOptions::TextColorColorChange);
  color(CompressedTextColor, &TViewerOptions::CompressedTextColorColorChange);
  color(ExpandedMarkTextColor, &TViewerOptions::ExpandedMarkTextColorColorChange);
  color(HighlightFillColor, &TViewerOptions::HighlightFillColorColorChange);
  color(HighlightBorderColor, &TViewerOptions::HighlightBorderColorColorChange);
  color(DropTargetFillColor, &TViewerOptions::DropTargetFillColorColorChange);
  color(DropTargetBorderColor, &TViewerOptions::DropTargetBorderColorColorChange);
  click(AlphaSelectRectDrag, &TViewerOptions::AlphaSelectRectDragClick);
  color(AlphaBlendSelectFillColor, &TViewerOptions::AlphaBlendSelectFillColorColorChange);
  color(AlphaBlendSelectBorderColor, &TViewerOptions::AlphaBlendSelectBorderColorColorChange);
  color(TreeLineColor, &TViewerOptions::TreeLineColorColorChange);
  color(HotTrackColor, &TViewerOptions::HotTrackColorColorChange);
  color(PreviewBackgroundColor, &TViewerOptions::PreviewBackgroundColorColorChange);
  color(FullScreenBackgroundColor, &TViewerOptions::FullScreenBackgroundColorColorChange);
  click(DefaultColors, &TViewerOptions::DefaultColorsClick);
  list(StyleComboBox, &TViewerOptions::StyleComboBoxChange);
  list(ZoomFilterForPreview, &TViewerOptions::ZoomFilterForPreviewClick);
  list(ZoomFilterForFullScreen, &TViewerOptions::ZoomFilterForFullScreenClick);
  click(DelayedFilteringForPreview, &TViewerOptions::DelayedFilteringForPreviewClick);
  click(DelayedFilteringForFullScreen, &TViewerOptions::DelayedFilteringForFullScreenClick);
  click(SmoothScrollForPreview, &TViewerOptions::SmoothScrollForPreviewClick);
  click(SmoothScrollForFullScreen, &TViewerOptions::SmoothScrollForFullScreenClick);
  list(MouseInteractForPreview, &TViewerOptions::MouseInteractForPreviewChange);
  list(MouseInteractForFullScreen, &TViewerOptions::MouseInteractForFullScreenChange);
  click(ShrinkToFit, &TViewerOptions::ShrinkToFitClick);
  click(OriginalSize, &TViewerOptions::ShrinkToFitClick);
  click(FullScreenView, &TViewerOptions::ShrinkToFitClick);
  click(CloseButton1, &TViewerOptions::CloseButton1Click);
}

void TViewerOptions::RunHandler(THandler handler) {
  using H = THandler;
  switch (handler) {
    case H::hNone: return;
    case H::AutoFitColumnsForFileListClick: return AutoFitColumnsForFileListClick();
    case H::HideCaptionsClick: return HideCaptionsClick();
    case H::ShowDetailedHintClick: return ShowDetailedHintClick();
    case H::LoadAllThumbnailsAtOnceClick: return LoadAllThumbnailsAtOnceClick();
    case H::UseSubsamplingClick: return UseSubsamplingClick();
    case H::UseShellExtractionClick: return UseShellExtractionClick();
    case H::UseStretchClick: return UseStretchClick();
    case H::UseExifExtractionClick: return UseExifExtractionClick();
    case H::UseExifOrientationClick: return UseExifOrientationClick();
    case H::CompressedClick: return CompressedClick();
    case H::ThumbWidthChange: return ThumbWidthChange();
    case H::ThumbHeightChange: return ThumbHeightChange();
    case H::ThumbBorderSizeChange: return ThumbBorderSizeChange();
    case H::AlwaysShowHeaderClick: return AlwaysShowHeaderClick();
    case H::LoadTheThumbnailCacheClick: return LoadTheThumbnailCacheClick();
    case H::SaveTheThumbnailCacheClick: return SaveTheThumbnailCacheClick();
    case H::CacheFileNameChange: return CacheFileNameChange();
    case H::CentralFolderClick: return CentralFolderClick();
    case H::CustomFolderCacheChange: return CustomFolderCacheChange();
    case H::ApplyCacheRepositoryFolder:
      SetCacheRepository(CacheRepositoryFolder(CustomFolder->isChecked(), CustomFolderCache->text()));
      return Applied(handler);
    case H::ShrinkToFitClick: return ShrinkToFitClick();
    case H::FullScreenBackgroundColorColorChange: return FullScreenBackgroundColorColorChange();
    case H::PreviewBackgroundColorColorChange: return PreviewBackgroundColorColorChange();
    case H::FolderObjectClick: return FolderObjectClick();
    case H::NonFolderObjectClick: return NonFolderObjectClick();
    case H::HiddenObjectClick: return HiddenObjectClick();
    case H::StartinPreviewClick: return StartinPreviewClick();
    case H::StartinThumbviewClick: return StartinThumbviewClick();
    case H::StartInExpandedViewClick: return StartInExpandedViewClick();
    case H::RootFolderClick: return RootFolderClick();
    case H::SaveMappedDrivePathsClick: return SaveMappedDrivePathsClick();
    case H::SaveNetworkPathsClick: return SaveNetworkPathsClick();
    case H::SaveRemovableDrivePathsClick: return SaveRemovableDrivePathsClick();
    case H::ZoomFilterForPreviewClick: return ZoomFilterForPreviewClick();
    case H::DelayedFilteringForPreviewClick: return DelayedFilteringForPreviewClick();
    case H::ZoomFilterForFullScreenClick: return ZoomFilterForFullScreenClick();
    case H::DelayedFilteringForFullScreenClick: return DelayedFilteringForFullScreenClick();
    case H::SmoothScrollForPreviewClick: return SmoothScrollForPreviewClick();
    case H::SmoothScrollForFullScreenClick: return SmoothScrollForFullScreenClick();
    case H::MouseInteractForPreviewChange: return MouseInteractForPreviewChange();
    case H::MouseInteractForFullScreenChange: return MouseInteractForFullScreenChange();
    case H::HotTrackForFileListAndFolderClick: return HotTrackForFileListAndFolderClick();
    case H::AutoExpandForFileListAndFolderClick: return AutoExpandForFileListAndFolderClick();
    case H::AnimateExpandForFileListAndFolderClick: return AnimateExpandForFileListAndFolderClick();
    case H::ExpandableFoldersForFileListAndFolderClick: return ExpandableFoldersForFileListAndFolderClick();
    case H::HotTrackForThumbviewClick: return HotTrackForThumbviewClick();
    case H::ResetStartupToClick: return ResetStartupToClick();
    case H::LastVisitedFolderClick: return LastVisitedFolderClick();
    case H::ShowRatingandColorLabelsClick: return ShowRatingandColorLabelsClick();
    case H::UseColorManagementSystemClick: return UseColorManagementSystemClick();
    case H::BackgroundColorColorChange: return BackgroundColorColorChange();
    case H::TextColorColorChange: return TextColorColorChange();
    case H::CompressedTextColorColorChange: return CompressedTextColorColorChange();
    case H::ExpandedMarkTextColorColorChange: return ExpandedMarkTextColorColorChange();
    case H::HighlightFillColorColorChange: return HighlightFillColorColorChange();
    case H::HighlightBorderColorColorChange: return HighlightBorderColorColorChange();
    case H::DropTargetFillColorColorChange: return DropTargetFillColorColorChange();
    case H::DropTargetBorderColorColorChange: return DropTargetBorderColorColorChange();
    case H::TreeLineColorColorChange: return TreeLineColorColorChange();
    case H::HotTrackColorColorChange: return HotTrackColorColorChange();
    case H::AlphaSelectRectDragClick: return AlphaSelectRectDragClick();
    case H::AlphaBlendSelectFillColorColorChange: return AlphaBlendSelectFillColorColorChange();
    case H::AlphaBlendSelectBorderColorColorChange: return AlphaBlendSelectBorderColorColorChange();
    case H::CopyTreeColorsToList: return CopyTreeColorsToList();
    case H::TreeLineModeClick: return TreeLineModeClick();
    case H::AutoScrollOnExpandClick: return AutoScrollOnExpandClick();
    case H::CenterScrollintoViewForFolderClick: return CenterScrollintoViewForFolderClick();
    case H::FontNameClick: return FontNameClick();
    case H::FolderNodeHeightEditChange: return FolderNodeHeightEditChange();
    case H::FileListNodeHeightEditChange: return FileListNodeHeightEditChange();
    case H::FolderDropdownNodeHeightEditChange: return FolderDropdownNodeHeightEditChange();
    case H::SetStyle:
      // The main window's SetStyle applies the style to its views and runs this dialog's part.
      if (OptionsHost().SetStyle) OptionsHost().SetStyle();
      return;
      return SetStyle();
    case H::ResetThumbnailStorage:
      effects_.ThumbnailManager.StorageFilename = QString::fromLatin1(kFreshThumbnailStorageName);
      SetCacheRepository(LocalSettingsFolder() + QStringLiteral("/Cache"));
      return Applied(handler);
  }
}

void TViewerOptions::Applied(THandler handler) {
  SyncOptionValues();
  emit OptionApplied(handler);
}

// ---- start-up and general ----

void TViewerOptions::SetImageInfoandMultipageViewDockable() {
  const TOptionsHost& host = OptionsHost();
  const int width = host.window ? host.window->width() : 0;
  const bool down = host.ExpandedViewDown && host.ExpandedViewDown();
  const bool info = host.ImageInfoChecked && host.ImageInfoChecked();
  const bool strip = host.MultipageViewChecked && host.MultipageViewChecked();
  switch (ImageInfoDockableState(width, ScreenPpi(this), StartInExpandedView->isChecked(), down, info, strip)) {
    case TDockableState::dsEnabled: ImageInfoandMultipageViewDockable->setEnabled(true); break;
    case TDockableState::dsDisabled: ImageInfoandMultipageViewDockable->setEnabled(false); break;
    case TDockableState::dsUntickedDisabled:
      ImageInfoandMultipageViewDockable->setChecked(false);
      ImageInfoandMultipageViewDockable->setEnabled(false);
      break;
  }
}

void TViewerOptions::StartinPreviewClick() { SetImageInfoandMultipageViewDockable(); }
void TViewerOptions::StartinThumbviewClick() { SetImageInfoandMultipageViewDockable(); }
void TViewerOptions::StartInExpandedViewClick() { ImageInfoandMultipageViewDockable->setEnabled(false); }
void TViewerOptions::LastVisitedFolderClick() { OkandSave->setEnabled(false); }
void TViewerOptions::ResetStartupToClick() { OkandSave->setEnabled(true); }

void TViewerOptions::OkandSaveClick() { emit MruSaveRequested(SettingsFolder() + QStringLiteral("/ViewerMRU.cfg")); }

void TViewerOptions::ShowRatingandColorLabelsClick() {
  const bool on = ShowRatingandColorLabels->isChecked();
  effects_.ShowRatingColorLabels = on;
  if (OptionsHost().SetShowRatingColorLabels) OptionsHost().SetShowRatingColorLabels(on);
  Applied(THandler::ShowRatingandColorLabelsClick);
}

void TViewerOptions::UseColorManagementSystemClick() {
  effects_.EnableCMS = UseColorManagementSystem->isChecked();
  imaging::EnableCMS = effects_.EnableCMS;
  Applied(THandler::UseColorManagementSystemClick);
}

// ---- file list and folder ----

void TViewerOptions::RootFolderClick() {
  const int index = RootFolder->currentIndex();
  if (index != 0 && index != 1) return;
  const int root = index == 0 ? rfDesktop : rfDrives;
  effects_.Tree.Root = effects_.List.Root = effects_.Thumbnails.Root = effects_.PathBox.Root = root;
  if (OptionsHost().DisableUpFolder) OptionsHost().DisableUpFolder();
  Applied(THandler::RootFolderClick);
}

void TViewerOptions::AnimateExpandForFileListAndFolderClick() {
  effects_.Tree.AnimatedToggle = effects_.List.AnimatedToggle = AnimateExpandForFileListAndFolder->isChecked();
  Applied(THandler::AnimateExpandForFileListAndFolderClick);
}

void TViewerOptions::AutoExpandForFileListAndFolderClick() {
  effects_.Tree.AutoExpand = effects_.List.AutoExpand = AutoExpandForFileListAndFolder->isChecked();
  Applied(THandler::AutoExpandForFileListAndFolderClick);
}

void TViewerOptions::AutoScrollOnExpandClick() {
  effects_.Tree.AutoScrollOnExpand = effects_.List.AutoScrollOnExpand = AutoScrollOnExpand->isChecked();
  Applied(THandler::AutoScrollOnExpandClick);
}

void TViewerOptions::HotTrackForFileListAndFolderClick() {
  effects_.Tree.HotTrack = effects_.List.HotTrack = HotTrackForFileListAndFolder->isChecked();
  Applied(THandler::HotTrackForFileListAndFolderClick);
}

void TViewerOptions::ExpandableFoldersForFileListAndFolderClick() {
  effects_.List.FoldersExpandable = ExpandableFoldersForFileListAndFolder->isChecked();
  Applied(THandler::ExpandableFoldersForFileListAndFolderClick);
}

void TViewerOptions::AutoFitColumnsForFileListClick() {
  // The list fits its columns itself; it listens for this on tab 0 with the box ticked.
  if (OptionsHost().CurrentTab && OptionsHost().CurrentTab() == 0 && AutoFitColumnsForFileList->isChecked())
    Applied(THandler::AutoFitColumnsForFileListClick);
}

void TViewerOptions::CenterScrollintoViewForFolderClick() {
  effects_.Tree.CenterScrollIntoView = CenterScrollintoViewForFolder->isChecked();
  Applied(THandler::CenterScrollintoViewForFolderClick);
}

void TViewerOptions::FolderObjectClick() {
  effects_.List.Folders = effects_.Thumbnails.Folders = FolderObject->isChecked();
  Applied(THandler::FolderObjectClick);
}

void TViewerOptions::NonFolderObjectClick() {
  effects_.List.NonFolders = effects_.Thumbnails.NonFolders = NonFolderObject->isChecked();
  Applied(THandler::NonFolderObjectClick);
}

void TViewerOptions::HiddenObjectClick() {
  effects_.List.Hidden = effects_.Thumbnails.Hidden = HiddenObject->isChecked();
  Applied(THandler::HiddenObjectClick);
}

void TViewerOptions::TreeLineModeClick() {
  const int index = TreeLineMode->ItemIndex();
  if (index == 0) effects_.Tree.LineModeBands = false;
  if (index == 1) effects_.Tree.LineModeBands = true;
  Applied(THandler::TreeLineModeClick);
}

void TViewerOptions::SaveMappedDrivePathsClick() {
  effects_.Mru.SaveMappedDrivePaths = effects_.History.SaveMappedDrivePaths = SaveMappedDrivePaths->isChecked();
  Applied(THandler::SaveMappedDrivePathsClick);
}

void TViewerOptions::SaveNetworkPathsClick() {
  effects_.Mru.SaveNetworkPaths = effects_.History.SaveNetworkPaths = SaveNetworkPaths->isChecked();
  Applied(THandler::SaveNetworkPathsClick);
}

void TViewerOptions::SaveRemovableDrivePathsClick() {
  effects_.Mru.SaveRemovableDrivePaths = effects_.History.SaveRemovableDrivePaths = SaveRemovableDrivePaths->isChecked();
  Applied(THandler::SaveRemovableDrivePathsClick);
}

// ---- font ----

void TViewerOptions::FolderNodeHeightEditChange() {
  effects_.Tree.DefaultNodeHeight = FolderNodeHeightEdit->value();
  Applied(THandler::FolderNodeHeightEditChange);
}

void TViewerOptions::FileListNodeHeightEditChange() {
  effects_.List.DefaultNodeHeight = FileListNodeHeightEdit->value();
  Applied(THandler::FileListNodeHeightEditChange);
}

void TViewerOptions::FolderDropdownNodeHeightEditChange() {
  effects_.PathBox.DropDownNodeHeight = FolderDropdownNodeHeightEdit->value();
  Applied(THandler::FolderDropdownNodeHeightEditChange);
}

void TViewerOptions::FontNameClick() {
  const QString name = FontName->Caption();
  bool ok = false;
  const int size = FontSize->text().trimmed().toInt(&ok);
  // A size label that is not a number keeps the views' sizes.
  for (TShellViewState* v : {&effects_.Tree, &effects_.List}) {
    v->FontName = name;
    if (ok) v->FontSize = size;
  }
  effects_.Thumbnails.FontName = effects_.Thumbnails.HeaderFontName = effects_.PathBox.FontName = name;
  if (ok) effects_.Thumbnails.FontSize = effects_.Thumbnails.HeaderFontSize = effects_.PathBox.FontSize = size;
  Applied(THandler::FontNameClick);
}

void TViewerOptions::SelectFontButtonClick() {
  QFont current(FontName->Caption());
  if (const int size = FontSize->text().toInt(); size > 0) current.setPointSize(size);
  const std::optional<QFont> chosen = TheFontChooser()(this, current);
  if (!chosen) return;
  FontName->SetCaption(chosen->family());
  FontSize->setText(QString::number(chosen->pointSize()));
  FontNameClick();
}

void TViewerOptions::DefaultFontButtonClick() {
  FontName->SetCaption(QStringLiteral("Segoe UI"));
  FontSize->setText(QStringLiteral("9"));
  FontNameClick();
}

// ---- thumbnails ----

void TViewerOptions::HideCaptionsClick() {
  effects_.ThumbnailManager.HideCaption = HideCaptions->isChecked();
  Applied(THandler::HideCaptionsClick);
}

void TViewerOptions::ShowDetailedHintClick() {
  effects_.Thumbnails.ShowHint = true;
  effects_.Thumbnails.QueryInfoHints = ShowDetailedHint->isChecked();
  Applied(THandler::ShowDetailedHintClick);
}

void TViewerOptions::HotTrackForThumbviewClick() {
  effects_.Thumbnails.HotTrack = HotTrackForThumbview->isChecked();
  Applied(THandler::HotTrackForThumbviewClick);
}

void TViewerOptions::AlwaysShowHeaderClick() {
  effects_.Thumbnails.HeaderShowInAllViews = AlwaysShowHeader->isChecked();
  Applied(THandler::AlwaysShowHeaderClick);
}

void TViewerOptions::UseShellExtractionClick() {
  effects_.ThumbnailManager.UseShellExtraction = effects_.ThumbnailManager.UseFoldersShellExtraction =
      UseShellExtraction->isChecked();
  Applied(THandler::UseShellExtractionClick);
}

void TViewerOptions::UseSubsamplingClick() {
  effects_.ThumbnailManager.UseSubsampling = UseSubsampling->isChecked();
  Applied(THandler::UseSubsamplingClick);
}

void TViewerOptions::UseStretchClick() {
  effects_.ThumbnailManager.Stretch = UseStretch->isChecked();
  Applied(THandler::UseStretchClick);
}

void TViewerOptions::UseExifExtractionClick() {
  effects_.ThumbnailManager.UseExifThumbnail = UseExifExtraction->isChecked();
  Applied(THandler::UseExifExtractionClick);
}

void TViewerOptions::UseExifOrientationClick() {
  effects_.ThumbnailManager.UseExifOrientation = UseExifOrientation->isChecked();
  Applied(THandler::UseExifOrientationClick);
}

void TViewerOptions::LoadAllThumbnailsAtOnceClick() {
  effects_.ThumbnailManager.LoadAllAtOnce = LoadAllThumbnailsAtOnce->isChecked();
  Applied(THandler::LoadAllThumbnailsAtOnceClick);
}

void TViewerOptions::ShowHintAtMouse(QWidget* control, const QString& hint) {
  control->setToolTip(hint);
  if (isVisible()) QToolTip::showText(QCursor::pos(), hint, control);
}

void TViewerOptions::ThumbWidthChange() {
  TThumbnailListState& t = effects_.Thumbnails;
  if (t.CellWidth != 10 * ThumbWidth->value()) t.CellWidth = 10 * ThumbWidth->value();
  ShowHintAtMouse(ThumbWidth, QString::number(t.CellWidth));
  SetThumbSizeCaption(ThumbWidth->toolTip() + QStringLiteral(" X ") + ThumbHeight->toolTip());
  Applied(THandler::ThumbWidthChange);
}

void TViewerOptions::ThumbHeightChange() {
  TThumbnailListState& t = effects_.Thumbnails;
  if (t.CellHeight != 10 * ThumbHeight->value()) t.CellHeight = 10 * ThumbHeight->value();
  ShowHintAtMouse(ThumbHeight, QString::number(t.CellHeight));
  SetThumbSizeCaption(ThumbWidth->toolTip() + QStringLiteral(" X ") + ThumbHeight->toolTip());
  Applied(THandler::ThumbHeightChange);
}

void TViewerOptions::ThumbBorderSizeChange() {
  TThumbnailListState& t = effects_.Thumbnails;
  if (t.Border != ThumbBorderSize->value()) t.Border = ThumbBorderSize->value();
  ShowHintAtMouse(ThumbBorderSize, QString::number(t.Border));
  Applied(THandler::ThumbBorderSizeChange);
}

// ---- thumbnail cache ----

void TViewerOptions::AttachThumbnailEngine(ThumbnailEngine* engine) {
  engine_ = engine;
  ApplyCacheToEngine();
}

void TViewerOptions::ApplyCacheToEngine() {
  if (!engine_) return;
  const TThumbnailManagerState& m = effects_.ThumbnailManager;
  if (!m.StorageRepositoryFolder.isEmpty()) engine_->setDiskCacheFolder(m.StorageRepositoryFolder);
  engine_->setStorageFileName(m.StorageFilename);
  engine_->setDiskCacheLoad(m.AutoLoad);
  engine_->setDiskCacheSave(m.AutoSave);
  engine_->setDiskCacheCompressed(m.StorageCompressed);
}

void TViewerOptions::SetCacheRepository(const QString& folder) {
  effects_.ThumbnailManager.StorageRepositoryFolder = folder;
  ApplyCacheToEngine();
}

void TViewerOptions::LoadTheThumbnailCacheClick() {
  effects_.ThumbnailManager.AutoLoad = LoadTheThumbnailCache->isChecked();
  ApplyCacheToEngine();
  Applied(THandler::LoadTheThumbnailCacheClick);
}

void TViewerOptions::SaveTheThumbnailCacheClick() {
  effects_.ThumbnailManager.AutoSave = SaveTheThumbnailCache->isChecked();
  ApplyCacheToEngine();
  Applied(THandler::SaveTheThumbnailCacheClick);
}

void TViewerOptions::CompressedClick() {
  effects_.ThumbnailManager.StorageCompressed = Compressed->isChecked();
  ApplyCacheToEngine();
  Applied(THandler::CompressedClick);
}

void TViewerOptions::CacheFileNameChange() {
  effects_.ThumbnailManager.StorageFilename = CacheFileName->text();
  ApplyCacheToEngine();
  Applied(THandler::CacheFileNameChange);
}

void TViewerOptions::CentralFolderClick() {
  const bool custom = CustomFolder->isChecked();
  CustomFolderPanel->setVisible(custom);
  ClearCacheButton->setEnabled(true);
  effects_.ThumbnailManager.RepositoryStorage = true;
  if (!custom)
    SetCacheRepository(LocalSettingsFolder() + QStringLiteral("/Cache"));
  else if (!CustomFolderCache->text().isEmpty())
    CustomFolderCacheChange();
  Applied(THandler::CentralFolderClick);
}

void TViewerOptions::CustomFolderCacheChange() {
  SetCacheRepository(CacheRepositoryFolder(true, CustomFolderCache->text()));
  Applied(THandler::CustomFolderCacheChange);
}

void TViewerOptions::BrowseButtonClick() {
  const QString folder = TheFolderChooser()(this, CustomFolderCache->text());
  if (folder.isEmpty()) return;
  CustomFolderCache->setText(folder);  // its change event applies it
}

void TViewerOptions::CacheOnOffClick() {
  const auto [load, save] = korvana::viewer::CacheOnOff(LoadTheThumbnailCache->isChecked(), SaveTheThumbnailCache->isChecked());
  LoadTheThumbnailCache->setChecked(load);
  SaveTheThumbnailCache->setChecked(save);
  LoadTheThumbnailCacheClick();
  SaveTheThumbnailCacheClick();
}

void TViewerOptions::ClearCacheButtonClick() {
  TThumbnailManagerState& m = effects_.ThumbnailManager;
  if (CentralFolder->isChecked())
    SetCacheRepository(LocalSettingsFolder() + QStringLiteral("/Cache"));
  else
    m.StorageFilename = CacheFileName->text();
  // Only the cache's own album files go, under every storage name the Viewer gives them (the current
  // one, the field's and the first-run one); the folder itself and anything else in it stay.
  QStringList names{m.StorageFilename, CacheFileName->text(), QString::fromLatin1(kFreshThumbnailStorageName)};
  names.removeDuplicates();
  const QString folder = CacheRepositoryFolder(CustomFolder->isChecked(), CustomFolderCache->text());
  auto clear = [&](ThumbnailEngine& engine) {
    engine.setDiskCacheFolder(folder);
    for (const QString& name : names) {
      if (name.isEmpty()) continue;
      engine.setStorageFileName(name);
      engine.clearDiskCache();
    }
  };
  if (engine_) {
    clear(*engine_);
    ApplyCacheToEngine();
  } else {
    ThumbnailEngine scratch;
    clear(scratch);
  }
  ClearCacheButton->setEnabled(false);
  Applied(CentralFolder->isChecked() ? THandler::ApplyCacheRepositoryFolder : THandler::CacheFileNameChange);
}

// ---- colours ----

void TViewerOptions::CopyTreeColorsToList() {
  effects_.List.Colors = effects_.Tree.Colors;
  Applied(THandler::CopyTreeColorsToList);
}

void TViewerOptions::BackgroundColorColorChange() {
  const TColor c = BackgroundColor->SelectedColor();
  effects_.Tree.Color = effects_.List.Color = effects_.Thumbnails.Color = c;
  Applied(THandler::BackgroundColorColorChange);
}

void TViewerOptions::TextColorColorChange() {
  const TColor c = TextColor->SelectedColor();
  for (TShellViewState* v : {&effects_.Tree, &effects_.List}) v->FolderTextColor = v->FileTextColor = c;
  effects_.Thumbnails.FontColor = c;
  Applied(THandler::TextColorColorChange);
}

void TViewerOptions::CompressedTextColorColorChange() {
  const TColor c = CompressedTextColor->SelectedColor();
  effects_.Tree.CompressedTextColor = effects_.List.CompressedTextColor = c;
  effects_.Thumbnails.CompressedFileColor = c;
  Applied(THandler::CompressedTextColorColorChange);
}

void TViewerOptions::ExpandedMarkTextColorColorChange() {
  effects_.Tree.FontColor = effects_.List.FontColor = ExpandedMarkTextColor->SelectedColor();
  Applied(THandler::ExpandedMarkTextColorColorChange);
}

void TViewerOptions::HighlightFillColorColorChange() {
  effects_.Tree.Colors.FocusedSelectionColor = effects_.Thumbnails.SelectionColor = HighlightFillColor->SelectedColor();
  Applied(THandler::HighlightFillColorColorChange);
  CopyTreeColorsToList();
}

void TViewerOptions::HighlightBorderColorColorChange() {
  effects_.Tree.Colors.FocusedSelectionBorderColor = HighlightBorderColor->SelectedColor();
  Applied(THandler::HighlightBorderColorColorChange);
  CopyTreeColorsToList();
}

void TViewerOptions::DropTargetFillColorColorChange() {
  effects_.Tree.Colors.DropTargetColor = effects_.Thumbnails.InsertMarkColor = DropTargetFillColor->SelectedColor();
  Applied(THandler::DropTargetFillColorColorChange);
  CopyTreeColorsToList();
}

void TViewerOptions::DropTargetBorderColorColorChange() {
  effects_.Tree.Colors.DropTargetBorderColor = DropTargetBorderColor->SelectedColor();
  Applied(THandler::DropTargetBorderColorColorChange);
  CopyTreeColorsToList();
}

void TViewerOptions::AlphaSelectRectDragClick() {
  const bool on = AlphaSelectRectDrag->isChecked();
  effects_.Tree.BlendedSelectionRect = effects_.List.BlendedSelectionRect = on;
  effects_.Thumbnails.AlphaBlendSelRect = on;
  Applied(THandler::AlphaSelectRectDragClick);
}

void TViewerOptions::AlphaBlendSelectFillColorColorChange() {
  effects_.Tree.Colors.SelectionRectangleBlendColor = effects_.Thumbnails.BlendColorSelRect =
      AlphaBlendSelectFillColor->SelectedColor();
  Applied(THandler::AlphaBlendSelectFillColorColorChange);
  CopyTreeColorsToList();
}

void TViewerOptions::AlphaBlendSelectBorderColorColorChange() {
  effects_.Tree.Colors.SelectionRectangleBorderColor = effects_.Thumbnails.BorderColorSelRect =
      AlphaBlendSelectBorderColor->SelectedColor();
  Applied(THandler::AlphaBlendSelectBorderColorColorChange);
  CopyTreeColorsToList();
}

void TViewerOptions::TreeLineColorColorChange() {
  effects_.Tree.Colors.TreeLineColor = TreeLineColor->SelectedColor();
  Applied(THandler::TreeLineColorColorChange);
  CopyTreeColorsToList();
}

void TViewerOptions::HotTrackColorColorChange() {
  effects_.Tree.Colors.HotColor = effects_.Thumbnails.HotTrackColor = HotTrackColor->SelectedColor();
  Applied(THandler::HotTrackColorColorChange);
  CopyTreeColorsToList();
}

void TViewerOptions::PreviewBackgroundColorColorChange() {
  effects_.Preview.Background = PreviewBackgroundColor->SelectedColor();
  Applied(THandler::PreviewBackgroundColorColorChange);
}

void TViewerOptions::FullScreenBackgroundColorColorChange() {
  effects_.FullSize.Background = FullScreenBackgroundColor->SelectedColor();
  Applied(THandler::FullScreenBackgroundColorColorChange);
}

void TViewerOptions::DefaultColorsClick() {
  // The buttons take their default colours; the views take them as the steps below say.
  for (const auto& [control, colour] : DefaultColorButtons()) {
    auto* button = findChild<TColorButton*>(control);
    QSignalBlocker block(button);
    button->SetSelectedColor(StringToColor(colour));
  }
  TShellViewState& tree = effects_.Tree;
  tree.Color = effects_.List.Color = effects_.Thumbnails.Color = clWindow;
  effects_.Preview.Background = PreviewBackgroundColor->SelectedColor();
  effects_.FullSize.Background = FullScreenBackgroundColor->SelectedColor();
  tree.Colors.FocusedSelectionColor = tree.Colors.FocusedSelectionBorderColor = clHighlight;
  tree.Colors.DropTargetColor = tree.Colors.DropTargetBorderColor = clHighlight;
  tree.Colors.SelectionRectangleBlendColor = tree.Colors.SelectionRectangleBorderColor = clHighlight;
  {
    QSignalBlocker block(AlphaSelectRectDrag);
    AlphaSelectRectDrag->setChecked(false);
  }
  AlphaSelectRectDragClick();
  tree.Colors.TreeLineColor = clBtnShadow;
  tree.Colors.HotColor = clWindowText;
  CopyTreeColorsToList();
  for (TShellViewState* v : {&effects_.Tree, &effects_.List}) {
    v->FolderTextColor = v->FileTextColor = clBlack;
    v->CompressedTextColor = clBlue;
    v->FontColor = clWindowText;
  }
  TThumbnailListState& t = effects_.Thumbnails;
  t.SelectionColor = HighlightFillColor->SelectedColor();
  t.BlendColorSelRect = AlphaBlendSelectFillColor->SelectedColor();
  t.BorderColorSelRect = AlphaBlendSelectBorderColor->SelectedColor();
  t.FontColor = TextColor->SelectedColor();
  t.CompressedFileColor = CompressedTextColor->SelectedColor();
  t.InsertMarkColor = DropTargetFillColor->SelectedColor();
  t.HotTrackColor = HotTrackColor->SelectedColor();
  Applied(THandler::BackgroundColorColorChange);
  Applied(THandler::PreviewBackgroundColorColorChange);
  Applied(THandler::FullScreenBackgroundColorColorChange);
}

// ---- preview and full-size view ----

void TViewerOptions::ZoomFilterForPreviewClick() {
  effects_.Preview.ZoomFilter = ZoomFilterForPreview->currentIndex();
  Applied(THandler::ZoomFilterForPreviewClick);
}

void TViewerOptions::ZoomFilterForFullScreenClick() {
  effects_.FullSize.ZoomFilter = ZoomFilterForFullScreen->currentIndex();
  Applied(THandler::ZoomFilterForFullScreenClick);
}

void TViewerOptions::DelayedFilteringForPreviewClick() {
  effects_.Preview.DelayZoomFilter = DelayedFilteringForPreview->isChecked();
  Applied(THandler::DelayedFilteringForPreviewClick);
}

void TViewerOptions::DelayedFilteringForFullScreenClick() {
  effects_.FullSize.DelayZoomFilter = DelayedFilteringForFullScreen->isChecked();
  Applied(THandler::DelayedFilteringForFullScreenClick);
}

namespace {
void ApplySmoothScroll(TImageViewState& view, bool on) {
  view.MovingScroll = on;
  view.SmoothScrollStep = on ? 10 : 0;
}

void ApplyMouseInteract(TImageViewState& view, int index) {
  if (index == 0 || index == 1) {
    view.SelectZoom = false;
    view.Scroll = true;
  } else if (index == 2) {
    view.Scroll = false;
    view.SelectZoom = true;
    ++view.SelectionClears;
  }
}
}  // namespace

void TViewerOptions::SmoothScrollForPreviewClick() {
  ApplySmoothScroll(effects_.Preview, SmoothScrollForPreview->isChecked());
  Applied(THandler::SmoothScrollForPreviewClick);
}

void TViewerOptions::SmoothScrollForFullScreenClick() {
  ApplySmoothScroll(effects_.FullSize, SmoothScrollForFullScreen->isChecked());
  Applied(THandler::SmoothScrollForFullScreenClick);
}

void TViewerOptions::MouseInteractForPreviewChange() {
  ApplyMouseInteract(effects_.Preview, MouseInteractForPreview->currentIndex());
  Applied(THandler::MouseInteractForPreviewChange);
}

void TViewerOptions::MouseInteractForFullScreenChange() {
  ApplyMouseInteract(effects_.FullSize, MouseInteractForFullScreen->currentIndex());
  Applied(THandler::MouseInteractForFullScreenChange);
}

void TViewerOptions::ShrinkToFitClick() {
  if (ShrinkToFit->isChecked()) effects_.FullSizeMode = TFullSizeMode::fmShrinkToFit;
  if (OriginalSize->isChecked()) effects_.FullSizeMode = TFullSizeMode::fmOriginalSize;
  effects_.FullSizeFullScreen = FullScreenView->isChecked();
  Applied(THandler::ShrinkToFitClick);
}

// ---- style, defaults ----

void TViewerOptions::StyleComboBoxChange() {
  const MessageButton answer = ShowMessage(this, QStringLiteral("\n\rViewer restart required, close Viewer now?"),
                                           MessageKind::Confirmation, ButtonOK | ButtonCancel, ButtonOK);
  if (answer != ButtonOK) return;  // the new index is stored with the next write
  close();
  if (OptionsHost().Exit) OptionsHost().Exit();
}

void TViewerOptions::DefaultSettings1Click() {
  ResetOptionsToDefaults();
  DefaultColorsClick();
  DefaultSettings1->setEnabled(false);
  DefaultFontButtonClick();
}

}  // namespace korvana::viewer
