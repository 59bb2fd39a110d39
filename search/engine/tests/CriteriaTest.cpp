// The passive criteria: entry lists, target paths and their prefixes, wildcard and enumeration
// masks, filters, attribute, date and size tests, assignment.
#include <gtest/gtest.h>

#include "search/engine/tests/Printers.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <cstdlib>
#include <ctime>

#include "search/engine/SearchCriteria.h"

using namespace korvana;

namespace {

QString Lower(QChar c) { return QString(QChar(CharTables().Lower16[c.unicode()])); }

// The filter mask rule written out literally, recursion and all, as the reference for the
// iterative matcher.
bool ReferenceMatch(const QString& t, qsizetype i, const QString& m, qsizetype j) {
  while (i < t.size() && j < m.size() && m[j] != u'*') {
    if (m[j] != u'?' && Lower(m[j]) != Lower(t[i])) return false;
    ++i;
    ++j;
  }
  if (i < t.size() && j >= m.size()) return false;
  while (j < m.size() && (m[j] == u'*' || m[j] == u'?')) ++j;
  if (i >= t.size() || j >= m.size()) return j >= m.size();
  const QString c = Lower(m[j]);
  for (;;) {
    while (i < t.size() && Lower(t[i]) != c) ++i;
    if (i >= t.size()) return false;
    ++i;
    if (ReferenceMatch(t, i, m, j + 1)) return true;
    if (i >= t.size()) return false;
  }
}

QStringList Folders(TTargetPaths& paths) {
  QStringList out;
  for (int i = 0; i < paths.Count(); ++i) out << paths.Items(i)->Folder();
  return out;
}

}  // namespace

