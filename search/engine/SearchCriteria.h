#pragma once
// The passive half of the file-search engine: the criteria that decide whether an entry found in a
// folder is a match, the target paths that say which folders are walked (how deep, with which
// masks), and the unit's routines for wildcard matching and date bounds.
//
// Linux mapping of the find record: attributes are read-only (0x1: the owner may not write),
// hidden (0x2: the name begins with ".") and directory (0x10); no other bit is ever set. Folder
// paths are POSIX paths ending in "/", compared letter for letter. File masks and filter masks
// match names without regard to case.
//
// None of these objects is thread-safe; the engine works on a private copy per search.
#include <QByteArray>
#include <QDate>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace korvana {

// ---------------------------------------------------------------------------------------------
// Character tables, built once per process (BuildCharTables runs before first use, thread-safely).
// The 8-bit tables are those of Windows-1252, the code page of 8-bit text that is not UTF-8.
struct TCharTables {
  uint8_t Identity8[256];
  uint8_t Lower8[256];
  bool NotLetterOrDigit8[256];
  char16_t Identity16[65536];
  char16_t Lower16[65536];
  bool NotLetterOrDigit16[65536];
  char16_t Cp1252ToUnicode[256];  // Windows-1252 byte -> UTF-16 code unit (undefined bytes: C1 controls)
};

// Fills the tables on first call; later calls return the same tables.
const TCharTables& BuildCharTables();
inline const TCharTables& CharTables() { return BuildCharTables(); }

// Letter-or-digit test of a whole code point (letters, decimal digits and combining marks, so a
// decomposed accent does not end a word).
bool IsWordCodePoint(char32_t cp);
// Simple lower-case mapping of a whole code point.
char32_t LowerCodePoint(char32_t cp);

// ---------------------------------------------------------------------------------------------
enum TFileAttributeStatus { fsIgnore = 0, fsSet = 1, fsUnset = 2, fsAnySet = 3, fsAnyUnset = 4 };

enum TContentSearchOption { csoCaseSensitive = 0x1, csoWholeWord = 0x2 };
Q_DECLARE_FLAGS(TContentSearchOptions, TContentSearchOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TContentSearchOptions)

// One phrase in the three encodings a text file may hold.
struct TStringVariants {
  QByteArray Ansi;   // Windows-1252; characters it cannot hold become "?"
  QString Unicode;   // UTF-16
  QByteArray Utf8;   // UTF-8 of the UTF-16 form
};

// Attribute bits of the find record.
constexpr quint32 faReadOnly = 0x1;
constexpr quint32 faHidden = 0x2;
constexpr quint32 faSysFile = 0x4;
constexpr quint32 faDirectory = 0x10;

// A file time as the file system reports it: UTC seconds and nanoseconds since 1970-01-01.
struct TFileTime {
  qint64 Seconds = 0;
  qint32 Nanoseconds = 0;
};

// The find record of one directory entry.
struct TFindData {
  quint32 Attributes = 0;
  TFileTime CreationTime;    // birth time where the file system keeps one, else the last write
  TFileTime LastAccessTime;
  TFileTime LastWriteTime;
  quint32 FileSizeHigh = 0;
  quint32 FileSizeLow = 0;
  QString FileName;          // the name as listed, decoded from the file system's bytes
  QByteArray RawPath;        // folder and name as file-system bytes; empty: encode folder + name
};

// Date-time: days since 1899-12-30, the fraction being the time of day. 0 means "unset".
using TDateTime = double;

// Thrown by Assign when the source is of another criteria class; nothing is copied.
class EAssignError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// ---------------------------------------------------------------------------------------------
// One folder to walk.
class TTargetPath {
 public:
  QString Folder() const { return fFolder; }              // absolute, ends in "/"
  const QStringList& FileMasks() const { return fFileMasks; }  // in order, each once (case ignored)
  bool Recursive() const { return fRecursive; }
  quint16 MinLevel() const { return fMinLevel; }          // 0 and 1: from the target folder on
  quint16 MaxLevel() const { return fMaxLevel; }          // 0: no limit

