#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/shell/FileTransfer.h"
#include "tests/support/TestEnv.h"

using namespace korvana;
using namespace korvana::shell;

namespace {

class FileTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    from = test::freshDir("from");
    to = test::freshDir("to");
  }
  QString Source(const char* name, const QByteArray& bytes) {
    const QString p = from + "/" + name;
    test::writeAll(p, bytes);
    return p;
  }
  QStringList Listing(const QString& folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QString from, to;
};

}  // namespace

TEST_F(FileTransferTest, ExistingTargetsAreReplacedOnlyOnYes) {
  struct Case {
    TTransferMode mode;
    TConflictAnswer answer;
    QByteArray targetAfter;
    bool sourceStays;
  } cases[] = {
      {TTransferMode::Copy, TConflictAnswer::Skip, "old", true},
      {TTransferMode::Copy, TConflictAnswer::Overwrite, "new", true},
      {TTransferMode::Move, TConflictAnswer::Skip, "old", true},
      {TTransferMode::Move, TConflictAnswer::Overwrite, "new", false},
  };
  for (const Case& c : cases) {
    SetUp();
    const QString a = Source("a.jpg", "new");
    test::writeAll(to + "/a.jpg", "old");
    int asked = 0;
    TTransferHooks hooks;
    hooks.onConflict = [&](const QString& source, const QString& target) {
      ++asked;
      EXPECT_EQ(source, a);
      EXPECT_EQ(target, to + "/a.jpg");
      return c.answer;
    };
    const TTransferOutcome out = TransferFiles({a}, to, c.mode, hooks);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(test::readAll(to + "/a.jpg"), c.targetAfter) << int(c.mode) << int(c.answer);
    EXPECT_EQ(QFileInfo::exists(a), c.sourceStays);
    EXPECT_EQ(out.done.size(), c.answer == TConflictAnswer::Overwrite ? 1 : 0);
    EXPECT_EQ(out.skipped.size(), c.answer == TConflictAnswer::Skip ? 1 : 0);
    EXPECT_TRUE(out.failed.isEmpty());
    // No temporary file is left beside the target.
    EXPECT_EQ(Listing(to), QStringList{"a.jpg"});
  }
}

TEST_F(FileTransferTest, NoConflictHookMeansNeverOverwrite) {
  const QString a = Source("a.jpg", "new");
  test::writeAll(to + "/a.jpg", "old");
  const TTransferOutcome out = TransferFiles({a}, to, TTransferMode::Copy);
  EXPECT_EQ(test::readAll(to + "/a.jpg"), "old");
  EXPECT_EQ(out.skipped, QStringList{a});
}

TEST_F(FileTransferTest, CopiesAndMovesGoOnAfterFailuresAndNameThem) {
  const QString a = Source("a.jpg", "A"), b = Source("b.png", "B");
  const QString gone = from + "/gone.jpg";
  for (TTransferMode mode : {TTransferMode::Copy, TTransferMode::Move}) {
    SetUp();
    const QString x = Source("a.jpg", "A"), y = Source("b.png", "B");
    const TTransferOutcome out = TransferFiles({x, gone, from, y}, to, mode);
    EXPECT_EQ(out.done, (QStringList{x, y}));
    EXPECT_EQ(out.targets, (QStringList{to + "/a.jpg", to + "/b.png"}));
    ASSERT_EQ(out.failed.size(), 2);
    EXPECT_EQ(out.failed[0].source, gone);
    EXPECT_EQ(out.failed[1].source, from);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(test::readAll(to + "/b.png"), "B");
    EXPECT_EQ(QFileInfo::exists(x), mode == TTransferMode::Copy);
  }
  Q_UNUSED(a);
  Q_UNUSED(b);
}

TEST_F(FileTransferTest, TheFileItselfAndAMissingFolderAreFailuresThatTouchNothing) {
  const QString a = Source("a.jpg", "A");
  TTransferHooks hooks;
  hooks.onConflict = [](const QString&, const QString&) { return TConflictAnswer::Overwrite; };
  TTransferOutcome out = TransferFiles({a}, from, TTransferMode::Move, hooks);
  ASSERT_EQ(out.failed.size(), 1);
  EXPECT_EQ(test::readAll(a), "A");
  out = TransferFiles({a}, to + "/nowhere", TTransferMode::Copy, hooks);
  ASSERT_EQ(out.failed.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(to + "/nowhere"));
}

TEST_F(FileTransferTest, CancelStopsBeforeTheNextFile) {
  const QString a = Source("a.jpg", "A"), b = Source("b.jpg", "B"), c = Source("c.jpg", "C");
  test::writeAll(to + "/b.jpg", "old");
  TTransferHooks hooks;
  hooks.onConflict = [](const QString&, const QString&) { return TConflictAnswer::Cancel; };
  TTransferOutcome out = TransferFiles({a, b, c}, to, TTransferMode::Move, hooks);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.done, QStringList{a});
  EXPECT_TRUE(QFileInfo::exists(c));
  EXPECT_EQ(Listing(to), (QStringList{"a.jpg", "b.jpg"}));
  EXPECT_EQ(test::readAll(to + "/b.jpg"), "old");

  // The progress hook stops as well, and sees every file before it is handled.
  QStringList seen;
  hooks.onConflict = [](const QString&, const QString&) { return TConflictAnswer::Skip; };
  hooks.onProgress = [&](int index, int count, const QString& source) {
    EXPECT_EQ(count, 2);
    seen << source;
    return index == 0;
  };
  out = TransferFiles({b, c}, to, TTransferMode::Copy, hooks);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(seen, (QStringList{b, c}));
  EXPECT_FALSE(QFileInfo::exists(to + "/c.jpg"));
}
