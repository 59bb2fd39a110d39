#include "viewer/options/store/OptionTable.h"

#include <QHash>
#include <initializer_list>

namespace korvana::viewer {
namespace {

using K = TOptionKind;
using P = TOptionPage;
using H = THandler;

QString Suffix(TOptionKind kind) {
  switch (kind) {
    case K::okChecked: return QStringLiteral("Checked");
    case K::okItemIndex: return QStringLiteral("ItemIndex");
    case K::okPosition: return QStringLiteral("Position");
    case K::okValue: return QStringLiteral("Value");
    case K::okText: return QStringLiteral("Text");
    case K::okCaption: return QStringLiteral("Caption");
    case K::okSelectedColor: return QStringLiteral("SelectedColor");
    case K::okItemCaption: return QStringLiteral("Caption");
    case K::okItemEnabled: return QStringLiteral("Enabled");
  }
  return {};
}

// One row; the modifiers below fill in the rest.
struct Row {
  TOptionDef d;
  Row(const QString& control, TOptionKind kind, TOptionPage page, const QString& builtIn) {
    d.control = control;
    d.kind = kind;
    d.page = page;
    d.builtIn = builtIn;
    d.key = control + QLatin1Char('_') + Suffix(kind);
  }
  Row& Key(const char* key) { d.key = QString::fromLatin1(key); return *this; }
  Row& Handler(THandler h) { d.apply = TApply::apHandler; d.handler = h; return *this; }
  Row& OnChange(THandler h) { d.apply = TApply::apOnChange; d.handler = h; return *this; }
  Row& After(std::initializer_list<THandler> hs) {
    int i = 0;
    for (THandler h : hs) d.after[size_t(i++)] = h;
    return *this;
  }
  Row& Fresh() { d.fresh = true; return *this; }
  Row& Fill(int value) { d.fillIn = value; return *this; }
  Row& Range(int lo, int hi) { d.minimum = lo; d.maximum = hi; return *this; }
};

std::vector<TOptionDef> Build() {
  std::vector<Row> r;
  auto check = [&](const char* c, P page, const char* v) -> Row& {
    return r.emplace_back(QString::fromLatin1(c), K::okChecked, page, QString::fromLatin1(v));
  };
  auto list = [&](const char* c, P page, int v, int count) -> Row& {
    return r.emplace_back(QString::fromLatin1(c), K::okItemIndex, page, QString::number(v)).Range(0, count - 1);
  };
  auto color = [&](const char* c, const char* v) -> Row& {
    return r.emplace_back(QString::fromLatin1(c), K::okSelectedColor, P::pgColor, QString::fromLatin1(v));
  };
  auto number = [&](const char* c, K kind, P page, int v, int lo, int hi) -> Row& {
    return r.emplace_back(QString::fromLatin1(c), kind, page, QString::number(v)).Range(lo, hi);
  };
  auto text = [&](const char* c, K kind, P page, const char* v) -> Row& {
    return r.emplace_back(QString::fromLatin1(c), kind, page, QString::fromLatin1(v));
  };

  check("AutoFitColumnsForFileList", P::pgFileList, "FALSE").Handler(H::AutoFitColumnsForFileListClick);
  check("HideCaptions", P::pgThumbview, "FALSE").Handler(H::HideCaptionsClick);
  check("ShowDetailedHint", P::pgThumbview, "FALSE").Handler(H::ShowDetailedHintClick);
  check("LoadAllThumbnailsAtOnce", P::pgThumbview, "FALSE").Fresh().Handler(H::LoadAllThumbnailsAtOnceClick);
  check("UseSubsampling", P::pgThumbview, "FALSE").Fresh().Handler(H::UseSubsamplingClick);
  check("UseShellExtraction", P::pgThumbview, "FALSE").Fresh().Handler(H::UseShellExtractionClick);
  check("UseStretch", P::pgThumbview, "FALSE").Fresh().Handler(H::UseStretchClick);
  check("UseExifExtraction", P::pgThumbview, "FALSE").Fresh().Handler(H::UseExifExtractionClick);
  check("UseExifOrientation", P::pgThumbview, "FALSE").Fresh().Handler(H::UseExifOrientationClick);
  check("Compressed", P::pgThumbviewCache, "FALSE").Fresh().Handler(H::CompressedClick);        // 10
  number("ThumbWidth", K::okPosition, P::pgThumbview, 6, 6, 60).Fresh().Handler(H::ThumbWidthChange);
  number("ThumbHeight", K::okPosition, P::pgThumbview, 6, 6, 60).Fresh().Handler(H::ThumbHeightChange);
  number("ThumbBorderSize", K::okPosition, P::pgThumbview, 2, 2, 10).Fresh().Handler(H::ThumbBorderSizeChange);
  check("AlwaysShowHeader", P::pgThumbview, "FALSE").Handler(H::AlwaysShowHeaderClick);
  check("LoadTheThumbnailCache", P::pgThumbviewCache, "FALSE").Handler(H::LoadTheThumbnailCacheClick);
  check("SaveTheThumbnailCache", P::pgThumbviewCache, "FALSE").Handler(H::SaveTheThumbnailCacheClick);
  text("CacheFileName", K::okText, P::pgThumbviewCache, "ThumbnailsCache.dat").Handler(H::CacheFileNameChange);
  check("CentralFolder", P::pgThumbviewCache, "TRUE");
  check("CustomFolder", P::pgThumbviewCache, "FALSE").After({H::CentralFolderClick});
  text("CustomFolderCache", K::okText, P::pgThumbviewCache, "")
      .After({H::CustomFolderCacheChange, H::ApplyCacheRepositoryFolder});                     // 20
  check("ShrinkToFit", P::pgFullScreen, "TRUE");
  check("OriginalSize", P::pgFullScreen, "FALSE");
  check("FullScreenView", P::pgFullScreen, "FALSE").After({H::ShrinkToFitClick});
  color("FullScreenBackgroundColor", "clBtnFace").Handler(H::FullScreenBackgroundColorColorChange);
  color("PreviewBackgroundColor", "clBtnFace").Handler(H::PreviewBackgroundColorColorChange);
  check("LaunchAsMaximized", P::pgStartup, "TRUE").Key("LaunchAsMaxiMized_Checked");
  check("FolderObject", P::pgFileList, "TRUE").OnChange(H::FolderObjectClick);
  check("NonFolderObject", P::pgFileList, "TRUE").OnChange(H::NonFolderObjectClick);
  check("HiddenObject", P::pgFileList, "TRUE").OnChange(H::HiddenObjectClick);
  check("StartinPreview", P::pgStartup, "TRUE").Handler(H::StartinPreviewClick);               // 30
  check("StartinThumbview", P::pgStartup, "FALSE").Handler(H::StartinThumbviewClick);
  check("StartInExpandedView", P::pgStartup, "FALSE")
      .Key("StartinExpandedView_Checked")
      .Handler(H::StartInExpandedViewClick);
  list("RootFolder", P::pgFileList, -1, 2).Fresh();
  check("SaveMappedDrivePaths", P::pgFileList, "FALSE").OnChange(H::SaveMappedDrivePathsClick);
  check("SaveNetworkPaths", P::pgFileList, "FALSE").OnChange(H::SaveNetworkPathsClick);
  check("SaveRemovableDrivePaths", P::pgFileList, "FALSE").OnChange(H::SaveRemovableDrivePathsClick);
  list("ZoomFilterForPreview", P::pgPreview, -1, 14).Fresh().Fill(9);
  check("DelayedFilteringForPreview", P::pgPreview, "TRUE");
  list("ZoomFilterForFullScreen", P::pgFullScreen, -1, 14).Fresh().Fill(9);
  check("DelayedFilteringForFullScreen", P::pgFullScreen, "TRUE")
      .After({H::ZoomFilterForPreviewClick, H::DelayedFilteringForPreviewClick, H::ZoomFilterForFullScreenClick,
              H::DelayedFilteringForFullScreenClick});                                          // 40
  check("SmoothScrollForPreview", P::pgPreview, "FALSE");
  check("SmoothScrollForFullScreen", P::pgFullScreen, "FALSE")
      .After({H::SmoothScrollForPreviewClick, H::SmoothScrollForFullScreenClick});
  list("MouseWheelForPreview", P::pgPreview, -1, 2).Fill(0);
  list("MouseWheelForFullScreen", P::pgFullScreen, -1, 2).Fill(0);
  list("MouseInteractForPreview", P::pgPreview, -1, 3).Fill(0).Handler(H::MouseInteractForPreviewChange);
  list("MouseInteractForFullScreen", P::pgFullScreen, -1, 3).Fill(0).Handler(H::MouseInteractForFullScreenChange);
  for (int n = 1; n <= 23; ++n)                                                                  // 47..69
    r.emplace_back(QStringLiteral("FileReg%1").arg(n), K::okChecked, P::pgAssociation, QStringLiteral("FALSE"));
  check("RememberPreviewThumbviewSize", P::pgStartup, "TRUE");                                  // 70
  check("RotatebyEXIFOrientationForPreview", P::pgPreview, "FALSE");
  check("RotatebyEXIFOrientationForFullScreen", P::pgFullScreen, "FALSE");
  list("JpegScaleForPreview", P::pgPreview, -1, 5).Fresh().Fill(0);
  list("JpegScaleForFullScreen", P::pgFullScreen, -1, 5).Fresh().Fill(0);
  check("AutoFitSmallImagesForPreview", P::pgPreview, "FALSE");
  check("AutoFitSmallImagesForFullScreen", P::pgFullScreen, "FALSE");
  list("QuickZoomLevelForPreview", P::pgPreview, -1, 17).Fill(9);
  list("QuickZoomLevelForFullScreen", P::pgFullScreen, -1, 17).Fill(9);
  check("CenterImagewithQuickZoomForPreview", P::pgPreview, "FALSE");
  check("CenterImagewithQuickZoomForFullScreen", P::pgFullScreen, "FALSE");                     // 80
  check("HotTrackForFileListAndFolder", P::pgFileList, "FALSE").OnChange(H::HotTrackForFileListAndFolderClick);
  check("AutoExpandForFileListAndFolder", P::pgFileList, "FALSE").OnChange(H::AutoExpandForFileListAndFolderClick);
  check("AnimateExpandForFileListAndFolder", P::pgFileList, "FALSE")
      .OnChange(H::AnimateExpandForFileListAndFolderClick);
  check("ExpandableFoldersForFileListAndFolder", P::pgFileList, "TRUE")
      .OnChange(H::ExpandableFoldersForFileListAndFolderClick);
  check("HotTrackForThumbview", P::pgThumbview, "FALSE").OnChange(H::HotTrackForThumbviewClick);
  check("ResetStartupTo", P::pgStartup, "FALSE").OnChange(H::ResetStartupToClick);
  check("LastVisitedFolder", P::pgStartup, "TRUE").OnChange(H::LastVisitedFolderClick);
  check("ImageInfoandMultipageViewDockable", P::pgStartup, "FALSE");
  check("ShowRatingandColorLabels", P::pgStartup, "FALSE").Handler(H::ShowRatingandColorLabelsClick);
  check("UseColorManagementSystem", P::pgStartup, "FALSE").Handler(H::UseColorManagementSystemClick);  // 90
  color("BackgroundColor", "clWindow").Handler(H::BackgroundColorColorChange);
  color("TextColor", "clDefault").Handler(H::TextColorColorChange);
  color("CompressedTextColor", "clBlue").Handler(H::CompressedTextColorColorChange);
  color("ExpandedMarkTextColor", "clWindowText").Handler(H::ExpandedMarkTextColorColorChange);
  color("HighlightFillColor", "clHighlight").OnChange(H::HighlightFillColorColorChange);
  color("HighlightBorderColor", "clHighlight").OnChange(H::HighlightBorderColorColorChange);
  color("DropTargetFillColor", "clHighlight").OnChange(H::DropTargetFillColorColorChange);
  color("DropTargetBorderColor", "clHighlight").OnChange(H::DropTargetBorderColorColorChange);
  color("TreeLineColor", "clBtnShadow").OnChange(H::TreeLineColorColorChange);
  color("HotTrackColor", "clWindowText").OnChange(H::HotTrackColorColorChange);                // 100
  r.emplace_back(QStringLiteral("AlphaSelectRectDrag"), K::okChecked, P::pgColor, QStringLiteral("FALSE"))
      .OnChange(H::AlphaSelectRectDragClick);
  color("AlphaBlendSelectFillColor", "clHighlight").OnChange(H::AlphaBlendSelectFillColorColorChange);
  color("AlphaBlendSelectBorderColor", "clHighlight")
      .OnChange(H::AlphaBlendSelectBorderColorColorChange)
      .After({H::CopyTreeColorsToList});
  list("TreeLineMode", P::pgFileList, 1, 2).Handler(H::TreeLineModeClick);
  check("AutoScrollOnExpand", P::pgFileList, "FALSE").Handler(H::AutoScrollOnExpandClick);
  check("CenterScrollintoViewForFolder", P::pgFileList, "TRUE").Handler(H::CenterScrollintoViewForFolderClick);
  text("FontName", K::okCaption, P::pgFont, "Segoe UI");
  text("FontSize", K::okCaption, P::pgFont, "9").Fresh().After({H::FontNameClick});
  number("FolderNodeHeightEdit", K::okValue, P::pgFont, 17, 15, 50).Fresh().OnChange(H::FolderNodeHeightEditChange);
  number("FileListNodeHeightEdit", K::okValue, P::pgFont, 17, 15, 50)
      .Fresh()
      .OnChange(H::FileListNodeHeightEditChange);                                               // 110
  number("FolderDropdownNodeHeightEdit", K::okValue, P::pgFont, 17, 15, 50)
      .Fresh()
      .OnChange(H::FolderDropdownNodeHeightEditChange);
  check("MainWindowWhenStartingWithImage", P::pgStartup, "TRUE");
  check("FullScreenandExitViewerWhenStartingWithImage", P::pgStartup, "FALSE");
  for (int n = 1; n <= 9; ++n) {                                                                 // 114..131
    r.emplace_back(QStringLiteral("OpenWithProgram%1").arg(n), K::okItemCaption, P::pgMainWindow,
                   QStringLiteral("%1.").arg(n));
    r.emplace_back(QStringLiteral("OpenWithProgram%1").arg(n), K::okItemEnabled, P::pgMainWindow,
                   QStringLiteral("FALSE"));
  }
  list("StyleComboBox", P::pgColor, -1, kStyleCount).Fresh().After({H::SetStyle});           // 132

  std::vector<TOptionDef> table;
  table.reserve(r.size());
  for (size_t i = 0; i < r.size(); ++i) {
    r[i].d.number = int(i) + 1;
    table.push_back(r[i].d);
  }
  return table;
}

const QHash<QString, int>& KeyIndex() {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    const auto& t = ViewerOptionTable();
    for (size_t i = 0; i < t.size(); ++i) h.insert(t[i].key.toLower(), int(i));
    return h;
  }();
  return index;
}

}  // namespace

