#pragma once
// The in-memory tree of one root key of the registry store and its text file.
//
// File format (UTF-8, one item a line, LF; any line end and a byte-order mark are accepted):
//   ; comment
//   [Software\Classes\.jpg]            a key, its full path below the root
//   @=sz:"Korvana.jpegfile"            the key's default value (empty name), a text
//   "Korvana.bak"=sz:""                a named text value
//   "WallpaperStyle"=dword:0000000a    a 32-bit number in hexadecimal
// In key paths, value names and texts, every byte below 0x20, 0x7F, '%' and '"' is written as %HH
// of its UTF-8 byte, so each item stays on one line. A key that has neither values nor subkeys gets
// a line of its own; parents of a written key exist implicitly.
//
// Reading never fails: a line that does not parse (a truncated last line, an unknown type, a name
// too long) is skipped, and so are the values below a key line that does not parse. Key and value
// names are found without regard to letter case and keep their first spelling.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvana {

enum class RegDataType { Unknown, String, Integer };

// Limits of the Windows registry that the store keeps, so that no file can build a tree the
// recursive routines below cannot walk.
inline constexpr int kRegMaxKeyNameLength = 255;
inline constexpr int kRegMaxKeyDepth = 512;
inline constexpr int kRegMaxValueNameLength = 16383;

struct RegValue {
  QString name;  // empty: the key's default value
  RegDataType type = RegDataType::String;
  QString text;
  quint32 number = 0;
};

class RegKey {
 public:
  explicit RegKey(QString name = {}) : name_(std::move(name)) {}

  const QString& name() const { return name_; }

  RegKey* subkey(const QString& name);
  const RegKey* subkey(const QString& name) const;
  RegKey* addSubkey(const QString& name);  // the existing one when the name is taken
  bool removeSubkey(const QString& name);
  // Subkeys ordered by name without regard to case.
  std::vector<const RegKey*> subkeys() const;
  bool hasSubkeys() const { return !subkeys_.empty(); }

  const RegValue* value(const QString& name) const;
  // Sets a value; a value of that name keeps its first spelling. Returns whether anything changed.
  bool setValue(const RegValue& value);
  bool removeValue(const QString& name);
  const std::vector<RegValue>& values() const { return values_; }

  // Walks a split path; nullptr when a key on the way is missing.
  RegKey* find(const QStringList& path);
  const RegKey* find(const QStringList& path) const;
  // Creates the missing keys of a path; returns the last one.
  RegKey* create(const QStringList& path);

 private:
  QString name_;
  std::vector<RegValue> values_;
  std::map<QString, std::unique_ptr<RegKey>> subkeys_;  // by case-folded name
};

bool IsValidRegKeyName(const QString& name);

// Splits a key path at "\". Leading and trailing separators are dropped; an empty name between two
// separators, a name longer than 255 characters or more than 512 levels make the path invalid.
std::optional<QStringList> SplitRegKeyPath(const QString& path);

// Reads a store file's text; skipped counts the lines that did not parse (may be null).
std::unique_ptr<RegKey> ParseRegistryText(const QString& text, int* skipped = nullptr);

// The file text of a tree; rootName goes into the comment line only.
QString SerializeRegistry(const RegKey& root, const QString& rootName);

}  // namespace korvana