 private:
  friend class TTargetPaths;
  QString fFolder;
  QStringList fFileMasks;
  bool fRecursive = false;
  quint16 fMinLevel = 0;
  quint16 fMaxLevel = 0;
};

// Target folders in insertion order; owns its items. No two items have equal folders.
class TTargetPaths {
 public:
  int Count() const { return int(fItems.size()); }
  TTargetPath* Items(int index) const { return fItems.at(size_t(index)).get(); }
  // The item whose folder equals Folder exactly, or nullptr.
  TTargetPath* Find(const QString& folder) const;
  // Adds or merges one folder entry (optional level prefix, see ParseTargetFolder) with masks;
  // empty masks give "*.*". A later entry for a folder overrides its recursion and levels.
  TTargetPath* AddFolderAndMasks(const QString& folderInfo, const QStringList& fileMasks,
                                 bool recursive, quint16 minLevel, quint16 maxLevel);
  // Adds or merges one folder taken as written (no level prefix): made absolute, cleaned, "/" added.
  TTargetPath* AddExactFolder(const QString& folder, const QStringList& fileMasks, bool recursive,
                              quint16 minLevel, quint16 maxLevel);
  // Adds or merges an entry whose last path element is a mask ("" gives "*.*").
  TTargetPath* AddPath(const QString& pathInfo, bool recursive, quint16 minLevel, quint16 maxLevel);
  void Delete(int index) { fItems.erase(fItems.begin() + index); }
  void Clear() { fItems.clear(); }

 private:
  TTargetPath* Merge(const QString& folder, const QStringList& fileMasks, bool recursive, quint16 minLevel,
                     quint16 maxLevel);
  std::vector<std::unique_ptr<TTargetPath>> fItems;
};

// Reads an entry's prefix ("N>", "N-M>", ">" recursive with levels, "<" not recursive) and
// normalises the folder (trimmed, absolute against the current folder, cleaned, ending in "/").
// Returns the folder; Recursive, MinLevel and MaxLevel are changed as the prefix says.
QString ParseTargetFolder(const QString& entry, bool& recursive, quint16& minLevel, quint16& maxLevel);

// ---------------------------------------------------------------------------------------------
class TCustomCriteria {
 public:
  virtual ~TCustomCriteria() = default;
  // Copies Source when it is of the same class; otherwise throws EAssignError.
  virtual void Assign(const TCustomCriteria& source);
  virtual void Clear() = 0;
  virtual const char* ClassName() const = 0;

 protected:
  TCustomCriteria() = default;
  TCustomCriteria(const TCustomCriteria&) = delete;
  TCustomCriteria& operator=(const TCustomCriteria&) = delete;
};

class TFileCriteria : public TCustomCriteria {
 public:
  TFileCriteria() = default;
  void Assign(const TCustomCriteria& source) override;
  void Clear() override;
  const char* ClassName() const override { return "TFileCriteria"; }

  QString FileName() const { return fFileName; }          // masks separated by ";"
  void SetFileName(const QString& value);
  QString Location() const { return fLocation; }          // folder entries separated by ";"
  void SetLocation(const QString& value);
  const QStringList& Paths() const { return fPaths; }     // entries "prefix folder/mask", one a line
  void SetPaths(const QStringList& value);
  // Folders walked as they are written, each with the masks of FileName: no ";" splitting and no
  // level prefix, so a folder named "a;b" or ">x" is that folder (a re-scan of one changed folder).
  const QStringList& Folders() const { return fFolders; }
  void SetFolders(const QStringList& value);
  bool Subfolders() const { return fSubfolders; }
  void SetSubfolders(bool value);
  quint16 MinLevel() const { return fMinLevel; }
  void SetMinLevel(quint16 value);
  quint16 MaxLevel() const { return fMaxLevel; }
  void SetMaxLevel(quint16 value);
  const QStringList& Filters() const { return fFilters; } // ">mask" includes, other lines exclude
  void SetFilters(const QStringList& value);

