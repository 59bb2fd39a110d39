// "Smart" desktop mode: which placements a shown picture gets.
#include <gtest/gtest.h>

#include "slide_show/core/DesktopMode.h"

using namespace korvana::carovex;

TEST(DesktopMode, SmartPicksTiledAndCenteredByTheRules) {
  struct Case { QSize screen, picture; bool readable; QStringList modes; } cases[] = {
      // Narrower than 400: tiled; scaling 0.54 is below 2.1: then centred.
      {{1920, 1080}, {300, 2000}, true, {"Tiled", "Smart with Centered"}},
      // Scaling 2.16 and width ratio 0.26: nothing changes.
      {{1920, 1080}, {500, 500}, true, {}},
      {{1920, 1080}, {1920, 1080}, true, {"Smart with Centered"}},
      // Wide enough (0.9 of the screen) and not higher than it, though the scaling is large.
      {{1920, 1080}, {1800, 200}, true, {"Tiled", "Smart with Centered"}},
      {{1920, 1080}, {399, 399}, true, {"Tiled"}},
      {{1920, 1080}, {400, 400}, true, {}},
      // Not readable: only the tiling rule, which asks no format.
      {{1920, 1080}, {300, 2000}, false, {"Tiled"}},
      {{1920, 1080}, {0, 0}, true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SmartWallpaperModes(c.screen, c.picture, c.readable), c.modes)
        << c.picture.width() << "x" << c.picture.height();
}
