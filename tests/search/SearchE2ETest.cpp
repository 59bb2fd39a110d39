// Search as a user meets it, on a private X display: started with a folder, Find lists its JPEG
// files, a rating rule keeps the rated ones, the Editor command hands the selection over, and the
// criteria survive a restart in "Search.ini" (UTF-16LE with FF FE). Screenshots of the four tabs
// are kept for looking at (KORVANA_E2E_SHOTS).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include "platform/ini/IniFileStorage.h"
#include "shared/windows/tests/StubProgram.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestExif.h"
#include "tests/support/TestPictures.h"

using korvana::TIniFileStorage;
using korvana::test::E2ESession;
using korvana::test::ShotPath;
using korvana::test::WaitUntil;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Rated(int rating) {
  const QByteArray jpeg = korvana::test::Jpeg(korvana::test::Quadrants(64, 48));
  return rating < 0 ? jpeg : korvana::test::WithExif(jpeg, "Exif.Image.Rating", std::to_string(rating).c_str());
}

// The hand-off list as the suite writes it: FF FE, then each path and CR LF in UTF-16LE.
QByteArray HandOffBytes(const QStringList& paths) {
  QByteArray b("\xFF\xFE", 2);
  for (const QString& p : paths) {
    const QString line = p + "\r\n";
    b.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
  }
  return b;
}

QStringList HandOffPaths(const QByteArray& bytes) {
  if (!bytes.startsWith("\xFF\xFE")) return {};
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  QStringList lines = text.split("\r\n");
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

class SearchSession {
 public:
  explicit SearchSession(E2ESession& s) : s_(s) {
    // Search beside a stub Editor that records how it was started.
    app_ = s.privateBinFolder({"Search.exe"});
    editor_ = korvana::test::InstallStub(app_, "Editor.exe");
  }
  QString app() const { return app_; }
  QString editor() const { return editor_; }

  // Starts Search, waits for its window and gives it the keyboard.
  QProcess* Start(const QStringList& args) {
    QProcess* p = s_.start(app_ + "/Search.exe", args, s_.home());
    id_ = s_.waitForWindow("Korvana Search");
    if (!id_.isEmpty()) {
      s_.run("xdotool", {"windowactivate", "--sync", QString::number(id_.toUInt(nullptr, 16))});
      QThread::msleep(400);
    }
    return p;
  }
  bool Started() const { return !id_.isEmpty(); }
  void Key(const QString& keys) {
    s_.run("xdotool", {"key", "--clearmodifiers", keys});
    QThread::msleep(250);
  }

 private:
  E2ESession& s_;
  QString app_;
  QString editor_;
  QString id_;
};

}  // namespace