  void TargetPathsChanged() { fTargetPaths.reset(); }
  // The target paths, built from the criteria on first demand and kept until a change.
  TTargetPaths& BuildTargetPaths();
  // Filter test of Folder (ending in "/") + FileName; the masks of FileName are not tested here.
  bool Matches(const QString& folder, const QString& fileName) const;

 private:
  QString fFileName;
  QString fLocation;
  QStringList fPaths;
  QStringList fFolders;
  bool fSubfolders = true;
  quint16 fMinLevel = 0;
  quint16 fMaxLevel = 0;
  QStringList fFilters;
  std::unique_ptr<TTargetPaths> fTargetPaths;
};

class TAttributesCriteria : public TCustomCriteria {
 public:
  TAttributesCriteria() = default;  // hidden, system and directory must be clear
  void Assign(const TCustomCriteria& source) override;
  void Clear() override;            // excludes nothing
  const char* ClassName() const override { return "TAttributesCriteria"; }

  // Status of the bit addressed by index n (bit 1 << (n - 1)).
  TFileAttributeStatus GetAttributeStatus(int index) const;
  void SetAttributeStatus(int index, TFileAttributeStatus status);

#define KORVANA_ATTRIBUTE_PROPERTY(Name, Index)                                        \
  TFileAttributeStatus Name() const { return GetAttributeStatus(Index); }               \
  void Set##Name(TFileAttributeStatus s) { SetAttributeStatus(Index, s); }
  KORVANA_ATTRIBUTE_PROPERTY(Readonly, 1)
  KORVANA_ATTRIBUTE_PROPERTY(Hidden, 2)
  KORVANA_ATTRIBUTE_PROPERTY(System, 3)
  KORVANA_ATTRIBUTE_PROPERTY(Directory, 5)
  KORVANA_ATTRIBUTE_PROPERTY(Archive, 6)
  KORVANA_ATTRIBUTE_PROPERTY(Device, 7)
  KORVANA_ATTRIBUTE_PROPERTY(Normal, 8)
  KORVANA_ATTRIBUTE_PROPERTY(Temporary, 9)
  KORVANA_ATTRIBUTE_PROPERTY(SparseFile, 10)
  KORVANA_ATTRIBUTE_PROPERTY(ReparsePoint, 11)
  KORVANA_ATTRIBUTE_PROPERTY(Compressed, 12)
  KORVANA_ATTRIBUTE_PROPERTY(Offline, 13)
  KORVANA_ATTRIBUTE_PROPERTY(NotContentIndexed, 14)
  KORVANA_ATTRIBUTE_PROPERTY(Encrypted, 15)
  KORVANA_ATTRIBUTE_PROPERTY(Virtual, 17)
#undef KORVANA_ATTRIBUTE_PROPERTY

  quint32 OnAttributes() const { return fOnAttributes; }
  quint32 OffAttributes() const { return fOffAttributes; }
  quint32 AnyOnAttributes() const { return fAnyOnAttributes; }
  quint32 AnyOffAttributes() const { return fAnyOffAttributes; }

  bool Matches(quint32 attr) const;

 private:
  quint32 fOnAttributes = 0;
  quint32 fOffAttributes = faHidden | faSysFile | faDirectory;
  quint32 fAnyOnAttributes = 0;
  quint32 fAnyOffAttributes = 0;
};

class TDateTimeCriteria : public TCustomCriteria {
 public:
  TDateTimeCriteria() = default;
  void Assign(const TCustomCriteria& source) override;
  void Clear() override;
  const char* ClassName() const override { return "TDateTimeCriteria"; }

  TDateTime CreatedBefore = 0, CreatedAfter = 0;
  TDateTime ModifiedBefore = 0, ModifiedAfter = 0;
  TDateTime AccessedBefore = 0, AccessedAfter = 0;

  // The three file times in UTC; each pair with a bound is compared in local time.
  bool Matches(const TFileTime& created, const TFileTime& modified, const TFileTime& accessed) const;
};

class TSizeCriteria : public TCustomCriteria {
 public:
  TSizeCriteria() = default;
  void Assign(const TCustomCriteria& source) override;
  void Clear() override;
  const char* ClassName() const override { return "TSizeCriteria"; }

