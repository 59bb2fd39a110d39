// Phrase search in file contents: encodings by byte-order mark, case folding, whole words,
// restarts after partial matches, chunk boundaries and read failures.
#include <gtest/gtest.h>

#include "search/engine/tests/Printers.h"

#include <QBuffer>
#include <QFile>

#include <sys/stat.h>

#include <random>

#include "search/engine/PhraseSearch.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

enum class Enc { Cp1252, Utf8, Utf8Bom, Utf16LE, Utf16BE };
const Enc kAllEncodings[] = {Enc::Cp1252, Enc::Utf8, Enc::Utf8Bom, Enc::Utf16LE, Enc::Utf16BE};

const char* Name(Enc e) {
  switch (e) {
    case Enc::Cp1252: return "cp1252";
    case Enc::Utf8: return "utf8";
    case Enc::Utf8Bom: return "utf8-bom";
    case Enc::Utf16LE: return "utf16le";
    case Enc::Utf16BE: return "utf16be";
  }
  return "?";
}

QByteArray Cp1252(const QString& text) {
  TStringVariants v;
  BuildPhraseVariants(text, v);
  return v.Ansi;
}

QByteArray Encode(const QString& text, Enc e) {
  switch (e) {
    case Enc::Cp1252: return Cp1252(text);
    case Enc::Utf8: return text.toUtf8();
    case Enc::Utf8Bom: return "\xEF\xBB\xBF" + text.toUtf8();
    case Enc::Utf16LE:
    case Enc::Utf16BE: {
      QByteArray out = e == Enc::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
      for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        if (e == Enc::Utf16LE) out.append(lo).append(hi);
        else out.append(hi).append(lo);
      }
      return out;
    }
  }
  return {};
}

class PhraseFiles : public ::testing::Test {
 protected:
  QString dir = test::freshDir("phrase");
  int n = 0;
  QString Write(const QByteArray& bytes) {
    const QString path = dir + QString("/f%1.txt").arg(++n);
    test::writeAll(path, bytes);
    return path;
  }
  bool Contains(const QByteArray& bytes, const QString& phrase, TContentSearchOptions options) {
    TStringVariants v;
    BuildPhraseVariants(phrase, v);
    return FileContainsPhrase(Write(bytes), v, options);
  }
};

const TContentSearchOptions kFold{};
const TContentSearchOptions kCase = csoCaseSensitive;
const TContentSearchOptions kWord = csoWholeWord;
const TContentSearchOptions kCaseWord = csoCaseSensitive | csoWholeWord;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A device that serves bytes and records how it is read.
class CountingDevice : public QIODevice {
 public:
  explicit CountingDevice(QByteArray data) : fData(std::move(data)) { open(QIODevice::ReadOnly); }
  qint64 largestRequest = 0;
  qint64 served = 0;

 protected:
  qint64 readData(char* out, qint64 max) override {
    largestRequest = qMax(largestRequest, max);
    const qint64 n = qMin(max, qint64(fData.size()) - pos());
    if (n <= 0) return 0;
    memcpy(out, fData.constData() + pos(), size_t(n));
    served += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }
  bool isSequential() const override { return false; }
  qint64 size() const override { return fData.size(); }

 private:
  QByteArray fData;
};

}  // namespace

