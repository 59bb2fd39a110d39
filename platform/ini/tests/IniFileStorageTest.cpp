#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/ini/IniFileStorage.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QByteArray Utf16(const QString& text) { return EncodeText(text, TextEncoding::Utf16LE); }

QString Decoded(const QString& path) { return DecodeText(test::readAll(path)).text; }

}  // namespace

TEST(IniFileStorage, ReadsTypedValuesWithDefaults) {
  const QString path = test::freshDir("typed") + "/t.ini";
  test::writeAll(path,
                 "[S]\r\n"
                 "B1=TRUE\r\nB2=yes\r\nB3=Y\r\nB4=1\r\nB5=false\r\nB6=No\r\nB7=n\r\nB8=0\r\nB9=maybe\r\nB10=\r\n"
                 "I1=42\r\nI2=-7\r\nI3= +5 \r\nI4=\r\nI5=12abc\r\nI6=99999999999\r\nI7=0x10\r\nI8=1.5\r\n"
                 "F1=2.5\r\nF2=2,5\r\nF3=abc\r\nF4=1e3\r\nF5=nan\r\n"
                 "C1=clHighlight\r\nC2=$00FF8040\r\nC3=clNoSuch\r\nC4=clbtnface\r\n");
  const TIniFileStorage ini(path);
  struct BoolCase {
    const char* key;
    bool def;
    bool expected;
  };
  const BoolCase bools[] = {
      {"B1", false, true}, {"B2", false, true},  {"B3", false, true}, {"B4", false, true},
      {"B5", true, false}, {"B6", true, false},  {"B7", true, false}, {"B8", true, false},
      {"B9", true, true},  {"B9", false, false}, {"B10", true, true}, {"Missing", true, true},
      {"Missing", false, false},
  };
  for (const BoolCase& c : bools) EXPECT_EQ(ini.ReadBool("s", c.key, c.def), c.expected) << c.key << c.def;

  struct IntCase {
    const char* key;
    int expected;  // default is 77
  };
  const IntCase ints[] = {{"I1", 42}, {"I2", -7}, {"I3", 5},  {"I4", 0},  {"I5", 77},
                          {"I6", 77}, {"I7", 77}, {"I8", 77}, {"Gone", 77}};
  for (const IntCase& c : ints) EXPECT_EQ(ini.ReadInteger("S", c.key, 77), c.expected) << c.key;

  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F1", -1), 2.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F2", -1), 2.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F3", -1), -1);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F4", -1), 1000);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F5", -1), -1);

  EXPECT_EQ(ini.ReadColor("S", "C1", clBlack), clHighlight);
  EXPECT_EQ(ini.ReadColor("S", "C2", clBlack), TColor(0x00FF8040));
  EXPECT_EQ(ini.ReadColor("S", "C3", clBlue), clBlue);
  EXPECT_EQ(ini.ReadColor("S", "C4", clBlack), clBtnFace);
  EXPECT_EQ(ini.ReadColor("S", "Gone", clCream), clCream);

  EXPECT_EQ(ini.ReadString("S", "I3", "d"), "+5");
  EXPECT_EQ(ini.ReadString("S", "B10", "d"), "");  // present but empty is not the default
  EXPECT_EQ(ini.ReadString("S", "Gone", "d"), "d");
  EXPECT_EQ(ini.ReadString("Nope", "I1", "d"), "d");
}