  qint64 Min = 0;  // 0: no bound
  qint64 Max = 0;  // 0: no bound

  bool Matches(qint64 size) const;
};

class TContentCriteria : public TCustomCriteria {
 public:
  TContentCriteria() = default;
  void Assign(const TCustomCriteria& source) override;
  void Clear() override;
  const char* ClassName() const override { return "TContentCriteria"; }

  QString Phrase() const { return fPhrase; }
  void SetPhrase(const QString& value);
  TContentSearchOptions Options() const { return fOptions; }
  void SetOptions(TContentSearchOptions value) { fOptions = value; }
  const TStringVariants& PhraseVariants() const { return fPhraseVariants; }

  // Whether the file holds the phrase; an empty phrase matches, a file that cannot be read does not.
  bool Matches(const QString& fileName) const;
  bool MatchesRaw(const QByteArray& rawPath) const;

 private:
  QString fPhrase;
  TContentSearchOptions fOptions;
  TStringVariants fPhraseVariants;
};

class TSearchCriteria : public TCustomCriteria {
 public:
  TSearchCriteria() = default;
  void Assign(const TCustomCriteria& source) override;
  void Clear() override;
  const char* ClassName() const override { return "TSearchCriteria"; }

  TFileCriteria& Files() { return fFiles; }
  const TFileCriteria& Files() const { return fFiles; }
  void SetFiles(const TFileCriteria& v) { fFiles.Assign(v); }
  TAttributesCriteria& Attributes() { return fAttributes; }
  const TAttributesCriteria& Attributes() const { return fAttributes; }
  void SetAttributes(const TAttributesCriteria& v) { fAttributes.Assign(v); }
  TDateTimeCriteria& TimeStamp() { return fTimeStamp; }
  const TDateTimeCriteria& TimeStamp() const { return fTimeStamp; }
  void SetTimeStamp(const TDateTimeCriteria& v) { fTimeStamp.Assign(v); }
  TSizeCriteria& Size() { return fSize; }
  const TSizeCriteria& Size() const { return fSize; }
  void SetSize(const TSizeCriteria& v) { fSize.Assign(v); }
  TContentCriteria& Content() { return fContent; }
  const TContentCriteria& Content() const { return fContent; }
  void SetContent(const TContentCriteria& v) { fContent.Assign(v); }

  // Attributes, size, dates, filters, then content (which reads the file), stopping at the first
  // failure. Folder ends in "/".
  bool Matches(const QString& folder, const TFindData& findData) const;

 private:
  TFileCriteria fFiles;
  TAttributesCriteria fAttributes;
  TDateTimeCriteria fTimeStamp;
  TSizeCriteria fSize;
  TContentCriteria fContent;
};

// ---------------------------------------------------------------------------------------------
// Unit routines.

// Pieces of Text cut at Separator, trimmed (codes up to 32), empty ones dropped, later duplicates
// dropped (compared with the given case sensitivity), in order of first appearance.
QStringList SplitTrimmedUnique(const QString& text, QChar separator,
                               Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// Filter mask test: "*" any run, "?" one character, case folded through the 16-bit table. A "?"
// directly after "*" adds nothing, and trailing "?" and "*" also match the end of the text.
bool WildcardMatch(const QString& text, const QString& mask);

// Enumeration mask test of one file name: "*" any run, "?" exactly one character, case folded;
// "*.*" matches every name, and a mask ending in "." also matches a name without any ".".
bool FileMaskMatch(const QString& name, const QString& mask);

// Local date-time of a UTC file time, under the time-zone rules in force at that moment.
TDateTime FileTimeToLocalDateTime(const TFileTime& fileTime);

// Before and After are each 0 (no bound), a whole day (date only), a fraction (time of day only)
// or both; every comparison includes the bound.
bool DateWithinBounds(TDateTime value, TDateTime before, TDateTime after);

TDateTime EncodeDateTime(const QDate& date, const QTime& time = QTime(0, 0));
TDateTime EncodeTime(const QTime& time);

void BuildPhraseVariants(const QString& phrase, TStringVariants& variants);

}  // namespace korvana