TEST_F(PhraseFiles, SameAnswerInEveryEncoding) {
  struct Case {
    QString text, phrase;
    TContentSearchOptions options;
    bool found;
  };
  // Every text holds an "é", so its Windows-1252 form is not valid UTF-8 and is read as 1252.
  const Case cases[] = {
      {U("\xC3\xA9 xxABCxx"), "abc", kFold, true},
      {U("\xC3\xA9 xxABCxx"), "abc", kCase, false},
      {U("\xC3\xA9 xxABCxx"), "ABC", kCase, true},
      {U("\xC3\xA9 CAF\xC3\x89 au lait"), U("caf\xC3\xA9"), kFold, true},
      {U("\xC3\xA9 CAF\xC3\x89 au lait"), U("caf\xC3\xA9"), kCase, false},
      {U("\xC3\xA9 a cat."), "cat", kWord, true},
      {U("\xC3\xA9 cats"), "cat", kWord, false},
      {U("\xC3\xA9 1cat"), "cat", kWord, false},     // preceded by a digit
      {U("\xC3\xA9 cat1"), "cat", kWord, false},
      {U("\xC3\xA9 the cat"), "cat", kWord, true},   // at the very end, no line end
      {U("cat \xC3\xA9"), "cat", kWord, true},       // at the very start
      {U("\xC3\xA9 caf\xC3\xA9"), "caf", kWord, false},  // a non-ASCII letter continues the word
      {U("\xC3\xA9\xC3\xA9" "cat"), "cat", kWord, false},
      {U("\xC3\xA9 cats cat!"), "cat", kWord, true},  // the second occurrence qualifies
      {U("\xC3\xA9 CatS cAt."), "cat", kWord, true},
      {U("\xC3\xA9 CatS cAt."), "cat", kCaseWord, false},
      {U("\xC3\xA9 aaab"), "aab", kFold, true},       // occurrence inside a broken partial match
      {U("\xC3\xA9 abababc"), "ababc", kFold, true},
      {U("\xC3\xA9 aa aaa"), "aa", kWord, true},
      {U("\xC3\xA9 aaa"), "aa", kWord, false},
      {U("\xC3\xA9 none here"), "needle", kFold, false},
      {U("\xC3\xA9 x"), U("\xC3\xA9 x"), kWord, true},
  };
  for (const Case& c : cases) {
    for (Enc e : kAllEncodings) {
      EXPECT_EQ(Contains(Encode(c.text, e), c.phrase, c.options), c.found)
          << Name(e) << ": '" << c.phrase.toStdString() << "' in '" << c.text.toStdString() << "'";
    }
  }
}

TEST_F(PhraseFiles, UnicodeOnlyTexts) {
  struct Case {
    QString text, phrase;
    TContentSearchOptions options;
    bool found;
  };
  const Case cases[] = {
      {U("\xD0\x96\xD0\xA3\xD0\x9A!"), U("\xD0\xB6\xD1\x83\xD0\xBA"), kFold, true},   // ЖУК / жук
      {U("\xD0\x96\xD0\xA3\xD0\x9A!"), U("\xD0\xB6\xD1\x83\xD0\xBA"), kCase, false},
      {U("\xD0\x96\xD0\xA3\xD0\x9A\xD0\xB8"), U("\xD0\xB6\xD1\x83\xD0\xBA"), kWord, false},
      {U("cafe\xCC\x81"), "cafe", kWord, false},                 // decomposed accent
      {U("x \xF0\x9D\x90\x80 y"), U("\xF0\x9D\x90\x80"), kWord, true},  // outside the BMP
      {U("\xE2\x84\xAA" "elvin"), "kelvin", kFold, true},        // KELVIN SIGN folds to k
  };
  for (const Case& c : cases) {
    for (Enc e : {Enc::Utf8, Enc::Utf8Bom, Enc::Utf16LE, Enc::Utf16BE}) {
      EXPECT_EQ(Contains(Encode(c.text, e), c.phrase, c.options), c.found)
          << Name(e) << ": '" << c.phrase.toStdString() << "' in '" << c.text.toStdString() << "'";
    }
  }
  // A phrase that Windows-1252 cannot hold is never found in 1252 text (not as "???").
  EXPECT_FALSE(Contains(QByteArray("\xE9 ???"), U("\xD0\xB6\xD1\x83\xD0\xBA"), kFold));
}

