#pragma once
// The text of one INI file as lines, with lookup of sections and keys.
//
// Format: "[Section]" lines open a section; "Key=Value" lines inside a section are entries; lines
// that begin with ";" or "#" (after blanks), blank lines, lines without "=" and lines before the
// first section are kept as they are and are never entries. Blanks and tabs around the key and the
// value are not part of them. Section and key names are found without regard to letter case.
// A section named twice is one section: lookups take the first entry of a key in file order;
// changes go to the first occurrence, deletions remove the key from every occurrence.
//
// Every line that no change touches keeps its text exactly. A changed entry is written
// "Key=Value" with the caller's spelling of the key; a new entry goes after the last non-blank line
// of its section's first occurrence; a new section goes at the end, after one blank line.
//
// Headless, no file access; not thread-safe (one owner at a time).
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace korvana {

class IniDocument {
 public:
  IniDocument() { Clear(); }
  explicit IniDocument(const QString& text) { Parse(text); }

  // Replaces the content with `text` (any line ends).
  void Parse(const QString& text);
  // The lines joined with CR LF, each line ended (an empty document is empty).
  QString ToText() const;
  void Clear();

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // Nothing when the key is missing (an empty value is an empty text).
  std::optional<QString> Value(const QString& section, const QString& key) const;
  // Section names in file order, each once in its first spelling.
  QStringList Sections() const;
  // Key names of a section in file order, each once in its first spelling.
  QStringList Keys(const QString& section) const;
  // (key, value) pairs of a section in file order, each key once with its first value.
  QList<QPair<QString, QString>> Entries(const QString& section) const;

  // False (and no change) when the section or key cannot be written as a name of this format:
  // empty, holding a line break, a section with "]", a key with "=" or starting with "[", ";", "#".
  // Line breaks in the value become blanks, so a value never spills into further lines.
  bool SetValue(const QString& section, const QString& key, const QString& value);
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);

  static bool IsValidSectionName(const QString& section);
  static bool IsValidKeyName(const QString& key);

 private:
  struct Line {
    QString text;   // exact text of the line
    QString key;    // trimmed key of an entry line
    QString value;  // trimmed value of an entry line
    bool entry = false;
  };
  struct Section {
    QString name;     // trimmed name; null for the lines before the first section
    QString header;   // exact text of the header line
    std::vector<Line> lines;
    QHash<QString, int> index;  // folded key -> first line index; rebuilt after removals
  };
  // All sections of one folded name, in file order.
  std::vector<int> Occurrences(const QString& section) const;
  const Line* Find(const QString& section, const QString& key) const;
  static void Reindex(Section& s);
  void RebuildSectionIndex();

  std::vector<Section> sections_;            // sections_[0] holds the lines before the first header
  QHash<QString, std::vector<int>> byName_;  // folded section name -> indexes into sections_
};

}  // namespace korvana
