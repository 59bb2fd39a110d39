#include "search/engine/SearchCriteria.h"

#include "search/engine/PhraseSearch.h"

#include <QChar>
#include <QDir>
#include <QFile>

#include <cmath>
#include <ctime>
#include <mutex>

namespace korvana {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five undefined ones map to the C1 control of the same code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

TCharTables* gTables = nullptr;
std::once_flag gTablesOnce;

void FillTables(TCharTables& t) {
  for (int c = 0; c < 65536; ++c) {
    t.Identity16[c] = char16_t(c);
    const QChar ch{char16_t(c)};
    t.Lower16[c] = ch.isSurrogate() ? char16_t(c) : ch.toLower().unicode();
    t.NotLetterOrDigit16[c] = ch.isSurrogate() || !IsWordCodePoint(char32_t(c));
  }
  for (int b = 0; b < 256; ++b) {
    const char16_t u = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    t.Cp1252ToUnicode[b] = u;
  }
  for (int b = 0; b < 256; ++b) {
    t.Identity8[b] = uint8_t(b);
    const char16_t u = t.Cp1252ToUnicode[b];
    const char16_t lower = t.Lower16[u];
    uint8_t mapped = uint8_t(b);
    for (int x = 0; x < 256; ++x) {
      if (t.Cp1252ToUnicode[x] == lower) {
        mapped = uint8_t(x);
        break;
      }
    }
    t.Lower8[b] = mapped;
    t.NotLetterOrDigit8[b] = t.NotLetterOrDigit16[u];
  }
}

// Removes leading and trailing characters with codes up to 32.
QString TrimLow(const QString& s) {
  qsizetype a = 0, e = s.size();
  while (a < e && s[a].unicode() <= 32) ++a;
  while (e > a && s[e - 1].unicode() <= 32) --e;
  return s.mid(a, e - a);
}

// A level number: an optional sign and decimal digits, within 0..65535.
void ReadLevel(const QString& text, quint16& level) {
  bool ok = false;
  const QString t = TrimLow(text);
  for (QChar c : t) {
    if (!(c.isDigit() && c.unicode() < 128) && c != u'+' && c != u'-') return;
  }
  const qlonglong v = t.toLongLong(&ok);
  if (ok && v >= 0 && v <= 65535) level = quint16(v);
}

bool GlobFolded(const char16_t* t, qsizetype n, const char16_t* m, qsizetype k) {
  const char16_t* L = CharTables().Lower16;
  qsizetype i = 0, j = 0, starJ = -1, starI = 0;
  while (i < n) {
    if (j < k && m[j] == u'*') {
      starJ = ++j;
      starI = i;
    } else if (j < k && (m[j] == u'?' || L[m[j]] == L[t[i]])) {
      ++i;
      ++j;
    } else if (starJ >= 0) {
      i = ++starI;
      j = starJ;
    } else {
      return false;
    }
  }
  while (j < k && m[j] == u'*') ++j;
  return j == k;
}

const QDate kEpoch(1899, 12, 30);

}  // namespace

const TCharTables& BuildCharTables() {
  std::call_once(gTablesOnce, [] {
    gTables = new TCharTables;  // process lifetime, read-only once filled
    FillTables(*gTables);
  });
  return *gTables;
}

bool IsWordCodePoint(char32_t cp) {
  if (cp == 0) return false;
  return QChar::isLetter(cp) || QChar::isDigit(cp) || QChar::isMark(cp);
}

char32_t LowerCodePoint(char32_t cp) {
  if (cp < 0x10000) return CharTables().Lower16[cp];
  return QChar::toLower(cp);
}

// ---------------------------------------------------------------------------------------------
QStringList SplitTrimmedUnique(const QString& text, QChar separator, Qt::CaseSensitivity cs) {
  QStringList out;
  for (const QString& raw : text.split(separator)) {
    const QString piece = TrimLow(raw);
    if (piece.isEmpty() || out.contains(piece, cs)) continue;
    out << piece;
  }
  return out;
}

