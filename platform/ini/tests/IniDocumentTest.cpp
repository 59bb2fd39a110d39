#include <gtest/gtest.h>

#include <functional>

#include "platform/ini/IniDocument.h"

using namespace korvana;

namespace {

const char* kSample =
    "; leading comment\r\n"
    "Orphan=not in a section\r\n"
    "[Alpha]\r\n"
    "Key1=one\r\n"
    "  Spaced Key  =   padded value  \r\n"
    "\tTabbed\t=\tx\t\r\n"
    "NoEquals line\r\n"
    "; Commented=1\r\n"
    "# Hashed=1\r\n"
    "Empty=\r\n"
    "Eq=a=b=c\r\n"
    "=no key\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "\r\n"
    "[  Beta  ]\r\n"
    "B=1\r\n"
    "[alpha]\r\n"
    "Key1=shadowed\r\n"
    "Late=from the second Alpha\r\n"
    "[Unclosed\r\n"
    "U=belongs to Beta? no: to the second alpha\r\n";

}  // namespace

TEST(IniDocument, FindsSectionsAndKeysLikeTheFileMeansThem) {
  const IniDocument doc{QString::fromLatin1(kSample)};
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // nullptr: missing
  };
  const Case cases[] = {
      {"Alpha", "Key1", "one"},
      {"ALPHA", "key1", "one"},            // letter case of section and key ignored
      {"Alpha", "Spaced Key", "padded value"},
      {"Alpha", "  spaced key ", "padded value"},
      {"Alpha", "Tabbed", "x"},
      {"Alpha", "Empty", ""},
      {"Alpha", "Eq", "a=b=c"},            // only the first "=" splits
      {"Alpha", "Dup", "first"},           // the first of a key named twice
      {"Alpha", "Late", "from the second Alpha"},  // duplicate sections are one section
      {"Alpha", "U", "belongs to Beta? no: to the second alpha"},  // "[Unclosed" is no header
      {"Beta", "B", "1"},
      {" beta ", "b", "1"},
      {"Alpha", "NoEquals line", nullptr},
      {"Alpha", "; Commented", nullptr},
      {"Alpha", "Commented", nullptr},
      {"Alpha", "# Hashed", nullptr},
      {"Alpha", "", nullptr},
      {"Alpha", "Orphan", nullptr},        // lines before the first section are no entries
      {"", "Orphan", nullptr},
      {"Gamma", "Key1", nullptr},
      {"Unclosed", "U", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QString> v = doc.Value(c.section, c.key);
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    if (c.value) {
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(*v, QString::fromLatin1(c.value));
      EXPECT_TRUE(doc.ValueExists(c.section, c.key));
    } else {
      EXPECT_FALSE(v.has_value());
      EXPECT_FALSE(doc.ValueExists(c.section, c.key));
    }
  }
  EXPECT_EQ(doc.Sections(), (QStringList{"Alpha", "Beta"}));
  EXPECT_EQ(doc.Keys("alpha"),
            (QStringList{"Key1", "Spaced Key", "Tabbed", "Empty", "Eq", "Dup", "Late", "U"}));
  const auto entries = doc.Entries("Alpha");
  ASSERT_EQ(entries.size(), 8);
  EXPECT_EQ(entries[0], (QPair<QString, QString>{"Key1", "one"}));
  EXPECT_EQ(entries[5], (QPair<QString, QString>{"Dup", "first"}));
  EXPECT_TRUE(doc.SectionExists("ALPHA"));
  EXPECT_FALSE(doc.SectionExists("Unclosed"));
}

TEST(IniDocument, LetterCaseIsIgnoredBeyondAscii) {
  const IniDocument doc{QString::fromUtf8("[\xC3\x9C" "bersicht]\r\n\xC3\x84pfel=1\r\nStra\xC3\x9F" "e=2\r\n")};
  EXPECT_EQ(doc.Value(QString::fromUtf8("\xC3\xBC" "BERSICHT"), QString::fromUtf8("\xC3\xA4PFEL")).value_or("?"), "1");
  EXPECT_EQ(doc.Value(QString::fromUtf8("\xC3\x9C" "bersicht"), QString::fromUtf8("STRA\xC3\x9F" "E")).value_or("?"), "2");
  EXPECT_FALSE(doc.Value(QString::fromUtf8("Ubersicht"), QString::fromUtf8("Apfel")).has_value());
}

TEST(IniDocument, UntouchedTextSurvivesAParseAndWrite) {
  const QString text = QString::fromLatin1(kSample);
  EXPECT_EQ(IniDocument(text).ToText(), text);
  // Other line ends become CR LF, nothing else changes.
  QString lf = text;
  lf.replace("\r\n", "\n");
  EXPECT_EQ(IniDocument(lf).ToText(), text);
  // No final line end: the last line is kept and gets one.
  EXPECT_EQ(IniDocument("[S]\r\nK=V").ToText(), QString("[S]\r\nK=V\r\n"));
  EXPECT_EQ(IniDocument(QString()).ToText(), QString());
}

