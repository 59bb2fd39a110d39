#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "platform/color/ColorCodec.h"
#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"
#include "platform/sys/SpecialFolders.h"
#include "tests/support/TestEnv.h"
#include "viewer/options/store/OptionStore.h"
#include "viewer/options/store/tests/FakeControls.h"

using namespace korvana;
using namespace korvana::viewer;
using korvana::viewer::test::FakeControls;

namespace {

const QString kSection = "ViewerOptions";

QString IniFile(const QString& dirName, const QByteArray& bytes) {
  const QString path = korvana::test::freshDir(dirName) + "/Viewer.ini";
  korvana::test::writeAll(path, bytes);
  return path;
}

// A value of each kind that differs from the row's built-in value.
QString OtherValue(const TOptionDef& d) {
  switch (d.kind) {
    case TOptionKind::okChecked:
    case TOptionKind::okItemEnabled: return d.builtIn == "TRUE" ? "FALSE" : "TRUE";
    case TOptionKind::okItemIndex: return QString::number(d.builtIn.toInt() == d.maximum ? 0 : d.maximum);
    case TOptionKind::okPosition:
    case TOptionKind::okValue: return QString::number(d.builtIn.toInt() == d.maximum ? d.minimum : d.maximum);
    case TOptionKind::okSelectedColor: return "$00123456";
    default: return d.builtIn + "x";
  }
}

// Keys of section ViewerOptions in file order.
QStringList KeysInFile(const QString& path) {
  TIniFileStorage ini(path);
  return ini.ReadSection(kSection);
}

}  // namespace

TEST(OptionValues, ParseAndCanonicalForm) {
  struct Case {
    TOptionKind kind;
    const char* stored;
    std::optional<QString> canonical;
  };
  const Case cases[] = {
      {TOptionKind::okChecked, "TRUE", QString("TRUE")},
      {TOptionKind::okChecked, "yes", QString("TRUE")},
      {TOptionKind::okChecked, "Y", QString("TRUE")},
      {TOptionKind::okChecked, "n", QString("FALSE")},
      {TOptionKind::okChecked, " false ", QString("FALSE")},
      {TOptionKind::okChecked, "maybe", std::nullopt},
      {TOptionKind::okChecked, "", std::nullopt},
      {TOptionKind::okItemEnabled, "No", QString("FALSE")},
      {TOptionKind::okItemIndex, "-1", QString("-1")},
      {TOptionKind::okItemIndex, " 7 ", QString("7")},
      {TOptionKind::okItemIndex, "", QString("0")},
      {TOptionKind::okPosition, "+12", QString("12")},
      {TOptionKind::okPosition, "1.5", std::nullopt},
      {TOptionKind::okValue, "twelve", std::nullopt},
      {TOptionKind::okValue, "2147483648", std::nullopt},
      {TOptionKind::okValue, "0x10", std::nullopt},
      {TOptionKind::okSelectedColor, "clhighlight", QString("clHighlight")},
      {TOptionKind::okSelectedColor, "$000000FF", QString("clRed")},
      {TOptionKind::okSelectedColor, "$00123456", QString("$00123456")},
      {TOptionKind::okSelectedColor, "clNoSuchColour", std::nullopt},
      {TOptionKind::okSelectedColor, "", std::nullopt},
      {TOptionKind::okText, "  a b  ", QString("  a b  ")},
      {TOptionKind::okCaption, "", QString("")},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptionText(c.kind, c.stored), c.canonical) << c.stored;
}

