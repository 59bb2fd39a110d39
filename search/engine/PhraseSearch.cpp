#include "search/engine/PhraseSearch.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVANA_AVX2_PATH 1
#endif

namespace korvana {

namespace {

// Knuth-Morris-Pratt over code points, fed one character at a time. The word flags of the last
// m + 1 characters are kept so the character before an occurrence can be tested; the test of the
// character after it is deferred to the next character (or the end of the text).
class PhraseMatcher {
 public:
  PhraseMatcher(std::vector<char32_t> phrase, TContentSearchOptions options)
      : fPat(std::move(phrase)),
        fFold(!(options & csoCaseSensitive)),
        fWhole(options & csoWholeWord),
        fRing(RingSize(fPat.size() + 1), 0),
        fRingMask(fRing.size() - 1) {
    if (fFold) {
      for (char32_t& c : fPat) c = LowerCodePoint(c);
    }
    fFail.assign(fPat.size(), 0);
    for (size_t i = 1, k = 0; i < fPat.size(); ++i) {
      while (k > 0 && fPat[i] != fPat[k]) k = fFail[k - 1];
      if (fPat[i] == fPat[k]) ++k;
      fFail[i] = k;
    }
  }

  bool Empty() const { return fPat.empty(); }
  size_t Length() const { return fPat.size(); }
  // The phrase as compared (folded unless case-sensitive).
  const std::vector<char32_t>& Pattern() const { return fPat; }
  bool Whole() const { return fWhole; }
  char32_t First() const { return fPat[0]; }
  // Whether the phrase has a second character, and that folded character.
  bool HasSecond() const { return fPat.size() > 1; }
  char32_t Second() const { return fPat[1]; }
  char32_t Fold(char32_t cp) const {
    return !fFold ? cp : cp < 0x10000 ? char32_t(fLower[cp]) : LowerCodePoint(cp);
  }
  bool Folds() const { return fFold; }
  // No partial match and no occurrence waiting for its end test: characters that cannot start
  // an occurrence may be skipped with Skip.
  bool Idle() const { return fQ == 0 && !fPending; }

  void Skip(size_t count, bool lastIsWord) {
    if (count == 0) return;
    fPos += count;
    fRing[(fPos - 1) & fRingMask] = lastIsWord;
  }

  // Drops any partial match and any occurrence waiting for its end test, and skips Count
  // characters: for a caller that has looked at every occurrence starting before the next
  // character by other means.
  void Resync(size_t count, bool lastIsWord) {
    fQ = 0;
    fPending = false;
    Skip(count, lastIsWord);
  }

  bool Feed(char32_t cp, bool isWord) {
    if (fPending) {
      fPending = false;
      if (!isWord) return true;
    }
    const char32_t c = Fold(cp);
    const size_t m = fPat.size();
    while (fQ > 0 && fPat[fQ] != c) fQ = fFail[fQ - 1];
    if (fPat[fQ] == c) ++fQ;
    fRing[fPos & fRingMask] = isWord;
    if (fQ == m) {
      const bool startOk = !fWhole || fPos < m || !fRing[(fPos - m) & fRingMask];
      if (startOk) {
        if (!fWhole) return true;
        fPending = true;
      }
      fQ = fFail[m - 1];
    }
    ++fPos;
    return false;
  }

  static size_t RingSize(size_t atLeast) {
    size_t n = 1;
    while (n < atLeast) n <<= 1;
    return n;
  }

  // End of the text: an occurrence waiting for its end test passes.
  bool Finish() const { return fPending; }

