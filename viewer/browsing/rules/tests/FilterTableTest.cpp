#include "viewer/browsing/rules/FilterTable.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace korvana::viewer;

namespace {

TEST(FilterTable, RowsHaveCaptionsAndEntryCounts) {
  struct Case {
    int row;
    const char* caption;
    int entries;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {1, "All Known Image Formats", 89, "*.TIF", "*.HEIFS"},
      {2, "All Known Image+Video Formats", 94, "*.TIF", "*.WMV"},
      {3, "Standard Windows BitMap (*.BMP)", 1, "*.BMP", "*.BMP"},
      {6, "JPEG (*.JPG;*.JPE;*.JPEG)", 3, "*.JPG", "*.JPEG"},
      {10, "Icon and Cursor (*.ICO;*.CUR)", 2, "*.ICO", "*.CUR"},
      {12, "Tif (*.TIF;*.TIFF;*.G3N;*.G3F;*.XIF)", 5, "*.TIF", "*.XIF"},
      {26, "WIC (*.DDS;*.HEIC;*.HEIF;*.HEICS;*.AVCS;*.HEIFS)", 6, "*.DDS", "*.HEIFS"},
      {27, "Camera RAW (*.CRW;*.CR2;*.CR3;*.NEF;*.RAW..)", 36, "*.CRW", "*.SRW"},
      {28, "Video (*.AVI;*.MPE;*.MPG;*.MPEG;*.WMV)", 5, "*.AVI", "*.WMV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const TFilterRow* row = FilterRow(c.row);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->caption, c.caption);
    const QStringList entries = SplitMaskEntries(row->mask);
    ASSERT_EQ(entries.size(), c.entries);
    EXPECT_EQ(entries.first(), c.first);
    EXPECT_EQ(entries.last(), c.last);
    // No row repeats an entry.
    EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()).size(), c.entries);
  }
  EXPECT_EQ(FilterRow(-1), nullptr);
  EXPECT_EQ(FilterRow(29), nullptr);
  EXPECT_TRUE(FilterRow(0)->mask.isEmpty());
  EXPECT_STREQ(FilterRow(0)->caption, "Custom Filter");
}

TEST(FilterTable, EveryRowHasAUniqueMenuItem) {
  QSet<QString> captions;
  for (int row = 0; row < kFilterCount; ++row) {
    ASSERT_NE(FilterRow(row), nullptr);
    captions.insert(QString::fromLatin1(FilterRow(row)->caption));
    if (row > 0) {
      EXPECT_FALSE(FilterRow(row)->mask.isEmpty()) << row;
    }
  }
  EXPECT_EQ(captions.size(), kFilterCount);
  EXPECT_EQ(FilterMenuItemName(0), "FilterPopupMenuFilter1");
  EXPECT_EQ(FilterMenuItemName(28), "FilterPopupMenuFilter29");
}

TEST(FilterTable, KnownFormatsHoldsTheRawRowAndVideoRowExtendsIt) {
  const QStringList known = SplitMaskEntries(KnownFormatsMask());
  for (const QString& raw : SplitMaskEntries(CameraRawMask())) EXPECT_TRUE(known.contains(raw)) << raw.toStdString();
  const QStringList video = SplitMaskEntries(FilterRow(2)->mask);
  EXPECT_EQ(video.mid(0, 89), known);
  EXPECT_EQ(video.mid(89), SplitMaskEntries(FilterRow(28)->mask));
  for (const char* notKnown : {"*.AVI", "*.MPG", "*.TXT"}) EXPECT_FALSE(known.contains(notKnown)) << notKnown;
}