TEST(OptionStore, FirstWriteHoldsEveryKeyInTableOrderWithItsSpelling) {
  const QString path = korvana::test::freshDir("first") + "/Viewer.ini";
  FakeControls c;
  {
    TIniFileStorage ini(path);
    ASSERT_TRUE(WriteOptions(ini, kViewerOptionsBasePath, c));
    ASSERT_TRUE(ini.Flush());
  }
  const QByteArray bytes = korvana::test::readAll(path);
  ASSERT_TRUE(bytes.startsWith("[ViewerOptions]\r\n"));
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  QStringList expected;
  for (const TOptionDef& d : ViewerOptionTable()) expected << d.key;
  EXPECT_EQ(KeysInFile(path), expected);
  EXPECT_TRUE(bytes.contains("\r\nLaunchAsMaxiMized_Checked=TRUE\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nStartinExpandedView_Checked=FALSE\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nFullScreenBackgroundColor_SelectedColor=clBtnFace\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nOpenWithProgram3_Caption=3.\r\n"));
  // Booleans are written in exactly two forms.
  for (const TOptionDef& d : ViewerOptionTable()) {
    if (d.kind != TOptionKind::okChecked && d.kind != TOptionKind::okItemEnabled) continue;
    TIniFileStorage ini(path);
    const QString v = ini.ReadString(kSection, d.key);
    EXPECT_TRUE(v == "TRUE" || v == "FALSE") << d.key.toStdString();
  }
}

TEST(OptionStore, EveryKeyReadsBackIntoItsControl) {
  // Every key with a value other than its built-in one; a second store sees the same values.
  QByteArray body = "[ViewerOptions]\r\n";
  for (const TOptionDef& d : ViewerOptionTable()) body += (d.key + "=" + OtherValue(d) + "\r\n").toUtf8();
  const QString path = IniFile("allkeys", body);
  TIniFileStorage ini(path);
  FakeControls c;
  const TReadResult r = ReadOptions(ini, kViewerOptionsBasePath, c);
  EXPECT_EQ(r.found, kViewerOptionCount);
  EXPECT_TRUE(r.skipped.isEmpty());
  for (const TOptionDef& d : ViewerOptionTable()) EXPECT_EQ(c.values[d.number], OtherValue(d)) << d.key.toStdString();
}

TEST(OptionStore, KeysAreFoundRegardlessOfCaseAndWrittenInTheirSpelling) {
  const QString path = IniFile("case", "[viewerOPTIONS]\r\nlaunchasmaximized_checked=FALSE\r\n"
                                       "STARTINEXPANDEDVIEW_CHECKED=TRUE\r\nthumbwidth_position=15\r\n");
  FakeControls c;
  {
    TIniFileStorage ini(path);
    ReadOptions(ini, kViewerOptionsBasePath, c);
    EXPECT_EQ(c.Value("LaunchAsMaxiMized_Checked"), "FALSE");
    EXPECT_EQ(c.Value("StartinExpandedView_Checked"), "TRUE");
    EXPECT_EQ(c.Value("ThumbWidth_Position"), "15");
    ASSERT_TRUE(WriteOptions(ini, kViewerOptionsBasePath, c));
    ASSERT_TRUE(ini.Flush());
  }
  const QByteArray bytes = korvana::test::readAll(path);
  EXPECT_TRUE(bytes.contains("\r\nLaunchAsMaxiMized_Checked=FALSE\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nStartinExpandedView_Checked=TRUE\r\n"));
  EXPECT_FALSE(bytes.contains("launchasmaximized_checked"));
  EXPECT_EQ(bytes.count("LaunchAsMaxiMized_Checked"), 1);
}

TEST(OptionStore, AValueThatDoesNotConvertSkipsOnlyThatKey) {
  const QString path = IniFile("bad", "[ViewerOptions]\r\n"
                                      "HideCaptions_Checked=TRUE\r\n"
                                      "ThumbWidth_Position=wide\r\n"
                                      "ThumbHeight_Position=20\r\n"
                                      "FullScreenBackgroundColor_SelectedColor=clNotAColour\r\n"
                                      "PreviewBackgroundColor_SelectedColor=clRed\r\n"
                                      "LaunchAsMaxiMized_Checked=perhaps\r\n"
                                      "FolderObject_Checked=FALSE\r\n"
                                      "RootFolder_ItemIndex=\r\n"
                                      "StyleComboBox_ItemIndex=3\r\n");
  TIniFileStorage ini(path);
  FakeControls c;
  const TReadResult r = ReadOptions(ini, kViewerOptionsBasePath, c);
  EXPECT_EQ(r.skipped, QStringList({"ThumbWidth_Position", "FullScreenBackgroundColor_SelectedColor",
                                    "LaunchAsMaxiMized_Checked"}));
  EXPECT_EQ(c.Value("HideCaptions_Checked"), "TRUE");
  EXPECT_EQ(c.Value("ThumbWidth_Position"), "6");
  EXPECT_EQ(c.Value("ThumbHeight_Position"), "20");
  EXPECT_EQ(c.Value("FullScreenBackgroundColor_SelectedColor"), "clBtnFace");
  EXPECT_EQ(c.Value("PreviewBackgroundColor_SelectedColor"), "clRed");
  EXPECT_EQ(c.Value("LaunchAsMaxiMized_Checked"), "TRUE");
  EXPECT_EQ(c.Value("FolderObject_Checked"), "FALSE");
  EXPECT_EQ(c.Value("RootFolder_ItemIndex"), "0");  // an empty integer reads 0
  EXPECT_EQ(c.Value("StyleComboBox_ItemIndex"), "3");
}

