#include <gtest/gtest.h>

#include <QFile>

#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"
#include "tests/support/TestEnv.h"
#include "viewer/main/settings/MainWindowKeys.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

QString IniWith(const QString& body) {
  const QString path = test::freshDir("keys") + "/Viewer.ini";
  test::writeAll(path, ("[ViewerOptions]\r\n" + body).toUtf8());
  return path;
}

}  // namespace

TEST(MainWindowKeys, HalfRoundsToEven) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 2}, {7, 4}, {1366, 683}, {1023, 512},
                                       {1021, 510}, {-3, -2}, {-1, 0}};
  for (auto [value, half] : cases) EXPECT_EQ(HalfRoundedEven(value), half) << value;
}

TEST(MainWindowKeys, MaximizedWidthByScreen) {
  const std::pair<int, int> cases[] = {{1024, 524}, {1152, 646}, {1280, 770},  {1400, 890},  {1440, 930},
                                       {1600, 1088}, {1680, 1172}, {1920, 1412}, {2048, 1540}, {2560, 2052},
                                       {1366, 683},  {800, 400},   {1281, 640},  {3840, 1920}};
  for (auto [screen, width] : cases) EXPECT_EQ(MaximizedTabWidth(screen), width) << screen;
}

TEST(MainWindowKeys, StartKeysAndTheirMissingMeanings) {
  // An empty file: every key missing.
  const TStartKeys none = ReadStartKeysFromFile(test::freshDir("none") + "/Viewer.ini");
  EXPECT_EQ(none.rootFolder, 0);
  EXPECT_EQ(none.filterIndex, 1);
  EXPECT_TRUE(none.normalBranch);
  EXPECT_TRUE(none.maximizedBranch);
  EXPECT_TRUE(none.rememberFalse);
  EXPECT_TRUE(none.rememberTrue);
  EXPECT_FALSE(none.storedTabWidth.has_value());
  EXPECT_FALSE(none.startInThumbview);
  EXPECT_FALSE(none.startInExpandedView);
  EXPECT_TRUE(none.fullScreenAndExit);

  // Keys in other letter case are found; the values are compared exactly.
  const TStartKeys set = ReadStartKeysFromFile(
      IniWith("rootfolder_itemindex=2\r\nFilterComboBox_ItemIndex=7\r\nLaunchAsMaxiMized_Checked=FALSE\r\n"
              "RememberPreviewThumbviewSize_Checked=TRUE\r\nPreviewThumbviewSize_Width=612\r\n"
              "StartinThumbview_Checked=TRUE\r\nSTARTINEXPANDEDVIEW_CHECKED=TRUE\r\n"
              "FullScreenandExitViewerWhenStartingWithImage_Checked=FALSE\r\n"));
  EXPECT_EQ(set.rootFolder, 2);
  EXPECT_EQ(set.filterIndex, 7);
  EXPECT_TRUE(set.normalBranch);
  EXPECT_FALSE(set.maximizedBranch);
  EXPECT_FALSE(set.rememberFalse);
  EXPECT_TRUE(set.rememberTrue);
  EXPECT_EQ(set.storedTabWidth, 612);
  EXPECT_TRUE(set.startInThumbview);
  EXPECT_TRUE(set.startInExpandedView);
  EXPECT_FALSE(set.fullScreenAndExit);

  // Only "TRUE" and "FALSE" count: "true", "YES" and "1" are neither.
  const TStartKeys other = ReadStartKeysFromFile(
      IniWith("LaunchAsMaximized_Checked=true\r\nRememberPreviewThumbviewSize_Checked=YES\r\n"
              "StartinThumbview_Checked=1\r\nFullScreenandExitViewerWhenStartingWithImage_Checked=yes\r\n"));
  EXPECT_FALSE(other.normalBranch);
  EXPECT_FALSE(other.maximizedBranch);
  EXPECT_FALSE(other.rememberFalse);
  EXPECT_FALSE(other.rememberTrue);
  EXPECT_FALSE(other.startInThumbview);
  EXPECT_FALSE(other.fullScreenAndExit);
}

TEST(MainWindowKeys, ValueThatIsNoNumberCountsAsMissingAndLaterKeysStillRead) {
  const TStartKeys keys = ReadStartKeysFromFile(
      IniWith("RootFolder_ItemIndex=desktop\r\nFilterComboBox_ItemIndex=9x\r\nPreviewThumbviewSize_Width=\r\n"
              "StartinThumbview_Checked=TRUE\r\n"));
  EXPECT_EQ(keys.rootFolder, 0);
  EXPECT_EQ(keys.filterIndex, 1);
  EXPECT_EQ(keys.storedTabWidth, 0);  // an empty integer reads 0
  EXPECT_TRUE(keys.startInThumbview);
}

TEST(MainWindowKeys, BinaryOrTruncatedFileReadsAsMissingKeys) {
  const QString dir = test::freshDir("bad");
  const QByteArray bad[] = {QByteArray("\xFF\xFE[\0V\0i", 7), QByteArray("\0\0\0\x01\x02garbage\xff\xfe", 14),
                            QByteArray("[ViewerOptions]\r\nStartinThumbview_Checked=TR")};
  int n = 0;
  for (const QByteArray& bytes : bad) {
    const QString path = dir + QStringLiteral("/Viewer%1.ini").arg(n++);
    test::writeAll(path, bytes);
    const TStartKeys keys = ReadStartKeysFromFile(path);
    EXPECT_EQ(keys.filterIndex, 1);
    EXPECT_FALSE(keys.startInThumbview);
    EXPECT_TRUE(keys.fullScreenAndExit);
  }
}

