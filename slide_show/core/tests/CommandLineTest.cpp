#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "slide_show/core/CommandLine.h"

using namespace korvana::carovex;

TEST(CarovexCommandLine, Cases) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("pics");
  const QString wd = dir.path();
  struct Case {
    QStringList args;
    bool multi, portable, plays;
    QString list, folder;
  } cases[] = {
      {{}, false, false, true, "", ""},
      {{"/multi"}, true, false, true, "", ""},
      {{"/portable"}, false, true, true, "", ""},
      {{"/MULTI"}, false, false, false, "", ""},
      {{"show.vfl"}, false, false, false, wd + "/show.vfl", ""},
      {{"/portable", "list.VFL"}, false, true, false, wd + "/list.VFL", ""},
      {{"/multi", "pics"}, true, false, false, "", wd + "/pics"},
      {{"a.vfl", "b.vfl", "c.vfl"}, false, false, false, "", ""},
      {{"/tmp/x.vfl", "/abs.vfl"}, false, false, false, "/abs.vfl", ""},
      {{"notthere"}, false, false, false, "", ""},
  };
  for (const Case& c : cases) {
    const CarovexCommandLine r = ParseCarovexCommandLine(c.args, wd);
    const std::string what = c.args.join(' ').toStdString();
    EXPECT_EQ(r.multi, c.multi) << what;
    EXPECT_EQ(r.portable, c.portable) << what;
    EXPECT_EQ(r.playsCustomShow, c.plays) << what;
    EXPECT_EQ(r.listFile, c.list) << what;
    EXPECT_EQ(r.folder, c.folder) << what;
  }
}