TEST(OptionStore, OutOfRangeIndexesMeanNoChoiceAndAreFilledIn) {
  const QString path = IniFile("range", "[ViewerOptions]\r\nZoomFilterForPreview_ItemIndex=14\r\n"
                                        "ZoomFilterForFullScreen_ItemIndex=3\r\n"
                                        "DelayedFilteringForFullScreen_Checked=FALSE\r\n"
                                        "ThumbBorderSize_Position=99\r\n");
  TIniFileStorage ini(path);
  FakeControls c;
  ReadOptions(ini, kViewerOptionsBasePath, c);
  EXPECT_EQ(c.Value("ZoomFilterForPreview_ItemIndex"), "-1");
  EXPECT_EQ(c.Value("ThumbBorderSize_Position"), "10");
  FillInEmptyChoices(c);
  EXPECT_EQ(c.Value("ZoomFilterForPreview_ItemIndex"), "9");
  EXPECT_EQ(c.Value("ZoomFilterForFullScreen_ItemIndex"), "9");
  EXPECT_EQ(c.Value("DelayedFilteringForFullScreen_Checked"), "TRUE");
}

TEST(OptionStore, ReadRunsHandlersInTableOrderWithGroupsAfterTheirLastKey) {
  const QString path = IniFile("order", "[ViewerOptions]\r\nFolderObject_Checked=TRUE\r\n"
                                        "NonFolderObject_Checked=FALSE\r\nCustomFolder_Checked=TRUE\r\n"
                                        "HighlightFillColor_SelectedColor=clRed\r\n");
  TIniFileStorage ini(path);
  FakeControls c;
  ReadOptions(ini, kViewerOptionsBasePath, c);
  // Before the first key: the storage file name and the first page.
  ASSERT_GE(c.log.size(), 2);
  EXPECT_EQ(c.log[0], "storage:Thumbnails.album");
  EXPECT_EQ(c.log[1], "first-page");
  // Handler rows run whether or not their key is stored; on-change rows only when the value changed.
  const QStringList runs = c.Runs();
  EXPECT_TRUE(runs.contains("HideCaptionsClick"));
  EXPECT_FALSE(runs.contains("FolderObjectClick"));       // stored TRUE = built-in
  EXPECT_TRUE(runs.contains("NonFolderObjectClick"));     // FALSE differs
  EXPECT_FALSE(runs.contains("HiddenObjectClick"));       // missing
  EXPECT_TRUE(runs.contains("HighlightFillColorColorChange"));
  EXPECT_FALSE(runs.contains("HighlightBorderColorColorChange"));
  EXPECT_FALSE(runs.contains("RootFolderClick"));         // read at the main window's start instead
  EXPECT_EQ(c.log.last(), "run:SetStyle");
}