TEST(IniDocument, WritesChangeOnlyTheirLines) {
  struct Case {
    const char* name;
    const char* before;
    std::function<void(IniDocument&)> change;
    const char* after;
  };
  const Case cases[] = {
      {"rewrite keeps the caller's spelling", "[S]\r\n  launchasmaximized_checked = FALSE \r\nX=1\r\n",
       [](IniDocument& d) { d.SetValue("s", "LaunchAsMaxiMized_Checked", "TRUE"); },
       "[S]\r\nLaunchAsMaxiMized_Checked=TRUE\r\nX=1\r\n"},
      {"new key after the last entry, before trailing comments and blanks",
       "[S]\r\nA=1\r\n; about T\r\n\r\n[T]\r\nB=2\r\n",
       [](IniDocument& d) { d.SetValue("S", "New", "v"); },
       "[S]\r\nA=1\r\nNew=v\r\n; about T\r\n\r\n[T]\r\nB=2\r\n"},
      {"new key in a section without entries goes after its last text",
       "[S]\r\n; note\r\n\r\n[T]\r\n", [](IniDocument& d) { d.SetValue("S", "K", "v"); },
       "[S]\r\n; note\r\nK=v\r\n\r\n[T]\r\n"},
      {"new section at the end after one blank line", "[S]\r\nA=1\r\n",
       [](IniDocument& d) { d.SetValue("New Section", "K", "v"); },
       "[S]\r\nA=1\r\n\r\n[New Section]\r\nK=v\r\n"},
      {"no second blank line when the file ends blank", "[S]\r\nA=1\r\n\r\n",
       [](IniDocument& d) { d.SetValue("T", "K", "v"); }, "[S]\r\nA=1\r\n\r\n[T]\r\nK=v\r\n"},
      {"new section in an empty file", "", [](IniDocument& d) { d.SetValue("T", "K", "v"); },
       "[T]\r\nK=v\r\n"},
      {"a duplicate key: the first line changes", "[S]\r\nK=1\r\nk=2\r\n",
       [](IniDocument& d) { d.SetValue("S", "K", "3"); }, "[S]\r\nK=3\r\nk=2\r\n"},
      {"a key of a later duplicate section changes there", "[S]\r\nA=1\r\n[T]\r\n[s]\r\nB=2\r\n",
       [](IniDocument& d) { d.SetValue("S", "B", "9"); }, "[S]\r\nA=1\r\n[T]\r\n[s]\r\nB=9\r\n"},
      {"line breaks in a value stay on one line", "[S]\r\n",
       [](IniDocument& d) { d.SetValue("S", "K", "a\r\n[Evil]\r\nX=1"); },
       "[S]\r\nK=a  [Evil]  X=1\r\n"},
      {"delete removes the key from every occurrence", "[S]\r\nK=1\r\nA=1\r\n[s]\r\nk=2\r\n",
       [](IniDocument& d) { d.DeleteKey("S", "K"); }, "[S]\r\nA=1\r\n[s]\r\n"},
      {"erase removes every occurrence with its lines",
       "; top\r\n[S]\r\nK=1\r\n[T]\r\nB=2\r\n[s]\r\nk=2\r\n; tail\r\n",
       [](IniDocument& d) { d.EraseSection("s"); }, "; top\r\n[T]\r\nB=2\r\n"},
      {"erase then write gives a fresh section at the end", "[C]\r\n0=a\r\n1=b\r\n\r\n[D]\r\nX=1\r\n",
       [](IniDocument& d) {
         d.EraseSection("C");
         d.SetValue("C", "0", "z");
       },
       "[D]\r\nX=1\r\n\r\n[C]\r\n0=z\r\n"},
      {"invalid names change nothing", "[S]\r\nA=1\r\n",
       [](IniDocument& d) {
         for (const char* k : {"", "  ", "a=b", "[x", ";c", "#c", "a\nb"}) EXPECT_FALSE(d.SetValue("S", k, "v")) << k;
         for (const char* s : {"", "a]b", "a\rb"}) EXPECT_FALSE(d.SetValue(s, "K", "v")) << s;
       },
       "[S]\r\nA=1\r\n"},
      {"deleting what is missing changes nothing", "[S]\r\nA=1\r\n",
       [](IniDocument& d) {
         d.DeleteKey("S", "B");
         d.DeleteKey("T", "A");
         d.EraseSection("T");
       },
       "[S]\r\nA=1\r\n"},
  };
  for (const Case& c : cases) {
    IniDocument doc{QString::fromLatin1(c.before)};
    c.change(doc);
    EXPECT_EQ(doc.ToText(), QString::fromLatin1(c.after)) << c.name;
    // The result reads back as it was written.
    EXPECT_EQ(IniDocument(doc.ToText()).ToText(), doc.ToText()) << c.name;
  }
}

TEST(IniDocument, LookupsFollowChanges) {
  IniDocument doc{QString("[S]\r\nA=1\r\nB=2\r\nA=3\r\n")};
  doc.DeleteKey("S", "A");
  EXPECT_FALSE(doc.ValueExists("S", "A"));  // both lines of A are gone, no older value shows
  EXPECT_EQ(doc.Value("S", "B").value_or("?"), "2");
  doc.SetValue("S", "C", "4");
  doc.SetValue("S", "B", "5");
  EXPECT_EQ(doc.Value("s", "c").value_or("?"), "4");
  EXPECT_EQ(doc.Value("S", "B").value_or("?"), "5");
  EXPECT_EQ(doc.Keys("S"), (QStringList{"B", "C"}));
  doc.EraseSection("S");
  EXPECT_FALSE(doc.SectionExists("S"));
  EXPECT_TRUE(doc.Keys("S").isEmpty());
  doc.SetValue("S", "A", " padded ");
  EXPECT_EQ(doc.Value("S", "A").value_or("?"), "padded");
}