 private:
  const char16_t* fLower = CharTables().Lower16;
  std::vector<char32_t> fPat;
  std::vector<size_t> fFail;
  bool fFold;
  bool fWhole;
  std::vector<uint8_t> fRing;  // word flags of the last characters, a power of two long
  size_t fRingMask;
  size_t fQ = 0;
  size_t fPos = 0;
  bool fPending = false;
};

#if defined(KORVANA_AVX2_PATH)
// The wider vector loops run where the processor has them; the rest of the program is built for
// the baseline instruction set.
bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

// How common a byte is in text, roughly (higher: more common); the vector loop looks for the two
// least common bytes of the phrase.
int Commonness(uint8_t c, bool fold) {
  static const char kByFrequency[] = " etaoinsrhldcumfpgwybvkxjqz";  // most common first
  const uint8_t lower = (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c;
  if (lower != 0) {
    if (const char* f = strchr(kByFrequency, lower)) {
      const int rank = 100 - int(f - kByFrequency) * 3;
      return fold || c == lower ? rank : rank / 3;  // an exact capital is rarer than its letter
    }
  }
  if (c == '\n' || c == '\r' || c == '\t') return 90;
  if (c >= '0' && c <= '9') return 30;
  if (c < 0x20) return 5;
  return 20;
}

// The byte-wise search of a phrase whose folded form is all ASCII, over a run of text in which
// every byte is one character and no byte of 0x80 or above folds to an ASCII character (ASCII
// in UTF-8 text; all of Windows-1252). Folding there is A-Z to a-z and nothing else, so a byte
// compare gives the code-point comparison's answer.
class AsciiFinder {
 public:
  // NotWord: the not-letter-or-digit flag of every byte a run may hold.
  AsciiFinder(const PhraseMatcher& m, bool fold, const bool* notWord)
      : fFold(fold), fWhole(m.Whole()), fNotWord(notWord) {
    for (char32_t c : m.Pattern()) fPat.push_back(uint8_t(c));
    const size_t n = fPat.size();
    size_t o1 = 0;
    for (size_t k = 1; k < n; ++k)
      if (Commonness(fPat[k], fold) < Commonness(fPat[o1], fold)) o1 = k;
    size_t o2 = o1;
    for (size_t k = 0; k < n; ++k) {
      if (k == o1) continue;
      if (o2 == o1 || Commonness(fPat[k], fold) < Commonness(fPat[o2], fold)) o2 = k;
    }
    fO1 = qint64(o1);
    fO2 = qint64(o2);
    fC1 = fPat[o1];
    fC2 = fPat[o2];
    // With folding, a letter is compared with the case bit set (x | 0x20 == 'a' only for 'a', 'A').
    fM1 = IsLowerLetter(fC1) && fold ? 0x20 : 0;
    fM2 = IsLowerLetter(fC2) && fold ? 0x20 : 0;
  }

  // Whether the phrase folds to ASCII only (then this search applies).
  static bool Applies(const PhraseMatcher& m) {
    for (char32_t c : m.Pattern())
      if (c >= 0x80) return false;
    return !m.Empty();
  }

  // Whether an occurrence starts at some s in [first, last] whose neighbours p[s - 1] and
  // p[s + length] (both in the run) pass the whole-word test.
  bool Find(const uint8_t* p, qint64 first, qint64 last) const {
    qint64 s = first;
#if defined(KORVANA_AVX2_PATH)
    if (HaveAvx2()) {
      bool found = false;
      s = FindAvx2(p, s, last, found);
      if (found) return true;
    }
#endif
#if defined(__SSE2__)
    const __m128i c1 = _mm_set1_epi8(char(fC1)), c2 = _mm_set1_epi8(char(fC2));
    const __m128i m1 = _mm_set1_epi8(char(fM1)), m2 = _mm_set1_epi8(char(fM2));
    const auto block = [&](qint64 at) {
      const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + fO1)), m1);
      const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + fO2)), m2);
      return _mm_and_si128(_mm_cmpeq_epi8(a, c1), _mm_cmpeq_epi8(b, c2));
    };
    for (; s + 15 <= last; s += 16) {
      for (unsigned bits = unsigned(_mm_movemask_epi8(block(s))); bits != 0; bits &= bits - 1)
        if (At(p, s + __builtin_ctz(bits))) return true;
    }