TEST(OptionStore, ReadWithAllKeysSetsThenAppliesEachGroupOnce) {
  QByteArray body = "[ViewerOptions]\r\n";
  for (const TOptionDef& d : ViewerOptionTable()) body += (d.key + "=" + d.builtIn + "\r\n").toUtf8();
  TIniFileStorage ini(IniFile("groups", body));
  FakeControls c;
  ReadOptions(ini, kViewerOptionsBasePath, c);
  const QStringList runs = c.Runs();
  for (const char* h : {"CentralFolderClick", "ShrinkToFitClick", "ZoomFilterForPreviewClick", "CopyTreeColorsToList",
                        "FontNameClick", "SetStyle"})
    EXPECT_EQ(runs.count(h), 1) << h;
  // Each group runs right after its last key, before the next key is set.
  struct Group {
    const char* lastKey;
    const char* nextKey;
    QStringList handlers;
  };
  const Group groups[] = {
      {"CustomFolder_Checked", "CustomFolderCache_Text", {"CentralFolderClick"}},
      {"CustomFolderCache_Text", "ShrinkToFit_Checked", {"CustomFolderCacheChange", "ApplyCacheRepositoryFolder"}},
      {"FullScreenView_Checked", "FullScreenBackgroundColor_SelectedColor", {"ShrinkToFitClick"}},
      {"DelayedFilteringForFullScreen_Checked", "SmoothScrollForPreview_Checked",
       {"ZoomFilterForPreviewClick", "DelayedFilteringForPreviewClick", "ZoomFilterForFullScreenClick",
        "DelayedFilteringForFullScreenClick"}},
      {"SmoothScrollForFullScreen_Checked", "MouseWheelForPreview_ItemIndex",
       {"SmoothScrollForPreviewClick", "SmoothScrollForFullScreenClick"}},
      {"AlphaBlendSelectBorderColor_SelectedColor", "TreeLineMode_ItemIndex", {"CopyTreeColorsToList"}},
      {"FontSize_Caption", "FolderNodeHeightEdit_Value", {"FontNameClick"}},
      {"ZoomFilterForPreview_ItemIndex", "DelayedFilteringForPreview_Checked", {}},
      {"ShrinkToFit_Checked", "OriginalSize_Checked", {}},
  };
  for (const Group& g : groups) {
    const int last = c.IndexOf(QString("set:") + g.lastKey);
    const int next = c.IndexOf(QString("set:") + g.nextKey);
    ASSERT_GE(last, 0) << g.lastKey;
    ASSERT_GT(next, last) << g.nextKey;
    QStringList between;
    for (int i = last + 1; i < next; ++i) between << c.log[i].mid(4);
    EXPECT_EQ(between, g.handlers) << g.lastKey;
  }
  // The last key, then SetStyle, and nothing after it.
  EXPECT_EQ(c.log.mid(c.log.size() - 2), QStringList({"set:StyleComboBox_ItemIndex", "run:SetStyle"}));
}

TEST(OptionStore, WriteKeepsOtherKeysAndTheFileEncoding) {
  struct Case {
    const char* name;
    TextEncoding encoding;
    QByteArray mark;
  };
  const Case cases[] = {
      {"utf16", TextEncoding::Utf16LE, QByteArray("\xFF\xFE", 2)},
      {"utf8bom", TextEncoding::Utf8Bom, QByteArray("\xEF\xBB\xBF")},
      {"plain", TextEncoding::SystemCodePage, QByteArray()},
  };
  for (const Case& k : cases) {
    const QString text = "[Other]\r\nKeep=1\r\n[ViewerOptions]\r\nCustomFilter=*.jpg;*.png\r\n"
                         "FilterComboBox_ItemIndex=0\r\nUnknownKey=ÄÖ stays\r\nHideCaptions_Checked=TRUE\r\n";
    const QString path = IniFile(k.name, EncodeText(text, k.encoding));
    FakeControls c;
    {
      TIniFileStorage ini(path);
      ReadOptions(ini, kViewerOptionsBasePath, c);
      c.SetValue("ThumbWidth_Position", "15");
      ASSERT_TRUE(WriteOptions(ini, kViewerOptionsBasePath, c));
      ASSERT_TRUE(ini.Flush());
    }
    const QByteArray bytes = korvana::test::readAll(path);
    if (!k.mark.isEmpty()) {
      EXPECT_TRUE(bytes.startsWith(k.mark)) << k.name;
    }
    if (k.encoding == TextEncoding::SystemCodePage) {
      EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
      EXPECT_FALSE(bytes.startsWith("\xFF\xFE"));
    }
    TIniFileStorage again(path);
    EXPECT_EQ(again.FileEncoding(), k.encoding) << k.name;
    EXPECT_EQ(again.ReadString("Other", "Keep"), "1") << k.name;
    EXPECT_EQ(again.ReadString(kSection, "CustomFilter"), "*.jpg;*.png") << k.name;
    EXPECT_EQ(again.ReadString(kSection, "FilterComboBox_ItemIndex"), "0") << k.name;
    EXPECT_EQ(again.ReadString(kSection, "UnknownKey"), QString("ÄÖ stays")) << k.name;
    EXPECT_EQ(again.ReadString(kSection, "HideCaptions_Checked"), "TRUE") << k.name;
    EXPECT_EQ(again.ReadString(kSection, "ThumbWidth_Position"), "15") << k.name;
    EXPECT_EQ(again.ReadSection(kSection).size(), kViewerOptionCount + 3) << k.name;
  }
}

