#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "editor/core/AdjustRules.h"
#include "tests/support/TestEnv.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

TEST(AdjustRules, CurvePresetsAreTheAcvFilesWithoutExtensionSortedWithoutRegardToCase) {
  const QString root = test::freshDir("adjust-rules-presets");
  EXPECT_FALSE(CurvePresetNames(root + "/missing"));
  EXPECT_FALSE(CurvePresetNames(QString()));
  const QString folder = CurvesFolder(root);
  EXPECT_EQ(folder, root + "/Curves");
  QDir().mkpath(folder);
  EXPECT_EQ(CurvePresetNames(folder), QStringList());
  for (const char* name : {"zeta.acv", "Alpha.acv", "beta.acv", ".hidden.acv", "two.dots.acv", "notes.txt",
                           "upper.ACV", "acv", ".acv"})
    test::writeAll(folder + "/" + name, "x");
  QDir().mkpath(folder + "/folder.acv");
  EXPECT_EQ(CurvePresetNames(folder), (QStringList{".hidden", "Alpha", "beta", "two.dots", "zeta"}));
  EXPECT_EQ(CurvePresetPath(folder, "two.dots"), folder + "/two.dots.acv");
}

TEST(AdjustRules, MaskPicturesAreTheKnownImageFilesByName) {
  const QString root = test::freshDir("adjust-rules-masks");
  EXPECT_EQ(MaskFolder(root), root + "/Mask");
  EXPECT_TRUE(MaskPictures(MaskFolder(root)).isEmpty());
  const QString folder = MaskFolder(root);
  QDir().mkpath(folder);
  for (const char* name : {"b.png", "a.JPG", "c.txt", "d.bmp"}) test::writeAll(folder + "/" + name, "x");
  EXPECT_EQ(MaskPictures(folder), (QStringList{folder + "/a.JPG", folder + "/b.png", folder + "/d.bmp"}));
}

TEST(AdjustRules, DecimalFieldsTakeEitherSeparatorAndNonNumbersAreZero) {
  struct Case {
    const char* text;
    char separator;
    double value;
  } cases[] = {{"1.8", '.', 1.8}, {"1,8", '.', 1.8}, {"1.8", ',', 1.8}, {"0,35", ',', 0.35}, {"2", '.', 2},
               {"", '.', 0},      {"abc", '.', 0},  {"1.2.3", '.', 0}, {"1,2.3", ',', 0},  {".5", '.', 0.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(EitherDecimal(c.text, QChar(c.separator)), c.value) << c.text;
}

TEST(AdjustRules, AutoEnhanceCaptionsNumberThePages) {
  EXPECT_EQ(AutoImageEnhanceCaption(0), "Auto Image Enhance 1");
  EXPECT_EQ(AutoImageEnhanceCaption(1), "Auto Image Enhance 2");
  EXPECT_EQ(AutoImageEnhanceCaption(2), "Auto Image Enhance 3");
}

}  // namespace
}  // namespace korvana::editor
