// The curve presets and frame masks the build puts beside the programs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "editor/adjust/assets/AdjustAssets.h"
#include "editor/core/AdjustRules.h"
#include "editor/engine/processing/Curves.h"
#include "platform/imaging/Imaging.h"
#include "tests/support/TestEnv.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor::adjust {
namespace {

TEST(AdjustAssets, WrittenPresetsListAndReadBackAsTheirCurves) {
  const QString folder = test::freshDir("adjust-assets");
  QString error;
  ASSERT_TRUE(WriteAdjustAssets(folder, &error)) << error.toStdString();
  const QList<TCurvePreset> presets = CurvePresets();
  ASSERT_FALSE(presets.isEmpty());
  QStringList names;
  for (const TCurvePreset& p : presets) names << p.name;
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(CurvePresetNames(CurvesFolder(folder)), names);
  for (const TCurvePreset& p : presets) {
    const auto curves = processing::LoadCurveFromFile(CurvePresetPath(CurvesFolder(folder), p.name), &error);
    ASSERT_TRUE(curves) << p.name.toStdString() << ": " << error.toStdString();
    EXPECT_EQ(curves->points, p.curves.points) << p.name.toStdString();
    EXPECT_NE(p.curves.points, processing::TCurves().points) << p.name.toStdString() << " changes nothing";
  }
}

TEST(AdjustAssets, MasksCoverTheBorderAndShowTheMiddle) {
  const QString folder = test::freshDir("adjust-assets-masks");
  QString error;
  ASSERT_TRUE(WriteAdjustAssets(folder, &error)) << error.toStdString();
  const QStringList files = MaskPictures(MaskFolder(folder));
  ASSERT_EQ(files.size(), FrameMasks().size());
  for (const QString& path : files) {
    const imaging::DecodeResult r = imaging::DecodeImage(path);
    ASSERT_TRUE(r.ok()) << path.toStdString() << ": " << r.error.toStdString();
    const QImage m = r.image.convertToFormat(QImage::Format_RGB32);
    // A light grey corner (never black): the mask is used as it is; black middle: the picture shows.
    const QRgb corner = m.pixel(0, 0);
    EXPECT_TRUE(qRed(corner) == qGreen(corner) && qGreen(corner) == qBlue(corner)) << path.toStdString();
    EXPECT_GE(qRed(corner), 250) << path.toStdString();
    EXPECT_EQ(m.pixel(m.width() / 2, m.height() / 2), qRgb(0, 0, 0)) << path.toStdString();
  }
}

}  // namespace
}  // namespace korvana::editor::adjust
