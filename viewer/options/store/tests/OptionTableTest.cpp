#include <gtest/gtest.h>

#include <QSet>

#include "tests/support/TestEnv.h"
#include "viewer/options/store/OptionStore.h"
#include "viewer/options/store/tests/FakeControls.h"

using namespace korvana::viewer;

namespace {

QString SuffixOf(TOptionKind kind) {
  switch (kind) {
    case TOptionKind::okChecked: return "_Checked";
    case TOptionKind::okItemIndex: return "_ItemIndex";
    case TOptionKind::okPosition: return "_Position";
    case TOptionKind::okValue: return "_Value";
    case TOptionKind::okText: return "_Text";
    case TOptionKind::okCaption: return "_Caption";
    case TOptionKind::okSelectedColor: return "_SelectedColor";
    case TOptionKind::okItemCaption: return "_Caption";
    case TOptionKind::okItemEnabled: return "_Enabled";
  }
  return {};
}

}  // namespace

TEST(OptionTable, RowsAreNumberedAndKeysFollowTheSchemeWithTwoSpellings) {
  const auto& t = ViewerOptionTable();
  ASSERT_EQ(int(t.size()), kViewerOptionCount);
  QSet<QString> folded;
  for (size_t i = 0; i < t.size(); ++i) {
    const TOptionDef& d = t[i];
    EXPECT_EQ(d.number, int(i) + 1);
    EXPECT_FALSE(folded.contains(d.key.toLower())) << d.key.toStdString();
    folded.insert(d.key.toLower());
    const QString expected = d.control + SuffixOf(d.kind);
    if (d.control == "LaunchAsMaximized" || d.control == "StartInExpandedView") {
      // Differs in letter case only, and is written exactly so.
      EXPECT_NE(d.key, expected);
      EXPECT_EQ(d.key.compare(expected, Qt::CaseInsensitive), 0);
    } else {
      EXPECT_EQ(d.key, expected) << d.number;
    }
    EXPECT_EQ(FindOptionByKey(d.key.toUpper()), &d) << d.key.toStdString();
  }
  EXPECT_EQ(FindOptionByKey("LaunchAsMaxiMized_Checked")->control, "LaunchAsMaximized");
  EXPECT_EQ(FindOptionByKey("StartinExpandedView_Checked")->control, "StartInExpandedView");
  EXPECT_EQ(FindOptionByKey("NoSuchKey_Checked"), nullptr);
  EXPECT_EQ(OptionAt(0), nullptr);
  EXPECT_EQ(OptionAt(133), nullptr);
}

TEST(OptionTable, RowsInTheirPlaces) {
  struct Case {
    int number;
    const char* key;
    const char* builtIn;
  };
  const Case cases[] = {
      {1, "AutoFitColumnsForFileList_Checked", "FALSE"},
      {11, "ThumbWidth_Position", "6"},
      {13, "ThumbBorderSize_Position", "2"},
      {17, "CacheFileName_Text", "ThumbnailsCache.dat"},
      {18, "CentralFolder_Checked", "TRUE"},
      {20, "CustomFolderCache_Text", ""},
      {24, "FullScreenBackgroundColor_SelectedColor", "clBtnFace"},
      {26, "LaunchAsMaxiMized_Checked", "TRUE"},
      {32, "StartinExpandedView_Checked", "FALSE"},
      {33, "RootFolder_ItemIndex", "-1"},
      {37, "ZoomFilterForPreview_ItemIndex", "-1"},
      {46, "MouseInteractForFullScreen_ItemIndex", "-1"},
      {47, "FileReg1_Checked", "FALSE"},
      {68, "FileReg22_Checked", "FALSE"},
      {69, "FileReg23_Checked", "FALSE"},
      {70, "RememberPreviewThumbviewSize_Checked", "TRUE"},
      {84, "ExpandableFoldersForFileListAndFolder_Checked", "TRUE"},
      {87, "LastVisitedFolder_Checked", "TRUE"},
      {92, "TextColor_SelectedColor", "clDefault"},
      {93, "CompressedTextColor_SelectedColor", "clBlue"},
      {99, "TreeLineColor_SelectedColor", "clBtnShadow"},
      {104, "TreeLineMode_ItemIndex", "1"},
      {107, "FontName_Caption", "Segoe UI"},
      {108, "FontSize_Caption", "9"},
      {111, "FolderDropdownNodeHeightEdit_Value", "17"},
      {113, "FullScreenandExitViewerWhenStartingWithImage_Checked", "FALSE"},
      {114, "OpenWithProgram1_Caption", "1."},
      {115, "OpenWithProgram1_Enabled", "FALSE"},
      {130, "OpenWithProgram9_Caption", "9."},
      {131, "OpenWithProgram9_Enabled", "FALSE"},
      {132, "StyleComboBox_ItemIndex", "-1"},
  };
  for (const Case& c : cases) {
    const TOptionDef* d = OptionAt(c.number);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->key, c.key) << c.number;
    EXPECT_EQ(d->builtIn, c.builtIn) << c.key;
  }
}

