#include <gtest/gtest.h>

#include <QDir>

#include "shared/core/CommandLine.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

TEST(ResolvePathArguments, RelativePathsJoinTheWorkingFolderAndWordsStay) {
  const QStringList viewerWords{"/portable"};
  const QStringList associateWords{"/register", "/unregister", "FR1", "FR2"};
  const struct {
    QStringList words;
    QString argument;
    QString expected;
  } cases[] = {
      {viewerWords, "photo.jpg", "/home/u/pictures/photo.jpg"},
      {viewerWords, "./photo.jpg", "/home/u/pictures/photo.jpg"},
      {viewerWords, "../photo.jpg", "/home/u/photo.jpg"},
      {viewerWords, "sub/./a b.jpg", "/home/u/pictures/sub/a b.jpg"},
      {viewerWords, ".hidden.png", "/home/u/pictures/.hidden.png"},
      {viewerWords, "-dash.jpg", "/home/u/pictures/-dash.jpg"},
      {viewerWords, "/portable", "/portable"},
      {viewerWords, "/Portable", "/Portable"},  // absolute: a file start, kept as typed
      {viewerWords, "/tmp/photo.jpg", "/tmp/photo.jpg"},
      {viewerWords, "/tmp/../photo.jpg", "/tmp/../photo.jpg"},  // absolute paths are not touched
      {viewerWords, "", ""},
      {associateWords, "FR1", "FR1"},
      {associateWords, "fr1", "/home/u/pictures/fr1"},  // words keep their letter case
      {associateWords, "/register", "/register"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolvePathArguments({c.argument}, c.words, "/home/u/pictures"), QStringList{c.expected})
        << c.argument.toStdString();
}

TEST(ResolvePathArguments, KeepsOrderAndCountAndDefaultsToTheWorkingFolder) {
  const QString folder = test::freshDir("cwd");
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder));
  const QString cwd = QDir::currentPath();
  const QStringList got = ResolvePathArguments({"/multi", "show.vfl", "b.jpg"}, {"/multi"});
  QDir::setCurrent(before);
  EXPECT_EQ(got, (QStringList{"/multi", cwd + "/show.vfl", cwd + "/b.jpg"}));
}