TEST_F(PhraseFiles, ByteOrderMarksAndShortFiles) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString phrase;
    bool found;
  };
  const Case cases[] = {
      {"one byte", "x", "x", true},
      {"empty file", "", "x", false},
      {"EF BB without BF is 8-bit from the first byte", "\xEF\xBB" "A", U("\xC3\xAF\xC2\xBB" "a"), true},
      {"EF BB BF is skipped", "\xEF\xBB\xBF" "A", U("\xC3\xAF"), false},
      {"FF FE only", "\xFF\xFE", "a", false},
      {"UTF-16LE odd last byte ignored", QByteArray("\xFF\xFE" "a\0b", 5), "ab", false},
      {"UTF-16LE", QByteArray("\xFF\xFE" "a\0b\0", 6), "ab", true},
      {"UTF-16BE swapped", QByteArray("\xFE\xFF\0a\0b", 6), "AB", true},
      {"UTF-16BE read as LE would differ", QByteArray("\xFE\xFF" "a\0b\0", 6), "ab", false},
      {"invalid UTF-8 late in the file", "caf\xC3\xA9 ... caf\xE9", U("caf\xC3\xA9"), true},
      {"valid UTF-8 is not 1252", "\xC3\xA9", U("\xC3\x83\xC2\xA9"), false},  // "Ã©"
      {"1252 euro", "price \x80" "5", U("\xE2\x82\xAC" "5"), true},
      {"cut sequence at the end", "ab\xC3", "ab", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Contains(c.bytes, c.phrase, kFold), c.found) << c.name;
  EXPECT_TRUE(Contains("anything", "", kFold));
}

TEST_F(PhraseFiles, PhrasesAcrossChunkBoundaries) {
  struct Case {
    const char* name;
    qint64 endOffset;  // where the phrase ends, in bytes from the start of the text
    QString after;
    TContentSearchOptions options;
    bool found;
  };
  const QString phrase = "needle";
  const qint64 chunk = PhraseChunkSize;
  const Case cases[] = {
      {"spans the boundary", chunk + 3, " x", kFold, true},
      {"ends on the boundary, then a letter", chunk, "s", kWord, false},
      {"ends on the boundary, then a blank", chunk, " ", kWord, true},
      {"ends on the boundary at the end of the file", chunk, "", kWord, true},
      {"starts on the boundary", chunk + 6, ".", kWord, true},
      {"second chunk boundary", 2 * chunk + 2, ".", kCaseWord, true},
  };
  for (const Case& c : cases) {
    for (Enc e : {Enc::Utf8, Enc::Cp1252, Enc::Utf16LE, Enc::Utf16BE}) {
      // Offsets count bytes of the scanned text, after any byte-order mark.
      const int unit = (e == Enc::Utf16LE || e == Enc::Utf16BE) ? 2 : 1;
      const qint64 endChars = c.endOffset / unit;
      const QString text = QString(endChars - phrase.size() - 1, u'x') + u' ' + phrase + c.after;
      QByteArray bytes = Encode(text, e);
      if (e == Enc::Cp1252) bytes[0] = '\xE9';  // not UTF-8: read as 1252
      EXPECT_EQ(Contains(bytes, phrase, c.options), c.found) << c.name << " " << Name(e);
    }
  }
}

