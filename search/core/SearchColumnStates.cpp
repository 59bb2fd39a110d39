#include "search/core/SearchColumnStates.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/ini/IniFileStorage.h"

namespace korvana::search {

QString ColumnStateText(const TColumnState& s) {
  return QStringLiteral("\"%1,%2,%3,%4\"").arg(s.visible ? 1 : 0).arg(s.column).arg(s.position).arg(s.width);
}

bool SaveSearchColumnStates(const QString& iniPath, const std::vector<TColumnState>& states) {
  TMemIniFile ini(iniPath);
  ini.SetEncoding(TextEncoding::SystemCodePage);
  ini.EraseSection(QLatin1String(kColumnStateSection));
  for (size_t i = 0; i < states.size(); ++i)
    ini.WriteString(QLatin1String(kColumnStateSection), QString::number(i), ColumnStateText(states[i]));
  return ini.UpdateFile();
}

std::optional<std::vector<TColumnState>> ReadSearchColumnStates(const QString& iniPath, int columnCount) {
  const QFileInfo info(iniPath);
  if (!info.isFile() || !info.isReadable()) return std::nullopt;
  const TMemIniFile ini(iniPath);
  const auto lines = ini.ReadSectionValues(QLatin1String(kColumnStateSection));
  if (lines.size() != columnCount) return std::nullopt;
  std::vector<TColumnState> states;
  for (const auto& [key, raw] : lines) {
    QString value = raw;
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) value = value.mid(1, value.size() - 2);
    const QStringList parts = value.split(u',');
    if (parts.size() != 4) return std::nullopt;
    int n[4];
    for (int i = 0; i < 4; ++i) {
      bool ok = false;
      n[i] = parts[i].trimmed().toInt(&ok);
      if (!ok) return std::nullopt;
    }
    if (n[1] < 0 || n[1] >= columnCount || n[2] < 0 || n[2] >= columnCount || n[3] < 0) return std::nullopt;
    states.push_back({n[0] != 0, n[1], n[2], n[3]});
  }
  return states;
}

}  // namespace korvana::search
