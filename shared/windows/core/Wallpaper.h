#pragma once
// Setting the desktop wallpaper: the picture becomes the bitmap copy "Viewer.bmp" in the local
// settings folder, and the current user's "Control Panel\Desktop" values "Wallpaper",
// "TileWallpaper" and "WallpaperStyle" point at it; where a desktop setter is present (gsettings in
// a desktop session) it is told too, started without a shell. Headless (Qt Core and Gui).
#include <QString>
#include <optional>

namespace korvana {

inline constexpr const char* kWallpaperBitmapName = "Viewer.bmp";
inline constexpr const char* kDesktopKey = "Control Panel\\Desktop";

// LocalSettingsFolder()/"Viewer.bmp".
QString WallpaperBitmapPath();

// The style number of a placement mode ("Centered" 1, "Tiled" 0, "Stretched" 2, "Fitted" 6, "Filled"
// 10, "Smart with Centered" 1, "Clear Wallpaper" 2); nothing for any other text (compared exactly).
std::optional<int> WallpaperModeStyle(const QString& mode);
// Whether a mode converts the picture into the bitmap copy first (the five placements).
bool WallpaperModeMakesCopy(const QString& mode);

// The three registry texts of a style: "TileWallpaper" is "1" for style 0 only; style 1 is written
// as "0", so "Centered" and "Tiled" differ only in "TileWallpaper".
struct TWallpaperValues {
  QString wallpaper, tileWallpaper, wallpaperStyle;
  bool operator==(const TWallpaperValues&) const = default;
};
TWallpaperValues WallpaperValues(const QString& bitmapPath, int style);

// Writes "Wallpaper", "TileWallpaper" and "WallpaperStyle" in this order under the current user's
// "Control Panel\Desktop" and tells the desktop setter. False when the registry could not be written.
bool WriteWallpaperRegistry(const QString& bitmapPath, int style);

// Converts the picture into a bitmap at bitmapPath (through a temporary file and a rename, so a
// failed conversion leaves an older copy as it was). False with error when the picture cannot be
// read or the bitmap cannot be written.
bool SaveWallpaperBitmap(const QString& picturePath, const QString& bitmapPath, QString* error = nullptr);

enum class TWallpaperResult {
  Applied,           // registry written
  NothingWritten,    // unknown mode, or "Smart with Centered" without a bitmap copy
  ConversionFailed,  // the picture could not be made into the bitmap: nothing written
  RegistryFailed,    // the registry could not be written
};

// Applies a mode: the five placements convert picturePath into bitmapPath first and point the
// desktop at bitmapPath; "Smart with Centered" uses an existing bitmapPath; "Clear Wallpaper" writes
// an empty "Wallpaper" with style 2. After a failed conversion no older copy becomes the wallpaper.
TWallpaperResult ApplyWallpaperMode(const QString& mode, const QString& picturePath, const QString& bitmapPath,
                                    QString* error = nullptr);

}  // namespace korvana