#endif
    for (; s <= last; ++s) {
      if ((p[s + fO1] | fM1) == fC1 && (p[s + fO2] | fM2) == fC2 && At(p, s)) return true;
    }
    return false;
  }

 private:
  static bool IsLowerLetter(uint8_t c) { return c >= 'a' && c <= 'z'; }

#if defined(KORVANA_AVX2_PATH)
  // The starts from s on in blocks of 64; returns the first start not looked at.
  __attribute__((target("avx2"))) qint64 FindAvx2(const uint8_t* p, qint64 s, qint64 last, bool& found) const {
    const __m256i c1 = _mm256_set1_epi8(char(fC1)), c2 = _mm256_set1_epi8(char(fC2));
    const __m256i m1 = _mm256_set1_epi8(char(fM1)), m2 = _mm256_set1_epi8(char(fM2));
    const auto block = [&](qint64 at) __attribute__((target("avx2"))) {
      const __m256i a = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + fO1)), m1);
      const __m256i b = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + fO2)), m2);
      return _mm256_and_si256(_mm256_cmpeq_epi8(a, c1), _mm256_cmpeq_epi8(b, c2));
    };
    for (; s + 63 <= last; s += 64) {
      const __m256i e0 = block(s), e1 = block(s + 32);
      if (_mm256_testz_si256(_mm256_or_si256(e0, e1), _mm256_or_si256(e0, e1))) continue;
      const __m256i e[2] = {e0, e1};
      for (int q = 0; q < 2; ++q) {
        for (unsigned bits = unsigned(_mm256_movemask_epi8(e[q])); bits != 0; bits &= bits - 1) {
          if (At(p, s + 32 * q + __builtin_ctz(bits))) {
            found = true;
            return s;
          }
        }
      }
    }
    return s;
  }
#endif

  bool At(const uint8_t* p, qint64 s) const {
    const size_t n = fPat.size();
    for (size_t k = 0; k < n; ++k) {
      uint8_t c = p[s + qint64(k)];
      if (fFold && c >= 'A' && c <= 'Z') c = uint8_t(c + 32);
      if (c != fPat[k]) return false;
    }
    return !fWhole || (fNotWord[p[s - 1]] && fNotWord[p[s + qint64(n)]]);
  }

  std::vector<uint8_t> fPat;
  bool fFold;
  bool fWhole;
  const bool* fNotWord;
  qint64 fO1 = 0, fO2 = 0;
  uint8_t fC1 = 0, fC2 = 0, fM1 = 0, fM2 = 0;
};

// Scans the run p[a, b) for the matcher, which goes on across it: the first and last
// length + 1 bytes through the matcher (occurrences that begin before the run or end after it,
// and their word tests), the starts between them through the finder. Feed gives one byte to the
// matcher; it answers whether an occurrence is complete.
template <class FeedByte>
bool ScanRun(const uint8_t* p, qint64 a, qint64 b, PhraseMatcher& matcher, const AsciiFinder& finder,
             const bool* notWord, FeedByte&& feed) {
  const qint64 len = qint64(matcher.Length());
  const qint64 headEnd = a + len + 1, tail = b - len - 1;
  if (tail - headEnd < 64) {
    for (qint64 i = a; i < b; ++i)
      if (feed(p[i])) return true;
    return false;
  }
  for (qint64 i = a; i < headEnd; ++i)
    if (feed(p[i])) return true;
  // An occurrence the matcher holds as waiting for its end test starts at a + 1: the finder's.
  if (finder.Find(p, a + 1, tail)) return true;
  matcher.Resync(size_t(tail - headEnd), !notWord[p[tail - 1]]);
  for (qint64 i = tail; i < b; ++i)
    if (feed(p[i])) return true;
  return false;
}

// The index of the first byte of 0x80 or above in p[i, end), or end.
#if defined(KORVANA_AVX2_PATH)
__attribute__((target("avx2"))) qint64 AsciiBlocksAvx2(const uint8_t* p, qint64 i, qint64 end) {
  for (; i + 128 <= end; i += 128) {
    const auto* v = reinterpret_cast<const __m256i*>(p + i);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(v), _mm256_loadu_si256(v + 1)),
                                        _mm256_or_si256(_mm256_loadu_si256(v + 2), _mm256_loadu_si256(v + 3)));
    if (_mm256_movemask_epi8(any) != 0) break;
  }
  return i;
}
#endif

