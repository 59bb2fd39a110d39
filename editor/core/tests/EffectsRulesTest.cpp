#include <gtest/gtest.h>

#include "editor/core/EffectsRules.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

TEST(EffectsRules, MergeTakesTheTrackBarFromTheTopAndCaptionsIt) {
  struct Case {
    int position, percent;
    const char* caption;
  } cases[] = {{50, 50, " Merge 50% "}, {0, 100, " Merge 100% "}, {100, 0, " Merge 0% "}, {35, 65, " Merge 65% "}};
  for (const Case& c : cases) {
    EXPECT_EQ(MergePercent(c.position), c.percent) << c.position;
    EXPECT_EQ(MergeGroupCaption(c.position), c.caption);
  }
}

TEST(EffectsRules, SourceItemsKeepTheCaptionAfterTheFolder) {
  EXPECT_EQ(MergeSourceItem("/home/u/Beach.jpg - (640 x 480) @ 100 %"), "Beach.jpg - (640 x 480) @ 100 %");
  EXPECT_EQ(MergeSourceItem("New2 - (800 x 600) @ 100 %"), "New2 - (800 x 600) @ 100 %");
  // Only the last separator counts, also inside a folder name with " - (".
  EXPECT_EQ(MergeSourceItem("/a - (b)/c.png - (1 x 1) @ 50 %"), "c.png - (1 x 1) @ 50 %");
}

TEST(EffectsRules, CompareAnswerDefaultsTo55AndReadsWholeNumbers) {
  struct Case {
    const char* answer;
    int percent;
  } cases[] = {{"", 55}, {"30", 30}, {" 70 ", 70}, {"abc", 0}, {"12.5", 0}, {"-10", -10}, {"0", 0}};
  for (const Case& c : cases) EXPECT_EQ(ComparePercent(c.answer), c.percent) << c.answer;
}

TEST(EffectsRules, OptimizedGifLiesBesideTheSource) {
  struct Case {
    const char* path;
    bool gif;
    const char* optimized;
  } cases[] = {{"/d/a.gif", true, "/d/a_Optimized.gif"},
               {"/d/Anim.GIF ", true, "/d/Anim_Optimized.GIF"},
               {"/d/x.y.gif", true, "/d/x.y_Optimized.gif"},
               {"/d/a.png", false, "/d/a_Optimized.png"},
               {"/d.gif/a", false, "/d.gif/a_Optimized"}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsGifDocumentPath(c.path), c.gif) << c.path;
    EXPECT_EQ(OptimizedGifPath(c.path), c.optimized);
  }
}

}  // namespace
}  // namespace korvana::editor
