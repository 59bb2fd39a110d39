#pragma once
// Settings kept in an INI file (see IniDocument.h for the line format).
//
// `TIniFileStorage` holds the file's content in memory and a journal of the changes made through it
// since the last save. Saving (`Flush`) reads the file from disk again, applies only the journal
// (the keys this store wrote or deleted, the sections it erased) and writes the result through a
// temporary file and a rename, so keys that another program or another store wrote in the meantime
// stay, and every untouched line keeps its text. Lines end with CR LF. Missing parent folders are
// created. A file that exists but cannot be read is never overwritten: the save fails and the
// journal is kept.
//
// Encoding: by default an existing file keeps the encoding of its byte-order mark (none: the
// system code page, UTF-8 without mark) and a new file is written in the system code page. After
// `SetEncoding` every save writes that encoding, whatever the file held before. Reading always
// follows the file's mark.
//
// Values: booleans are written "TRUE" and "FALSE" and read from "TRUE", "YES", "Y", "1" and
// "FALSE", "NO", "N", "0" in any letter case; any other text gives the default. Integers are
// decimal; an empty value reads as 0 and a text that is not a decimal 32-bit number gives the
// default. Floating-point numbers and date-times (as day numbers counted from 1899-12-30, the
// fraction being the time of day) are written with "." and read with "." or ",". Colours use the
// text form of ColorCodec.h. A string list is a section of its own named "<section>\<key>" with
// "Count" and "Item0", "Item1", ...
//
// Bad files (binary, truncated, an odd byte count after a UTF-16LE mark, NUL bytes, very long
// lines) read as whatever entries they hold, usually none, so callers get their defaults.
//
// One owner, one thread (the GUI thread in the programs). Each save reads, merges and writes under
// an exclusive advisory lock of the file (TFileLock: the hidden ".<name>.korvana-lock" beside it),
// so stores in other threads or processes that save the same file meanwhile wait and lose nothing.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/color/ColorCodec.h"
#include "platform/ini/IniDocument.h"
#include "platform/text/TextCodec.h"

namespace korvana {

// A key path "Section\Key": the part before the last "\" is the section ("Carovex Options\List"
// for "Carovex Options\List\Count"), the rest the key; a path without "\" is a key of the default
// section.
struct IniPath {
  QString section;
  QString key;
};
IniPath SplitIniPath(const QString& path, const QString& defaultSection);
// "Section\Key" for a base path (a trailing "\" is allowed) and a key.
QString JoinIniPath(const QString& basePath, const QString& key);

class TIniFileStorage {
 public:
  // Loads `fileName` (an absolute path) at once; a missing or unreadable file reads as empty.
  explicit TIniFileStorage(const QString& fileName);
  // Saves pending changes when FlushOnDestroy is on (the default).
  virtual ~TIniFileStorage();
  TIniFileStorage(const TIniFileStorage&) = delete;
  TIniFileStorage& operator=(const TIniFileStorage&) = delete;

  QString FileName() const { return fileName_; }
  // Drops pending changes of the old file and loads the new one.
  void SetFileName(const QString& fileName);

  void SetEncoding(TextEncoding encoding) { encoding_ = encoding; }
  void ClearEncoding() { encoding_.reset(); }
  std::optional<TextEncoding> Encoding() const { return encoding_; }
  // The encoding of the file as last read or written.
  TextEncoding FileEncoding() const { return fileEncoding_; }