TEST(OptionStore, KeysTheMainWindowWroteMeanwhileSurviveAWrite) {
  const QString path = IniFile("meanwhile", "[ViewerOptions]\r\nHideCaptions_Checked=FALSE\r\n");
  TIniFileStorage store(path);
  FakeControls c;
  ReadOptions(store, kViewerOptionsBasePath, c);
  {
    TMemIniFile direct(path);  // the main window's own write between two writes of the store
    direct.WriteString(kSection, "CustomFilter", "*.gif");
    ASSERT_TRUE(direct.UpdateFile());
  }
  ASSERT_TRUE(WriteOptions(store, kViewerOptionsBasePath, c));
  ASSERT_TRUE(store.Flush());
  TIniFileStorage again(path);
  EXPECT_EQ(again.ReadString(kSection, "CustomFilter"), "*.gif");
}

TEST(OptionStore, HostileFilesReadWithoutHarm) {
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("\xFF\xFE[", 3),  // odd byte count after the mark
      QByteArray("\x00\x01\x02\x03\xFF\xFE\x00[ViewerOptions]\x00=", 21),
      QByteArray("[ViewerOptions]\r\nThumbWidth_Position=") + QByteArray(100000, '9'),
      QByteArray("[ViewerOptions\r\n=TRUE\r\n[ViewerOptions]\r\nHideCaptions_Checked"),
  };
  int i = 0;
  for (const QByteArray& bytes : cases) {
    TIniFileStorage ini(IniFile(QString("hostile%1").arg(i++), bytes));
    FakeControls c;
    ReadOptions(ini, kViewerOptionsBasePath, c);
    EXPECT_EQ(c.Value("ThumbWidth_Position"), "6") << i;
    EXPECT_EQ(c.Value("HideCaptions_Checked"), "FALSE") << i;
  }
}