// Phrases of every length, placed before, on and across the read boundaries, in a pure ASCII file,
// a UTF-8 file and a Windows-1252 file (one that is not valid UTF-8).
TEST_F(PhraseFiles, EveryPhraseLengthAtEveryChunkPosition) {
  struct Text {
    const char* name;
    QByteArray head;  // starts the file and decides how it is read; holds no phrase letter
    Enc encoding;
  };
  const Text texts[] = {{"ascii", "#", Enc::Utf8}, {"utf8", "\xD0\xB6", Enc::Utf8}, {"cp1252", "\xFC", Enc::Cp1252}};
  struct Phrase {
    QString text;
    QString inFile;  // how it stands in the file (case folding is on)
    bool asciiOnly;
  };
  const Phrase phrases[] = {
      {"a", "A", true},         {"a", "a", true},          {"ab", "aB", true},        {"abc", "abc", true},
      {"needle", "NeEdle", true}, {U("\xC3\xA9"), U("\xC3\x89"), false}, {U("a\xC3\xA9"), U("a\xC3\xA9"), false},
  };
  const qint64 chunk = PhraseChunkSize;
  for (const Text& t : texts) {
    for (const Phrase& ph : phrases) {
      if (!ph.asciiOnly && QByteArray(t.name) == "ascii") continue;
      const QByteArray bytes = t.encoding == Enc::Cp1252 ? Cp1252(ph.inFile) : ph.inFile.toUtf8();
      const qint64 len = bytes.size();
      // Where the phrase's first byte stands: early, just before, on and just after a boundary,
      // straddling it, and on the second boundary.
      const qint64 starts[] = {5, chunk - len - 1, chunk - len, chunk - 1, chunk, chunk + 1, 2 * chunk - 1};
      for (const qint64 start : starts) {
        if (start < t.head.size()) continue;
        // The filler holds none of the phrase's letters, and the phrase is not the last byte.
        QByteArray file = t.head + QByteArray(int(start - t.head.size()), 'x') + bytes + "yz";
        SCOPED_TRACE(testing::Message() << t.name << ": '" << ph.text.toStdString() << "' at " << start);
        EXPECT_TRUE(Contains(file, ph.text, kFold));
        EXPECT_TRUE(Contains(file, ph.text, kWord) == false) << "embedded in letters";
        file.replace(int(start), int(len), QByteArray(int(len), 'x'));
        EXPECT_FALSE(Contains(file, ph.text, kFold)) << "absent";
      }
    }
  }
  // The reported case: every "a" of "banana" stands after a "b" or an "n".
  for (const Text& t : texts) {
    EXPECT_TRUE(Contains(t.head + " banana", "a", kFold)) << t.name;
    EXPECT_TRUE(Contains(t.head + " banana", "a", kCase)) << t.name;
    EXPECT_TRUE(Contains(t.head + " b a n", "a", kWord)) << t.name;
  }
}

// The byte-wise way for ASCII phrases and the code-point way give the same answers, and the
// right ones, around everything that ends a run of ASCII: non-ASCII letters and non-letters, a
// KELVIN SIGN that folds to "k", chunk ends, the start and the end of the file.
class PhraseScanPaths : public PhraseFiles {
 protected:
  // Checks one text in the given encodings with both scans.
  void Check(const QString& text, const QString& phrase, TContentSearchOptions options, bool found,
             std::initializer_list<Enc> encodings) {
    TStringVariants v;
    BuildPhraseVariants(phrase, v);
    for (Enc e : encodings) {
      QByteArray bytes = Encode(text, e);
      if (e == Enc::Cp1252) bytes.prepend('\x96');  // a dash that is not UTF-8: read as 1252
      const QString path = Write(bytes);
      for (TPhraseScan scan : {TPhraseScan::Fastest, TPhraseScan::FullFolding}) {
        EXPECT_EQ(FileContainsPhrase(path, v, options, scan), found)
            << Name(e) << (scan == TPhraseScan::Fastest ? " fastest" : " full") << ": '" << phrase.toStdString()
            << "' options " << int(options);
      }
    }
  }
};