TEST(IniFileStorage, WrittenValuesReadBackAfterReopening) {
  const QString path = test::freshDir("roundtrip") + "/r.ini";
  const QDateTime when(QDate(2024, 3, 9), QTime(17, 45, 12, 250));
  const QStringList list{"C:\\A", "", "x=y", "last"};
  {
    TIniFileStorage ini(path);
    EXPECT_TRUE(ini.WriteBool("S", "On", true));
    EXPECT_TRUE(ini.WriteBool("S", "Off", false));
    EXPECT_TRUE(ini.WriteInteger("S", "Neg", -2147483647 - 1));
    EXPECT_TRUE(ini.WriteInteger("S", "Max", 2147483647));
    EXPECT_TRUE(ini.WriteFloat("S", "Pi", 3.141592653589793));
    EXPECT_TRUE(ini.WriteDateTime("S", "When", when));
    EXPECT_TRUE(ini.WriteColor("S", "Named", clBtnFace));
    EXPECT_TRUE(ini.WriteColor("S", "Plain", 0x00123456));
    EXPECT_TRUE(ini.WriteString("S", "Text", "hello world"));
    EXPECT_TRUE(ini.WriteStringList("S", "Edit_CurrentFolders_Items", list));
    EXPECT_FALSE(ini.WriteDateTime("S", "Bad", QDateTime()));
    EXPECT_TRUE(ini.Flush());
  }
  const QString text = Decoded(path);
  for (const char* line : {"On=TRUE\r\n", "Off=FALSE\r\n", "Neg=-2147483648\r\n", "Named=clBtnFace\r\n",
                           "Plain=$00123456\r\n", "[S\\Edit_CurrentFolders_Items]\r\nCount=4\r\nItem0=C:\\A\r\n"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
  EXPECT_FALSE(text.contains("Bad"));
  const TIniFileStorage ini(path);
  EXPECT_TRUE(ini.ReadBool("S", "On", false));
  EXPECT_FALSE(ini.ReadBool("S", "Off", true));
  EXPECT_EQ(ini.ReadInteger("S", "Neg", 0), -2147483647 - 1);
  EXPECT_EQ(ini.ReadInteger("S", "Max", 0), 2147483647);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Pi", 0), 3.141592653589793);
  EXPECT_EQ(ini.ReadDateTime("S", "When", QDateTime()), when);
  EXPECT_EQ(ini.ReadColor("S", "Named", 0), clBtnFace);
  EXPECT_EQ(ini.ReadColor("S", "Plain", 0), TColor(0x00123456));
  EXPECT_EQ(ini.ReadStringList("S", "Edit_CurrentFolders_Items"), list);
  EXPECT_EQ(ini.ReadStringList("S", "Missing", {"def"}), QStringList{"def"});
}

TEST(IniFileStorage, DayNumbersOfDateTimes) {
  struct Case {
    QDateTime value;
    double serial;
  };
  const Case cases[] = {
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
      {QDateTime(QDate(1899, 12, 31), QTime(12, 0)), 1.5},
      {QDateTime(QDate(1900, 1, 1), QTime(6, 0)), 2.25},
      {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},  // the fraction counts from midnight
      {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 36526.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(TIniFileStorage::DateTimeToSerial(c.value), c.serial) << c.serial;
    EXPECT_EQ(TIniFileStorage::SerialToDateTime(c.serial).value_or(QDateTime()), c.value) << c.serial;
  }
  for (double bad : {1e300, -1e300, 3e6, -7e5}) EXPECT_FALSE(TIniFileStorage::SerialToDateTime(bad)) << bad;
  // Rounding up to the next midnight moves to the next day instead of giving an invalid time.
  EXPECT_EQ(TIniFileStorage::SerialToDateTime(1.9999999999).value_or(QDateTime()),
            QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

TEST(IniFileStorage, SaveKeepsOtherLinesByteForByteAndTheEncoding) {
  const QString original =
      "; made by hand\r\n"
      "[ViewerOptions]\r\n"
      "  RootFolder_ItemIndex = 1 \r\n"
      "CustomFilter=*.jpg;*.png\r\n"
      "weird line without equals\r\n"
      "launchasmaximized_checked=FALSE\r\n"
      "\r\n"
      "[Unknown Section]\r\n"
      "Other=\xC3\xA9t\xC3\xA9\r\n";
  const QString expected =
      "; made by hand\r\n"
      "[ViewerOptions]\r\n"
      "  RootFolder_ItemIndex = 1 \r\n"
      "CustomFilter=*.jpg;*.png\r\n"
      "weird line without equals\r\n"
      "LaunchAsMaxiMized_Checked=TRUE\r\n"
      "StyleComboBox_ItemIndex=3\r\n"
      "\r\n"
      "[Unknown Section]\r\n"
      "Other=\xC3\xA9t\xC3\xA9\r\n";
  for (TextEncoding encoding : {TextEncoding::SystemCodePage, TextEncoding::Utf8Bom, TextEncoding::Utf16LE}) {
    const QString path = test::freshDir("keep") + "/Viewer.ini";
    const QString text = QString::fromUtf8(original.toLatin1());
    test::writeAll(path, EncodeText(text, encoding));
    {
      TIniFileStorage ini(path);  // no encoding set: the file's own stays
      EXPECT_EQ(ini.FileEncoding(), encoding);
      EXPECT_TRUE(ini.WriteBool("ViewerOptions", "LaunchAsMaxiMized_Checked", true));
      EXPECT_TRUE(ini.WriteInteger("ViewerOptions", "StyleComboBox_ItemIndex", 3));
      EXPECT_TRUE(ini.Flush());
    }
    EXPECT_EQ(test::readAll(path), EncodeText(QString::fromUtf8(expected.toLatin1()), encoding))
        << int(encoding);
  }
}

TEST(IniFileStorage, EncodingOfNewAndConvertedFiles) {
  struct Case {
    const char* name;
    std::optional<QByteArray> existing;
    std::optional<TextEncoding> chosen;
    TextEncoding written;
  };
  const Case cases[] = {
      {"new, none chosen: system code page", std::nullopt, std::nullopt, TextEncoding::SystemCodePage},
      {"new, UTF-16LE chosen", std::nullopt, TextEncoding::Utf16LE, TextEncoding::Utf16LE},
      {"empty file, none chosen", QByteArray(), std::nullopt, TextEncoding::SystemCodePage},
      {"UTF-8 file, UTF-16LE chosen: the last writer decides", QByteArray("[S]\r\nA=1\r\n"),
       TextEncoding::Utf16LE, TextEncoding::Utf16LE},
      {"UTF-16LE file, none chosen: kept", Utf16("[S]\r\nA=1\r\n"), std::nullopt, TextEncoding::Utf16LE},
      {"UTF-16LE file, system code page chosen", Utf16("[S]\r\nA=1\r\n"), TextEncoding::SystemCodePage,
       TextEncoding::SystemCodePage},
      {"a lone mark, none chosen", QByteArray("\xFF\xFE"), std::nullopt, TextEncoding::Utf16LE},
      {"Windows-1252 file: read, then written in the system code page", QByteArray("[S]\r\nA=caf\xE9\r\n"),
       std::nullopt, TextEncoding::SystemCodePage},
  };
  for (const Case& c : cases) {
    const QString path = test::freshDir("enc") + "/sub/dir/e.ini";  // folders made on save
    if (c.existing) {
      QDir().mkpath(QFileInfo(path).absolutePath());
      test::writeAll(path, *c.existing);
    }
    {
      TIniFileStorage ini(path);
      if (c.chosen) ini.SetEncoding(*c.chosen);
      EXPECT_TRUE(ini.WriteString("S", "New", QString::fromUtf8("\xE2\x82\xAC")));
      EXPECT_TRUE(ini.Flush()) << c.name << ini.LastError().toStdString();
      EXPECT_EQ(ini.FileEncoding(), c.written) << c.name;
    }
    const QByteArray bytes = test::readAll(path);
    const DecodedText d = DecodeText(bytes);
    EXPECT_EQ(d.encoding, c.written) << c.name;
    EXPECT_TRUE(d.text.contains(QString::fromUtf8("New=\xE2\x82\xAC\r\n"))) << c.name;
    if (c.existing && c.existing->contains("caf\xE9")) {
      EXPECT_TRUE(d.text.contains(QString::fromUtf8("A=caf\xC3\xA9\r\n"))) << c.name;
    }
  }
}

TEST(IniFileStorage, SaveMergesWithWhatOthersWroteMeanwhile) {
  const QString path = test::freshDir("merge") + "/Viewer.ini";
  test::writeAll(path, Utf16("[ViewerOptions]\r\nA=1\r\nB=1\r\nGone=1\r\n"));
  TIniFileStorage options(path);
  EXPECT_EQ(options.ReadInteger("ViewerOptions", "A", 0), 1);

  // Another writer (the main window's in-memory file) changes the file in the meantime.
  {
    TMemIniFile direct(path);
    direct.WriteString("ViewerOptions", "CustomFilter", "*.gif");
    direct.WriteString("ViewerOptions", "B", "other");
    direct.DeleteKey("ViewerOptions", "Gone");
    ASSERT_TRUE(direct.UpdateFile());
  }
  EXPECT_TRUE(options.WriteInteger("ViewerOptions", "A", 2));
  EXPECT_TRUE(options.Flush());

  const TIniFileStorage check(path);
  EXPECT_EQ(check.ReadInteger("ViewerOptions", "A", 0), 2);
  EXPECT_EQ(check.ReadString("ViewerOptions", "CustomFilter"), "*.gif");  // not ours: stays
  EXPECT_EQ(check.ReadString("ViewerOptions", "B"), "other");            // not written by us
  EXPECT_FALSE(check.ValueExists("ViewerOptions", "Gone"));              // their deletion stays
  EXPECT_EQ(check.FileEncoding(), TextEncoding::Utf16LE);
  // After the save the store sees the merged file.
  EXPECT_EQ(options.ReadString("ViewerOptions", "CustomFilter"), "*.gif");
}

TEST(IniFileStorage, JournalReplaysDeletesAndErasesInOrder) {
  const QString path = test::freshDir("journal") + "/j.ini";
  test::writeAll(path, "[Column State]\r\n0=1,0,0,250\r\n1=1,1,1,100\r\n2=0,2,2,80\r\n[Keep]\r\nK=1\r\n");
  TIniFileStorage ini(path);
  ini.EraseSection("Column State");
  ini.WriteString("Column State", "0", "1,0,0,300");
  ini.WriteString("Keep", "X", "1");
  ini.WriteString("Keep", "Y", "1");
  ini.WriteString("Keep", "X", "2");  // rewrite: keeps its place before Y
  ini.DeleteKey("Keep", "K");
  for (int i = 0; i < 10000; ++i) ini.WriteInteger("Keep", "Counter", i);
  EXPECT_TRUE(ini.Flush());
  EXPECT_FALSE(ini.HasPendingChanges());
  EXPECT_EQ(Decoded(path),
            QString("[Keep]\r\nX=2\r\nY=1\r\nCounter=9999\r\n\r\n[Column State]\r\n0=1,0,0,300\r\n"));
  // Nothing pending: no write at all.
  const QFileInfo before(path);
  EXPECT_TRUE(ini.Flush());
  EXPECT_EQ(QFileInfo(path).lastModified(), before.lastModified());
}

TEST(IniFileStorage, StringListsShrinkAndSurviveDamagedCounts) {
  const QString path = test::freshDir("lists") + "/l.ini";
  TIniFileStorage ini(path);
  ini.WriteStringList("Opt", "History", {"a", "b", "c"});
  ini.WriteStringList("Opt", "History", {"z"});
  EXPECT_TRUE(ini.Flush());
  EXPECT_FALSE(Decoded(path).contains("Item1"));
  EXPECT_EQ(TIniFileStorage(path).ReadStringList("Opt", "History"), QStringList{"z"});

  struct Case {
    const char* text;
    QStringList expected;
  };
  const Case cases[] = {
      {"[Opt\\H]\r\nCount=2147483647\r\nItem0=a\r\nItem1=b\r\n", {"a", "b", ""}},  // count capped at the keys
      {"[Opt\\H]\r\nCount=-4\r\nItem0=a\r\n", {"def"}},
      {"[Opt\\H]\r\nCount=x\r\nItem0=a\r\n", {"def"}},
      {"[Opt\\H]\r\nCount=2\r\nItem1=b\r\n", {"", "b"}},
      {"[Opt\\H]\r\n", {"def"}},
  };
  for (const Case& c : cases) {
    test::writeAll(path, c.text);
    EXPECT_EQ(TIniFileStorage(path).ReadStringList("Opt", "H", {"def"}), c.expected) << c.text;
  }
}

TEST(IniFileStorage, HostileFilesGiveDefaultsAndSavesKeepTheirKeys) {
  QByteArray nuls("[S]\r\nA=1\r\n", 10);
  nuls.append(QByteArray(64, '\0')).append("\r\nB=2\r\n");
  QByteArray garbage;
  for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919 + 13) & 0xFF));
  QByteArray longLine = "[S]\r\nA=1\r\nLong=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\nB=2\r\n";
  QByteArray longNoEquals = "[S]\r\n" + QByteArray(10 * 1024 * 1024, '[') + "\r\nA=1\r\n";
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList keysAfter;  // keys of [S] that must be there after a save of one more key
  };
  const Case cases[] = {
      {"empty", QByteArray(), {}},
      {"odd UTF-16LE byte count", Utf16("[S]\r\nA=1\r\nB=2").append('\x41'), {"A", "B"}},
      {"UTF-16LE cut inside the last line", Utf16("[S]\r\nA=1\r\nB=2\r\n").left(29), {"A", "B"}},
      {"no final line end", "[S]\r\nA=1\r\nB=2", {"A", "B"}},
      {"NUL bytes", nuls, {"A", "B"}},
      {"binary garbage", garbage, {}},
      {"garbage around a section", garbage + "\r\n[S]\r\nA=1\r\n" + garbage, {"A"}},
      {"10 MB value line", longLine, {"A", "Long", "B"}},
      {"10 MB line without equals", longNoEquals, {"A"}},
      {"truncated header", "[S]\r\nA=1\r\n[T", {"A"}},
      {"only blanks around equals", "[S]\r\n   =   \r\n A = 1 \r\n", {"A"}},
      {"bare CR line ends", "[S]\rA=1\rB=2\r", {"A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = test::freshDir("hostile") + "/h.ini";
    test::writeAll(path, c.bytes);
    {
      TIniFileStorage ini(path);
      EXPECT_EQ(ini.ReadInteger("S", "Missing", 5), 5);
      EXPECT_EQ(ini.ReadBool("Other", "X", true), true);
      EXPECT_TRUE(ini.WriteString("S", "Added", "v"));
      ASSERT_TRUE(ini.Flush()) << ini.LastError().toStdString();
    }
    const TIniFileStorage after(path);
    EXPECT_EQ(after.ReadString("S", "Added"), "v");
    for (const QString& k : c.keysAfter) EXPECT_TRUE(after.ValueExists("S", k)) << k.toStdString();
    if (c.keysAfter.contains("A")) {
      EXPECT_EQ(after.ReadInteger("S", "A", 0), 1);
    }
    if (c.keysAfter.contains("Long")) {
      EXPECT_EQ(after.ReadString("S", "Long").size(), 10 * 1024 * 1024);
    }
  }
}

TEST(IniFileStorage, NeverOverwritesAFileItCannotRead) {
  const QString dir = test::freshDir("unreadable");
  struct Case {
    const char* name;
    std::function<QString()> make;  // returns the storage path
  };
  const Case cases[] = {
      {"a folder at the path",
       [&] {
         const QString p = dir + "/folder.ini";
         QDir().mkpath(p + "/inside");
         return p;
       }},
      {"a FIFO at the path",  // must not block either
       [&] {
         const QString p = dir + "/fifo.ini";
         ::mkfifo(QFile::encodeName(p).constData(), 0600);
         return p;
       }},
  };
  for (const Case& c : cases) {
    const QString path = c.make();
    TIniFileStorage ini(path);
    EXPECT_EQ(ini.ReadInteger("S", "A", 9), 9) << c.name;
    EXPECT_TRUE(ini.WriteInteger("S", "A", 1)) << c.name;
    EXPECT_FALSE(ini.Flush()) << c.name;
    EXPECT_TRUE(ini.HasPendingChanges()) << c.name;
    EXPECT_FALSE(ini.LastError().isEmpty()) << c.name;
    ini.SetFlushOnDestroy(false);
  }
  EXPECT_TRUE(QFileInfo(dir + "/folder.ini/inside").isDir());

  // A folder that cannot be made: the save fails, the change stays pending, nothing is lost.
  test::writeAll(dir + "/plainfile", "x");
  TIniFileStorage blocked(dir + "/plainfile/sub/b.ini");
  blocked.SetFlushOnDestroy(false);
  EXPECT_TRUE(blocked.WriteString("S", "K", "v"));
  EXPECT_FALSE(blocked.Flush());
  EXPECT_EQ(blocked.ReadString("S", "K"), "v");
  EXPECT_EQ(test::readAll(dir + "/plainfile"), QByteArray("x"));
  // With automatic saving the write itself reports the failure.
  blocked.SetAutoFlush(true);
  EXPECT_FALSE(blocked.WriteString("S", "K2", "v"));
  blocked.SetFileName(dir + "/ok/b.ini");  // pending changes of the old file are dropped
  EXPECT_FALSE(blocked.HasPendingChanges());
  EXPECT_TRUE(blocked.WriteString("S", "K3", "v"));
  EXPECT_EQ(TIniFileStorage(dir + "/ok/b.ini").ReadSection("S"), QStringList{"K3"});
}

TEST(IniFileStorage, AutoFlushAutoReloadAndFlushOnDestroy) {
  const QString dir = test::freshDir("auto");
  const QString path = dir + "/Carovex.ini";
  TIniFileStorage player(path);
  player.SetEncoding(TextEncoding::Utf16LE);
  player.SetAutoFlush(true);
  player.SetAutoReload(true);
  EXPECT_TRUE(player.WriteString("Carovex", "Folder", "/a"));
  EXPECT_FALSE(player.HasPendingChanges());
  EXPECT_EQ(TIniFileStorage(path).ReadString("Carovex", "Folder"), "/a");  // on disk at once

  {  // The Viewer's hand-off changes the file.
    TMemIniFile viewer(path);
    viewer.WriteString("Carovex", "Folder", "/a;/b");
    ASSERT_TRUE(viewer.UpdateFile());
  }
  EXPECT_EQ(player.ReadString("Carovex", "Folder"), "/a;/b");  // seen without an explicit reload

  // Without automatic reload the store keeps its view until Reload.
  TIniFileStorage still(path);
  {
    TMemIniFile viewer(path);
    viewer.WriteString("Carovex", "Folder", "/c");
    ASSERT_TRUE(viewer.UpdateFile());
  }
  EXPECT_EQ(still.ReadString("Carovex", "Folder"), "/a;/b");
  still.WriteString("Carovex Options", "Pending", "p");  // pending changes survive a reload
  still.Reload();
  EXPECT_EQ(still.ReadString("Carovex", "Folder"), "/c");
  EXPECT_EQ(still.ReadString("Carovex Options", "Pending"), "p");
  still.SetFlushOnDestroy(false);

  const QString p2 = dir + "/destroy.ini";
  {
    TIniFileStorage ini(p2);
    ini.WriteString("S", "K", "saved at the end");
  }
  EXPECT_EQ(TIniFileStorage(p2).ReadString("S", "K"), "saved at the end");
  {
    TIniFileStorage ini(p2);
    ini.SetFlushOnDestroy(false);
    ini.WriteString("S", "K", "dropped");
  }
  EXPECT_EQ(TIniFileStorage(p2).ReadString("S", "K"), "saved at the end");
}

TEST(IniFileStorage, InMemoryFileWritesOnlyOnUpdate) {
  const QString dir = test::freshDir("mem");
  const QString path = dir + "/Viewer.ini";
  {
    TMemIniFile mem(path);
    EXPECT_TRUE(mem.WriteString("ViewerOptions", "CustomFilter", "*.jpg"));
    EXPECT_EQ(mem.ReadString("ViewerOptions", "CustomFilter"), "*.jpg");
  }
  EXPECT_FALSE(QFile::exists(path));  // dropped: never saved by itself
  {
    TMemIniFile mem(path);
    EXPECT_TRUE(mem.UpdateFile());  // nothing changed, the file is made all the same
  }
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(test::readAll(path), QByteArray());
  // Column states keep the file's UTF-16LE.
  test::writeAll(path, Utf16("[Window State]\r\nNormPos=1,2,3,4\r\n"));
  {
    TMemIniFile mem(path);
    mem.EraseSection("Column State");
    mem.WriteString("Column State", "0", "1,0,0,250");
    EXPECT_TRUE(mem.UpdateFile());
  }
  EXPECT_EQ(test::readAll(path), Utf16("[Window State]\r\nNormPos=1,2,3,4\r\n\r\n[Column State]\r\n0=1,0,0,250\r\n"));
}

TEST(IniFileStorage, SectionListings) {
  const QString path = test::freshDir("listing") + "/s.ini";
  test::writeAll(path, "[Column State]\r\n0=\"1,0,0,250\"\r\n1=1,1,1,100\r\nnoise\r\n[B]\r\n[column state]\r\n0=dup\r\n2=x\r\n");
  const TIniFileStorage ini(path);
  EXPECT_EQ(ini.ReadSections(), (QStringList{"Column State", "B"}));
  EXPECT_EQ(ini.ReadSection("COLUMN STATE"), (QStringList{"0", "1", "2"}));
  const auto values = ini.ReadSectionValues("Column State");
  ASSERT_EQ(values.size(), 3);
  EXPECT_EQ(values[0].second, "\"1,0,0,250\"");  // quotes are the caller's to strip
  EXPECT_TRUE(ini.SectionExists("b"));
  EXPECT_TRUE(ini.ReadSection("B").isEmpty());
  EXPECT_FALSE(ini.SectionExists("C"));
}

TEST(IniPath, SplitsAndJoins) {
  struct Case {
    const char* path;
    const char* section;
    const char* key;
  };
  const Case cases[] = {
      {"ViewerOptions\\StyleComboBox_ItemIndex", "ViewerOptions", "StyleComboBox_ItemIndex"},
      {"Carovex Options\\Edit_CurrentFolders_Items\\Count", "Carovex Options\\Edit_CurrentFolders_Items", "Count"},
      {"Folder", "Carovex", "Folder"},
      {"\\Folder", "Carovex", "Folder"},
  };
  for (const Case& c : cases) {
    const IniPath p = SplitIniPath(c.path, "Carovex");
    EXPECT_EQ(p.section, c.section) << c.path;
    EXPECT_EQ(p.key, c.key) << c.path;
  }
  EXPECT_EQ(JoinIniPath("Search Options\\", "K"), "Search Options\\K");
  EXPECT_EQ(JoinIniPath("Search Options", "K"), "Search Options\\K");
  EXPECT_EQ(JoinIniPath("", "K"), "K");
}

namespace {

// Writes rounds keys "<name>_<n>" into path, each through a store of its own, saved at once: the
// read, change and write of a program that keeps a shared file.
void WriteKeys(const QString& path, const QString& name, int rounds) {
  for (int n = 0; n < rounds; ++n) {
    TIniFileStorage ini(path);
    ini.WriteInteger("Shared", QStringLiteral("%1_%2").arg(name).arg(n), n);
    ASSERT_TRUE(ini.Flush()) << ini.LastError().toStdString();
  }
}

}  // namespace

TEST(IniFileStorage, ConcurrentSavesOfOneFileLoseNoKeys) {
  const QString path = test::freshDir("race") + "/Viewer.ini";
  constexpr int kRounds = 60;
  // Two processes, each with two threads, save into the same file at the same moment.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const QString side = child == 0 ? QStringLiteral("child") : QStringLiteral("parent");
  std::thread other([&] { WriteKeys(path, side + "B", kRounds); });
  WriteKeys(path, side + "A", kRounds);
  other.join();
  if (child == 0) ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const TIniFileStorage ini(path);
  QStringList missing;
  for (const char* writer : {"parentA", "parentB", "childA", "childB"})
    for (int n = 0; n < kRounds; ++n)
      if (ini.ReadInteger("Shared", QStringLiteral("%1_%2").arg(writer).arg(n), -1) != n)
        missing << QStringLiteral("%1_%2").arg(writer).arg(n);
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " keys lost: " << missing.join(' ').toStdString();
  // The lock file beside the settings file is hidden and of the suite's pattern.
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{".Viewer.ini.korvana-lock", "Viewer.ini"}));
}