TEST(OptionStore, FillInOfEmptyChoices) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> before;
    std::vector<std::pair<const char*, const char*>> after;
    bool zoomHandlers;
  };
  const Case cases[] = {
      {"preview zoom empty",
       {{"ZoomFilterForPreview_ItemIndex", "-1"}, {"ZoomFilterForFullScreen_ItemIndex", "3"},
        {"DelayedFilteringForPreview_Checked", "FALSE"}, {"DelayedFilteringForFullScreen_Checked", "FALSE"}},
       {{"ZoomFilterForPreview_ItemIndex", "9"}, {"ZoomFilterForFullScreen_ItemIndex", "9"},
        {"DelayedFilteringForPreview_Checked", "TRUE"}, {"DelayedFilteringForFullScreen_Checked", "TRUE"}},
       true},
      {"both zoom chosen",
       {{"ZoomFilterForPreview_ItemIndex", "2"}, {"ZoomFilterForFullScreen_ItemIndex", "3"},
        {"DelayedFilteringForPreview_Checked", "FALSE"}},
       {{"ZoomFilterForPreview_ItemIndex", "2"}, {"ZoomFilterForFullScreen_ItemIndex", "3"},
        {"DelayedFilteringForPreview_Checked", "FALSE"}},
       false},
      {"one quick zoom empty",
       {{"ZoomFilterForPreview_ItemIndex", "1"}, {"ZoomFilterForFullScreen_ItemIndex", "1"},
        {"QuickZoomLevelForPreview_ItemIndex", "4"}, {"QuickZoomLevelForFullScreen_ItemIndex", "-1"}},
       {{"QuickZoomLevelForPreview_ItemIndex", "9"}, {"QuickZoomLevelForFullScreen_ItemIndex", "9"}},
       false},
      {"lists each on its own",
       {{"ZoomFilterForPreview_ItemIndex", "1"}, {"ZoomFilterForFullScreen_ItemIndex", "1"},
        {"JpegScaleForPreview_ItemIndex", "-1"}, {"JpegScaleForFullScreen_ItemIndex", "3"},
        {"MouseWheelForPreview_ItemIndex", "1"}, {"MouseWheelForFullScreen_ItemIndex", "-1"},
        {"MouseInteractForPreview_ItemIndex", "-1"}, {"MouseInteractForFullScreen_ItemIndex", "2"}},
       {{"JpegScaleForPreview_ItemIndex", "0"}, {"JpegScaleForFullScreen_ItemIndex", "3"},
        {"MouseWheelForPreview_ItemIndex", "1"}, {"MouseWheelForFullScreen_ItemIndex", "0"},
        {"MouseInteractForPreview_ItemIndex", "0"}, {"MouseInteractForFullScreen_ItemIndex", "2"}},
       false},
  };
  for (const Case& k : cases) {
    FakeControls c;
    for (auto [key, v] : k.before) c.SetValue(key, v);
    FillInEmptyChoices(c);
    for (auto [key, v] : k.after) EXPECT_EQ(c.Value(key), v) << k.name << " " << key;
    const QStringList expectedRuns =
        k.zoomHandlers ? QStringList{"ZoomFilterForPreviewClick", "DelayedFilteringForPreviewClick",
                                     "ZoomFilterForFullScreenClick", "DelayedFilteringForFullScreenClick"}
                       : QStringList{};
    EXPECT_EQ(c.Runs(), expectedRuns) << k.name;
  }
}

TEST(OptionStore, FreshStartTakesTheMainWindowsValues) {
  TFreshValues f;
  f.loadAllAtOnce = false;
  f.useSubsampling = false;
  f.useShellExtraction = true;
  f.stretch = true;
  f.storageCompressed = true;
  f.useExifThumbnail = false;
  f.useExifOrientation = false;
  f.cellWidth = 159;
  f.cellHeight = 80;
  f.border = 7;
  f.folderNodeHeight = 26;
  f.fileListNodeHeight = 25;
  f.dropdownNodeHeight = 24;
  f.fontSize = 11;
  FakeControls c;
  ApplyFreshStart(c, f);
  const std::pair<const char*, const char*> expected[] = {
      {"LoadAllThumbnailsAtOnce_Checked", "FALSE"}, {"UseSubsampling_Checked", "FALSE"},
      {"UseShellExtraction_Checked", "TRUE"},       {"UseStretch_Checked", "TRUE"},
      {"Compressed_Checked", "TRUE"},               {"UseExifExtraction_Checked", "FALSE"},
      {"UseExifOrientation_Checked", "FALSE"},      {"ThumbWidth_Position", "15"},
      {"ThumbHeight_Position", "8"},                {"ThumbBorderSize_Position", "7"},
      {"RootFolder_ItemIndex", "0"},                {"ZoomFilterForPreview_ItemIndex", "9"},
      {"ZoomFilterForFullScreen_ItemIndex", "9"},   {"DelayedFilteringForPreview_Checked", "TRUE"},
      {"JpegScaleForPreview_ItemIndex", "0"},       {"JpegScaleForFullScreen_ItemIndex", "0"},
      {"FolderNodeHeightEdit_Value", "26"},         {"FileListNodeHeightEdit_Value", "25"},
      {"FolderDropdownNodeHeightEdit_Value", "24"}, {"FontSize_Caption", "11"},
      {"StyleComboBox_ItemIndex", "0"},
  };
  for (auto [key, v] : expected) EXPECT_EQ(c.Value(key), v) << key;
  EXPECT_EQ(c.Runs(), QStringList({"ResetThumbnailStorage", "RootFolderClick"}));
  EXPECT_LT(c.IndexOf("run:ResetThumbnailStorage"), c.IndexOf("set:LoadAllThumbnailsAtOnce_Checked"));
  // Cell sizes below 60 pixels give a position under the slider's minimum, which it keeps.
  f.cellWidth = 30;
  FakeControls small;
  ApplyFreshStart(small, f);
  EXPECT_EQ(small.Value("ThumbWidth_Position"), "6");
}