TEST(SearchCriteria, SplitTrimmedUniqueKeepsFirstOfEachPiece) {
  struct Case {
    QString text;
    Qt::CaseSensitivity cs;
    QStringList expected;
  };
  const Case cases[] = {
      {"", Qt::CaseInsensitive, {}},
      {" ; ;\t;", Qt::CaseInsensitive, {}},
      {"*.jpg; *.JPG ;*.png", Qt::CaseInsensitive, {"*.jpg", "*.png"}},
      {"b;a;b;A", Qt::CaseInsensitive, {"b", "a"}},
      {"/Photos;/photos", Qt::CaseSensitive, {"/Photos", "/photos"}},
      {"/x;/x", Qt::CaseSensitive, {"/x"}},
      {QString("\x01" "a\x1f" ";a"), Qt::CaseInsensitive, {"a"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitTrimmedUnique(c.text, u';', c.cs), c.expected) << c.text.toStdString();
  }
}

TEST(SearchCriteria, TargetFolderPrefixesSetRecursionAndLevels) {
  const QString cwd = QDir::currentPath();
  struct Case {
    QString entry;
    bool recursiveIn;
    quint16 minIn, maxIn;
    QString folder;
    bool recursive;
    quint16 min, max;
  };
  const Case cases[] = {
      {"/photos", true, 0, 0, "/photos/", true, 0, 0},
      {"/photos/", false, 4, 5, "/photos/", false, 4, 5},
      {"</photos", true, 2, 3, "/photos/", false, 2, 3},
      {"2>/photos", false, 7, 0, "/photos/", true, 0, 2},
      {"3-3>/photos", false, 0, 0, "/photos/", true, 3, 3},
      {" 2 - 4 > /photos ", false, 0, 0, "/photos/", true, 2, 4},
      {">/photos", false, 2, 9, "/photos/", true, 2, 9},
      {"x>/photos", false, 2, 9, "/photos/", true, 0, 9},       // single form: min becomes 0
      {"x-y>/photos", false, 2, 9, "/photos/", true, 2, 9},     // unreadable numbers keep levels
      {"-3>/photos", false, 2, 9, "/photos/", true, 2, 3},
      {"70000>/photos", false, 2, 9, "/photos/", true, 0, 9},   // out of range
      {"2>/a>b", false, 0, 0, "/a>b/", true, 0, 2},             // only the first ">" counts
      {"/a/../b/./c", true, 0, 0, "/b/c/", true, 0, 0},
      {"rel/dir", true, 0, 0, cwd + "/rel/dir/", true, 0, 0},
      {"/", true, 0, 0, "/", true, 0, 0},
      {"<", true, 0, 0, cwd + "/", false, 0, 0},
  };
  for (const Case& c : cases) {
    bool r = c.recursiveIn;
    quint16 mn = c.minIn, mx = c.maxIn;
    EXPECT_EQ(ParseTargetFolder(c.entry, r, mn, mx), c.folder) << c.entry.toStdString();
    EXPECT_EQ(r, c.recursive) << c.entry.toStdString();
    EXPECT_EQ(mn, c.min) << c.entry.toStdString();
    EXPECT_EQ(mx, c.max) << c.entry.toStdString();
  }
}

TEST(SearchCriteria, BuildTargetPathsMergesEntries) {
  struct Case {
    QString fileName;
    QString location;
    QStringList paths;
    bool subfolders;
    QStringList folders;
    QList<QStringList> masks;
    QList<bool> recursive;
  };
  const Case cases[] = {
      {"", "/p", {}, true, {"/p/"}, {{"*.*"}}, {true}},
      {" ; ", "/p", {}, true, {"/p/"}, {{"*.*"}}, {true}},
      {"*.jpg; *.JPG", "/p", {}, true, {"/p/"}, {{"*.jpg"}}, {true}},
      {"*.jpg", "/Photos;/photos", {}, true, {"/Photos/", "/photos/"}, {{"*.jpg"}, {"*.jpg"}}, {true, true}},
      {"*.jpg", "/p;</p/", {}, true, {"/p/"}, {{"*.jpg"}}, {false}},  // the later entry wins
      {"", "", {"/p/*.jpg", "  ", "/p/*.png", "/p/*.JPG", "/q/"}, true,
       {"/p/", "/q/"}, {{"*.jpg", "*.png"}, {"*.*"}}, {true, true}},
      {"*.gif", "/b;/a", {"/a/*.jpg"}, false, {"/b/", "/a/"}, {{"*.gif"}, {"*.gif", "*.jpg"}}, {false, false}},
      {"", "", {}, true, {}, {}, {}},
  };
  for (const Case& c : cases) {
    TFileCriteria fc;
    fc.SetFileName(c.fileName);
    fc.SetLocation(c.location);
    fc.SetPaths(c.paths);
    fc.SetSubfolders(c.subfolders);
    TTargetPaths& paths = fc.BuildTargetPaths();
    ASSERT_EQ(Folders(paths), c.folders) << c.location.toStdString();
    for (int i = 0; i < paths.Count(); ++i) {
      EXPECT_EQ(paths.Items(i)->FileMasks(), c.masks[i]) << c.location.toStdString();
      EXPECT_EQ(paths.Items(i)->Recursive(), c.recursive[i]) << c.location.toStdString();
    }
  }
}

TEST(SearchCriteria, TargetPathsAreRebuiltOnlyAfterAChange) {
  TFileCriteria fc;
  fc.SetLocation("/a");
  TTargetPaths* first = &fc.BuildTargetPaths();
  EXPECT_EQ(&fc.BuildTargetPaths(), first);
  fc.SetFilters({"*.tmp"});  // filters never invalidate
  fc.SetLocation("/a");      // an equal value changes nothing
  EXPECT_EQ(Folders(fc.BuildTargetPaths()), QStringList{"/a/"});

  struct Change {
    const char* what;
    std::function<void(TFileCriteria&)> apply;
    QString folder;
    bool recursive;
    quint16 maxLevel;
  };
  const Change changes[] = {
      {"Location", [](TFileCriteria& f) { f.SetLocation("/b"); }, "/b/", true, 0},
      {"Subfolders", [](TFileCriteria& f) { f.SetSubfolders(false); }, "/b/", false, 0},
      {"MaxLevel", [](TFileCriteria& f) { f.SetMaxLevel(3); }, "/b/", false, 3},
      {"Paths", [](TFileCriteria& f) { f.SetLocation(""); f.SetPaths({"/c/*.x"}); }, "/c/", false, 3},
  };
  for (const Change& ch : changes) {
    ch.apply(fc);
    TTargetPaths& p = fc.BuildTargetPaths();
    ASSERT_EQ(p.Count(), 1) << ch.what;
    EXPECT_EQ(p.Items(0)->Folder(), ch.folder) << ch.what;
    EXPECT_EQ(p.Items(0)->Recursive(), ch.recursive) << ch.what;
    EXPECT_EQ(p.Items(0)->MaxLevel(), ch.maxLevel) << ch.what;
  }
}

TEST(SearchCriteria, WildcardMatchFollowsTheMaskRule) {
  struct Case {
    QString text, mask;
    bool match;
  };
  const Case cases[] = {
      {"photo.jpg", "*.jpg", true},
      {"PHOTO.JPG", "*.jpg", true},
      {"photo.jpeg", "*.jpg", false},
      {"x.jpg", "*?.jpg", true},
      {".jpg", "*?.jpg", true},  // "?" after "*" adds nothing
      {"abc", "abc?", true},     // "?" at the end also matches the end
      {"abc", "abc??*", true},
      {"ab", "a?b", false},
      {"ac", "a?c", false},
      {"abc", "a?c", true},
      {"", "", true},
      {"a", "", false},
      {"", "*", true},
      {"", "?", true},
      {"/p/Thumbs/x.jpg", "*/thumbs/*", true},
      {"/p/thumbsx/x.jpg", "*/thumbs/*", false},
      {"aaab", "*aab", true},
      {"mississippi", "*sip*", true},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*ppx", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.text, c.mask), c.match) << c.text.toStdString() << " ~ " << c.mask.toStdString();
  }
}

TEST(SearchCriteria, WildcardMatchAgreesWithTheLiteralRuleOnRandomInput) {
  QRandomGenerator rng(20240611);
  const QString textChars = "abAB.", maskChars = "abA*?.";
  for (int n = 0; n < 20000; ++n) {
    QString t, m;
    const int tl = int(rng.bounded(8)), ml = int(rng.bounded(7));
    for (int i = 0; i < tl; ++i) t += textChars[int(rng.bounded(textChars.size()))];
    for (int i = 0; i < ml; ++i) m += maskChars[int(rng.bounded(maskChars.size()))];
    ASSERT_EQ(WildcardMatch(t, m), ReferenceMatch(t, 0, m, 0)) << t.toStdString() << " ~ " << m.toStdString();
  }
}

TEST(SearchCriteria, WildcardMatchStaysLinearOnHostileMasks) {
  // The recursive form of the rule takes exponential time here; the engine must not hang on a
  // filter line read from a settings file.
  const QString text = QString(200, u'a');
  const QString mask = QString("*a").repeated(12) + "*b";
  EXPECT_FALSE(WildcardMatch(text, mask));
  EXPECT_TRUE(WildcardMatch(text + "b", mask));
}

TEST(SearchCriteria, FileMaskMatchUsesEnumerationRules) {
  struct Case {
    QString name, mask;
    bool match;
  };
  const Case cases[] = {
      {"README", "*.*", true},
      {"a.b.c", "*.*", true},
      {"README", "*.", true},   // a trailing "." selects names without extension
      {"x.txt", "*.", false},
      {"IMG_1.JPG", "*.jpg", true},
      {"img.jpg", "IMG*", true},
      {"ab", "a?", true},
      {"a", "a?", false},       // "?" is exactly one character here
      {"abc", "a*c", true},
      {"abcd", "a*c", false},
      {"[x].png", "[x].png", true},
      {QString::fromUtf8("\xC3\x89T\xC3\x89.png"), QString::fromUtf8("\xC3\xA9t\xC3\xA9*"), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileMaskMatch(c.name, c.mask), c.match) << c.name.toStdString() << " ~ " << c.mask.toStdString();
  }
}

TEST(SearchCriteria, FiltersTryLinesInOrder) {
  struct Case {
    QStringList filters;
    QString folder, name;
    bool match;
  };
  const Case cases[] = {
      {{}, "/p/", "a.tmp", true},
      {{"*.tmp"}, "/p/", "a.tmp", false},
      {{"<*.tmp"}, "/p/", "a.TMP", false},
      {{"*.tmp"}, "/p/", "a.jpg", true},
      {{"*."}, "/p/", "README", false},  // tested as /p/README.
      {{"*."}, "/p/", "a.jpg", true},
      {{">*.jpg", "*"}, "/p/", "a.jpg", true},
      {{">*.jpg", "*"}, "/p/", "a.png", false},
      {{"*", ">*.jpg"}, "/p/", "a.jpg", false},
      {{"*/thumbs/*"}, "/p/Thumbs/", "a.jpg", false},
      {{"*/thumbs/*"}, "/p/", "a.jpg", true},
      {{""}, "/p/", "a.jpg", true},  // an empty line matches nothing
  };
  for (const Case& c : cases) {
    TFileCriteria fc;
    fc.SetFilters(c.filters);
    EXPECT_EQ(fc.Matches(c.folder, c.name), c.match) << c.filters.join('|').toStdString() << " " << c.name.toStdString();
  }
}

TEST(SearchCriteria, AttributeStatesAndMatching) {
  TAttributesCriteria fresh;
  EXPECT_EQ(fresh.OffAttributes(), 0x16u);
  EXPECT_EQ(fresh.Hidden(), fsUnset);
  EXPECT_EQ(fresh.Readonly(), fsIgnore);

  struct Case {
    const char* name;
    std::function<void(TAttributesCriteria&)> setup;
    quint32 attr;
    bool match;
  };
  const auto anyHiddenOrReadonly = [](TAttributesCriteria& a) {
    a.SetHidden(fsAnySet);
    a.SetReadonly(fsAnySet);
  };
  const Case cases[] = {
      {"new rejects hidden", [](TAttributesCriteria&) {}, faHidden, false},
      {"new rejects folder", [](TAttributesCriteria&) {}, faDirectory, false},
      {"new accepts plain", [](TAttributesCriteria&) {}, 0, true},
      {"cleared accepts hidden", [](TAttributesCriteria& a) { a.Clear(); }, faHidden, true},
      {"cleared accepts folder", [](TAttributesCriteria& a) { a.Clear(); }, faDirectory, true},
      {"any: hidden", anyHiddenOrReadonly, faHidden, true},
      {"any: readonly", anyHiddenOrReadonly, faReadOnly, true},
      {"any: both", anyHiddenOrReadonly, faHidden | faReadOnly, true},
      {"any: neither", anyHiddenOrReadonly, 0, false},
      {"readonly set", [](TAttributesCriteria& a) { a.SetReadonly(fsSet); }, faReadOnly, true},
      {"readonly set, plain", [](TAttributesCriteria& a) { a.SetReadonly(fsSet); }, 0, false},
      {"any unset", [](TAttributesCriteria& a) { a.Clear(); a.SetReadonly(fsAnyUnset); a.SetHidden(fsAnyUnset); },
       faReadOnly | faHidden, false},
      {"any unset, one clear", [](TAttributesCriteria& a) { a.Clear(); a.SetReadonly(fsAnyUnset); a.SetHidden(fsAnyUnset); },
       faReadOnly, true},
  };
  for (const Case& c : cases) {
    TAttributesCriteria a;
    c.setup(a);
    EXPECT_EQ(a.Matches(c.attr), c.match) << c.name;
  }

  // A bit lives in at most one mask, and reads back as written.
  TAttributesCriteria a;
  for (TFileAttributeStatus s : {fsSet, fsUnset, fsAnySet, fsAnyUnset, fsIgnore}) {
    a.SetArchive(s);
    EXPECT_EQ(a.Archive(), s);
    const int inMasks = !!(a.OnAttributes() & 0x20) + !!(a.OffAttributes() & 0x20) +
                        !!(a.AnyOnAttributes() & 0x20) + !!(a.AnyOffAttributes() & 0x20);
    EXPECT_EQ(inMasks, s == fsIgnore ? 0 : 1);
  }
  a.SetVirtual(fsSet);
  EXPECT_EQ(a.OnAttributes(), 0x10000u);
}

TEST(SearchCriteria, DateBoundsByKind) {
  const QDate d(2024, 3, 15);
  const TDateTime day = EncodeDateTime(d);
  const TDateTime noon = EncodeTime(QTime(12, 0));
  struct Case {
    const char* name;
    TDateTime value, before, after;
    bool pass;
  };
  const Case cases[] = {
      {"no bounds", EncodeDateTime(d, QTime(23, 59)), 0, 0, true},
      {"time 00:00 alone is no bound", EncodeDateTime(d.addDays(9)), EncodeTime(QTime(0, 0)), 0, true},
      {"before day, end of that day", EncodeDateTime(d, QTime(23, 59, 59, 999)), day, 0, true},
      {"before day, next day", EncodeDateTime(d.addDays(1)), day, 0, false},
      {"after day, start of that day", EncodeDateTime(d, QTime(0, 0)), 0, day, true},
      {"after day, day before", EncodeDateTime(d.addDays(-1), QTime(23, 59)), 0, day, false},
      {"before day+noon, at noon", EncodeDateTime(d, QTime(12, 0)), day + noon, 0, true},
      {"before day+noon, noon+1s", EncodeDateTime(d, QTime(12, 0, 1)), day + noon, 0, false},
      {"after day+noon, at noon", EncodeDateTime(d, QTime(12, 0)), 0, day + noon, true},
      {"time of day before, other day", EncodeDateTime(d.addDays(-300), QTime(11, 0)), noon, 0, true},
      {"time of day before, later", EncodeDateTime(d.addDays(-300), QTime(13, 0)), noon, 0, false},
      {"time of day after", EncodeDateTime(d, QTime(13, 0)), 0, noon, true},
      {"mixed kinds", EncodeDateTime(d, QTime(13, 0)), day, EncodeDateTime(d, QTime(12, 30)), true},
      {"mixed kinds, too early", EncodeDateTime(d, QTime(12, 0)), day, EncodeDateTime(d, QTime(12, 30)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(DateWithinBounds(c.value, c.before, c.after), c.pass) << c.name;
}

TEST(SearchCriteria, FileTimesUseTheOffsetInForceAtThatTime) {
  // Central European rules, written out so no zone database is needed.
  const QByteArray oldTz = qgetenv("TZ");
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  struct Case {
    QDateTime utc;
    QDate localDate;
    QTime localTime;
  };
  const Case cases[] = {
      {QDateTime(QDate(2023, 1, 1), QTime(22, 30), Qt::UTC), QDate(2023, 1, 1), QTime(23, 30)},
      {QDateTime(QDate(2023, 7, 1), QTime(22, 30, 5, 250), Qt::UTC), QDate(2023, 7, 2), QTime(0, 30, 5, 250)},
      {QDateTime(QDate(2023, 3, 26), QTime(0, 59), Qt::UTC), QDate(2023, 3, 26), QTime(1, 59)},
      {QDateTime(QDate(2023, 3, 26), QTime(1, 0), Qt::UTC), QDate(2023, 3, 26), QTime(3, 0)},
  };
  for (const Case& c : cases) {
    const qint64 ms = c.utc.toMSecsSinceEpoch();
    const TFileTime ft{ms / 1000, qint32(ms % 1000) * 1000000 + 123};
    EXPECT_DOUBLE_EQ(FileTimeToLocalDateTime(ft), EncodeDateTime(c.localDate, c.localTime))
        << c.utc.toString(Qt::ISODate).toStdString();
  }

  // The date pairs compare in that local time: the winter file is still on 1 January, the summer
  // file already on 2 July, whatever today's offset is.
  TDateTimeCriteria winter;
  winter.ModifiedBefore = EncodeDateTime(QDate(2023, 1, 1));
  winter.ModifiedAfter = EncodeDateTime(QDate(2023, 1, 1));
  TDateTimeCriteria summer;
  summer.ModifiedAfter = EncodeDateTime(QDate(2023, 7, 2));
  summer.ModifiedBefore = EncodeDateTime(QDate(2023, 7, 2));
  const TFileTime w{QDateTime(QDate(2023, 1, 1), QTime(22, 30), Qt::UTC).toSecsSinceEpoch(), 0};
  const TFileTime s{QDateTime(QDate(2023, 7, 1), QTime(22, 30), Qt::UTC).toSecsSinceEpoch(), 0};
  EXPECT_TRUE(winter.Matches({}, w, {}));
  EXPECT_FALSE(winter.Matches({}, s, {}));
  EXPECT_TRUE(summer.Matches({}, s, {}));
  EXPECT_FALSE(summer.Matches({}, w, {}));

  if (oldTz.isNull()) unsetenv("TZ");
  else setenv("TZ", oldTz.constData(), 1);
  tzset();
}

TEST(SearchCriteria, SizeBoundsIncludeTheBound) {
  struct Case {
    qint64 min, max, size;
    bool match;
  };
  const Case cases[] = {
      {0, 0, 0, true},           {100, 0, 100, true},       {100, 0, 99, false},
      {0, 100, 100, true},       {0, 100, 101, false},      {100, 100, 100, true},
      {1, 0, qint64(1) << 40, true}, {0, qint64(1) << 33, (qint64(1) << 33) + 1, false},
  };
  for (const Case& c : cases) {
    TSizeCriteria s;
    s.Min = c.min;
    s.Max = c.max;
    EXPECT_EQ(s.Matches(c.size), c.match) << c.min << " " << c.max << " " << c.size;
  }
  // The whole test reads the 64-bit size from its two halves.
  TSearchCriteria sc;
  sc.Size().Min = (qint64(1) << 32) + 5;
  TFindData fd;
  fd.FileName = "big.bin";
  fd.FileSizeHigh = 1;
  fd.FileSizeLow = 5;
  EXPECT_TRUE(sc.Matches("/p/", fd));
  fd.FileSizeLow = 4;
  EXPECT_FALSE(sc.Matches("/p/", fd));
}

TEST(SearchCriteria, AssignCopiesAndRejectsOtherClasses) {
  TSearchCriteria a;
  a.Files().SetFileName("*.jpg");
  a.Files().SetLocation("/x");
  a.Files().SetFilters({"*.tmp"});
  a.Files().SetMaxLevel(4);
  a.Attributes().SetHidden(fsIgnore);
  a.TimeStamp().AccessedAfter = 5;
  a.Size().Max = 77;
  a.Content().SetPhrase("needle");
  a.Content().SetOptions(csoWholeWord);

  TSearchCriteria b;
  b.Assign(a);
  EXPECT_EQ(b.Files().FileName(), "*.jpg");
  EXPECT_EQ(b.Files().Location(), "/x");
  EXPECT_EQ(b.Files().Filters(), QStringList{"*.tmp"});
  EXPECT_EQ(b.Files().MaxLevel(), 4);
  EXPECT_EQ(b.Attributes().Hidden(), fsIgnore);
  EXPECT_EQ(b.TimeStamp().AccessedAfter, 5);
  EXPECT_EQ(b.Size().Max, 77);
  EXPECT_EQ(b.Content().PhraseVariants().Utf8, QByteArray("needle"));
  EXPECT_EQ(b.Content().Options(), TContentSearchOptions(csoWholeWord));

  TSizeCriteria size;
  size.Max = 9;
  TFileCriteria files;
  files.SetFileName("keep");
  EXPECT_THROW(files.Assign(size), EAssignError);
  EXPECT_EQ(files.FileName(), "keep");
  EXPECT_THROW(size.Assign(files), EAssignError);
  EXPECT_EQ(size.Max, 9);

  b.Clear();
  EXPECT_TRUE(b.Files().FileName().isEmpty());
  EXPECT_TRUE(b.Files().Subfolders());
  EXPECT_EQ(b.Attributes().OffAttributes(), 0u);
  EXPECT_EQ(b.Size().Max, 0);
  EXPECT_TRUE(b.Content().Phrase().isEmpty());
}

TEST(SearchCriteria, PhraseVariantsFollowThePhrase) {
  TContentCriteria c;
  c.SetPhrase(QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"));  // Café € 中
  EXPECT_EQ(c.PhraseVariants().Ansi, QByteArray("Caf\xE9 \x80 ?"));
  EXPECT_EQ(c.PhraseVariants().Utf8, QByteArray("Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"));
  EXPECT_EQ(c.PhraseVariants().Unicode, c.Phrase());
}

TEST(SearchCriteria, CharTables) {
  const TCharTables& t = CharTables();
  struct Case8 {
    uint8_t byte, lower;
    bool notWord;
  };
  const Case8 cases8[] = {
      {'A', 'a', false}, {'z', 'z', false}, {'5', '5', false}, {' ', ' ', true}, {0, 0, true},
      {0xC9, 0xE9, false},  // É é
      {0x8A, 0x9A, false},  // Š š
      {0x9F, 0xFF, false},  // Ÿ ÿ
      {0x80, 0x80, true},   // €
      {'_', '_', true},
  };
  for (const Case8& c : cases8) {
    EXPECT_EQ(t.Lower8[c.byte], c.lower) << int(c.byte);
    EXPECT_EQ(t.NotLetterOrDigit8[c.byte], c.notWord) << int(c.byte);
    EXPECT_EQ(t.Identity8[c.byte], c.byte);
  }
  EXPECT_EQ(t.Lower16[0x00C9], 0x00E9);
  EXPECT_EQ(t.Lower16[0x212A], u'k');
  EXPECT_EQ(t.Lower16[0x0416], 0x0436);  // Ж ж
  EXPECT_TRUE(t.NotLetterOrDigit16[0]);
  EXPECT_FALSE(t.NotLetterOrDigit16[0x0436]);
  EXPECT_FALSE(t.NotLetterOrDigit16[0x0301]);  // a combining accent stays inside its word
  EXPECT_TRUE(t.NotLetterOrDigit16[0x2014]);
}
