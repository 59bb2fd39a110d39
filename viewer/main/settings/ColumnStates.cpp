#include "viewer/main/settings/ColumnStates.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/ini/IniFileStorage.h"
#include "shared/core/SettingsSave.h"
#include "shared/core/TextFields.h"

namespace korvana::viewer {

QString FormatColumnStateValue(const ColumnStateValue& value) {
  return QStringLiteral("%1,%2,%3,%4").arg(value.visible).arg(value.column).arg(value.position).arg(value.width);
}

std::optional<ColumnStateValue> ParseColumnStateValue(const QString& text, int columnCount) {
  const QStringList parts = StripQuotes(text.trimmed()).split(QLatin1Char(','));
  if (parts.size() != 4) return std::nullopt;
  int numbers[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    numbers[i] = parts[i].trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
  }
  ColumnStateValue value{numbers[0], numbers[1], numbers[2], numbers[3]};
  if (value.column < 0 || value.column >= columnCount) return std::nullopt;
  if (value.position < 0 || value.width < 0) return std::nullopt;
  return value;
}

std::optional<std::vector<ColumnStateValue>> ColumnStatesToApply(const QList<QPair<QString, QString>>& lines,
                                                                 int columnCount) {
  if (lines.size() != columnCount) return std::nullopt;
  std::vector<ColumnStateValue> states;
  for (const auto& line : lines) {
    if (auto value = ParseColumnStateValue(line.second, columnCount)) states.push_back(*value);
  }
  return states;
}

bool SaveColumnStates(const QString& iniPath, const QString& section, const std::vector<ColumnStateValue>& states) {
  if (!MayReplaceFile(iniPath)) return false;
  TMemIniFile ini(iniPath);
  if (!QFileInfo::exists(iniPath)) ini.SetEncoding(TextEncoding::Utf16LE);
  ini.EraseSection(section);
  for (size_t i = 0; i < states.size(); ++i)
    ini.WriteString(section, QString::number(i), FormatColumnStateValue(states[i]));
  return ini.UpdateFile();
}

QList<QPair<QString, QString>> ReadColumnStateLines(const QString& iniPath, const QString& section) {
  TMemIniFile ini(iniPath);
  return ini.ReadSectionValues(section);
}

}  // namespace korvana::viewer
