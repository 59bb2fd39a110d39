// "Search.ini" keys, their order and round trip; the command line; the column-state file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/ini/IniFileStorage.h"
#include "search/core/SearchColumnStates.h"
#include "search/core/SearchCommandLine.h"
#include "search/core/SearchSettings.h"
#include "tests/support/TestEnv.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace korvana;
using namespace korvana::search;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

TEST(SearchSettings, NinetyTwoKeysInTableOrderWithFamiliesInterleaved) {
  const QStringList keys = SearchSettingsKeys();
  ASSERT_EQ(keys.size(), 92);
  EXPECT_EQ(keys.first(), "PreviewPanel_Width");
  EXPECT_EQ(keys[11], "DateTimePicker_FromDate_Date");
  EXPECT_EQ(keys[15], "SpinEdit_SizeMin_Value");
  EXPECT_EQ(keys[17], "Archive_attribute_State");
  EXPECT_EQ(keys[20], "Normal_attribute_State");
  EXPECT_EQ(keys[27], "NotContentIndexed_attribute_State");
  EXPECT_EQ(keys[28], "MetadataRuleBox1_ItemIndex");
  EXPECT_EQ(keys[29], "MetadataRuleBox1_Visible");
  EXPECT_EQ(keys[30], "MetadataRuleBox2_ItemIndex");
  EXPECT_EQ(keys[40], "MetadataRuleOperatorBox1_ItemIndex");
  EXPECT_EQ(keys[52], "MetadataRuleValue1_Text");
  EXPECT_EQ(keys[64], "MemoHelp_Visible");
  EXPECT_EQ(keys[65], "MetadataMatchGroup_Visible");
  EXPECT_EQ(keys[70], "FileListNodeHeightEdit_Value");
  EXPECT_EQ(keys[71], "OpenWithProgram1_Caption");
  EXPECT_EQ(keys[72], "OpenWithProgram1_Enabled");
  EXPECT_EQ(keys.last(), "MouseInteractForPreview_ItemIndex");
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 92);
}

TEST(SearchSettings, WrittenAsUtf16WithMarkAndReadBack) {
  const QString path = freshDir("settings") + "/Search.ini";
  const QDateTime now(QDate(2026, 5, 17), QTime(13, 45, 10));
  TSearchSettings s = TSearchSettings::Defaults(now);
  s.fileName = "*.jpg;*.png";
  s.location = QString::fromUtf8("/data/Fotos \xC3\xA9t\xC3\xA9");
  s.includeSubfolders = false;
  s.attributes[saHidden] = Qt::Checked;
  s.attributes[saArchive] = Qt::Unchecked;
  s.rules[0] = {39, true, 5, true, "3", true};
  s.memoHelpVisible = true;
  s.toDate = true;
  s.toDateValue = QDateTime(QDate(2025, 1, 2), QTime(0, 0));
  s.toTimeValue = QDateTime(QDate(2026, 5, 17), QTime(12, 0, 0));
  s.styleIndex = 3;
  s.nodeHeight = 22;
  {
    TIniFileStorage ini(path);
    ini.SetEncoding(TextEncoding::Utf16LE);
    WriteSearchSettings(ini, "Search Options", s);
    ASSERT_TRUE(ini.Flush());
  }
  const QByteArray bytes = readAll(path);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(uchar(bytes[0]), 0xFF);
  EXPECT_EQ(uchar(bytes[1]), 0xFE);
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  EXPECT_TRUE(text.contains("Hidden_attribute_State=cbChecked\r\n"));
  EXPECT_TRUE(text.contains("CheckBox_IncludeSubfolders_Checked=FALSE\r\n"));

  TSearchSettings back = TSearchSettings::Defaults(now.addDays(3));
  const TIniFileStorage ini(path);
  ReadSearchSettings(ini, "Search Options", &back, now.addDays(3));
  EXPECT_EQ(back.fileName, s.fileName);
  EXPECT_EQ(back.location, s.location);
  EXPECT_FALSE(back.includeSubfolders);
  EXPECT_EQ(back.attributes, s.attributes);
  EXPECT_EQ(back.rules[0].fieldIndex, 39);
  EXPECT_EQ(back.rules[0].operatorIndex, 5);
  EXPECT_EQ(back.rules[0].value, "3");
  EXPECT_TRUE(back.rules[0].valueVisible);
  EXPECT_FALSE(back.rules[1].fieldVisible);
  EXPECT_EQ(back.toDateValue.date(), QDate(2025, 1, 2));
  EXPECT_EQ(back.toTimeValue.time(), QTime(12, 0, 0));
  EXPECT_EQ(back.styleIndex, 3);
  EXPECT_EQ(back.nodeHeight, 22);
  EXPECT_EQ(ReadStoredStyleIndex(path), 3);
}