const std::vector<TOptionDef>& ViewerOptionTable() {
  static const std::vector<TOptionDef> table = Build();
  return table;
}

const TOptionDef* OptionAt(int number) {
  const auto& t = ViewerOptionTable();
  if (number < 1 || number > int(t.size())) return nullptr;
  return &t[size_t(number - 1)];
}

const TOptionDef* FindOptionByKey(const QString& key) {
  const auto it = KeyIndex().constFind(key.toLower());
  return it == KeyIndex().constEnd() ? nullptr : &ViewerOptionTable()[size_t(*it)];
}

const TOptionDef* FindOptionByControl(const QString& control) {
  // The menu items have two rows each; the caption row comes first.
  for (const TOptionDef& d : ViewerOptionTable())
    if (d.control == control) return &d;
  return nullptr;
}

QStringList ZoomFilterItems() {
  return {"None",     "Triangle", "Hermite",    "Bell",     "BSpline",  "Lanczos3",  "Mitchell",
          "Nearest",  "Linear",   "FastLinear", "BiLinear", "BiCubic",  "ProjectBW", "ProjectWB"};
}

QStringList JpegScaleItems() {
  return {"Auto (calculates image size)", "Full (full size image)", "Half (1/2 of the full size)",
          "Quarter (1/4 of the full size)", "Eighth (1/8 of the full size)"};
}

