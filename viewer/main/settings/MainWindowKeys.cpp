#include "viewer/main/settings/MainWindowKeys.h"

#include "platform/ini/IniFileStorage.h"
#include "shared/core/SettingsSave.h"

namespace korvana::viewer {
namespace {
const QString kSection = QString::fromLatin1(kViewerOptionsSection);
}

bool KeyReads(const TIniFileStorage& ini, const char* key, const char* expected, const char* defaultText) {
  return ini.ReadString(kSection, QString::fromLatin1(key), QString::fromLatin1(defaultText)) ==
         QLatin1String(expected);
}

std::optional<int> KeyInteger(const TIniFileStorage& ini, const char* key) {
  const QString name = QString::fromLatin1(key);
  if (!ini.ValueExists(kSection, name)) return std::nullopt;
  const QString text = ini.ReadString(kSection, name).trimmed();
  if (text.isEmpty()) return 0;
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

TStartKeys ReadStartKeys(const TIniFileStorage& ini) {
  TStartKeys keys;
  keys.rootFolder = KeyInteger(ini, kRootFolderKey).value_or(0);
  keys.filterIndex = KeyInteger(ini, kFilterIndexKey).value_or(1);
  keys.normalBranch = KeyReads(ini, kLaunchAsMaximizedKey, "FALSE", "FALSE");
  keys.maximizedBranch = KeyReads(ini, kLaunchAsMaximizedKey, "TRUE", "TRUE");
  keys.rememberFalse = KeyReads(ini, kRememberSizeKey, "FALSE", "FALSE");
  keys.rememberTrue = KeyReads(ini, kRememberSizeKey, "TRUE", "TRUE");
  keys.storedTabWidth = KeyInteger(ini, kTabWidthKey);
  keys.startInThumbview = KeyReads(ini, kStartInThumbviewKey, "TRUE", "FALSE");
  keys.startInExpandedView = KeyReads(ini, kStartInExpandedViewKey, "TRUE", "FALSE");
  keys.fullScreenAndExit = KeyReads(ini, kFullScreenAndExitKey, "TRUE", "TRUE");
  return keys;
}

TStartKeys ReadStartKeysFromFile(const QString& viewerIniPath) {
  TMemIniFile ini(viewerIniPath);
  return ReadStartKeys(ini);
}

int HalfRoundedEven(int value) {
  // value / 2 is exact or ends in .5; .5 goes to the even neighbour.
  const int q = value / 2;  // truncated toward zero
  const int r = value % 2;  // -1, 0 or 1
  if (r == 0) return q;
  const int away = r > 0 ? q + 1 : q - 1;  // the other neighbour of value / 2
  return (q % 2 == 0) ? q : away;
}

int MaximizedTabWidth(int screenWidth) {
  switch (screenWidth) {
    case 1024: return 1024 - 500;
    case 1152: return 1152 - 506;
    case 1280:
    case 1400:
    case 1440: return screenWidth - 510;
    case 1600: return 1600 - 512;
    case 1680:
    case 1920:
    case 2048:
    case 2560: return screenWidth - 508;
    default: return HalfRoundedEven(screenWidth);
  }
}

TWindowSizePlan PlanWindowSize(const TStartKeys& keys, int windowWidth, int screenWidth) {
  const int half = HalfRoundedEven(windowWidth);
  const int stored = keys.storedTabWidth.value_or(half);
  TWindowSizePlan plan;
  if (keys.normalBranch) {
    plan.maximized = false;
    if (keys.rememberFalse) plan.tabWidth = half;
    if (keys.rememberTrue) plan.tabWidth = stored;
  }
  if (keys.maximizedBranch) {
    plan.maximized = true;
    if (keys.rememberFalse) plan.tabWidth = MaximizedTabWidth(screenWidth);
    if (keys.rememberTrue) plan.tabWidth = stored;
  }
  return plan;
}

std::optional<int> ResizeTabWidth(bool rememberFalse, bool rememberTrue, bool normalState, bool expanded,
                                  int windowWidth, int clientWidth) {
  std::optional<int> width;
  if (rememberFalse) {
    if (normalState && !expanded) width = HalfRoundedEven(windowWidth);
    if (expanded) width = clientWidth;
  }
  if (rememberTrue && expanded) width = clientWidth;
  return width;
}

bool SaveMainWindowKeys(const QString& viewerIniPath, int filterIndex, const QString& customFilter, int tabWidth) {
  if (!MayReplaceFile(viewerIniPath)) return false;
  TMemIniFile ini(viewerIniPath);
  ini.WriteInteger(kSection, QString::fromLatin1(kFilterIndexKey), filterIndex);
  if (filterIndex == 0) ini.WriteString(kSection, QString::fromLatin1(kCustomFilterKey), customFilter);
  if (KeyReads(ini, kRememberSizeKey, "TRUE", "TRUE"))
    ini.WriteInteger(kSection, QString::fromLatin1(kTabWidthKey), tabWidth);
  return ini.UpdateFile();
}

}  // namespace korvana::viewer