TEST(MaskSplit, FollowsTheDelimitedTextRules) {
  struct Case {
    const char* mask;
    QStringList entries;
  };
  const Case cases[] = {
      {"*.jpg|*.png", {"*.JPG", "*.PNG"}},
      {"  *.jpg  |  *.png  ", {"*.JPG", "*.PNG"}},
      {"*.jpg\t|\n*.png", {"*.JPG", "*.PNG"}},
      {"*.jpg *.png", {"*.JPG", "*.PNG"}},  // a blank inside also ends an entry
      {"*.jpg||*.png", {"*.JPG", "", "*.PNG"}},
      {"*.jpg|", {"*.JPG", ""}},
      {"|", {"", ""}},
      {"", {}},
      {"   ", {}},
      {"\"*.a b\"|*.c", {"*.A B", "*.C"}},
      {"\"*.a\"\"b\"", {"*.A\"B"}},
      {"\"*.open", {"*.OPEN"}},  // no closing quote: the rest of the text
      {"*.ß", {"*.SS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(SplitMaskEntries(QString::fromUtf8(c.mask)), c.entries);
  }
  // A NUL ends the text.
  EXPECT_EQ(SplitMaskEntries(QString::fromUtf8("*.jpg|*.p\0ng", 12)), QStringList({"*.JPG", "*.P"}));
}

TEST(FileExtensionOfPath, TakesTheLastDotOfTheName) {
  struct Case {
    const char* path;
    const char* ext;
  };
  const Case cases[] = {
      {"/p/photo.jpg", ".jpg"}, {"/p/photo", ""},           {"/p.d/photo", ""},   {"/p/a.tar.gz", ".gz"},
      {"/p/.hidden", ".hidden"}, {"/p/name.", "."},         {"photo.JPEG2", ".JPEG2"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExtension(c.path), c.ext) << c.path;
}

TEST(ExtensionMask, ListsWhatTheMaskNames) {
  struct Case {
    const char* mask;
    const char* path;
    bool allowed;
  };
  const Case cases[] = {
      // The default custom mask.
      {kDefaultCustomMask, "/f/photo.jpg", true},
      {kDefaultCustomMask, "/f/PHOTO.JPG", true},
      {kDefaultCustomMask, "/f/photo.jpeg2", false},
      {kDefaultCustomMask, "/f/photo", false},
      {kDefaultCustomMask, "/f/x.Jp2", true},
      // Entries without the star.
      {".JPG|.PNG", "/f/a.jpg", true},
      {".JPG|.PNG", "/f/a.png", true},
      {".JPG|.PNG", "/f/a.gif", false},
      // A star in front of the first entry makes every key begin with "*".
      {"*.JPG|.PNG", "/f/a.jpg", true},
      {"*.JPG|.PNG", "/f/a.png", false},
      // A single star: only files without an extension; star-dot-star: nothing.
      {"*", "/f/README", true},
      {"*", "/f/a.jpg", false},
      {"*.*", "/f/a.jpg", false},
      {"*.*", "/f/README", false},
      {"*.*", "/f/name.", false},
      // Lower case with blanks around the bar.
      {"*.jpg | *.png", "/f/a.JPG", true},
      {"*.jpg | *.png", "/f/b.png", true},
      {"*.jpg | *.png", "/f/c.gif", false},
      // An empty entry lists files without extension in the bare form.
      {".JPG|", "/f/README", true},
      {".JPG", "/f/README", false},
      {"", "/f/a.jpg", false},
      // Only the name's extension counts, not a dot in a folder name.
      {"*.D", "/f/x.d/file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.path);
    EXPECT_EQ(TExtensionMask(QString::fromUtf8(c.mask)).Allows(QString::fromUtf8(c.path)), c.allowed);
  }
}

TEST(ExtensionMask, RowsListTheirFormats) {
  struct Case {
    int row;
    const char* path;
    bool allowed;
  };
  const Case cases[] = {
      {1, "/f/a.jpg", true},  {1, "/f/b.PNG", true}, {1, "/f/c.txt", false}, {1, "/f/d.avi", false},
      {2, "/f/d.avi", true},  {2, "/f/a.jpg", true}, {2, "/f/c.txt", false}, {10, "/f/a.ico", true},
      {10, "/f/a.cur", true}, {10, "/f/a.bmp", false}, {27, "/f/a.dng", true}, {27, "/f/a.cr3", true},
      {27, "/f/a.jpg", false}, {28, "/f/a.wmv", true}, {28, "/f/a.mp4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.path);
    EXPECT_EQ(TExtensionMask(FilterRow(c.row)->mask).Allows(c.path), c.allowed);
  }
}

TEST(ListItemTest, FoldersStayControlPanelLeavesAndObjAllowedHoldsTheOutcome) {
  const TExtensionMask mask("*.JPG");
  struct Case {
    const char* path;
    bool folder;
    bool controlPanel;
    bool allow;
    bool tested;
    bool objAllowed;
  };
  const Case cases[] = {
      {"/f/sub", true, false, true, false, false},
      {"/f/archive.zip", true, false, true, false, false},  // a folder by attribute stays
      {"/f/a.jpg", false, false, true, true, true},
      {"/f/a.png", false, false, false, true, false},
      {"::ControlPanel", true, true, false, false, false},
      {"/f/cp.jpg", false, true, false, true, true},  // the mask cannot take it back in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const TEnumTestResult r = TestListItem(mask, c.path, c.folder, c.controlPanel);
    EXPECT_EQ(r.allowAsChild, c.allow);
    EXPECT_EQ(r.tested, c.tested);
    EXPECT_EQ(r.objAllowed, c.objAllowed);
  }
  EXPECT_FALSE(TestListItem(mask, "/f/a.jpg", false, false, /*allowOnEntry=*/false).allowAsChild);
}

}  // namespace