  // Every change is saved at once (off by default).
  void SetAutoFlush(bool on) { autoFlush_ = on; }
  bool AutoFlush() const { return autoFlush_; }
  // Before each read the file is loaded again when it changed on disk; pending changes are
  // applied on top (off by default).
  void SetAutoReload(bool on) { autoReload_ = on; }
  bool AutoReload() const { return autoReload_; }
  void SetFlushOnDestroy(bool on) { flushOnDestroy_ = on; }
  bool FlushOnDestroy() const { return flushOnDestroy_; }

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
  double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
  QDateTime ReadDateTime(const QString& section, const QString& key, const QDateTime& defaultValue) const;
  TColor ReadColor(const QString& section, const QString& key, TColor defaultValue) const;
  QStringList ReadStringList(const QString& section, const QString& key,
                             const QStringList& defaultValue = QStringList()) const;
  // Nothing when the list's section is missing or its "Count" is not a number of zero or more.
  std::optional<QStringList> TryReadStringList(const QString& section, const QString& key) const;

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // Key names of a section in file order (each once).
  QStringList ReadSection(const QString& section) const;
  // (key, value) pairs of a section in file order (each key once, with its first value).
  QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;
  QStringList ReadSections() const;

  // The writes return false when the name cannot be stored (IniDocument::SetValue) or when the
  // automatic save failed (the change stays pending then).
  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteInteger(const QString& section, const QString& key, int value);
  bool WriteBool(const QString& section, const QString& key, bool value);
  bool WriteFloat(const QString& section, const QString& key, double value);
  bool WriteDateTime(const QString& section, const QString& key, const QDateTime& value);
  bool WriteColor(const QString& section, const QString& key, TColor value);
  bool WriteStringList(const QString& section, const QString& key, const QStringList& values);
  bool DeleteKey(const QString& section, const QString& key);
  bool EraseSection(const QString& section);

  bool HasPendingChanges() const { return !journal_.empty(); }
  // Saves the pending changes (nothing to do: true, no write). False when the file could not be
  // written: the file on disk is as it was and the changes stay pending.
  [[nodiscard]] bool Flush();
  // Loads the file again; pending changes are applied on top.
  void Reload();
  // Why the last save failed.
  QString LastError() const { return lastError_; }

  static QString BoolText(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
  // The boolean of a text, nothing for a text that is none of the accepted forms.
  static std::optional<bool> ParseBool(const QString& text);
  // The day number of a date-time (local, naive) and back; nothing outside the years 1 to 9999.
  static double DateTimeToSerial(const QDateTime& value);
  static std::optional<QDateTime> SerialToDateTime(double serial);

 protected:
  // Saves even when nothing is pending (creates a missing file).
  [[nodiscard]] bool SaveNow(bool evenWhenUnchanged);

 private:
  enum class OpKind { Set, DeleteKey, EraseSection };
  struct Op {
    OpKind kind;
    QString section, key, value;
  };
  struct FileStamp {
    bool exists = false;
    bool regular = false;  // a plain file (not a folder, FIFO or device, which are never opened)
    qint64 size = 0;
    quint64 device = 0, inode = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
  };
  FileStamp Stamp() const;
  // Mutates only the cached view (doc_, stamp_, fileEncoding_), so const reads may reload.
  void LoadFromDisk() const;
  void MaybeReload() const;
  static void Apply(IniDocument& doc, const Op& op);
  bool Record(Op op);

  QString fileName_;
  std::optional<TextEncoding> encoding_;
  mutable TextEncoding fileEncoding_ = TextEncoding::SystemCodePage;
  bool autoFlush_ = false;
  bool autoReload_ = false;
  bool flushOnDestroy_ = true;
  mutable IniDocument doc_;
  mutable FileStamp stamp_;
  std::vector<Op> journal_;
  // Folded "section\nkey" -> index of its Set in journal_, while no later delete or erase exists;
  // a repeated write updates that entry, so a journal never grows with rewrites of one key.
  QHash<QString, size_t> lastSet_;
  QString lastError_;
};

// An in-memory INI file: loaded once, changed in memory, written by UpdateFile. It never saves by
// itself and never reloads. UpdateFile saves like Flush (re-read, changes applied, atomic write)
// and creates the file when it is missing, also when nothing was changed.
class TMemIniFile : public TIniFileStorage {
 public:
  explicit TMemIniFile(const QString& fileName);
  [[nodiscard]] bool UpdateFile() { return SaveNow(true); }
};

}  // namespace korvana