TEST(SearchSettings, MissingKeysKeepTheControlsAndBadTextsFallBack) {
  const QString path = freshDir("settings-bad") + "/Search.ini";
  writeAll(path, "[Search Options]\r\nReadonly_attribute_State=checked\r\nArchive_attribute_State=cbChecked\r\n"
                 "CheckBox_IncludeImagesOnly_Checked=N\r\nDateTimePicker_ToTime_Time=yesterday\r\n"
                 "DateTimePicker_FromDate_Date=45000\r\n");
  const QDateTime now(QDate(2026, 5, 17), QTime(9, 30));
  TSearchSettings s = TSearchSettings::Defaults(now);
  s.fileName = "as shown";
  s.fromDateValue = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
  ReadSearchSettings(TIniFileStorage(path), "Search Options", &s, now);
  EXPECT_EQ(s.fileName, "as shown");
  EXPECT_EQ(s.attributes[saReadonly], Qt::PartiallyChecked);
  EXPECT_EQ(s.attributes[saArchive], Qt::Checked);
  EXPECT_EQ(s.attributes[saHidden], Qt::Unchecked);
  EXPECT_FALSE(s.includeImagesOnly);
  // One unreadable date-time sets all four to now.
  EXPECT_EQ(s.fromDateValue, now);
  EXPECT_EQ(s.toTimeValue, now);
  EXPECT_EQ(ReadStoredStyleIndex(freshDir("none") + "/Search.ini"), 0);
}

TEST(SearchSettings, AttributeStateTexts) {
  EXPECT_EQ(AttributeStateText(Qt::Unchecked), "cbUnchecked");
  EXPECT_EQ(AttributeStateText(Qt::Checked), "cbChecked");
  EXPECT_EQ(AttributeStateText(Qt::PartiallyChecked), "cbGrayed");
  EXPECT_EQ(AttributeStateFromText("cbchecked"), Qt::PartiallyChecked);
  EXPECT_EQ(AttributeStateFromText(""), Qt::PartiallyChecked);
}

TEST(SearchCommandLine, NonePortableOrOneFolder) {
  const QString cwd = "/work/here";
  EXPECT_FALSE(ParseSearchCommandLine({}, cwd).portable);
  EXPECT_FALSE(ParseSearchCommandLine({}, cwd).hasFolder);
  EXPECT_TRUE(ParseSearchCommandLine({"/portable"}, cwd).portable);
  EXPECT_FALSE(ParseSearchCommandLine({"/Portable"}, cwd).portable);
  EXPECT_EQ(ParseSearchCommandLine({"/Portable"}, cwd).folder, "/Portable");
  EXPECT_EQ(ParseSearchCommandLine({"/data/photos/"}, cwd).folder, "/data/photos");
  EXPECT_EQ(ParseSearchCommandLine({"photos/../pics"}, cwd).folder, "/work/here/pics");
  EXPECT_EQ(ParseSearchCommandLine({"."}, cwd).folder, "/work/here");
  const TSearchCommandLine two = ParseSearchCommandLine({"/portable", "/data"}, cwd);
  EXPECT_FALSE(two.portable);
  EXPECT_FALSE(two.hasFolder);
}

TEST(SearchColumnStates, WrittenQuotedInTheSystemCodePageAndReadBack) {
  const QString path = freshDir("columns") + "/SearchColumnStates.ini";
  std::vector<TColumnState> states = {{true, 0, 0, 200}, {false, 1, 2, 96}, {true, 2, 1, 150}};
  ASSERT_TRUE(SaveSearchColumnStates(path, states));
  const QByteArray bytes = readAll(path);
  EXPECT_TRUE(bytes.startsWith("[Column State]\r\n0=\"1,0,0,200\"\r\n1=\"0,1,2,96\"\r\n")) << bytes.constData();
  const auto back = ReadSearchColumnStates(path, 3);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, states);
  EXPECT_FALSE(ReadSearchColumnStates(path, 4).has_value());
}

TEST(SearchColumnStates, UnreadableFilesGiveNothing) {
  const QString dir = freshDir("columns-bad");
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"missing", QByteArray()},
      {"garbage", QByteArray("\x00\x01\x02 binary", 10)},
      {"three numbers", "[Column State]\r\n0=\"1,0,0\"\r\n"},
      {"letters", "[Column State]\r\n0=\"1,a,0,200\"\r\n"},
      {"column out of range", "[Column State]\r\n0=\"1,5,0,200\"\r\n"},
      {"negative width", "[Column State]\r\n0=\"1,0,0,-3\"\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    const QString path = dir + "/" + name + ".ini";
    if (!bytes.isNull()) writeAll(path, bytes);
    EXPECT_FALSE(ReadSearchColumnStates(path, 1).has_value()) << name;
  }
  const QString folder = dir + "/a-folder.ini";
  QDir().mkpath(folder);
  EXPECT_FALSE(ReadSearchColumnStates(folder, 1).has_value());
}
