#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini/IniFileStorage.h"
#include "platform/text/TextCodec.h"
#include "slide_show/core/CarovexSettings.h"

using namespace korvana;
using namespace korvana::carovex;

TEST(CarovexSettings, TableHoldsTheKeysInOrder) {
  const auto& keys = OptionKeys();
  EXPECT_EQ(keys.size(), 116u);
  EXPECT_STREQ(keys.front().name, "LaunchAsMaxiMized_Checked");
  EXPECT_STREQ(keys.back().name, "MouseInteractForZoomView_ItemIndex");
  int i45 = -1, iLast = -1;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (qstrcmp(keys[i].name, "ListOnlyNewest45_Checked") == 0) i45 = int(i);
    if (qstrcmp(keys[i].name, "ListOnlyLast_Checked") == 0) iLast = int(i);
  }
  EXPECT_GT(i45, 0);
  EXPECT_EQ(iLast, i45 + 2);
}

TEST(CarovexSettings, WritesUtf16WithMarkAndReadsBack) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Carovex.ini");
  CarovexOptions o;
  o.Set("ListOnlyNewest45_Checked", true);
  o.Set("TimeButton_Caption", "Minutes");
  o.Set("Index", 6);
  o.Set("StartfromLastImage_Checked", true);
  o.Set("Edit_CurrentFolders_Items", QStringList{"/a", "/b"});
  {
    TIniFileStorage st(file);
    st.SetEncoding(TextEncoding::Utf16LE);
    st.WriteString(kDefaultSection, "MediaFile", "");
    WriteToAppStorage(st, kOptionsSection, o);
    ASSERT_TRUE(st.Flush());
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(uchar(bytes[0]), 0xFF);
  EXPECT_EQ(uchar(bytes[1]), 0xFE);
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  EXPECT_TRUE(text.contains("LaunchAsMaxiMized_Checked=TRUE"));
  EXPECT_LT(text.indexOf("LaunchAsMaxiMized_Checked"), text.indexOf("MouseInteractForZoomView_ItemIndex"));
  EXPECT_TRUE(text.contains("[Carovex Options\\Edit_CurrentFolders_Items]"));

  TIniFileStorage st(file);
  CarovexOptions back;
  ReadFromAppStorage(st, kOptionsSection, back, {});
  EXPECT_TRUE(back.Bool("ListOnlyNewest45_Checked"));
  EXPECT_EQ(back.Text("TimeButton_Caption"), "Minutes");
  EXPECT_EQ(back.Int("Index"), 6);
  EXPECT_EQ(back.List("Edit_CurrentFolders_Items"), (QStringList{"/a", "/b"}));
}

TEST(CarovexSettings, ReadingFiresClickOnChangeAndAfterHandlers) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Carovex.ini");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Carovex Options]\r\nLaunchAsMaximized_Checked=FALSE\r\nShowTrayIcon_Checked=TRUE\r\n"
            "NonStop_Checked=TRUE\r\nWatchFolderChanges_Checked=TRUE\r\nIndex=4\r\n"
            "FontColor_Value=not a colour\r\n[Carovex Options\\Edit_CurrentFolders_Items]\r\nCount=0\r\n");
  }
  TIniFileStorage st(file);
  CarovexOptions o;
  o.Set("Edit_CurrentFolders_Items", QStringList{"/old"});
  QStringList clicks, after;
  ReadFromAppStorage(st, kOptionsSection, o, [&](const QString& key, HookReason r) {
    (r == HookReason::Click ? clicks : after) << key;
  });
  // Keys are found without regard to case; unchanged boxes run nothing; menu items run nothing.
  EXPECT_FALSE(o.Bool("LaunchAsMaxiMized_Checked"));
  EXPECT_EQ(clicks, (QStringList{"LaunchAsMaxiMized_Checked", "ShowTrayIcon_Checked"}));
  EXPECT_TRUE(after.contains("WatchFolderChanges_Checked"));
  EXPECT_TRUE(after.contains("ExactTiming_Checked"));
  EXPECT_LT(after.indexOf("UseBackground_Hint"), after.indexOf("UseBackground_Checked"));
  // "Index" is read only with "Start from Last Image"; a bad colour keeps its value.
  EXPECT_EQ(o.Int("Index"), -1);
  EXPECT_EQ(o.Text("FontColor_Value"), "clRed");
  EXPECT_TRUE(o.List("Edit_CurrentFolders_Items").isEmpty());
}

TEST(CarovexSettings, EveryKeySurvivesAWriteAndARead) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Carovex.ini");
  CarovexOptions changed;
  for (const OptionKey& k : OptionKeys()) {
    const QString key = QString::fromLatin1(k.name);
    switch (k.kind) {
      case KeyKind::CheckBox:
      case KeyKind::Silent: changed.Set(key, !k.builtIn.toBool()); break;
      case KeyKind::Integer: changed.Set(key, k.builtIn.toInt() + 3); break;
      case KeyKind::Text: changed.Set(key, QStringLiteral("x %1").arg(k.builtIn.toString()).trimmed()); break;
      case KeyKind::Color: changed.Set(key, "$00123456"); break;
      case KeyKind::List: changed.Set(key, QStringList{"one", "two"}); break;
    }
  }
  {
    TIniFileStorage st(file);
    st.SetEncoding(TextEncoding::Utf16LE);
    WriteToAppStorage(st, kOptionsSection, changed);
    ASSERT_TRUE(st.Flush());
  }
  TIniFileStorage st(file);
  CarovexOptions back;
  ReadFromAppStorage(st, kOptionsSection, back, {});
  for (const OptionKey& k : OptionKeys()) {
    const QString key = QString::fromLatin1(k.name);
    // "StyleComboBox_ItemIndex" is read early by the window, not here.
    if (key == "StyleComboBox_ItemIndex") {
      EXPECT_EQ(back.Int(key), 0);
      continue;
    }
    switch (k.kind) {
      case KeyKind::CheckBox:
      case KeyKind::Silent: EXPECT_EQ(back.Bool(key), changed.Bool(key)) << k.name; break;
      case KeyKind::Integer: EXPECT_EQ(back.Int(key), changed.Int(key)) << k.name; break;
      case KeyKind::Text:
      case KeyKind::Color: EXPECT_EQ(back.Text(key), changed.Text(key)) << k.name; break;
      case KeyKind::List: EXPECT_EQ(back.List(key), changed.List(key)) << k.name; break;
    }
  }
}