bool WildcardMatch(const QString& text, const QString& mask) {
  const char16_t* L = CharTables().Lower16;
  const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
  const char16_t* m = reinterpret_cast<const char16_t*>(mask.utf16());
  const qsizetype n = text.size(), k = mask.size();
  qsizetype i = 0, j = 0;
  qsizetype starJ = -1;  // mask index of the character that follows the last run of "*"
  qsizetype starI = 0;   // text index where that character was last found
  for (;;) {
    bool failed = false;
    while (i < n && j < k && m[j] != u'*') {
      if (m[j] != u'?' && L[m[j]] != L[t[i]]) {
        failed = true;
        break;
      }
      ++i;
      ++j;
    }
    if (!failed) {
      if (i < n && j >= k) {
        failed = true;  // the mask ended first
      } else {
        while (j < k && (m[j] == u'*' || m[j] == u'?')) ++j;
        if (j >= k) return true;
        if (i >= n) {
          failed = true;
        } else {
          const char16_t c = L[m[j]];
          qsizetype p = i;
          while (p < n && L[t[p]] != c) ++p;
          // With c absent from the rest, no later position of an earlier "*" can help either.
          if (p >= n) return false;
          starJ = j;
          starI = p;
          i = p + 1;
          j = j + 1;
          continue;
        }
      }
    }
    // Only the last "*" is moved on: a match that an earlier one could reach, it reaches too.
    if (starJ < 0) return false;
    const char16_t c = L[m[starJ]];
    qsizetype p = starI + 1;
    while (p < n && L[t[p]] != c) ++p;
    if (p >= n) return false;
    starI = p;
    i = p + 1;
    j = starJ + 1;
  }
}

bool FileMaskMatch(const QString& name, const QString& mask) {
  if (mask == u"*" || mask == u"*.*") return true;
  const auto* n = reinterpret_cast<const char16_t*>(name.utf16());
  const auto* m = reinterpret_cast<const char16_t*>(mask.utf16());
  if (GlobFolded(n, name.size(), m, mask.size())) return true;
  if (mask.endsWith(u'.') && !name.contains(u'.')) {
    const QString dotted = name + u'.';
    return GlobFolded(reinterpret_cast<const char16_t*>(dotted.utf16()), dotted.size(), m,
                      mask.size());
  }
  return false;
}

TDateTime EncodeTime(const QTime& time) {
  return time.isValid() ? double(time.msecsSinceStartOfDay()) / 86400000.0 : 0.0;
}

TDateTime EncodeDateTime(const QDate& date, const QTime& time) {
  const double days = double(kEpoch.daysTo(date));
  const double frac = EncodeTime(time);
  return days < 0 ? days - frac : days + frac;
}

TDateTime FileTimeToLocalDateTime(const TFileTime& fileTime) {
  const time_t secs = time_t(fileTime.Seconds);
  struct tm local {};
  if (!localtime_r(&secs, &local)) return 0;
  const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const QTime time(local.tm_hour, local.tm_min, qMin(local.tm_sec, 59),
                   int(qBound(0, fileTime.Nanoseconds, 999999999) / 1000000));
  return EncodeDateTime(date, time);
}

bool DateWithinBounds(TDateTime value, TDateTime before, TDateTime after) {
  const double vWhole = std::trunc(value);
  const double vFrac = std::fabs(value - vWhole);
  const auto passes = [&](TDateTime bound, bool isBefore) {
    if (bound == 0) return true;
    const double bWhole = std::trunc(bound);
    const double bFrac = std::fabs(bound - bWhole);
    if (bFrac == 0) return isBefore ? vWhole <= bWhole : vWhole >= bWhole;
    if (bWhole == 0) return isBefore ? vFrac <= bFrac : vFrac >= bFrac;
    return isBefore ? value <= bound : value >= bound;
  };
  return passes(before, true) && passes(after, false);
}

void BuildPhraseVariants(const QString& phrase, TStringVariants& variants) {
  const TCharTables& t = CharTables();
  QByteArray ansi;
  ansi.reserve(phrase.size());
  for (QChar ch : phrase) {
    char out = '?';
    for (int b = 0; b < 256; ++b) {
      if (t.Cp1252ToUnicode[b] == ch.unicode()) {
        out = char(b);
        break;
      }
    }
    ansi.append(out);
  }
  variants.Ansi = ansi;
  variants.Unicode = phrase;
  variants.Utf8 = phrase.toUtf8();
}

