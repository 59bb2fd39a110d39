#include "viewer/options/store/OptionStore.h"

#include <QDir>

#include "platform/color/ColorCodec.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/sys/MulDiv.h"
#include "platform/sys/SpecialFolders.h"

namespace korvana::viewer {
namespace {

using K = TOptionKind;
using H = THandler;

bool IsInteger(TOptionKind kind) {
  return kind == K::okItemIndex || kind == K::okPosition || kind == K::okValue;
}

bool IsBoolean(TOptionKind kind) { return kind == K::okChecked || kind == K::okItemEnabled; }

const TOptionDef& Row(int number) { return ViewerOptionTable()[size_t(number - 1)]; }

int IntOf(const TOptionControls& controls, int number) { return controls.OptionValue(Row(number)).toInt(); }

void Set(TOptionControls& controls, int number, const QString& value) { controls.SetOptionValue(Row(number), value); }
void Set(TOptionControls& controls, int number, int value) { Set(controls, number, QString::number(value)); }
void Set(TOptionControls& controls, int number, bool value) {
  Set(controls, number, TIniFileStorage::BoolText(value));
}

// Row numbers the rules name.
enum : int {
  kLoadAll = 4, kSubsampling, kShellExtraction, kStretch, kExifExtraction, kExifOrientation, kCompressed,
  kThumbWidth, kThumbHeight, kThumbBorder,
  kRootFolder = 33,
  kZoomPreview = 37, kDelayedPreview, kZoomFullScreen, kDelayedFullScreen,
  kMouseWheelPreview = 43, kMouseWheelFullScreen, kMouseInteractPreview, kMouseInteractFullScreen,
  kJpegPreview = 73, kJpegFullScreen,
  kQuickZoomPreview = 77, kQuickZoomFullScreen,
  kFontSize = 108, kFolderNodeHeight, kFileListNodeHeight, kDropdownNodeHeight,
  kStyle = 132,
};

}  // namespace

std::optional<QString> ParseOptionText(TOptionKind kind, const QString& stored) {
  if (IsBoolean(kind)) {
    const std::optional<bool> b = TIniFileStorage::ParseBool(stored);
    if (!b) return std::nullopt;
    return TIniFileStorage::BoolText(*b);
  }
  if (IsInteger(kind)) {
    const QString t = stored.trimmed();
    if (t.isEmpty()) return QStringLiteral("0");
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return QString::number(n);
  }
  if (kind == K::okSelectedColor) {
    bool ok = false;
    const TColor c = StringToColor(stored, &ok);
    if (!ok) return std::nullopt;
    return ColorToString(c);
  }
  return stored;
}

TReadResult ReadOptions(const TIniFileStorage& storage, const QString& basePath, TOptionControls& controls) {
  TReadResult result;
  controls.SetThumbnailStorageFileName(QString::fromLatin1(kFreshThumbnailStorageName));
  controls.ActivateFirstPage();
  for (const TOptionDef& def : ViewerOptionTable()) {
    const IniPath path = SplitIniPath(JoinIniPath(basePath, def.key), basePath);
    const QString before = controls.OptionValue(def);
    if (storage.ValueExists(path.section, path.key)) {
      ++result.found;
      const std::optional<QString> value = ParseOptionText(def.kind, storage.ReadString(path.section, path.key));
      if (value)
        controls.SetOptionValue(def, *value);
      else
        result.skipped << def.key;
    }
    if (def.apply == TApply::apHandler ||
        (def.apply == TApply::apOnChange && controls.OptionValue(def) != before))
      controls.RunHandler(def.handler);
    for (THandler h : def.after)
      if (h != H::hNone) controls.RunHandler(h);
  }
  return result;
}

bool WriteOptions(TIniFileStorage& storage, const QString& basePath, const TOptionControls& controls) {
  bool ok = true;
  for (const TOptionDef& def : ViewerOptionTable()) {
    const IniPath path = SplitIniPath(JoinIniPath(basePath, def.key), basePath);
    if (!storage.WriteString(path.section, path.key, controls.OptionValue(def))) ok = false;
  }
  return ok;
}

void FillInEmptyChoices(TOptionControls& controls) {
  if (IntOf(controls, kZoomPreview) == -1 || IntOf(controls, kZoomFullScreen) == -1) {
    Set(controls, kZoomPreview, 9);
    Set(controls, kZoomFullScreen, 9);
    Set(controls, kDelayedPreview, true);
    Set(controls, kDelayedFullScreen, true);
    controls.RunHandler(H::ZoomFilterForPreviewClick);
    controls.RunHandler(H::DelayedFilteringForPreviewClick);
    controls.RunHandler(H::ZoomFilterForFullScreenClick);
    controls.RunHandler(H::DelayedFilteringForFullScreenClick);
  }
  if (IntOf(controls, kQuickZoomPreview) == -1 || IntOf(controls, kQuickZoomFullScreen) == -1) {
    Set(controls, kQuickZoomPreview, 9);
    Set(controls, kQuickZoomFullScreen, 9);
  }
  for (int n : {kJpegPreview, kJpegFullScreen, kMouseWheelPreview, kMouseWheelFullScreen, kMouseInteractPreview,
                kMouseInteractFullScreen})
    if (IntOf(controls, n) == -1) Set(controls, n, 0);
}

void ApplyFreshStart(TOptionControls& controls, const TFreshValues& fresh) {
  controls.RunHandler(H::ResetThumbnailStorage);
  controls.ActivateFirstPage();
  Set(controls, kLoadAll, fresh.loadAllAtOnce);
  Set(controls, kSubsampling, fresh.useSubsampling);
  Set(controls, kShellExtraction, fresh.useShellExtraction);
  Set(controls, kStretch, fresh.stretch);
  Set(controls, kCompressed, fresh.storageCompressed);
  Set(controls, kExifExtraction, fresh.useExifThumbnail);
  Set(controls, kExifOrientation, fresh.useExifOrientation);
  Set(controls, kThumbWidth, fresh.cellWidth / 10);
  Set(controls, kThumbHeight, fresh.cellHeight / 10);
  Set(controls, kThumbBorder, fresh.border);
  Set(controls, kRootFolder, 0);
  controls.RunHandler(H::RootFolderClick);
  Set(controls, kZoomPreview, 9);
  Set(controls, kZoomFullScreen, 9);
  Set(controls, kDelayedPreview, true);
  Set(controls, kDelayedFullScreen, true);
  Set(controls, kJpegPreview, 0);
  Set(controls, kJpegFullScreen, 0);
  Set(controls, kFolderNodeHeight, fresh.folderNodeHeight);
  Set(controls, kFileListNodeHeight, fresh.fileListNodeHeight);
  Set(controls, kDropdownNodeHeight, fresh.dropdownNodeHeight);
  Set(controls, kFontSize, QString::number(fresh.fontSize));
  Set(controls, kStyle, 0);
}

const std::vector<TDefaultStep>& DefaultSteps() {
  static const std::vector<TDefaultStep> steps = [] {
    std::vector<TDefaultStep> s;
    auto key = [&](const char* k, const char* value, THandler always = H::hNone) {
      const TOptionDef* d = FindOptionByKey(QString::fromLatin1(k));
      Q_ASSERT(d);
      s.push_back({d->number, QString::fromLatin1(value), always});
    };
    auto run = [&](THandler h) { s.push_back({0, QString(), h}); };
    // 1. the thumbnail cache
    key("LoadTheThumbnailCache_Checked", "FALSE");
    key("SaveTheThumbnailCache_Checked", "FALSE");
    key("Compressed_Checked", "FALSE");
    run(H::ResetThumbnailStorage);
    key("CentralFolder_Checked", "TRUE");
    key("CustomFolder_Checked", "FALSE");
    // 2. thumbnail making
    key("ShowDetailedHint_Checked", "FALSE");
    key("LoadAllThumbnailsAtOnce_Checked", "TRUE");
    key("UseSubsampling_Checked", "TRUE");
    key("UseShellExtraction_Checked", "FALSE");
    key("UseStretch_Checked", "FALSE", H::UseStretchClick);
    key("UseExifExtraction_Checked", "TRUE", H::UseExifExtractionClick);
    key("UseExifOrientation_Checked", "TRUE", H::UseExifOrientationClick);
    key("Compressed_Checked", "FALSE");
    // 3. thumbnail sizes (120 pixels each)
    key("ThumbWidth_Position", "12");
    key("ThumbHeight_Position", "12");
    key("ThumbBorderSize_Position", "4");
    // 4.
    key("AutoFitColumnsForFileList_Checked", "FALSE");
    key("LaunchAsMaxiMized_Checked", "TRUE");
    key("ShrinkToFit_Checked", "TRUE");
    key("OriginalSize_Checked", "FALSE");
    key("FullScreenView_Checked", "FALSE");
    key("FullScreenBackgroundColor_SelectedColor", "clBtnFace");
    key("PreviewBackgroundColor_SelectedColor", "clBtnFace");
    // 5.
    key("FolderObject_Checked", "TRUE");
    key("NonFolderObject_Checked", "TRUE");
    key("HiddenObject_Checked", "TRUE");
    key("StartinPreview_Checked", "TRUE");
    key("StartinThumbview_Checked", "FALSE");
    key("StartinExpandedView_Checked", "FALSE");
    key("RootFolder_ItemIndex", "0", H::RootFolderClick);
    key("SaveMappedDrivePaths_Checked", "FALSE", H::SaveMappedDrivePathsClick);
    key("SaveNetworkPaths_Checked", "FALSE", H::SaveNetworkPathsClick);
    key("SaveRemovableDrivePaths_Checked", "FALSE", H::SaveRemovableDrivePathsClick);
    // 6. node heights
    key("FolderNodeHeightEdit_Value", "17");
    key("FileListNodeHeightEdit_Value", "21");
    key("FolderDropdownNodeHeightEdit_Value", "21");
    // 7. preview and full-size view
    key("ZoomFilterForPreview_ItemIndex", "9", H::ZoomFilterForPreviewClick);
    key("ZoomFilterForFullScreen_ItemIndex", "9", H::ZoomFilterForFullScreenClick);
    key("DelayedFilteringForPreview_Checked", "TRUE", H::DelayedFilteringForPreviewClick);
    key("DelayedFilteringForFullScreen_Checked", "TRUE", H::DelayedFilteringForFullScreenClick);
    key("SmoothScrollForPreview_Checked", "FALSE", H::SmoothScrollForPreviewClick);
    key("SmoothScrollForFullScreen_Checked", "FALSE", H::SmoothScrollForFullScreenClick);
    key("RotatebyEXIFOrientationForPreview_Checked", "FALSE");
    key("RotatebyEXIFOrientationForFullScreen_Checked", "FALSE");
    key("JpegScaleForPreview_ItemIndex", "0");
    key("JpegScaleForFullScreen_ItemIndex", "0");
    key("AutoFitSmallImagesForPreview_Checked", "FALSE");
    key("AutoFitSmallImagesForFullScreen_Checked", "FALSE");
    key("QuickZoomLevelForPreview_ItemIndex", "9");
    key("QuickZoomLevelForFullScreen_ItemIndex", "9");
    key("CenterImagewithQuickZoomForPreview_Checked", "FALSE");
    key("CenterImagewithQuickZoomForFullScreen_Checked", "FALSE");
    key("MouseWheelForPreview_ItemIndex", "0");
    key("MouseWheelForFullScreen_ItemIndex", "0");
    key("MouseInteractForPreview_ItemIndex", "0");
    key("MouseInteractForFullScreen_ItemIndex", "0");
    // 8. folder and list views
    key("HotTrackForFileListAndFolder_Checked", "FALSE");
    key("AutoExpandForFileListAndFolder_Checked", "FALSE");
    key("AnimateExpandForFileListAndFolder_Checked", "FALSE");
    key("ExpandableFoldersForFileListAndFolder_Checked", "TRUE");
    key("HotTrackForThumbview_Checked", "FALSE");
    key("AlwaysShowHeader_Checked", "FALSE");
    key("TreeLineMode_ItemIndex", "1", H::TreeLineModeClick);
    key("AutoScrollOnExpand_Checked", "FALSE", H::AutoScrollOnExpandClick);
    key("CenterScrollintoViewForFolder_Checked", "TRUE", H::CenterScrollintoViewForFolderClick);
    // 9. start-up and general; the style index takes effect at the next start
    key("RememberPreviewThumbviewSize_Checked", "TRUE");
    key("ImageInfoandMultipageViewDockable_Checked", "FALSE");
    key("ShowRatingandColorLabels_Checked", "FALSE");
    key("UseColorManagementSystem_Checked", "FALSE");
    key("MainWindowWhenStartingWithImage_Checked", "TRUE");
    key("FullScreenandExitViewerWhenStartingWithImage_Checked", "FALSE");
    key("StyleComboBox_ItemIndex", "0");
    return s;
  }();
  return steps;
}

bool ResetLeavesAlone(int number) {
  const TOptionDef* d = OptionAt(number);
  if (!d) return false;
  return d->control == QLatin1String("HideCaptions") || d->page == TOptionPage::pgAssociation ||
         d->control == QLatin1String("ResetStartupTo") || d->control == QLatin1String("LastVisitedFolder") ||
         d->control == QLatin1String("CustomFolderCache") || d->page == TOptionPage::pgMainWindow;
}

void ResetOptionsToDefaults(TOptionControls& controls) {
  for (const TDefaultStep& step : DefaultSteps()) {
    if (step.number == 0) {
      controls.RunHandler(step.always);
      continue;
    }
    const TOptionDef& def = Row(step.number);
    const QString before = controls.OptionValue(def);
    controls.SetOptionValue(def, step.value);
    if (step.always != H::hNone)
      controls.RunHandler(step.always);
    else if (def.handler != H::hNone && controls.OptionValue(def) != before)
      controls.RunHandler(def.handler);
  }
}

const std::vector<std::pair<QString, QString>>& DefaultColorButtons() {
  static const std::vector<std::pair<QString, QString>> buttons = {
      {"BackgroundColor", "clWindow"},
      {"PreviewBackgroundColor", "clBtnFace"},
      {"FullScreenBackgroundColor", "clBtnFace"},
      {"HighlightFillColor", "clHighlight"},
      {"HighlightBorderColor", "clHighlight"},
      {"DropTargetFillColor", "clHighlight"},
      {"DropTargetBorderColor", "clHighlight"},
      {"AlphaBlendSelectFillColor", "clHighlight"},
      {"AlphaBlendSelectBorderColor", "clHighlight"},
      {"TreeLineColor", "clBtnShadow"},
      {"HotTrackColor", "clWindowText"},
      {"TextColor", "clBlack"},
      {"CompressedTextColor", "clBlue"},
      {"ExpandedMarkTextColor", "clBlack"},
  };
  return buttons;
}

QString CacheRepositoryFolder(bool customChosen, const QString& customText) {
  if (customChosen && !customText.trimmed().isEmpty() && QDir::isAbsolutePath(customText))
    return customText.endsWith(QLatin1Char('/')) ? customText : customText + QLatin1Char('/');
  return LocalSettingsFolder() + QStringLiteral("/Cache");
}

std::pair<bool, bool> CacheOnOff(bool load, bool save) {
  if (load || save) return {false, false};
  return {true, true};
}

TDockableState ImageInfoDockableState(int mainWindowWidth, int ppi, bool expandedViewChosen,
                                      bool expandedViewButtonDown, bool imageInfoChecked,
                                      bool multipageViewChecked) {
  const int limit = MulDiv(1280, ppi, 96);
  if (mainWindowWidth < limit) return TDockableState::dsUntickedDisabled;
  if (expandedViewChosen || expandedViewButtonDown || imageInfoChecked || multipageViewChecked)
    return TDockableState::dsDisabled;
  return TDockableState::dsEnabled;
}

QString ThumbSizeCaption(int widthPixels, int heightPixels) {
  return QString::number(widthPixels) + QStringLiteral(" X ") + QString::number(heightPixels);
}

TColorButtonMetrics ScaledAfterConstruction(const TColorButtonMetrics& current, int ppi) {
  if (ppi == 96) return current;
  return {MulDiv(current.ButtonHeight, ppi, 96), MulDiv(current.ColorSize, ppi, 96),
          MulDiv(current.ArrowWidth, ppi, 96)};
}

TColorButtonMetrics MetricsForMonitorDpi(int ppi) { return ScaledAfterConstruction(TColorButtonMetrics{}, ppi); }

}  // namespace korvana::viewer
