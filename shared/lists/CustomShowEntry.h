#pragma once
// One line of a custom show or saved list: a plain path, or nine fields each closed by "|": path,
// transition style, step, delay (ms), pause, pause unit ("Seconds", "Minutes", "Hours"), background
// colour text, frame width, frame colour text. Numbers are decimal; colours stay as their text
// ("clBlack", "$00FF8000") for the colour conversion of the caller.
#include <QString>
#include <optional>

namespace korvana {

struct CustomShowSettings {
  int style = 0;
  int step = 8;
  int delay = 30;
  int pause = 5;
  QString pauseUnit = QStringLiteral("Seconds");
  QString backgroundColor = QStringLiteral("clBlack");
  int frameWidth = 0;
  QString frameColor = QStringLiteral("clBlack");

  bool operator==(const CustomShowSettings&) const = default;
};

struct CustomShowEntry {
  QString path;
  std::optional<CustomShowSettings> settings;  // none for a plain path line

  bool operator==(const CustomShowEntry&) const = default;
};

// True when the line carries settings fields (holds "|").
bool IsCustomShowEntryLine(const QString& line);

// The path of a line: the text before the first "|", else the whole line.
QString CustomShowEntryPath(const QString& line);

// Parses a line. A plain line gives the path without settings. A line with "|" must carry whole
// numbers in fields 2, 3, 4, 5 and 8 and a unit word in field 6 ("Seconds", "Minutes", "Hours" or
// their lower-case forms, kept as written) and a non-empty colour text in fields 7 and 9; otherwise
// false with error naming the first bad field, entry untouched (a path and a single "|" fails on the
// empty style field).
bool ParseCustomShowEntry(const QString& line, CustomShowEntry* entry, QString* error = nullptr);

// The line of entry: the path alone without settings, else the nine fields each followed by "|".
// Empty when the path is empty or holds "|", CR, LF or NUL (such a path cannot be told apart from
// the fields or the line ends).
QString FormatCustomShowEntry(const CustomShowEntry& entry);

}  // namespace korvana