TEST_F(PhraseScanPaths, SameAnswersOnATableOfCases) {
  const QString x600(600, u'x'), x2000(2000, u'x');
  const auto all = {Enc::Utf8, Enc::Cp1252, Enc::Utf16LE, Enc::Utf16BE};
  const auto unicodeOnly = {Enc::Utf8, Enc::Utf16LE, Enc::Utf16BE};
  struct Case {
    const char* name;
    QString text, phrase;
    TContentSearchOptions options;
    bool found;
    bool cp1252;  // the text fits Windows-1252
  };
  const Case cases[] = {
      {"deep in ASCII", x2000 + " NeeDle " + x2000, "needle", kFold, true, true},
      {"deep in ASCII, case", x2000 + " NeeDle " + x2000, "needle", kCase, false, true},
      {"deep in ASCII, word", x2000 + " NeeDle " + x2000, "needle", kWord, true, true},
      {"deep in ASCII, inside a word", x2000 + " NeeDles " + x2000, "needle", kWord, false, true},
      {"absent", x2000 + " needl eedle " + x2000, "needle", kFold, false, true},
      {"overlapping restart", x2000 + "aaab" + x2000, "aab", kFold, true, true},
      {"kelvin sign in ASCII", x2000 + U(" \xE2\x84\xAA" "elvin ") + x2000, "kelvin", kWord, true, false},
      {"kelvin sign, case", x2000 + U(" \xE2\x84\xAA" "elvin ") + x2000, "kelvin", kCase, false, false},
      {"after a non-ASCII letter", x600 + U("\xC3\xA9") + "needle " + x600, "needle", kWord, false, true},
      {"after a non-ASCII letter, no word test", x600 + U("\xC3\xA9") + "needle " + x600, "needle", kFold, true, true},
      {"before a non-ASCII letter", x600 + " needle" + U("\xC3\xA9") + x600, "needle", kWord, false, true},
      {"before a dash", x600 + " needle" + U("\xE2\x80\x94") + x600, "needle", kWord, true, true},
      {"between non-ASCII letters", x600 + U("\xC3\xA9") + "needle" + U("\xC3\xA9") + x600, "needle", kFold, true, true},
      {"broken by a non-ASCII letter", x600 + U("nee\xC3\xA9" "dle ") + x600, "needle", kFold, false, true},
      {"file starts with it", "needle " + x2000, "needle", kWord, true, true},
      {"file ends with it", x2000 + " needle", "needle", kCaseWord, true, true},
      {"file ends inside a word", x2000 + " needles", "needle", kWord, false, true},
      {"one character", x2000 + "A" + x2000, "a", kFold, true, true},
      {"one character, word", x2000 + " A " + x2000, "a", kWord, true, true},
      {"one character, not a word", x2000 + "yAy" + x2000, "a", kWord, false, true},
      {"phrase with blanks and digits", x2000 + " Room 101, " + x2000, "room 101", kWord, true, true},
      {"non-ASCII phrase", x2000 + U(" Caf\xC3\x89 ") + x2000, U("caf\xC3\xA9"), kWord, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Check(c.text, c.phrase, c.options, c.found, c.cp1252 ? all : unicodeOnly);
  }
}

// The phrase at every offset after a non-ASCII character (where the code-point stretch hands back
// to the byte-wise search) and around the first chunk end.
TEST_F(PhraseScanPaths, EveryOffsetAroundTheEdgesOfARun) {
  const QString x600(600, u'x');
  for (int offset = 0; offset < 90; ++offset) {
    SCOPED_TRACE(offset);
    const QString text = x600 + U("\xC3\xA9") + QString(offset, u'-') + "Needle-" + x600;
    Check(text, "needle", kWord, offset > 0, {Enc::Utf8, Enc::Cp1252});  // right after the letter: no word
    Check(text, "eedle", kWord, false, {Enc::Utf8, Enc::Cp1252});
  }
  for (qint64 end = PhraseChunkSize - 9; end <= PhraseChunkSize + 9; ++end) {
    SCOPED_TRACE(end);
    const QString text = QString(end - 7, u'x') + " needle" + QString(500, u'-');
    Check(text, "needle", kWord, true, {Enc::Utf8});
  }
}

// Random texts of long ASCII runs and short non-ASCII bursts (beyond a chunk at times), random
// ASCII phrases, every option: both ways agree.
TEST_F(PhraseScanPaths, RandomTextsGiveTheSameAnswers) {
  std::mt19937 rng(20261227);
  const QString asciiPieces[] = {"a", "b", "A", "B", " ", "-", "k", "ab"};
  const QString burstPieces[] = {U("\xC3\xA9"), U("\xC3\x89"), U("\xE2\x84\xAA"), U("\xE2\x80\x94"), "a", " "};
  const QString phrasePieces[] = {"a", "b", "A", "k", "-", " "};
  const auto pick = [&](const auto& pieces) {
    return pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(rng)];
  };
  int found = 0, checks = 0;
  for (int t = 0; t < 40; ++t) {
    QString text;
    const int segments = std::uniform_int_distribution<int>(1, 6)(rng);
    const bool longText = t % 8 == 0;
    for (int g = 0; g < segments; ++g) {
      const int runLength = std::uniform_int_distribution<int>(1, longText ? 30000 : 1500)(rng);
      QString run;
      while (run.size() < runLength) run += std::uniform_int_distribution<int>(0, 9)(rng) < 7 ? QString("x") : pick(asciiPieces);
      text += run;
      const int burst = std::uniform_int_distribution<int>(0, 4)(rng);
      for (int b = 0; b < burst; ++b) text += pick(burstPieces);
    }
    for (Enc e : {Enc::Utf8, Enc::Cp1252}) {
      QByteArray bytes = Encode(text, e);
      if (e == Enc::Cp1252) bytes.prepend('\x96');
      const QString path = Write(bytes);
      for (int q = 0; q < 6; ++q) {
        QString phrase;
        const int pieces = std::uniform_int_distribution<int>(1, 5)(rng);
        for (int k = 0; k < pieces; ++k) phrase += pick(phrasePieces);
        TStringVariants v;
        BuildPhraseVariants(phrase, v);
        for (TContentSearchOptions options : {kFold, kCase, kWord, kCaseWord}) {
          const bool full = FileContainsPhrase(path, v, options, TPhraseScan::FullFolding);
          EXPECT_EQ(FileContainsPhrase(path, v, options, TPhraseScan::Fastest), full)
              << Name(e) << " text " << t << " '" << phrase.toStdString() << "' options " << int(options);
          found += full;
          ++checks;
        }
      }
    }
  }
  // Both answers occur often enough for the comparison to mean something.
  EXPECT_GT(found, checks / 5);
  EXPECT_LT(found, checks * 4 / 5);
}