TEST(MainWindowKeys, WindowSizePlan) {
  struct Case {
    const char* name;
    bool normal, maximized, rememberFalse, rememberTrue;
    std::optional<int> stored;
    int window, screen;
    std::optional<bool> expectMaximized;
    std::optional<int> expectWidth;
  };
  const Case cases[] = {
      // First start: both branches, the later (maximized, remembered with its default) wins.
      {"fresh", true, true, true, true, std::nullopt, 1001, 1366, true, 500},
      {"normal, not remembered", true, false, true, false, 900, 1001, 1920, false, 500},
      {"normal, remembered", true, false, false, true, 900, 1001, 1920, false, 900},
      {"normal, remembered, no width", true, false, false, true, std::nullopt, 1002, 1920, false, 501},
      {"maximized, 1366", false, true, true, false, 900, 1000, 1366, true, 683},
      {"maximized, 1920", false, true, true, false, 900, 1000, 1920, true, 1412},
      {"maximized, remembered", false, true, false, true, 777, 1000, 1920, true, 777},
      {"neither", false, false, true, true, 777, 1000, 1920, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    TStartKeys keys;
    keys.normalBranch = c.normal;
    keys.maximizedBranch = c.maximized;
    keys.rememberFalse = c.rememberFalse;
    keys.rememberTrue = c.rememberTrue;
    keys.storedTabWidth = c.stored;
    const TWindowSizePlan plan = PlanWindowSize(keys, c.window, c.screen);
    EXPECT_EQ(plan.maximized, c.expectMaximized) << c.name;
    EXPECT_EQ(plan.tabWidth, c.expectWidth) << c.name;
  }
}

TEST(MainWindowKeys, ResizeRule) {
  struct Case {
    bool rememberFalse, rememberTrue, normal, expanded;
    std::optional<int> width;
  };
  const Case cases[] = {
      {true, false, true, false, 500},           {true, false, false, false, std::nullopt},
      {true, false, true, true, 990},            {false, true, true, false, std::nullopt},
      {false, true, false, true, 990},           {true, true, true, false, 500},
      {false, false, true, true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResizeTabWidth(c.rememberFalse, c.rememberTrue, c.normal, c.expanded, 1000, 990), c.width)
        << c.rememberFalse << c.rememberTrue << c.normal << c.expanded;
}

TEST(MainWindowKeys, DestructionWritesKeepOtherKeysAndEncoding) {
  struct Case {
    const char* name;
    QString body;
    bool utf16;
    int filter;
    bool expectCustom;
    bool expectWidth;
  };
  const Case cases[] = {
      {"custom filter, remembered", "Unknown_Key=keep me\r\nRememberPreviewThumbviewSize_Checked=TRUE\r\n", true,
       0, true, true},
      {"filter row, not remembered", "Unknown_Key=keep me\r\nRememberPreviewThumbviewSize_Checked=FALSE\r\n",
       false, 3, false, false},
      {"missing remember counts TRUE", "Unknown_Key=keep me\r\n", false, 5, false, true},
  };
  for (const Case& c : cases) {
    const QString path = test::freshDir("destroy") + "/Viewer.ini";
    const QString text = "; comment stays\r\n[ViewerOptions]\r\n" + c.body + "[Other]\r\nX=1\r\n";
    test::writeAll(path, EncodeText(text, c.utf16 ? TextEncoding::Utf16LE : TextEncoding::SystemCodePage));
    ASSERT_TRUE(SaveMainWindowKeys(path, c.filter, "*.JPG", 640)) << c.name;
    const QByteArray bytes = test::readAll(path);
    EXPECT_EQ(bytes.startsWith("\xFF\xFE"), c.utf16) << c.name;
    const QString out = DecodeText(bytes).text;
    EXPECT_TRUE(out.contains("; comment stays")) << c.name;
    EXPECT_TRUE(out.contains("Unknown_Key=keep me")) << c.name;
    EXPECT_TRUE(out.contains("[Other]\r\nX=1")) << c.name;
    EXPECT_TRUE(out.contains(QStringLiteral("FilterComboBox_ItemIndex=%1").arg(c.filter))) << c.name;
    EXPECT_EQ(out.contains("CustomFilter=*.JPG"), c.expectCustom) << c.name;
    EXPECT_EQ(out.contains("PreviewThumbviewSize_Width=640"), c.expectWidth) << c.name;
  }
}

TEST(MainWindowKeys, DestructionWritesCreateMissingFile) {
  const QString path = test::freshDir("newfile") + "/sub/Viewer.ini";
  ASSERT_TRUE(SaveMainWindowKeys(path, 1, "ignored", 321));
  const QByteArray bytes = test::readAll(path);
  EXPECT_FALSE(bytes.startsWith("\xFF\xFE"));
  const TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadString("ViewerOptions", "FilterComboBox_ItemIndex"), "1");
  EXPECT_FALSE(ini.ValueExists("ViewerOptions", "CustomFilter"));
  EXPECT_EQ(ini.ReadString("ViewerOptions", "PreviewThumbviewSize_Width"), "321");
}
