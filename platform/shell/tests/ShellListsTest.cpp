#include "platform/shell/ShellLists.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/support/TestEnv.h"

using namespace korvana;
using namespace korvana::shell;

namespace {

TNamespace F(const char* path) { return TNamespace::FileSystemItem(QString::fromUtf8(path), true); }

QStringList Paths(const TShellHistory& h, const std::vector<int>& idx) {
  QStringList out;
  for (int i : idx) out << h.Item(i).ParseName();
  return out;
}

TEST(History, BackForwardAndNewBranches) {
  TShellHistory h;
  QSignalSpy nav(&h, &TShellHistory::Navigate);
  for (const char* p : {"/a", "/b", "/c", "/d"}) h.Add(F(p));
  h.Add(F("/d"));  // the current entry again: nothing
  EXPECT_EQ(h.Count(), 4);
  EXPECT_EQ(h.ItemIndex(), 3);
  EXPECT_FALSE(h.CanForward());
  EXPECT_EQ(Paths(h, h.BackIndexes()), (QStringList{"/c", "/b", "/a"}));
  EXPECT_TRUE(h.Back());
  EXPECT_TRUE(h.Back());
  EXPECT_EQ(h.ItemIndex(), 1);
  EXPECT_EQ(Paths(h, h.ForwardIndexes()), (QStringList{"/c", "/d"}));
  EXPECT_EQ(Paths(h, h.BackIndexes()), (QStringList{"/a"}));
  ASSERT_EQ(nav.count(), 2);
  EXPECT_EQ(nav.last().at(0).value<TNamespace>().ParseName(), "/b");
  // Browsing elsewhere drops the entries after the current one.
  h.Add(F("/x"));
  EXPECT_EQ(h.Count(), 3);
  EXPECT_FALSE(h.CanForward());
  EXPECT_EQ(Paths(h, h.BackIndexes()), (QStringList{"/b", "/a"}));
  EXPECT_TRUE(h.SetItemIndex(0));
  EXPECT_FALSE(h.Back());
  EXPECT_FALSE(h.SetItemIndex(7));
  h.Clear();
  EXPECT_EQ(h.Count(), 0);
  EXPECT_FALSE(h.CanBack());
  EXPECT_FALSE(h.CanForward());
  EXPECT_TRUE(h.BackIndexes().empty());
}

TEST(History, LevelsBoundTheList) {
  TShellHistory h;
  h.SetLevels(3);
  for (const char* p : {"/1", "/2", "/3", "/4", "/5"}) h.Add(F(p));
  EXPECT_EQ(h.Count(), 3);
  EXPECT_EQ(h.Item(0).ParseName(), "/3");
  EXPECT_EQ(h.ItemIndex(), 2);
}

TEST(MRU, MostRecentFirstUniqueAndBounded) {
  TShellMRU m;
  m.SetLevels(3);
  for (const char* p : {"/a", "/b", "/a", "/c", "/d"}) m.Add(F(p));
  EXPECT_EQ(m.Items(), (QStringList{"/d", "/c", "/a"}));
  m.Add(F("/bad\npath"));
  EXPECT_EQ(m.Count(), 3);
}

TEST(MRU, FileRoundTripAndDamagedFiles) {
  const QString dir = test::freshDir("mru");
  TShellMRU m;
  m.Add(F("/x/Pictures"));
  m.Add(TNamespace::Computer());
  m.Add(F("/x/ünïcode"));
  ASSERT_TRUE(m.SaveToFile(dir + "/ViewerMRU.cfg"));
  EXPECT_EQ(test::readAll(dir + "/ViewerMRU.cfg"),
            QByteArray("Korvana MRU 1\r\n/x/ünïcode\r\n::Computer\r\n/x/Pictures\r\n"));
  TShellMRU back;
  ASSERT_TRUE(back.LoadFromFile(dir + "/ViewerMRU.cfg"));
  EXPECT_EQ(back.Items(), m.Items());

  static const char kControl[] = "Korvana MRU 1\r\n/a\tb\r\n/ok\r\n/n\0ul\r\n";
  struct Case {
    const char* name;
    QByteArray bytes;
    bool loads;
    QStringList items;
  };
  const Case cases[] = {
      {"empty", "", false, {"/keep"}},
      {"binary", QByteArray("\x00\xff\xfe\x01", 4), false, {"/keep"}},
      {"other header", "Something else\r\n/a\r\n", false, {"/keep"}},
      {"header only", "Korvana MRU 1\r\n", true, {}},
      {"LF only and blanks", "Korvana MRU 1\n/a\n\n/b\n/a\n", true, {"/a", "/b"}},
      {"control chars", QByteArray(kControl, sizeof kControl - 1), true, {"/ok"}},
      {"too many", "Korvana MRU 1\r\n/1\r\n/2\r\n/3\r\n/4\r\n/5\r\n/6\r\n/7\r\n/8\r\n/9\r\n/10\r\n/11\r\n/12\r\n", true,
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeAll(dir + "/f.cfg", c.bytes);
    TShellMRU l;
    l.Add(F("/keep"));
    EXPECT_EQ(l.LoadFromFile(dir + "/f.cfg"), c.loads);
    EXPECT_EQ(l.Items(), c.items);
  }
  TShellMRU none;
  EXPECT_FALSE(none.LoadFromFile(dir + "/missing.cfg"));
}

TEST(ShortcutFile, RoundTripAndCaptions) {
  std::vector<TShortcutButton> b = {{"/home/u/Pictures", ShortcutCaption("/home/u/Pictures")}, {"/", ShortcutCaption("/")}};
  EXPECT_EQ(b[0].caption, "Pictures");
  EXPECT_EQ(b[1].caption, "/");
  EXPECT_EQ(ShortcutCaption("/a/b/"), "b");
  const QByteArray bytes = ShortcutFileBytes(b);
  EXPECT_EQ(bytes, QByteArray("Korvana Shell Toolbar 1\r\n/home/u/Pictures\r\n/\r\n"));
  bool recognised = false;
  const auto back = ParseShortcutFile(bytes, &recognised);
  EXPECT_TRUE(recognised);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].path, "/home/u/Pictures");
  EXPECT_EQ(back[0].caption, "Pictures");
  EXPECT_TRUE(ParseShortcutFile("garbage", &recognised).empty());
  EXPECT_FALSE(recognised);
  QByteArray many = "Korvana Shell Toolbar 1\r\n";
  for (int i = 0; i < 5000; ++i) many += "/f" + QByteArray::number(i) + "\r\n";
  EXPECT_EQ(ParseShortcutFile(many).size(), static_cast<size_t>(kShortcutFileLimit));
}

TEST(PathKinds, LocalPathsAreAlwaysKept) {
  TPathKinds none{false, false, false};
  EXPECT_TRUE(PathKindKept(none, "::Computer"));
  EXPECT_TRUE(PathKindKept(none, test::homeDir()));
  EXPECT_EQ(ClassifyPath(test::homeDir()), TPathKind::Local);
}

}  // namespace