TEST(OptionTable, BuiltInValuesAreCanonicalAndListsMatchTheirRanges) {
  for (const TOptionDef& d : ViewerOptionTable()) {
    const auto parsed = ParseOptionText(d.kind, d.builtIn);
    ASSERT_TRUE(parsed.has_value()) << d.key.toStdString();
    EXPECT_EQ(*parsed, d.builtIn) << d.key.toStdString();
    if (d.kind == TOptionKind::okItemIndex && d.control != "StyleComboBox") {
      EXPECT_EQ(OptionListItems(d.control).size(), d.maximum + 1) << d.key.toStdString();
    }
    if (d.kind == TOptionKind::okPosition || d.kind == TOptionKind::okValue) {
      const int v = d.builtIn.toInt();
      EXPECT_TRUE(v >= d.minimum && v <= d.maximum) << d.key.toStdString();
    }
  }
  EXPECT_EQ(ZoomFilterItems().value(9), "FastLinear");
  EXPECT_EQ(QuickZoomItems().value(9), "200");
  EXPECT_EQ(OptionAt(132)->maximum, kStyleCount - 1);
}

TEST(OptionTable, FreshRowsAreExactlyTheOnesAFreshStartSets) {
  korvana::viewer::test::FakeControls c;
  ApplyFreshStart(c, TFreshValues{});
  QSet<QString> setByFresh;
  for (const QString& e : c.log)
    if (e.startsWith("set:")) setByFresh.insert(e.mid(4));
  // Delayed filtering is set with the zoom filters but is not a "fresh" row of its own.
  setByFresh.remove("DelayedFilteringForPreview_Checked");
  setByFresh.remove("DelayedFilteringForFullScreen_Checked");
  QSet<QString> fresh;
  for (const TOptionDef& d : ViewerOptionTable())
    if (d.fresh) fresh.insert(d.key);
  EXPECT_EQ(setByFresh, fresh);
}

TEST(OptionTable, ApplyStepsOfGroupsRunAfterTheirLastKey) {
  struct Case {
    int number;
    std::vector<THandler> after;
  };
  const Case cases[] = {
      {19, {THandler::CentralFolderClick}},
      {20, {THandler::CustomFolderCacheChange, THandler::ApplyCacheRepositoryFolder}},
      {23, {THandler::ShrinkToFitClick}},
      {40,
       {THandler::ZoomFilterForPreviewClick, THandler::DelayedFilteringForPreviewClick,
        THandler::ZoomFilterForFullScreenClick, THandler::DelayedFilteringForFullScreenClick}},
      {42, {THandler::SmoothScrollForPreviewClick, THandler::SmoothScrollForFullScreenClick}},
      {103, {THandler::CopyTreeColorsToList}},
      {108, {THandler::FontNameClick}},
      {132, {THandler::SetStyle}},
  };
  int withAfter = 0;
  for (const TOptionDef& d : ViewerOptionTable())
    if (d.after[0] != THandler::hNone) ++withAfter;
  EXPECT_EQ(withAfter, int(std::size(cases)));
  for (const Case& c : cases) {
    const TOptionDef* d = OptionAt(c.number);
    for (size_t i = 0; i < d->after.size(); ++i)
      EXPECT_EQ(d->after[i], i < c.after.size() ? c.after[i] : THandler::hNone) << c.number << " " << i;
  }
  // Rows that only the start, a later use or nothing reads run no handler.
  for (int n : {18, 21, 22, 26, 33, 37, 38, 39, 41, 43, 44, 47, 69, 70, 71, 88, 107, 112, 113, 114, 131})
    EXPECT_EQ(OptionAt(n)->apply, TApply::apNone) << n;
  for (int n : {27, 28, 29, 34, 35, 36, 81, 82, 83, 84, 85, 86, 87, 95, 96, 97, 98, 99, 100, 101, 102, 103, 109, 110, 111})
    EXPECT_EQ(OptionAt(n)->apply, TApply::apOnChange) << n;
  for (const TOptionDef& d : ViewerOptionTable())
    EXPECT_EQ(d.apply == TApply::apNone, d.handler == THandler::hNone) << d.key.toStdString();
}

TEST(OptionTable, HandlerNamesAreTheMethodNames) {
  EXPECT_EQ(HandlerName(THandler::hNone), "");
  EXPECT_EQ(HandlerName(THandler::HideCaptionsClick), "HideCaptionsClick");
  EXPECT_EQ(HandlerName(THandler::SetStyle), "SetStyle");
  QSet<QString> names;
  for (int h = int(THandler::AutoFitColumnsForFileListClick); h <= int(THandler::ResetThumbnailStorage); ++h) {
    const QString name = HandlerName(THandler(h));
    EXPECT_FALSE(name.isEmpty()) << h;
    EXPECT_FALSE(names.contains(name)) << name.toStdString();
    names.insert(name);
  }
}