TEST(PhraseStreams, ReadsInChunksAndStopsAtTheFirstMatch) {
  QByteArray data(4 << 20, 'x');
  data.replace(300000, 6, "needle");
  struct Case {
    QByteArray phrase;
    bool found;
    bool readsAll;
  };
  const Case cases[] = {{"needle", true, false}, {"absent", false, true}};
  for (const Case& c : cases) {
    CountingDevice dev(data);
    EXPECT_EQ(StreamContainsUtf8(dev, c.phrase, {}), c.found);
    EXPECT_LE(dev.largestRequest, PhraseChunkSize);
    EXPECT_GT(dev.largestRequest, 0);
    if (c.readsAll) EXPECT_EQ(dev.served, data.size());
    else EXPECT_LT(dev.served, 300000 + 2 * PhraseChunkSize);
  }
  CountingDevice ansi(data);
  EXPECT_TRUE(StreamContainsAnsi(ansi, "NEEDLE", {}));
  EXPECT_LE(ansi.largestRequest, PhraseChunkSize);
  CountingDevice wide(QByteArray(data.size(), '\0'));
  EXPECT_FALSE(StreamContainsWide(wide, "a", false, {}));
  EXPECT_LE(wide.largestRequest, PhraseChunkSize);
  EXPECT_EQ(wide.served, data.size());
}

TEST(PhraseStreams, LenientUtf8TreatsBadBytesAsNonLetters) {
  QBuffer buf;
  buf.setData(QByteArray("\xFF" "cat" "\xC3"));
  buf.open(QIODevice::ReadOnly);
  EXPECT_TRUE(StreamContainsUtf8(buf, "cat", csoWholeWord));
}

TEST_F(PhraseFiles, UnreadableFilesFailAndAreNoMatch) {
  TStringVariants v;
  BuildPhraseVariants("x", v);
  const QString fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    const char* name;
    QString path;
  };
  const Case cases[] = {{"missing", dir + "/missing.txt"}, {"folder", dir}, {"fifo, never blocks", fifo}};
  for (const Case& c : cases) {
    EXPECT_THROW(FileContainsPhrase(c.path, v, {}), EPhraseReadError) << c.name;
    TContentCriteria crit;
    crit.SetPhrase("x");
    EXPECT_FALSE(crit.Matches(c.path)) << c.name;
  }
  TContentCriteria empty;
  EXPECT_TRUE(empty.Matches(dir + "/missing.txt"));  // no phrase: no file is opened
}
