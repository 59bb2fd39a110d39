#include "slide_show/core/DesktopMode.h"

namespace korvana::carovex {

QStringList SmartWallpaperModes(QSize screen, QSize picture, bool readable) {
  QStringList modes;
  if (picture.isEmpty() || screen.isEmpty()) return modes;
  const double sw = screen.width(), sh = screen.height(), cw = picture.width(), ch = picture.height();
  const double scaling = std::min(sh / ch, sw / cw);
  const double heightTiling = sh / 400.0, widthTiling = sw / 400.0;
  if (ch < sh / heightTiling || cw < sw / widthTiling) modes << QStringLiteral("Tiled");
  if (readable && (scaling < 2.1 || (cw / sw >= 0.9 && ch / sh <= 1.0))) modes << QStringLiteral("Smart with Centered");
  return modes;
}

const QStringList& DesktopModeStyles() {
  static const QStringList styles = {QStringLiteral("Tiled"), QStringLiteral("Centered"), QStringLiteral("Stretched"),
                                     QStringLiteral("Smart"), QStringLiteral("Fitted"), QStringLiteral("Filled")};
  return styles;
}

}  // namespace korvana::carovex
