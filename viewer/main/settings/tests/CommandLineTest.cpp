#include <gtest/gtest.h>

#include "viewer/main/settings/ViewerCommandLine.h"

using namespace korvana::viewer;

TEST(ViewerCommandLine, KindsOfStart) {
  struct Case {
    QStringList args;
    TViewerStartKind kind;
    QString path;
    bool restoresFilter;
  };
  const Case cases[] = {
      {{}, TViewerStartKind::vsNormal, {}, true},
      {{"/portable"}, TViewerStartKind::vsPortable, {}, true},
      // The switch is compared with its letter case: anything else is a file path.
      {{"/PORTABLE"}, TViewerStartKind::vsFile, "/PORTABLE", false},
      {{"/portable "}, TViewerStartKind::vsFile, "/portable ", false},
      {{"/home/u/a b.jpg"}, TViewerStartKind::vsFile, "/home/u/a b.jpg", false},
      {{""}, TViewerStartKind::vsFile, "", false},
      {{"/portable", "/home/u/a.jpg"}, TViewerStartKind::vsIgnored, {}, false},
      {{"a.jpg", "b.jpg", "c.jpg"}, TViewerStartKind::vsIgnored, {}, false},
  };
  for (const Case& c : cases) {
    const TViewerCommandLine line = ParseViewerCommandLine(c.args);
    EXPECT_EQ(line.kind, c.kind) << c.args.join('|').toStdString();
    EXPECT_EQ(line.filePath, c.path) << c.args.join('|').toStdString();
    EXPECT_EQ(line.RestoresFilterChoice(), c.restoresFilter) << c.args.join('|').toStdString();
    EXPECT_EQ(IsPortableCommandLine(c.args), c.kind == TViewerStartKind::vsPortable);
  }
}