// ---------------------------------------------------------------------------------------------
QString ParseTargetFolder(const QString& entry, bool& recursive, quint16& minLevel,
                          quint16& maxLevel) {
  QString text = entry;
  const qsizetype gt = text.indexOf(u'>');
  if (gt >= 0) {
    QString prefix = text.left(gt);
    text = text.mid(gt + 1);
    recursive = true;
    if (!prefix.isEmpty()) {
      prefix = TrimLow(prefix);
      const qsizetype dash = prefix.indexOf(u'-');
      if (dash >= 0) {
        ReadLevel(prefix.left(dash), minLevel);
        ReadLevel(prefix.mid(dash + 1), maxLevel);
      } else {
        ReadLevel(prefix, maxLevel);
        minLevel = 0;
      }
    }
  } else {
    const qsizetype lt = text.indexOf(u'<');
    if (lt >= 0) {
      text = text.mid(lt + 1);
      recursive = false;
    }
  }
  text = TrimLow(text);
  QString folder = text.isEmpty() ? QDir::currentPath() : QDir::current().absoluteFilePath(text);
  folder = QDir::cleanPath(folder);
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

TTargetPath* TTargetPaths::Find(const QString& folder) const {
  for (const auto& item : fItems) {
    if (item->fFolder == folder) return item.get();
  }
  return nullptr;
}

TTargetPath* TTargetPaths::AddFolderAndMasks(const QString& folderInfo, const QStringList& fileMasks,
                                             bool recursive, quint16 minLevel, quint16 maxLevel) {
  const QString folder = ParseTargetFolder(folderInfo, recursive, minLevel, maxLevel);
  return Merge(folder, fileMasks, recursive, minLevel, maxLevel);
}

TTargetPath* TTargetPaths::AddExactFolder(const QString& folderText, const QStringList& fileMasks,
                                          bool recursive, quint16 minLevel, quint16 maxLevel) {
  QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(folderText));
  if (!folder.endsWith(u'/')) folder += u'/';
  return Merge(folder, fileMasks, recursive, minLevel, maxLevel);
}

TTargetPath* TTargetPaths::Merge(const QString& folder, const QStringList& fileMasks, bool recursive,
                                 quint16 minLevel, quint16 maxLevel) {
  TTargetPath* item = Find(folder);
  if (!item) {
    fItems.push_back(std::make_unique<TTargetPath>());
    item = fItems.back().get();
  }
  item->fFolder = folder;
  item->fRecursive = recursive;
  item->fMinLevel = minLevel;
  item->fMaxLevel = maxLevel;
  const QStringList masks = fileMasks.isEmpty() ? QStringList{QStringLiteral("*.*")} : fileMasks;
  for (const QString& mask : masks) {
    if (!item->fFileMasks.contains(mask, Qt::CaseInsensitive)) item->fFileMasks << mask;
  }
  return item;
}

TTargetPath* TTargetPaths::AddPath(const QString& pathInfo, bool recursive, quint16 minLevel,
                                   quint16 maxLevel) {
  const qsizetype slash = pathInfo.lastIndexOf(u'/');
  const QString mask = pathInfo.mid(slash + 1);
  const QString folderText = pathInfo.left(slash + 1);
  return AddFolderAndMasks(folderText, mask.isEmpty() ? QStringList{} : QStringList{mask}, recursive,
                           minLevel, maxLevel);
}

// ---------------------------------------------------------------------------------------------
void TCustomCriteria::Assign(const TCustomCriteria& source) {
  throw EAssignError(std::string("Cannot assign a ") + source.ClassName() + " to a " + ClassName());
}

void TFileCriteria::Assign(const TCustomCriteria& source) {
  const auto* s = dynamic_cast<const TFileCriteria*>(&source);
  if (!s) return TCustomCriteria::Assign(source);
  if (s == this) return;
  SetFileName(s->fFileName);
  SetLocation(s->fLocation);
  SetPaths(s->fPaths);
  SetFolders(s->fFolders);
  SetFilters(s->fFilters);
  SetSubfolders(s->fSubfolders);
  SetMinLevel(s->fMinLevel);
  SetMaxLevel(s->fMaxLevel);
}

void TFileCriteria::Clear() {
  SetFileName(QString());
  SetLocation(QString());
  SetPaths({});
  SetFolders({});
  SetSubfolders(true);
  SetMinLevel(0);
  SetMaxLevel(0);
  SetFilters({});
}

void TFileCriteria::SetFileName(const QString& value) {
  if (value == fFileName) return;
  fFileName = value;
  TargetPathsChanged();
}

void TFileCriteria::SetLocation(const QString& value) {
  if (value == fLocation) return;
  fLocation = value;
  TargetPathsChanged();
}

void TFileCriteria::SetPaths(const QStringList& value) {
  if (value == fPaths) return;
  fPaths = value;
  TargetPathsChanged();
}