QStringList QuickZoomItems() {
  return {"5", "10", "20", "30", "40", "50", "75", "100", "150", "200", "300", "400", "500", "600", "700", "800", "1600"};
}

QStringList MouseWheelItems() { return {"Zoom", "Next / Previous Image"}; }
QStringList MouseInteractItems() { return {"Scroll", "Quick Zoom", "Selection Zoom"}; }
QStringList RootFolderItems() { return {"Desktop", "Drives"}; }
QStringList TreeLineModeItems() { return {"Normal", "Bands"}; }

QStringList OptionListItems(const QString& control) {
  if (control.startsWith(QLatin1String("ZoomFilterFor"))) return ZoomFilterItems();
  if (control.startsWith(QLatin1String("JpegScaleFor"))) return JpegScaleItems();
  if (control.startsWith(QLatin1String("QuickZoomLevelFor"))) return QuickZoomItems();
  if (control.startsWith(QLatin1String("MouseWheelFor"))) return MouseWheelItems();
  if (control.startsWith(QLatin1String("MouseInteractFor"))) return MouseInteractItems();
  if (control == QLatin1String("RootFolder")) return RootFolderItems();
  if (control == QLatin1String("TreeLineMode")) return TreeLineModeItems();
  return {};
}

QString HandlerName(THandler handler) {
  switch (handler) {
#define KORVANA_HANDLER(name) \
  case THandler::name: return QStringLiteral(#name);
    KORVANA_HANDLER(AutoFitColumnsForFileListClick)
    KORVANA_HANDLER(HideCaptionsClick)
    KORVANA_HANDLER(ShowDetailedHintClick)
    KORVANA_HANDLER(LoadAllThumbnailsAtOnceClick)
    KORVANA_HANDLER(UseSubsamplingClick)
    KORVANA_HANDLER(UseShellExtractionClick)
    KORVANA_HANDLER(UseStretchClick)
    KORVANA_HANDLER(UseExifExtractionClick)
    KORVANA_HANDLER(UseExifOrientationClick)
    KORVANA_HANDLER(CompressedClick)
    KORVANA_HANDLER(ThumbWidthChange)
    KORVANA_HANDLER(ThumbHeightChange)
    KORVANA_HANDLER(ThumbBorderSizeChange)
    KORVANA_HANDLER(AlwaysShowHeaderClick)
    KORVANA_HANDLER(LoadTheThumbnailCacheClick)
    KORVANA_HANDLER(SaveTheThumbnailCacheClick)
    KORVANA_HANDLER(CacheFileNameChange)
    KORVANA_HANDLER(CentralFolderClick)
    KORVANA_HANDLER(CustomFolderCacheChange)
    KORVANA_HANDLER(ApplyCacheRepositoryFolder)
    KORVANA_HANDLER(ShrinkToFitClick)
    KORVANA_HANDLER(FullScreenBackgroundColorColorChange)
    KORVANA_HANDLER(PreviewBackgroundColorColorChange)
    KORVANA_HANDLER(FolderObjectClick)
    KORVANA_HANDLER(NonFolderObjectClick)
    KORVANA_HANDLER(HiddenObjectClick)
    KORVANA_HANDLER(StartinPreviewClick)
    KORVANA_HANDLER(StartinThumbviewClick)
    KORVANA_HANDLER(StartInExpandedViewClick)
    KORVANA_HANDLER(RootFolderClick)
    KORVANA_HANDLER(SaveMappedDrivePathsClick)
    KORVANA_HANDLER(SaveNetworkPathsClick)
    KORVANA_HANDLER(SaveRemovableDrivePathsClick)
    KORVANA_HANDLER(ZoomFilterForPreviewClick)
    KORVANA_HANDLER(DelayedFilteringForPreviewClick)
    KORVANA_HANDLER(ZoomFilterForFullScreenClick)
    KORVANA_HANDLER(DelayedFilteringForFullScreenClick)
    KORVANA_HANDLER(SmoothScrollForPreviewClick)
    KORVANA_HANDLER(SmoothScrollForFullScreenClick)
    KORVANA_HANDLER(MouseInteractForPreviewChange)
    KORVANA_HANDLER(MouseInteractForFullScreenChange)
    KORVANA_HANDLER(HotTrackForFileListAndFolderClick)
    KORVANA_HANDLER(AutoExpandForFileListAndFolderClick)
    KORVANA_HANDLER(AnimateExpandForFileListAndFolderClick)
    KORVANA_HANDLER(ExpandableFoldersForFileListAndFolderClick)
    KORVANA_HANDLER(HotTrackForThumbviewClick)
    KORVANA_HANDLER(ResetStartupToClick)
    KORVANA_HANDLER(LastVisitedFolderClick)
    KORVANA_HANDLER(ShowRatingandColorLabelsClick)
    KORVANA_HANDLER(UseColorManagementSystemClick)
    KORVANA_HANDLER(BackgroundColorColorChange)
    KORVANA_HANDLER(TextColorColorChange)
    KORVANA_HANDLER(CompressedTextColorColorChange)
    KORVANA_HANDLER(ExpandedMarkTextColorColorChange)
    KORVANA_HANDLER(HighlightFillColorColorChange)
    KORVANA_HANDLER(HighlightBorderColorColorChange)
    KORVANA_HANDLER(DropTargetFillColorColorChange)
    KORVANA_HANDLER(DropTargetBorderColorColorChange)
    KORVANA_HANDLER(TreeLineColorColorChange)
    KORVANA_HANDLER(HotTrackColorColorChange)
    KORVANA_HANDLER(AlphaSelectRectDragClick)
    KORVANA_HANDLER(AlphaBlendSelectFillColorColorChange)
    KORVANA_HANDLER(AlphaBlendSelectBorderColorColorChange)
    KORVANA_HANDLER(CopyTreeColorsToList)
    KORVANA_HANDLER(TreeLineModeClick)
    KORVANA_HANDLER(AutoScrollOnExpandClick)
    KORVANA_HANDLER(CenterScrollintoViewForFolderClick)
    KORVANA_HANDLER(FontNameClick)
    KORVANA_HANDLER(FolderNodeHeightEditChange)
    KORVANA_HANDLER(FileListNodeHeightEditChange)
    KORVANA_HANDLER(FolderDropdownNodeHeightEditChange)
    KORVANA_HANDLER(SetStyle)
    KORVANA_HANDLER(ResetThumbnailStorage)
#undef KORVANA_HANDLER
    case THandler::hNone: break;
  }
  return {};
}

}  // namespace korvana::viewer