TEST(OptionStore, ResetSetsDefaultsAndLeavesTheNamedOptionsAlone) {
  FakeControls c;
  for (const TOptionDef& d : ViewerOptionTable()) c.values[d.number] = OtherValue(d);
  const auto before = c.values;
  ResetOptionsToDefaults(c);
  QSet<int> touched;
  for (const TDefaultStep& s : DefaultSteps()) {
    if (s.number == 0) continue;
    touched.insert(s.number);
  }
  // The last step of a row decides its value.
  QHash<int, QString> finalValue;
  for (const TDefaultStep& s : DefaultSteps())
    if (s.number) finalValue[s.number] = s.value;
  for (auto it = finalValue.cbegin(); it != finalValue.cend(); ++it)
    EXPECT_EQ(c.values[it.key()], it.value()) << OptionAt(it.key())->key.toStdString();
  for (const TOptionDef& d : ViewerOptionTable()) {
    if (ResetLeavesAlone(d.number)) {
      EXPECT_FALSE(touched.contains(d.number)) << d.key.toStdString();
      EXPECT_EQ(c.values[d.number], before[d.number]) << d.key.toStdString();
    }
  }
  // Values named by the reset.
  const std::pair<const char*, const char*> spot[] = {
      {"ThumbWidth_Position", "12"},         {"ThumbBorderSize_Position", "4"},
      {"FileListNodeHeightEdit_Value", "21"}, {"FolderNodeHeightEdit_Value", "17"},
      {"StyleComboBox_ItemIndex", "0"},       {"UseSubsampling_Checked", "TRUE"},
      {"TreeLineMode_ItemIndex", "1"},        {"QuickZoomLevelForFullScreen_ItemIndex", "9"},
  };
  for (auto [key, v] : spot) EXPECT_EQ(c.Value(key), v) << key;
  // Every row is covered by the reset, the colour and font defaults, or is left alone on purpose.
  QSet<QString> colours;
  for (const auto& [control, colour] : DefaultColorButtons()) colours.insert(control);
  for (const TOptionDef& d : ViewerOptionTable()) {
    const bool covered = touched.contains(d.number) || ResetLeavesAlone(d.number) || colours.contains(d.control) ||
                         d.control == "AlphaSelectRectDrag" || d.control == "FontName" || d.control == "FontSize" ||
                         d.control == "CacheFileName";
    EXPECT_TRUE(covered) << d.key.toStdString();
  }
  // The style is not applied and no restart is asked: SetStyle does not run.
  const QStringList runs = c.Runs();
  EXPECT_FALSE(runs.contains("SetStyle"));
  for (const char* h : {"ResetThumbnailStorage", "UseStretchClick", "UseExifExtractionClick", "RootFolderClick",
                        "SaveMappedDrivePathsClick", "ZoomFilterForPreviewClick", "DelayedFilteringForFullScreenClick",
                        "SmoothScrollForPreviewClick", "TreeLineModeClick", "CenterScrollintoViewForFolderClick",
                        // changed values run their own handlers
                        "LoadTheThumbnailCacheClick", "ThumbWidthChange", "HotTrackForFileListAndFolderClick"})
    EXPECT_TRUE(runs.contains(h)) << h;
}