void TFileCriteria::SetFolders(const QStringList& value) {
  if (value == fFolders) return;
  fFolders = value;
  TargetPathsChanged();
}

void TFileCriteria::SetSubfolders(bool value) {
  if (value == fSubfolders) return;
  fSubfolders = value;
  TargetPathsChanged();
}

void TFileCriteria::SetMinLevel(quint16 value) {
  if (value == fMinLevel) return;
  fMinLevel = value;
  TargetPathsChanged();
}

void TFileCriteria::SetMaxLevel(quint16 value) {
  if (value == fMaxLevel) return;
  fMaxLevel = value;
  TargetPathsChanged();
}

void TFileCriteria::SetFilters(const QStringList& value) { fFilters = value; }

TTargetPaths& TFileCriteria::BuildTargetPaths() {
  if (fTargetPaths) return *fTargetPaths;
  auto paths = std::make_unique<TTargetPaths>();
  QStringList masks = SplitTrimmedUnique(fFileName, u';');
  if (masks.isEmpty()) masks << QStringLiteral("*.*");
  // Folders are told apart letter for letter, masks without regard to case.
  for (const QString& piece : SplitTrimmedUnique(fLocation, u';', Qt::CaseSensitive)) {
    paths->AddFolderAndMasks(piece, masks, fSubfolders, fMinLevel, fMaxLevel);
  }
  for (const QString& line : fPaths) {
    const QString trimmed = TrimLow(line);
    if (!trimmed.isEmpty()) paths->AddPath(trimmed, fSubfolders, fMinLevel, fMaxLevel);
  }
  for (const QString& folder : fFolders) {
    if (!folder.isEmpty()) paths->AddExactFolder(folder, masks, fSubfolders, fMinLevel, fMaxLevel);
  }
  fTargetPaths = std::move(paths);
  return *fTargetPaths;
}