TEST(SearchE2E, FolderArgumentRatingRuleEditorHandOffAndRestart) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  const QString pics = s.home() + "/pics";
  WriteFile(pics + "/r1.jpg", Rated(1));
  WriteFile(pics + "/r3.jpg", Rated(3));
  WriteFile(pics + "/r5.jpg", Rated(5));
  WriteFile(pics + "/plain.jpg", Rated(-1));
  WriteFile(pics + "/notes.txt", "text");
  WriteFile(pics + "/sub/r4.jpg", Rated(4));
  const QString ini = s.settingsFolder() + "/Search.ini";
  {
    // The masks a user left in the box last time.
    TIniFileStorage storage(ini);
    storage.SetEncoding(korvana::TextEncoding::Utf16LE);
    storage.WriteString("Search Options", "Edit_Filename_Text", "*.jpg");
    ASSERT_TRUE(storage.Flush());
  }
  SearchSession search(s);

  // A relative folder argument, taken against the working folder (the home folder here).
  QProcess* first = search.Start({"pics"});
  ASSERT_TRUE(search.Started());
  search.Key("Return");  // Find
  QThread::msleep(1500);
  search.Key("ctrl+a");
  search.Key("ctrl+e");  // Tools, Editor
  const auto calls = korvana::test::WaitForStubCalls(search.editor(), 1, 10000);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].isEmpty()) << "the Editor is started without arguments";
  const QByteArray list = ReadFile(s.settingsFolder() + "/EditorFiles.txt");
  const QStringList listed = HandOffPaths(list);
  EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()),
            (QSet<QString>{pics + "/r1.jpg", pics + "/r3.jpg", pics + "/r5.jpg", pics + "/plain.jpg", pics + "/sub/r4.jpg"}));
  EXPECT_EQ(list, HandOffBytes(listed));
  s.closeWindow("Korvana Search");
  EXPECT_EQ(E2ESession::waitForExit(first), 0);

  const QByteArray stored = ReadFile(ini);
  ASSERT_GE(stored.size(), 2);
  EXPECT_EQ(uchar(stored[0]), 0xFF);
  EXPECT_EQ(uchar(stored[1]), 0xFE);
  {
    const TIniFileStorage storage(ini);
    EXPECT_EQ(storage.ReadString("Search Options", "Edit_Location_Text"), pics);
    EXPECT_EQ(storage.ReadString("Search Options", "Edit_Filename_Text"), "*.jpg");
  }
  EXPECT_FALSE(QFile::exists(s.settingsFolder() + "/SearchColumnStates.ini"));

  // The user adds the rule "XP Rating >= 3" (row 1: field 39, operator 5) between the runs.
  {
    TIniFileStorage storage(ini);
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"MetadataRuleBox1_ItemIndex", "39"}, {"MetadataRuleBox1_Visible", "TRUE"},
             {"MetadataRuleOperatorBox1_ItemIndex", "5"}, {"MetadataRuleOperatorBox1_Visible", "TRUE"},
             {"MetadataRuleValue1_Text", "3"}, {"MetadataRuleValue1_Visible", "TRUE"},
             {"MemoHelp_Visible", "TRUE"}})
      storage.WriteString("Search Options", key, value);
    ASSERT_TRUE(storage.Flush());
  }
  QFile::remove(search.editor() + ".calls");

  // A restart without arguments keeps the criteria; each tab is looked at.
  QProcess* second = search.Start({});
  ASSERT_TRUE(search.Started());
  EXPECT_TRUE(s.screenshot(ShotPath("search-tab0-name.png")));
  search.Key("ctrl+Tab");
  EXPECT_TRUE(s.screenshot(ShotPath("search-tab1-date.png")));
  search.Key("ctrl+Tab");
  EXPECT_TRUE(s.screenshot(ShotPath("search-tab2-rules.png")));
  search.Key("ctrl+Tab");
  EXPECT_TRUE(s.screenshot(ShotPath("search-tab3-options.png")));
  search.Key("ctrl+Tab");
  search.Key("Return");
  QThread::msleep(1500);
  EXPECT_TRUE(s.screenshot(ShotPath("search-results-rule.png")));
  search.Key("ctrl+a");
  search.Key("ctrl+e");
  const auto ruled = korvana::test::WaitForStubCalls(search.editor(), 1, 10000);
  ASSERT_EQ(ruled.size(), 1);
  const QStringList rated = HandOffPaths(ReadFile(s.settingsFolder() + "/EditorFiles.txt"));
  EXPECT_EQ(QSet<QString>(rated.begin(), rated.end()),
            (QSet<QString>{pics + "/r3.jpg", pics + "/r5.jpg", pics + "/sub/r4.jpg"}));
  s.closeWindow("Korvana Search");
  EXPECT_EQ(E2ESession::waitForExit(second), 0);
  {
    const TIniFileStorage storage(ini);
    EXPECT_EQ(storage.ReadString("Search Options", "Edit_Location_Text"), pics);
    EXPECT_EQ(storage.ReadString("Search Options", "MetadataRuleBox1_ItemIndex"), "39");
    EXPECT_EQ(storage.ReadString("Search Options", "MetadataRuleValue1_Text"), "3");
  }
}

TEST(SearchE2E, PortableRunCopiesTheSettingsInBeforeTheStyleIsRead) {
  E2ESession s;
  ASSERT_TRUE(s.ok()) << "no X display";
  SearchSession search(s);
  // The portable copy's settings next to the executables: a dark style and a location.
  {
    TIniFileStorage storage(search.app() + "/Search.ini");
    storage.SetEncoding(korvana::TextEncoding::Utf16LE);
    storage.WriteString("Search Options", "StyleComboBox_ItemIndex", "3");
    storage.WriteString("Search Options", "Edit_Location_Text", s.home());
    ASSERT_TRUE(storage.Flush());
  }
  QProcess* p = search.Start({"/portable"});
  ASSERT_TRUE(search.Started());
  EXPECT_TRUE(QFile::exists(search.app() + "/Portable.txt"));
  EXPECT_TRUE(QFile::exists(s.settingsFolder() + "/Search.ini"));
  EXPECT_TRUE(s.screenshot(ShotPath("search-portable-dark.png")));
  s.closeWindow("Korvana Search");
  EXPECT_EQ(E2ESession::waitForExit(p), 0);
  // Copied back with the style the run started in (had the style been read before the copy-in, the
  // run would have stored the built-in style 0), then the portable traces are gone.
  const TIniFileStorage back(search.app() + "/Search.ini");
  EXPECT_EQ(back.ReadString("Search Options", "StyleComboBox_ItemIndex"), "3");
  EXPECT_EQ(back.ReadString("Search Options", "Edit_Location_Text"), s.home());
  EXPECT_FALSE(QFile::exists(search.app() + "/Portable.txt"));
  EXPECT_FALSE(QFile::exists(s.settingsFolder() + "/Search.ini"));
}
