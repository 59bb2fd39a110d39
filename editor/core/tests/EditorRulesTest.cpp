#include <gtest/gtest.h>

#include "editor/core/EditorRules.h"
#include "shared/lists/HandOffList.h"

namespace korvana::editor {
namespace {

TEST(EditorRules, CommandLineKeepsOnlyImagesResolvedAndNeverThePortableSwitch) {
  EXPECT_EQ(HandOffArgumentPaths({"a.jpg", "b.png", "x.txt", "/portable", "clip.MP4", "/abs/c.TIF"}, "/work"),
            (QStringList{"/work/a.jpg", "/work/b.png", "/abs/c.TIF"}));
  EXPECT_TRUE(IsPortableCommandLine({"/portable"}));
  EXPECT_FALSE(IsPortableCommandLine({"/portable", "a.jpg"}));
  EXPECT_FALSE(IsPortableCommandLine({}));
}

TEST(EditorRules, OpenFilterRowsAndTheAllKnownMask) {
  const QList<FileFilter>& open = OpenFilters();
  ASSERT_EQ(open.size(), 24);
  EXPECT_EQ(open[0].description, "All Known Image Formats");
  EXPECT_TRUE(open[0].masks.startsWith("*.TIF;*.TIFF;*.FAX;"));
  EXPECT_TRUE(open[0].masks.endsWith(";*.HEIC;*.HEIF;*.HEICS;*.AVCS;*.HEIFS"));
  EXPECT_EQ(open[0].masks.split(QLatin1Char(';')).size(), 90);
  EXPECT_FALSE(open[0].masks.contains("AVI"));
  EXPECT_EQ(open[23].masks, "*.avi;*.mpg;*.mpeg;*.wmv");
  EXPECT_EQ(QtFilterTexts({{"JPEG (*.jpg;*.jpe)", "*.jpg;*.jpe"}}), QStringList{"JPEG (*.jpg;*.jpe) [*.jpg *.jpe]"});
}

TEST(EditorRules, SaveFilterPreselection) {
  ASSERT_EQ(SaveFilters().size(), 19);
  EXPECT_EQ(SaveFilters()[kLayersSaveFilter - 1].description, "ImageEn Layers (*.ien)");
  struct Case { const char* ext; int previous; int expected; };
  const Case cases[] = {{".jpe", 7, 3},  {"JPG", 7, 3},  {".webp", 7, 7}, {".tiff", 4, 1}, {".xif", 4, 1},
                        {".ien", 1, 16}, {".eps", 1, 18}, {".pdf", 1, 19}, {".j2k", 1, 14}, {".jp2", 1, 13},
                        {" .PNG ", 1, 8}, {"", 5, 5}};
  for (const Case& c : cases) EXPECT_EQ(PreselectSaveFilter(c.ext, c.previous), c.expected) << c.ext;
  EXPECT_EQ(PreselectMultiPageSaveFilter(".tif", 9), 1);
  EXPECT_EQ(PreselectMultiPageSaveFilter(".gif", 9), 2);
  EXPECT_EQ(PreselectMultiPageSaveFilter(".png", 9), 9);
}

TEST(EditorRules, ZoomListAndCaptions) {
  EXPECT_EQ(ZoomListItems().size(), 12);
  EXPECT_EQ(ZoomListItems()[kZoomFitIndex], "Fit");
  EXPECT_EQ(ZoomListItems()[kZoom100Index], "100");
  EXPECT_EQ(ZoomEntryTrackPosition("33"), 330);
  EXPECT_EQ(ZoomEntryTrackPosition("1600"), 16000);
  EXPECT_EQ(ZoomEntryTrackPosition("Fit"), 100);
  EXPECT_EQ(NewDocumentName(4), "New4");
  EXPECT_EQ(FitCaption("/p/a.jpg", QSize(640, 480), 50.7), "/p/a.jpg - (640 x 480) @ 50 %");
}

TEST(EditorRules, PageStripRules) {
  EXPECT_EQ(PageTopText(2), "Image 2");
  EXPECT_EQ(PageInfoText(QSize(800, 600)), "800 x 600");
  EXPECT_EQ(GifDelayOfMs(125), 12);
  EXPECT_EQ(GifDelayOfMs(9), 0);
  EXPECT_FALSE(CanMovePage(0, -1, 3));
  EXPECT_FALSE(CanMovePage(2, 1, 3));
  EXPECT_TRUE(CanMovePage(1, 1, 3));
  EXPECT_FALSE(CanMovePage(-1, 1, 3));
}

TEST(EditorRules, OptionKeysInTheirFileOrder) {
  const QList<OptionKey>& keys = OptionKeys();
  ASSERT_EQ(keys.size(), 25);
  EXPECT_STREQ(keys.first().key, "LaunchAsMaxiMized_Checked");
  EXPECT_STREQ(keys.first().builtIn, "TRUE");
  EXPECT_STREQ(keys[4].key, "GripSize1_Text");
  EXPECT_STREQ(keys[20].key, "CaptureDelay_Checked");
  EXPECT_STREQ(keys[21].key, "CaptureDelayValue_Value");  // after the box: a stored TRUE sets the delay from 50
  EXPECT_STREQ(keys.last().key, "StyleComboBox_ItemIndex");
  EXPECT_EQ(SelectionRatioKeys().size(), 20);
  EXPECT_EQ(ZoomFilterNames()[9], "FastLinear");
}

}  // namespace
}  // namespace korvana::editor
