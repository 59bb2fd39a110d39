// The rename dialog offscreen: editing rules, the run with its captions, and reopening.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "viewer/rename/RenameDialog.h"
#include "viewer/rename/core/tests/RenameFixtures.h"

namespace korvana::viewer {
namespace {

template <class T>
T* Child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

using test::MakeFiles;
using test::Names;

TEST(RenameDialog, NumberingRunWithCaptionsAndReopening) {
  QTemporaryDir dir;
  const QStringList paths = MakeFiles(dir, {"a.jpg", "b.jpg", "c.jpg"});
  TRenameSelectedForm form;
  int refreshed = 0;
  form.Prepare(paths, [&] { ++refreshed; }, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* mask = Child<QLineEdit>(&form, "MaskEdit1");
  auto* start = Child<QLineEdit>(&form, "StartNumberEdit");
  auto* digits = Child<QSpinBox>(&form, "SpinEdit1");
  auto* go = Child<QPushButton>(&form, "GoAndRename");
  auto* close = Child<QPushButton>(&form, "CloseButton");
  auto* tree = Child<QTreeView>(&form, "VST1");
  auto* example = Child<QLabel>(&form, "ExampleFileName");
  auto* progress = Child<QProgressBar>(&form, "Progress1");
  EXPECT_EQ(form.windowTitle(), "Rename Selected");
  EXPECT_FALSE(go->isEnabled());
  EXPECT_TRUE(close->isHidden());

  QTest::keyClicks(mask, "#");
  QTest::keyClicks(start, "1a- ");  // only digits get through
  EXPECT_EQ(start->text(), "1");
  QTest::keyClick(digits, Qt::Key_Up);
  QTest::keyClick(digits, Qt::Key_5);
  QTest::keyClick(digits, Qt::Key_Delete);
  EXPECT_EQ(digits->value(), 2);
  EXPECT_EQ(example->text(), "Example File Name: " + dir.filePath("01.jpg"));
  // The rows show the new values only after Enter.
  EXPECT_EQ(tree->model()->index(1, 1).data().toString(), dir.filePath(".jpg"));
  EXPECT_FALSE(go->isEnabled());
  QTest::keyClick(mask, Qt::Key_Return);
  EXPECT_TRUE(go->isEnabled());
  EXPECT_EQ(tree->model()->index(1, 0).data().toString(), paths[1]);
  EXPECT_EQ(tree->model()->index(1, 1).data().toString(), dir.filePath("02.jpg"));

  const QString shot = qEnvironmentVariable("KORVANA_SCREENSHOT_DIR");
  if (!shot.isEmpty()) form.grab().save(shot + "/rename-dialog.png");

  QTest::mouseClick(go, Qt::LeftButton);
  EXPECT_EQ(Names(dir), QStringList({"01.jpg", "02.jpg", "03.jpg"}));
  EXPECT_EQ(form.windowTitle(), "Rename Selected - Done");
  EXPECT_TRUE(go->isHidden());
  EXPECT_TRUE(close->isVisible());
  EXPECT_TRUE(tree->isHidden());
  EXPECT_EQ(progress->value(), progress->maximum());
  EXPECT_FALSE(mask->isEnabled());
  EXPECT_EQ(refreshed, 1);
  if (!shot.isEmpty()) form.grab().save(shot + "/rename-done.png");

  // Reopening: the tree is back, the values are kept, "&Go" waits for Enter or a click.
  const QStringList renamed = {dir.filePath("01.jpg"), dir.filePath("02.jpg"), dir.filePath("03.jpg")};
  form.Prepare(renamed, {}, {});
  EXPECT_TRUE(tree->isVisible());
  EXPECT_EQ(form.height(), 445);
  EXPECT_EQ(mask->text(), "#");
  EXPECT_EQ(digits->value(), 2);
  EXPECT_TRUE(mask->isEnabled());
  EXPECT_FALSE(go->isEnabled());
  EXPECT_TRUE(go->isVisible());
  EXPECT_TRUE(close->isHidden());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(go->isEnabled());
  mask->clear();
  QTest::keyClick(mask, Qt::Key_Return);
  EXPECT_FALSE(go->isEnabled());
}

TEST(RenameDialog, ThreeFilesOneNameSaysTwoOfThree) {
  QTemporaryDir dir;
  const QStringList paths = MakeFiles(dir, {"a.jpg", "b.jpg", "c.jpg"});
  TRenameSelectedForm form;
  form.Prepare(paths, {}, {});
  form.show();
  auto* mask = Child<QLineEdit>(&form, "MaskEdit1");
  QTest::keyClicks(mask, "same");
  QTest::keyClick(mask, Qt::Key_Return);
  QTest::mouseClick(Child<QPushButton>(&form, "GoAndRename"), Qt::LeftButton);
  EXPECT_EQ(form.windowTitle(), "Rename Selected - Done");
  EXPECT_EQ(Child<QLabel>(&form, "NotRenamedLabel")->text(), "2 of 3 files not renamed");
  EXPECT_EQ(Names(dir), QStringList({"b.jpg", "c.jpg", "same.jpg"}));
  EXPECT_EQ(form.FailedRows().size(), 2);
  // The failed rows are marked when the tree shows them again.
  form.Prepare({dir.filePath("same.jpg"), paths[1], paths[2]}, {}, {});
  auto* tree = Child<QTreeView>(&form, "VST1");
  EXPECT_TRUE(tree->model()->index(0, 0).data(Qt::ToolTipRole).isNull());
  EXPECT_TRUE(tree->model()->index(1, 0).data(Qt::ToolTipRole).toString().startsWith("Not renamed"));
  EXPECT_FALSE(tree->model()->index(2, 0).data(Qt::DecorationRole).isNull());
}

TEST(RenameDialog, TokenMenuInsertsAtTheCaret) {
  TRenameSelectedForm form;
  form.Prepare({"/nowhere/x.jpg"}, {}, {});
  auto* mask = Child<QLineEdit>(&form, "MaskEdit1");
  mask->setText("ab");
  mask->setCursorPosition(1);
  mask->setSelection(0, 2);
  mask->setCursorPosition(1);
  auto* city = Child<QAction>(&form, "City1");
  auto* folder = Child<QAction>(&form, "Folder1");
  auto* numbering = Child<QAction>(&form, "Numbering1");
  ASSERT_TRUE(city && folder && numbering);
  city->trigger();
  EXPECT_EQ(mask->text(), "a<City>b");
  numbering->trigger();
  EXPECT_EQ(mask->text(), "a<City>#b");
  EXPECT_EQ(Child<QAction>(&form, "DateTime1")->text(), "Date && Time");
  EXPECT_EQ(Child<QMenu>(&form, "InsertPopupMenu")->actions().size(), 7 + 1 + 1 + 3);
  EXPECT_FALSE(Child<QPushButton>(&form, "GoAndRename")->isEnabled());
}

TEST(RenameDialog, PreviewExpandsOnlyTheRowsItShows) {
  QStringList paths;
  for (int i = 0; i < 3000; ++i) paths << QString("/nowhere/IMG_%1.jpg").arg(i);
  TRenameSelectedForm form;
  form.Prepare(paths, {}, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* mask = Child<QLineEdit>(&form, "MaskEdit1");
  QTest::keyClicks(mask, "<Make>_<City>");
  QTest::keyClick(mask, Qt::Key_Return);
  QCoreApplication::processEvents();
  form.grab();
  EXPECT_GT(form.PreviewReads(), 1);
  EXPECT_LT(form.PreviewReads(), 100);
}

TEST(RenameDialog, HelpKeyCallsTheViewersHelp) {
  TRenameSelectedForm form;
  int help = 0;
  form.Prepare({"/nowhere/x.jpg"}, {}, [&] { ++help; });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(help, 1);
}

}  // namespace
}  // namespace korvana::viewer
