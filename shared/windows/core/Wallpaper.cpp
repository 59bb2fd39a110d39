#include "shared/windows/core/Wallpaper.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "platform/imaging/Imaging.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Launcher.h"
#include "platform/sys/SpecialFolders.h"

namespace korvana {
namespace {

struct ModeRow {
  const char* mode;
  int style;
  bool copy;
};
constexpr ModeRow kModes[] = {
    {"Centered", 1, true},  {"Tiled", 0, true},   {"Stretched", 2, true},          {"Fitted", 6, true},
    {"Filled", 10, true},   {"Smart with Centered", 1, false}, {"Clear Wallpaper", 2, false},
};

const ModeRow* FindMode(const QString& mode) {
  for (const ModeRow& row : kModes)
    if (mode == QLatin1String(row.mode)) return &row;
  return nullptr;
}

// The placement names of the GNOME desktop's setting.
QString DesktopPlacement(const QString& path, int style) {
  if (path.isEmpty()) return QStringLiteral("none");
  switch (style) {
    case 0: return QStringLiteral("wallpaper");
    case 2: return QStringLiteral("stretched");
    case 6: return QStringLiteral("scaled");
    case 10: return QStringLiteral("zoom");
    default: return QStringLiteral("centered");
  }
}

// The desktop's own setter, only inside a desktop session (outside one it would start a bus).
void TellDesktop(const QString& path, int style) {
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (gsettings.isEmpty()) return;
  const QString schema = QStringLiteral("org.gnome.desktop.background");
  const QString uri = path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
  LaunchProgram(QStringLiteral("open"), gsettings,
                {QStringLiteral("set"), schema, QStringLiteral("picture-options"), DesktopPlacement(path, style)});
  LaunchProgram(QStringLiteral("open"), gsettings, {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri});
  LaunchProgram(QStringLiteral("open"), gsettings,
                {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri});
}

}  // namespace

QString WallpaperBitmapPath() {
  return LocalSettingsFolder() + QLatin1Char('/') + QString::fromLatin1(kWallpaperBitmapName);
}

std::optional<int> WallpaperModeStyle(const QString& mode) {
  if (const ModeRow* row = FindMode(mode)) return row->style;
  return std::nullopt;
}

bool WallpaperModeMakesCopy(const QString& mode) {
  const ModeRow* row = FindMode(mode);
  return row && row->copy;
}

TWallpaperValues WallpaperValues(const QString& bitmapPath, int style) {
  return {bitmapPath, style == 0 ? QStringLiteral("1") : QStringLiteral("0"),
          QString::number(style == 1 ? 0 : style)};
}

bool WriteWallpaperRegistry(const QString& bitmapPath, int style) {
  const TWallpaperValues values = WallpaperValues(bitmapPath, style);
  TRegistry registry(RootKey::HKEY_CURRENT_USER);
  const bool ok = registry.openKey(QString::fromLatin1(kDesktopKey), true) &&
                  registry.writeString(QStringLiteral("Wallpaper"), values.wallpaper) &&
                  registry.writeString(QStringLiteral("TileWallpaper"), values.tileWallpaper) &&
                  registry.writeString(QStringLiteral("WallpaperStyle"), values.wallpaperStyle);
  registry.closeKey();
  if (ok) TellDesktop(bitmapPath, style);
  return ok;
}

bool SaveWallpaperBitmap(const QString& picturePath, const QString& bitmapPath, QString* error) {
  const imaging::DecodeResult decoded = imaging::DecodeImage(picturePath);
  if (!decoded.ok()) {
    if (error) *error = QStringLiteral("cannot read %1").arg(picturePath);
    return false;
  }
  QDir().mkpath(QFileInfo(bitmapPath).absolutePath());
  return imaging::SaveImage(decoded.image, bitmapPath, {}, error);
}

TWallpaperResult ApplyWallpaperMode(const QString& mode, const QString& picturePath, const QString& bitmapPath,
                                    QString* error) {
  const ModeRow* row = FindMode(mode);
  if (!row) return TWallpaperResult::NothingWritten;
  QString path = bitmapPath;
  if (row->copy) {
    if (!SaveWallpaperBitmap(picturePath, bitmapPath, error)) return TWallpaperResult::ConversionFailed;
  } else if (mode == QLatin1String("Clear Wallpaper")) {
    path.clear();
  } else if (!QFileInfo(bitmapPath).isFile()) {
    return TWallpaperResult::NothingWritten;
  }
  return WriteWallpaperRegistry(path, row->style) ? TWallpaperResult::Applied : TWallpaperResult::RegistryFailed;
}

}  // namespace korvana
