// The typed option values: one member per table row, starting at the row's built-in value.
#include <gtest/gtest.h>

#include <QSet>

#include "viewer/options/store/OptionValues.h"

namespace korvana::viewer {
namespace {

struct Member {
  const char* control;
  TOptionKind kind;
};

#define KORVANA_TEST_KIND_Checked TOptionKind::okChecked
#define KORVANA_TEST_KIND_ItemIndex TOptionKind::okItemIndex
#define KORVANA_TEST_KIND_Position TOptionKind::okPosition
#define KORVANA_TEST_KIND_Value TOptionKind::okValue
#define KORVANA_TEST_KIND_Text TOptionKind::okText
#define KORVANA_TEST_KIND_Caption TOptionKind::okCaption
#define KORVANA_TEST_KIND_Color TOptionKind::okSelectedColor
#define KORVANA_TEST_MEMBER(kind, name) Member{#name, KORVANA_TEST_KIND_##kind},
const Member kMembers[] = {KORVANA_VIEWER_OPTIONS(KORVANA_TEST_MEMBER)};

TEST(ViewerOptionValues, EveryRowHasExactlyOneTypedMember) {
  QSet<int> rows;
  for (const Member& m : kMembers) {
    const TOptionDef* def = nullptr;
    for (const TOptionDef& d : ViewerOptionTable())
      if (d.control == QLatin1String(m.control) && d.kind == m.kind) def = &d;
    ASSERT_NE(def, nullptr) << m.control;
    EXPECT_FALSE(rows.contains(def->number)) << m.control;
    rows.insert(def->number);
  }
  for (const TOptionDef& d : ViewerOptionTable()) {
    if (d.page == TOptionPage::pgAssociation || d.page == TOptionPage::pgMainWindow) rows.insert(d.number);
  }
  EXPECT_EQ(rows.size(), kViewerOptionCount);
}

TEST(ViewerOptionValues, MembersStartAtTheBuiltInValues) {
  const TViewerOptionValues v;
  for (const TOptionDef& d : ViewerOptionTable()) EXPECT_EQ(v.Text(d), d.builtIn) << d.key.toStdString();
  // The typed reads of a few rows of each kind.
  EXPECT_FALSE(v.ShowRatingandColorLabels());
  EXPECT_TRUE(v.LastVisitedFolder());
  EXPECT_EQ(v.JpegScaleForPreview(), -1);
  EXPECT_EQ(v.ThumbWidth(), 6);
  EXPECT_EQ(v.FolderNodeHeightEdit(), 17);
  EXPECT_EQ(v.CacheFileName(), "ThumbnailsCache.dat");
  EXPECT_EQ(v.FontName(), "Segoe UI");
  EXPECT_EQ(v.TreeLineColor(), clBtnShadow);
  EXPECT_EQ(v.TreeLineMode(), 1);
  EXPECT_FALSE(v.FileReg(1));
  EXPECT_EQ(v.OpenWithProgramCaption(9), "9.");
  EXPECT_FALSE(v.OpenWithProgramEnabled(1));
  EXPECT_EQ(v.OpenWithProgramCaption(10), "");
}

TEST(ViewerOptionValues, SettersConvertClampAndTellTheListenerOfChangesOnly) {
  TViewerOptionValues v;
  QStringList told;
  v.SetListener([&](const TOptionDef& d) { told << d.key + "=" + v.Text(d); });
  v.SetShowRatingandColorLabels(true);
  v.SetShowRatingandColorLabels(true);
  v.SetThumbWidth(500);   // the track bar's range is 6..60
  v.SetFileListNodeHeightEdit(3);  // 15..50
  v.SetHighlightFillColor(0x00FF00);
  v.SetMouseWheelForPreview(1);
  EXPECT_EQ(told, QStringList({"ShowRatingandColorLabels_Checked=TRUE", "ThumbWidth_Position=60",
                               "FileListNodeHeightEdit_Value=15", "HighlightFillColor_SelectedColor=clLime",
                               "MouseWheelForPreview_ItemIndex=1"}));
  EXPECT_TRUE(v.ShowRatingandColorLabels());
  EXPECT_EQ(v.ThumbWidth(), 60);
  EXPECT_EQ(v.HighlightFillColor(), TColor(0x00FF00));
  told.clear();
  v.Reset();
  EXPECT_EQ(told.size(), 5);
  EXPECT_FALSE(v.ShowRatingandColorLabels());
  EXPECT_EQ(v.MouseWheelForPreview(), -1);
}

TEST(ViewerOptionValues, QuickZoomPercentOfAnIndex) {
  EXPECT_EQ(TViewerOptionValues::QuickZoomPercent(0), 5);
  EXPECT_EQ(TViewerOptionValues::QuickZoomPercent(9), 200);
  EXPECT_EQ(TViewerOptionValues::QuickZoomPercent(16), 1600);
  // No choice: the level the fill-in gives the list.
  EXPECT_EQ(TViewerOptionValues::QuickZoomPercent(-1), 200);
  EXPECT_EQ(TViewerOptionValues::QuickZoomPercent(17), 200);
}

}  // namespace
}  // namespace korvana::viewer