bool TFileCriteria::Matches(const QString& folder, const QString& fileName) const {
  if (fFilters.isEmpty()) return true;
  QString text = folder + fileName;
  if (!fileName.contains(u'.')) text += u'.';
  for (const QString& line : fFilters) {
    if (line.startsWith(u'>')) {
      if (WildcardMatch(text, line.mid(1))) return true;
    } else {
      const QString mask = line.startsWith(u'<') ? line.mid(1) : line;
      if (WildcardMatch(text, mask)) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
void TAttributesCriteria::Assign(const TCustomCriteria& source) {
  const auto* s = dynamic_cast<const TAttributesCriteria*>(&source);
  if (!s) return TCustomCriteria::Assign(source);
  fOnAttributes = s->fOnAttributes;
  fOffAttributes = s->fOffAttributes;
  fAnyOnAttributes = s->fAnyOnAttributes;
  fAnyOffAttributes = s->fAnyOffAttributes;
}

void TAttributesCriteria::Clear() {
  fOnAttributes = fOffAttributes = fAnyOnAttributes = fAnyOffAttributes = 0;
}

TFileAttributeStatus TAttributesCriteria::GetAttributeStatus(int index) const {
  if (index < 1 || index > 32) return fsIgnore;
  const quint32 bit = quint32(1) << (index - 1);
  if (fOnAttributes & bit) return fsSet;
  if (fOffAttributes & bit) return fsUnset;
  if (fAnyOnAttributes & bit) return fsAnySet;
  if (fAnyOffAttributes & bit) return fsAnyUnset;
  return fsIgnore;
}

void TAttributesCriteria::SetAttributeStatus(int index, TFileAttributeStatus status) {
  if (index < 1 || index > 32) return;
  const quint32 bit = quint32(1) << (index - 1);
  fOnAttributes &= ~bit;
  fOffAttributes &= ~bit;
  fAnyOnAttributes &= ~bit;
  fAnyOffAttributes &= ~bit;
  switch (status) {
    case fsSet: fOnAttributes |= bit; break;
    case fsUnset: fOffAttributes |= bit; break;
    case fsAnySet: fAnyOnAttributes |= bit; break;
    case fsAnyUnset: fAnyOffAttributes |= bit; break;
    case fsIgnore: break;
  }
}

bool TAttributesCriteria::Matches(quint32 attr) const {
  return (attr & fOnAttributes) == fOnAttributes && (~attr & fOffAttributes) == fOffAttributes &&
         (fAnyOnAttributes == 0 || (attr & fAnyOnAttributes) != 0) &&
         (fAnyOffAttributes == 0 || (~attr & fAnyOffAttributes) != 0);
}

// ---------------------------------------------------------------------------------------------
void TDateTimeCriteria::Assign(const TCustomCriteria& source) {
  const auto* s = dynamic_cast<const TDateTimeCriteria*>(&source);
  if (!s) return TCustomCriteria::Assign(source);
  CreatedBefore = s->CreatedBefore;
  CreatedAfter = s->CreatedAfter;
  ModifiedBefore = s->ModifiedBefore;
  ModifiedAfter = s->ModifiedAfter;
  AccessedBefore = s->AccessedBefore;
  AccessedAfter = s->AccessedAfter;
}

void TDateTimeCriteria::Clear() {
  CreatedBefore = CreatedAfter = ModifiedBefore = ModifiedAfter = AccessedBefore = AccessedAfter = 0;
}

bool TDateTimeCriteria::Matches(const TFileTime& created, const TFileTime& modified,
                                const TFileTime& accessed) const {
  const auto pair = [](const TFileTime& t, TDateTime before, TDateTime after) {
    if (before == 0 && after == 0) return true;
    return DateWithinBounds(FileTimeToLocalDateTime(t), before, after);
  };
  return pair(created, CreatedBefore, CreatedAfter) && pair(modified, ModifiedBefore, ModifiedAfter) &&
         pair(accessed, AccessedBefore, AccessedAfter);
}

// ---------------------------------------------------------------------------------------------
void TSizeCriteria::Assign(const TCustomCriteria& source) {
  const auto* s = dynamic_cast<const TSizeCriteria*>(&source);
  if (!s) return TCustomCriteria::Assign(source);
  Min = s->Min;
  Max = s->Max;
}

void TSizeCriteria::Clear() { Min = Max = 0; }

bool TSizeCriteria::Matches(qint64 size) const {
  return (Min == 0 || size >= Min) && (Max == 0 || size <= Max);
}

// ---------------------------------------------------------------------------------------------
void TContentCriteria::Assign(const TCustomCriteria& source) {
  const auto* s = dynamic_cast<const TContentCriteria*>(&source);
  if (!s) return TCustomCriteria::Assign(source);
  SetPhrase(s->fPhrase);
  fOptions = s->fOptions;
}

void TContentCriteria::Clear() {
  SetPhrase(QString());
  fOptions = {};
}

void TContentCriteria::SetPhrase(const QString& value) {
  if (value == fPhrase) return;
  fPhrase = value;
  BuildPhraseVariants(fPhrase, fPhraseVariants);
}

bool TContentCriteria::Matches(const QString& fileName) const {
  return MatchesRaw(QFile::encodeName(fileName));
}

bool TContentCriteria::MatchesRaw(const QByteArray& rawPath) const {
  if (fPhrase.isEmpty()) return true;
  try {
    return FileContainsPhraseRaw(rawPath, fPhraseVariants, fOptions);
  } catch (const std::exception&) {
    return false;  // unreadable files are no match; the walk goes on
  }
}

// ---------------------------------------------------------------------------------------------
void TSearchCriteria::Assign(const TCustomCriteria& source) {
  const auto* s = dynamic_cast<const TSearchCriteria*>(&source);
  if (!s) return TCustomCriteria::Assign(source);
  if (s == this) return;
  fFiles.Assign(s->fFiles);
  fAttributes.Assign(s->fAttributes);
  fTimeStamp.Assign(s->fTimeStamp);
  fSize.Assign(s->fSize);
  fContent.Assign(s->fContent);
}

void TSearchCriteria::Clear() {
  fFiles.Clear();
  fAttributes.Clear();
  fTimeStamp.Clear();
  fSize.Clear();
  fContent.Clear();
}

bool TSearchCriteria::Matches(const QString& folder, const TFindData& findData) const {
  if (!fAttributes.Matches(findData.Attributes)) return false;
  const qint64 size = qint64((quint64(findData.FileSizeHigh) << 32) | findData.FileSizeLow);
  if (!fSize.Matches(size)) return false;
  if (!fTimeStamp.Matches(findData.CreationTime, findData.LastWriteTime, findData.LastAccessTime))
    return false;
  if (!fFiles.Matches(folder, findData.FileName)) return false;
  if (fContent.Phrase().isEmpty()) return true;
  return findData.RawPath.isEmpty() ? fContent.Matches(folder + findData.FileName)
                                    : fContent.MatchesRaw(findData.RawPath);
}

}  // namespace korvana