qint64 AsciiRunEnd(const uint8_t* p, qint64 i, qint64 end) {
#if defined(KORVANA_AVX2_PATH)
  if (HaveAvx2()) i = AsciiBlocksAvx2(p, i, end);
#endif
#if defined(__SSE2__)
  for (; i + 64 <= end; i += 64) {
    const auto* v = reinterpret_cast<const __m128i*>(p + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                     _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  for (; i + 16 <= end; i += 16) {
    const int bits = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    if (bits != 0) return i + __builtin_ctz(unsigned(bits));
  }
#endif
  while (i < end && p[i] < 0x80) ++i;
  return i;
}

// Whether no Windows-1252 byte of 0x80 or above folds to an ASCII character (so a whole 1252
// chunk is a run for the finder).
bool Cp1252FoldsStayAbove() {
  static const bool above = [] {
    const TCharTables& t = CharTables();
    for (int b = 0x80; b < 0x100; ++b)
      if (LowerCodePoint(t.Cp1252ToUnicode[b]) < 0x80) return false;
    return true;
  }();
  return above;
}

inline bool IsWord(const bool* notWord16, char32_t cp) {
  if (cp < 0x10000) return !notWord16[cp];
  return IsWordCodePoint(cp);
}

std::vector<char32_t> CodePoints(const QString& s) {
  std::vector<char32_t> out;
  out.reserve(size_t(s.size()));
  for (char32_t cp : s.toUcs4()) out.push_back(cp);
  return out;
}

QString DecodeCp1252(const QByteArray& bytes) {
  const TCharTables& t = CharTables();
  QString s;
  s.reserve(bytes.size());
  for (char b : bytes) s.append(QChar(t.Cp1252ToUnicode[uint8_t(b)]));
  return s;
}

// Reads one chunk; 0 at the end. Throws on a read failure.
qint64 ReadChunk(QIODevice& stream, char* buffer, qint64 size) {
  const qint64 got = stream.read(buffer, size);
  if (got < 0) throw EPhraseReadError(("Cannot read: " + stream.errorString()).toStdString());
  return got;
}

// Skips, eight bytes at a time, bytes that are neither c1 nor c2 (nor, with stopHigh, 0x80 or
// above). Returns the index of the first byte that may matter, or end.
qint64 SkipWords(const uint8_t* p, qint64 i, qint64 end, uint8_t c1, uint8_t c2, bool stopHigh) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t m1 = kOnes * c1, m2 = kOnes * c2;
  const auto hasZero = [](uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
  while (i + 8 <= end) {
    uint64_t w;
    memcpy(&w, p + i, 8);
    if ((stopHigh && (w & kHigh)) || hasZero(w ^ m1) || hasZero(w ^ m2)) break;
    i += 8;
  }
  return i;
}

// The one or two ASCII bytes that may begin an occurrence, when the phrase begins with a
// character that only ASCII bytes can fold to.
bool AsciiStarts(const PhraseMatcher& m, uint8_t& c1, uint8_t& c2) {
  const char32_t first = m.First();
  if (first >= 0x80) return false;
  c1 = c2 = uint8_t(first);
  if (m.Folds() && first >= 'a' && first <= 'z') c2 = uint8_t(first - 32);
  return true;
}

// Whether an ASCII or Windows-1252 unit may begin an occurrence.
bool MayStart(const PhraseMatcher& m, char32_t cp) {
  return (m.Folds() ? LowerCodePoint(cp) : cp) == m.First();
}

bool ScanAnsi(QIODevice& stream, PhraseMatcher& matcher, TPhraseScan scan) {
  const TCharTables& t = CharTables();
  std::optional<AsciiFinder> finder;
  if (scan == TPhraseScan::Fastest && AsciiFinder::Applies(matcher) && (!matcher.Folds() || Cp1252FoldsStayAbove()))
    finder.emplace(matcher, matcher.Folds(), t.NotLetterOrDigit8);
  const auto feedByte = [&](uint8_t b) { return matcher.Feed(t.Cp1252ToUnicode[b], !t.NotLetterOrDigit8[b]); };
  bool start[256];
  for (int b = 0; b < 256; ++b) start[b] = MayStart(matcher, t.Cp1252ToUnicode[b]);
  uint8_t c1 = 0, c2 = 0;
  // No byte of 0x80 or above folds to an ASCII character in this code page.
  const bool swar = AsciiStarts(matcher, c1, c2);
  // A one-character phrase has no second character to look ahead at.
  const bool lookAhead = matcher.HasSecond();
  const char32_t second = lookAhead ? matcher.Second() : 0;
  std::unique_ptr<char[]> buffer(new char[PhraseChunkSize]);
  for (;;) {
    const qint64 got = ReadChunk(stream, buffer.get(), PhraseChunkSize);
    if (got == 0) return matcher.Finish();
    const auto* p = reinterpret_cast<const uint8_t*>(buffer.get());
    if (finder) {
      if (ScanRun(p, 0, got, matcher, *finder, t.NotLetterOrDigit8, feedByte)) return true;
      continue;
    }
    qint64 i = 0;
    while (i < got) {
      if (matcher.Idle()) {
        const qint64 from = i;
        if (swar) i = SkipWords(p, i, got, c1, c2, false);
        while (i < got && !start[p[i]]) ++i;
        if (i > from) matcher.Skip(size_t(i - from), !t.NotLetterOrDigit8[p[i - 1]]);
        if (i >= got) break;
        // A start whose next byte cannot continue the phrase is passed over without the matcher.
        if (lookAhead && i + 1 < got && matcher.Fold(t.Cp1252ToUnicode[p[i + 1]]) != second) {
          matcher.Skip(1, !t.NotLetterOrDigit8[p[i]]);
          ++i;
          continue;
        }
      }
      if (feedByte(p[i++])) return true;
    }
  }
}

enum class Utf8Result { NotFound, Found, Invalid };

// Strict: the first invalid sequence ends the scan with Invalid. Otherwise every invalid sequence
// is one U+FFFD.
Utf8Result ScanUtf8(QIODevice& stream, PhraseMatcher& matcher, bool strict, TPhraseScan scan) {
  const TCharTables& t = CharTables();
  bool asciiStart[128];
  for (int b = 0; b < 128; ++b) asciiStart[b] = MayStart(matcher, char32_t(b));
  uint8_t c1 = 0, c2 = 0;
  bool swar = AsciiStarts(matcher, c1, c2);
  if (!swar) {
    // A non-ASCII first character: only bytes of 0x80 and above may begin an occurrence.
    c1 = c2 = 0x80;
    swar = true;
  }
  const bool lookAhead = matcher.HasSecond();
  const char32_t second = lookAhead ? matcher.Second() : 0;
  std::unique_ptr<char[]> buffer(new char[PhraseChunkSize]);
  char32_t cp = 0, minCp = 0;
  int need = 0;
  const bool whole = matcher.Whole();
  const bool* notWord = t.NotLetterOrDigit16;
  const auto feed = [&](char32_t c) { return matcher.Feed(c, whole && IsWord(notWord, c)); };
  // Runs of ASCII of at least kRun bytes go to the finder; the bytes from a non-ASCII one up to
  // kStretch past it through the code-point loop below.
  constexpr qint64 kRun = 256, kStretch = 64;
  std::optional<AsciiFinder> finder;
  if (scan == TPhraseScan::Fastest && AsciiFinder::Applies(matcher)) finder.emplace(matcher, matcher.Folds(), notWord);
  for (;;) {
    const qint64 got = ReadChunk(stream, buffer.get(), PhraseChunkSize);
    if (got == 0) break;
    const auto* p = reinterpret_cast<const uint8_t*>(buffer.get());
    qint64 i = 0;
    qint64 end = finder ? 0 : got;  // where the code-point loop hands back to the finder
    while (i < got) {
      if (finder && i >= end) {
        if (need == 0) {
          const qint64 j = AsciiRunEnd(p, i, got);
          if (j - i >= kRun) {
            if (ScanRun(p, i, j, matcher, *finder, notWord, feed)) return Utf8Result::Found;
            i = j;
            continue;
          }
          end = std::min(got, j + kStretch);
        } else {
          end = std::min(got, i + kStretch);
        }
      }
      if (need == 0 && matcher.Idle()) {
        const qint64 from = i;
        if (swar) i = SkipWords(p, i, end, c1, c2, true);
        while (i < end && p[i] < 0x80 && !asciiStart[p[i]]) ++i;
        if (i > from) matcher.Skip(size_t(i - from), !t.NotLetterOrDigit16[p[i - 1]]);
        if (i >= end) continue;
        if (lookAhead && p[i] < 0x80 && i + 1 < got && p[i + 1] < 0x80 &&
            matcher.Fold(p[i + 1]) != second) {
          matcher.Skip(1, !t.NotLetterOrDigit16[p[i]]);
          ++i;
          continue;
        }
      }
      const uint8_t b = p[i];
      if (need == 0) {
        ++i;
        if (b < 0x80) {
          if (feed(b)) return Utf8Result::Found;
        } else if (b >= 0xC2 && b <= 0xDF) {
          cp = b & 0x1F, need = 1, minCp = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
          cp = b & 0x0F, need = 2, minCp = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
          cp = b & 0x07, need = 3, minCp = 0x10000;
        } else {
          if (strict) return Utf8Result::Invalid;
          if (feed(0xFFFD)) return Utf8Result::Found;
        }
      } else if ((b & 0xC0) == 0x80) {
        ++i;
        cp = (cp << 6) | (b & 0x3F);
        if (--need == 0) {
          const bool bad = cp < minCp || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF;
          if (bad && strict) return Utf8Result::Invalid;
          if (feed(bad ? 0xFFFD : cp)) return Utf8Result::Found;
        }
      } else {
        // A sequence cut short; the byte is looked at again as the start of a character.
        if (strict) return Utf8Result::Invalid;
        need = 0;
        if (feed(0xFFFD)) return Utf8Result::Found;
      }
    }
  }
  if (need != 0) {
    if (strict) return Utf8Result::Invalid;
    if (feed(0xFFFD)) return Utf8Result::Found;
  }
  return matcher.Finish() ? Utf8Result::Found : Utf8Result::NotFound;
}

bool ScanWide(QIODevice& stream, PhraseMatcher& matcher, bool bigEndian) {
  std::unique_ptr<char[]> buffer(new char[PhraseChunkSize + 1]);
  qint64 carry = 0;  // a byte left over from a read of odd length
  char16_t high = 0;
  const bool whole = matcher.Whole();
  const bool* notWord = CharTables().NotLetterOrDigit16;
  const auto feed = [&](char32_t c) { return matcher.Feed(c, whole && IsWord(notWord, c)); };
  for (;;) {
    const qint64 got = ReadChunk(stream, buffer.get() + carry, PhraseChunkSize);
    if (got == 0) break;
    const qint64 total = carry + got;
    const auto* p = reinterpret_cast<const uint8_t*>(buffer.get());
    const qint64 units = total / 2;
    for (qint64 u = 0; u < units; ++u) {
      const uint8_t a = p[2 * u], b = p[2 * u + 1];
      const char16_t unit = bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
      if (high != 0) {
        const char16_t h = high;
        high = 0;
        if (QChar::isLowSurrogate(unit)) {
          if (feed(QChar::surrogateToUcs4(h, unit))) return true;
          continue;
        }
        if (feed(h)) return true;
      }
      if (QChar::isHighSurrogate(unit)) {
        high = unit;
        continue;
      }
      if (feed(unit)) return true;
    }
    carry = total % 2;
    if (carry) buffer[0] = buffer[total - 1];
  }
  if (high != 0 && feed(high)) return true;
  return matcher.Finish();
}

QByteArray Peek(QIODevice& stream, qint64 n) {
  QByteArray head(int(n), Qt::Uninitialized);
  qint64 have = 0;
  while (have < n) {
    const qint64 got = ReadChunk(stream, head.data() + have, n - have);
    if (got == 0) break;
    have += got;
  }
  head.resize(int(have));
  return head;
}

void SeekTo(QIODevice& stream, qint64 pos) {
  if (!stream.seek(pos)) throw EPhraseReadError("Cannot seek: " + stream.errorString().toStdString());
}

}  // namespace

bool StreamContainsAnsi(QIODevice& stream, const QByteArray& phrase, TContentSearchOptions options,
                        TPhraseScan scan) {
  PhraseMatcher matcher(CodePoints(DecodeCp1252(phrase)), options);
  if (matcher.Empty()) return true;
  return ScanAnsi(stream, matcher, scan);
}

bool StreamContainsWide(QIODevice& stream, const QString& phrase, bool bigEndian,
                        TContentSearchOptions options) {
  PhraseMatcher matcher(CodePoints(phrase), options);
  if (matcher.Empty()) return true;
  return ScanWide(stream, matcher, bigEndian);
}

bool StreamContainsUtf8(QIODevice& stream, const QByteArray& phrase, TContentSearchOptions options,
                        TPhraseScan scan) {
  PhraseMatcher matcher(CodePoints(QString::fromUtf8(phrase)), options);
  if (matcher.Empty()) return true;
  return ScanUtf8(stream, matcher, false, scan) == Utf8Result::Found;
}

bool FileContainsPhrase(const QString& path, const TStringVariants& variants,
                        TContentSearchOptions options, TPhraseScan scan) {
  return FileContainsPhraseRaw(QFile::encodeName(path), variants, options, scan);
}

bool FileContainsPhraseRaw(const QByteArray& rawPath, const TStringVariants& variants,
                           TContentSearchOptions options, TPhraseScan scan) {
  const QString phrase = variants.Unicode.isEmpty() ? QString::fromUtf8(variants.Utf8) : variants.Unicode;
  if (phrase.isEmpty() && variants.Ansi.isEmpty()) return true;

  // Non-blocking open, so a FIFO or device met on the walk never stalls the search; only regular
  // files are read.
  const int fd = ::open(rawPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw EPhraseReadError("Cannot open " + rawPath.toStdString());
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EPhraseReadError("Not a regular file: " + rawPath.toStdString());
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw EPhraseReadError("Cannot open " + rawPath.toStdString());
  }

  const QByteArray head = Peek(file, 3);
  const auto byte = [&](int i) { return i < head.size() ? uint8_t(head[i]) : 0x100; };
  if (byte(0) == 0xFF && byte(1) == 0xFE) {
    SeekTo(file, 2);
    return StreamContainsWide(file, phrase, false, options);
  }
  if (byte(0) == 0xFE && byte(1) == 0xFF) {
    SeekTo(file, 2);
    return StreamContainsWide(file, phrase, true, options);
  }
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    SeekTo(file, 3);
    return StreamContainsUtf8(file, phrase.toUtf8(), options, scan);
  }
  SeekTo(file, 0);
  {
    PhraseMatcher matcher(CodePoints(phrase), options);
    const Utf8Result r = ScanUtf8(file, matcher, true, scan);
    if (r != Utf8Result::Invalid) return r == Utf8Result::Found;
  }
  // Not UTF-8: Windows-1252 from the first byte, when that code page can hold the phrase at all.
  if (!phrase.isEmpty() && DecodeCp1252(variants.Ansi) != phrase) return false;
  SeekTo(file, 0);
  return StreamContainsAnsi(file, variants.Ansi, options, scan);
}

}  // namespace korvana