TEST(OptionStore, ResetRunsOnlyMarkedHandlersWhenNothingChanges) {
  FakeControls c;
  ResetOptionsToDefaults(c);  // the first run changes the built-in values
  c.log.clear();
  ResetOptionsToDefaults(c);
  QStringList marked;
  for (const TDefaultStep& s : DefaultSteps())
    if (s.always != THandler::hNone) marked << HandlerName(s.always);
  EXPECT_EQ(c.Runs(), marked);
}

TEST(OptionStoreRules, CacheRepositoryFolder) {
  const QString central = LocalSettingsFolder() + "/Cache";
  struct Case {
    bool custom;
    const char* text;
    QString folder;
  };
  const Case cases[] = {
      {false, "", central},
      {false, "/data/thumbs", central},
      {true, "", central},
      {true, "   ", central},
      {true, "/data/thumbs", "/data/thumbs/"},
      {true, "/data/thumbs/", "/data/thumbs/"},
      {true, "thumbs", central},
      {true, "../thumbs/", central},
  };
  for (const Case& c : cases) EXPECT_EQ(CacheRepositoryFolder(c.custom, c.text), c.folder) << c.text;
}

TEST(OptionStoreRules, CacheOnOffAndThumbSizeCaption) {
  const std::tuple<bool, bool, bool, bool> cases[] = {
      {false, false, true, true}, {true, false, false, false}, {false, true, false, false}, {true, true, false, false}};
  for (auto [load, save, l2, s2] : cases) {
    const auto [l, s] = CacheOnOff(load, save);
    EXPECT_EQ(l, l2);
    EXPECT_EQ(s, s2);
  }
  EXPECT_EQ(ThumbSizeCaption(150, 120), "150 X 120");
}

TEST(OptionStoreRules, DockableBoxByWindowWidthAndViews) {
  using S = TDockableState;
  struct Case {
    int width, ppi;
    bool expandedChosen, buttonDown, info, multipage;
    S state;
  };
  const Case cases[] = {
      {1279, 96, false, false, false, false, S::dsUntickedDisabled},
      {1280, 96, false, false, false, false, S::dsEnabled},
      {1280, 96, true, false, false, false, S::dsDisabled},
      {1280, 96, false, true, false, false, S::dsDisabled},
      {1280, 96, false, false, true, false, S::dsDisabled},
      {1280, 96, false, false, false, true, S::dsDisabled},
      {1919, 144, false, false, false, false, S::dsUntickedDisabled},
      {1920, 144, false, false, false, false, S::dsEnabled},
      {1000, 96, true, true, true, true, S::dsUntickedDisabled},
      {1600, 120, false, false, false, false, S::dsEnabled},
      {1599, 120, false, false, false, false, S::dsUntickedDisabled},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImageInfoDockableState(c.width, c.ppi, c.expandedChosen, c.buttonDown, c.info, c.multipage), c.state)
        << c.width << "@" << c.ppi;
}

TEST(OptionStoreRules, ColorButtonMetricsFollowTheMonitor) {
  struct Case {
    int ppi;
    TColorButtonMetrics fromDesign;
  };
  const Case cases[] = {
      {96, {25, 18, 13}}, {120, {31, 23, 16}}, {144, {38, 27, 20}}, {192, {50, 36, 26}}, {72, {19, 14, 10}}};
  for (const Case& c : cases) {
    EXPECT_EQ(MetricsForMonitorDpi(c.ppi), c.fromDesign) << c.ppi;
    EXPECT_EQ(ScaledAfterConstruction(TColorButtonMetrics{}, c.ppi), c.fromDesign) << c.ppi;
  }
  // After construction the current values are scaled; a later move to 96 gives the designed ones.
  const TColorButtonMetrics scaled = ScaledAfterConstruction({30, 20, 10}, 144);
  EXPECT_EQ(scaled, (TColorButtonMetrics{45, 30, 15}));
  EXPECT_EQ(ScaledAfterConstruction({30, 20, 10}, 96), (TColorButtonMetrics{30, 20, 10}));
  EXPECT_EQ(MetricsForMonitorDpi(96), TColorButtonMetrics{});
}
