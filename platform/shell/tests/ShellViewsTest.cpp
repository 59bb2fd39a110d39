#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <QAction>

#include "platform/shell/ColumnSettings.h"
#include "platform/shell/PathCombo.h"
#include "platform/shell/ShellLinks.h"
#include "platform/shell/ShellToolbar.h"
#include "platform/shell/ShellViews.h"
#include "platform/shell/ThumbnailList.h"
#include "platform/ui/Styles.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestWidgets.h"

using namespace korvana;
using namespace korvana::shell;

namespace {

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

void Jpeg(const QString& path, int w, int h, QColor color) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(color);
  ASSERT_TRUE(img.save(path, "JPG"));
}

class ShellViews : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshDir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    auto* f = new TFakeNamespaceSource;
    f->SetHome(dir);
    source.reset(f);
  }
  QString dir;
  std::shared_ptr<const TNamespaceSource> source;
};

TEST_F(ShellViews, LinkedViewsFollowTheTree) {
  QDir(dir).mkpath("pics/sub");
  test::writeAll(dir + "/pics/a.jpg", "a");
  TVirtualExplorerTreeview tree(source);
  TVirtualExplorerListview list(source);
  TVirtualExplorerEasyListview thumbs(source);
  TVirtualExplorerCombobox combo(source);
  TShellHistory history;
  TShellMRU mru;
  TShellLinks links(&tree);
  links.SetList(&list);
  links.SetThumbnails(&thumbs);
  links.SetPathBox(&combo);
  links.SetHistory(&history);
  links.SetMRU(&mru);

  ASSERT_TRUE(tree.BrowseTo(dir + "/pics"));
  EXPECT_EQ(tree.SelectedFolder().ParseName(), dir + "/pics");
  EXPECT_EQ(list.RootNamespace().ParseName(), dir + "/pics");
  EXPECT_EQ(thumbs.RootNamespace().ParseName(), dir + "/pics");
  EXPECT_EQ(combo.FolderPath(), dir + "/pics");
  EXPECT_EQ(mru.MostRecent(), dir + "/pics");
  EXPECT_EQ(list.Model()->TopLevelCount(), 2);

  // A folder executed in the list moves the tree, and so the others.
  emit list.FolderExecuted(TNamespace::FromPath(dir + "/pics/sub"));
  EXPECT_EQ(tree.SelectedFolder().ParseName(), dir + "/pics/sub");
  EXPECT_EQ(thumbs.RootNamespace().ParseName(), dir + "/pics/sub");
  const int entries = history.Count();
  EXPECT_TRUE(history.Back());
  EXPECT_EQ(tree.SelectedFolder().ParseName(), dir + "/pics");
  EXPECT_EQ(history.Count(), entries);  // stepping adds nothing
  EXPECT_TRUE(history.CanForward());

  // A file chosen in the path box: its folder, the file selected in the lists.
  emit combo.PathChosen(dir + "/pics/a.jpg");
  EXPECT_EQ(list.SelectedPath(), dir + "/pics/a.jpg");
  EXPECT_EQ(thumbs.SelectedPath(), dir + "/pics/a.jpg");
}

TEST_F(ShellViews, TreeHidesWhatItsEnumerationRefusesAndKnowsItsRoot) {
  TVirtualExplorerTreeview tree(source);
  tree.OnEnumFolder = [](const TNamespace& item, bool& allow) {
    if (item.IsControlPanel() || item.IsControlPanelChildFolder()) allow = false;
  };
  tree.ReReadTree();
  const QModelIndex desktop = tree.Model()->index(0, 0);
  QStringList names;
  for (int r = 0; r < tree.Model()->rowCount(desktop); ++r) names << tree.Model()->NamespaceAt(tree.Model()->index(r, 0, desktop)).NameInFolder();
  EXPECT_FALSE(names.contains("Control Panel"));
  EXPECT_TRUE(names.contains("Network"));
  tree.setCurrentIndex(desktop);
  EXPECT_TRUE(tree.RootSelected());
  EXPECT_FALSE(tree.BrowseUp());
  ASSERT_TRUE(tree.BrowseTo(dir));
  EXPECT_FALSE(tree.RootSelected());
  EXPECT_TRUE(tree.BrowseUp());
  EXPECT_TRUE(tree.RootSelected());
  EXPECT_FALSE(tree.BrowseTo("::ControlPanel"));  // not listed, so not reachable
}

TEST_F(ShellViews, ListRefusesNonFoldersAndSelectsFiles) {
  test::writeAll(dir + "/a.jpg", "a");
  test::writeAll(dir + "/b.jpg", "b");
  TVirtualExplorerListview list(source);
  int changing = 0;
  list.OnRootChanging = [&](const TNamespace&, bool&) { ++changing; };
  EXPECT_TRUE(list.BrowseTo(dir + "/b.jpg"));
  EXPECT_EQ(list.RootNamespace().ParseName(), dir);
  EXPECT_EQ(list.SelectedPaths(), QStringList{dir + "/b.jpg"});
  EXPECT_EQ(changing, 1);
  EXPECT_TRUE(list.BrowseTo(dir));  // same folder: no change
  EXPECT_EQ(changing, 1);
  list.OnRootChanging = [](const TNamespace&, bool& allow) { allow = false; };
  EXPECT_FALSE(list.BrowseTo("::Computer"));
  EXPECT_EQ(list.RootNamespace().ParseName(), dir);
  list.SelectAllItems();
  EXPECT_EQ(list.SelectedCount(), 2);
  list.InvertSelectionItems();
  EXPECT_EQ(list.SelectedCount(), 0);
}

TEST_F(ShellViews, ListIncrementalSearchUsesTheEvent) {
  for (const char* n : {"apple.jpg", "Photo.jpg", "picture.jpg"}) test::writeAll(dir + "/" + n, "x");
  TVirtualExplorerListview list(source);
  list.BrowseTo(dir);
  list.show();
  list.setFocus();
  QStringList asked;
  list.OnIncrementalSearch = [&](const QModelIndex& node, const QString& text, int& result) {
    const QString name = list.Model()->NamespaceAt(node).NameInFolder();
    asked << name;
    result = QStringView(text).compare(QStringView(name).left(text.size()), Qt::CaseInsensitive);
  };
  QTest::keyClicks(&list, "ph");
  EXPECT_EQ(list.FocusedNamespace().NameInFolder(), "Photo.jpg");
  EXPECT_FALSE(asked.isEmpty());
}

TEST_F(ShellViews, ListFollowsChangesOnDisk) {
  TVirtualExplorerListview list(source);
  list.BrowseTo(dir);
  list.Notifier()->SetDelays(20, 100);
  EXPECT_EQ(list.Model()->TopLevelCount(), 0);
  test::writeAll(dir + "/new.jpg", "n");
  EXPECT_TRUE(WaitFor([&] { return list.Model()->TopLevelCount() == 1; }));
  QFile::rename(dir + "/new.jpg", dir + "/renamed.jpg");
  EXPECT_TRUE(WaitFor([&] { return list.Model()->IndexOfParseName(dir + "/renamed.jpg").isValid(); }));
  EXPECT_EQ(list.Model()->TopLevelCount(), 1);
  list.SetChangeNotifierEnabled(false);
  test::writeAll(dir + "/quiet.jpg", "q");
  EXPECT_FALSE(WaitFor([&] { return list.Model()->TopLevelCount() == 2; }, 500));
}

TEST_F(ShellViews, RenameFailureIsReportedAndNothingIsReplaced) {
  test::writeAll(dir + "/a.jpg", "AAA");
  test::writeAll(dir + "/b.jpg", "BBB");
  TVirtualExplorerListview list(source);
  list.BrowseTo(dir);
  QStringList messages;
  list.OnRenameFailed = [&](const QString& m) { messages << m; };
  EXPECT_FALSE(list.Model()->setData(list.Model()->index(0, 0), "b.jpg"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("b.jpg"));
  EXPECT_EQ(test::readAll(dir + "/b.jpg"), "BBB");
  EXPECT_EQ(test::readAll(dir + "/a.jpg"), "AAA");
}

TEST_F(ShellViews, ColumnSettingsDialogMovesHidesAndResizes) {
  TVirtualExplorerListview list(source);
  list.BrowseTo(dir);
  QHeaderView* h = list.header();
  TColumnSettingsDialog dialog(h);
  ASSERT_EQ(dialog.List()->count(), kShellColumnCount);
  EXPECT_EQ(dialog.List()->item(0)->text(), "Name");
  // The names column can neither move nor hide.
  dialog.List()->setCurrentRow(0);
  dialog.MoveDown();
  EXPECT_EQ(dialog.Settings()[0].column, 0);
  dialog.List()->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(dialog.Settings()[0].visible);
  // Type (2) goes above Size (1); Size is hidden; Date Created (5) is shown 140 wide.
  dialog.List()->setCurrentRow(2);
  dialog.MoveUp();
  dialog.List()->item(2)->setCheckState(Qt::Unchecked);
  dialog.List()->setCurrentRow(5);
  dialog.List()->item(5)->setCheckState(Qt::Checked);
  dialog.findChild<QSpinBox*>("ColumnWidth")->setValue(140);
  dialog.accept();
  EXPECT_EQ(h->visualIndex(scType), 1);
  EXPECT_EQ(h->visualIndex(scSize), 2);
  EXPECT_TRUE(h->isSectionHidden(scSize));
  EXPECT_FALSE(h->isSectionHidden(scCreated));
  EXPECT_EQ(h->sectionSize(scCreated), 140);
  // Cancel changes nothing.
  TColumnSettingsDialog cancelled(h);
  cancelled.List()->setCurrentRow(1);
  cancelled.MoveDown();
  cancelled.reject();
  EXPECT_EQ(h->visualIndex(scType), 1);
}

TEST_F(ShellViews, ThumbnailsAreMadeInTheBackgroundAndPaintNeverWaits) {
  const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i) Jpeg(dir + QStringLiteral("/p%1.jpg").arg(i), 400, 300, colors[i]);
  test::writeAll(dir + "/notes.txt", "t");
  TVirtualExplorerEasyListview thumbs(source);
  thumbs.Engine()->setDiskCacheLoad(false);
  thumbs.Engine()->setDiskCacheSave(false);
  // A decoder that takes its time: painting must not wait for it.
  thumbs.Engine()->setDecoder([](const QString& path, const imaging::DecodeOptions& o) {
    QThread::msleep(150);
    return imaging::DecodeImage(path, o);
  });
  int drawn = 0;
  thumbs.OnItemThumbnailDraw = [&](QPainter&, const QRect&, const TNamespace&, const TItemTag*) { ++drawn; };
  thumbs.resize(800, 600);
  thumbs.show();
  thumbs.BrowseTo(dir);
  ASSERT_EQ(thumbs.ItemCount(), 4);
  ASSERT_TRUE(WaitFor([&] {
    thumbs.ActiveView()->viewport()->repaint();
    return drawn >= 4;
  }));
  drawn = 0;
  QElapsedTimer paint;
  paint.start();
  thumbs.ActiveView()->viewport()->repaint();
  EXPECT_LT(paint.elapsed(), 140);
  EXPECT_EQ(drawn, 4);
  EXPECT_EQ(thumbs.CachedThumbnailCount(), 0);
  EXPECT_TRUE(WaitFor([&] { return thumbs.CachedThumbnailCount() == 3; }));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(thumbs.HasThumbnail(dir + QStringLiteral("/p%1.jpg|").arg(i) +
                                                               QStringLiteral("%1x%2").arg(thumbs.ThumbBox().width()).arg(thumbs.ThumbBox().height())));
  EXPECT_EQ(thumbs.PendingThumbnailCount(), 0);
  // Rebuild makes them anew.
  thumbs.Rebuild();
  EXPECT_EQ(thumbs.CachedThumbnailCount(), 0);
  EXPECT_TRUE(WaitFor([&] { return thumbs.CachedThumbnailCount() == 3; }));
}

TEST_F(ShellViews, ThumbnailStylesCellsAndSorting) {
  test::writeAll(dir + "/b.jpg", QByteArray(300, 'b'));
  test::writeAll(dir + "/a.jpg", QByteArray(100, 'a'));
  test::writeAll(dir + "/c.jpg", QByteArray(200, 'c'));
  TVirtualExplorerEasyListview thumbs(source);
  thumbs.BrowseTo(dir);
  EXPECT_EQ(thumbs.ViewStyle(), elsThumbnail);
  EXPECT_EQ(thumbs.CellSize(ckThumbnail), QSize(156, 179));
  EXPECT_EQ(thumbs.CellSize(ckTile), QSize(272, 72));
  struct Case {
    TEasyListStyle style;
    bool report;
  };
  for (const Case& c : {Case{elsReport, true}, Case{elsReportThumb, true}, Case{elsTile, false}, Case{elsList, false},
                        Case{elsFilmStrip, false}, Case{elsIcon, false}}) {
    thumbs.SetViewStyle(c.style);
    EXPECT_EQ(thumbs.ViewStyle(), c.style);
    EXPECT_EQ(thumbs.ActiveView() == thumbs.ReportView(), c.report) << c.style;
  }
  thumbs.SetViewStyle(elsFilmStrip);
  EXPECT_FALSE(thumbs.IconView()->isWrapping());
  thumbs.SetViewStyle(elsThumbnail);
  EXPECT_TRUE(thumbs.IconView()->isWrapping());
  thumbs.SetCellSize(ckThumbnail, QSize(550, 170));
  EXPECT_EQ(thumbs.IconView()->gridSize(), QSize(550, 170));

  thumbs.SortBy(scSize, Qt::AscendingOrder);
  EXPECT_EQ(thumbs.ItemPaths(), (QStringList{dir + "/a.jpg", dir + "/c.jpg", dir + "/b.jpg"}));
  thumbs.SortBy(scSize, Qt::DescendingOrder);
  EXPECT_EQ(thumbs.ItemPaths(), (QStringList{dir + "/b.jpg", dir + "/c.jpg", dir + "/a.jpg"}));
  EXPECT_EQ(thumbs.ReportView()->header()->sortIndicatorSection(), scSize);
  // The order holds for items that arrive later.
  test::writeAll(dir + "/d.jpg", QByteArray(250, 'd'));
  thumbs.ReReadAndRefresh();
  EXPECT_EQ(thumbs.ItemPaths(), (QStringList{dir + "/b.jpg", dir + "/d.jpg", dir + "/c.jpg", dir + "/a.jpg"}));

  ASSERT_TRUE(thumbs.FocusPath(dir + "/c.jpg"));
  EXPECT_EQ(thumbs.SelectedPaths(), QStringList{dir + "/c.jpg"});
  thumbs.SelectAllItems();
  EXPECT_EQ(thumbs.SelectedCount(), 4);
  EXPECT_EQ(thumbs.SelectedPaths().first(), dir + "/b.jpg");
}

TEST_F(ShellViews, ThumbnailDrawEventGetsCachedTags) {
  Jpeg(dir + "/a.jpg", 40, 30, Qt::red);
  TVirtualExplorerEasyListview thumbs(source);
  std::atomic<int> reads{0};
  thumbs.Tags()->SetReader([&](const QString&) {
    ++reads;
    return TItemTag{4, "Work"};
  });
  int draws = 0, withTag = 0;
  thumbs.OnItemThumbnailDraw = [&](QPainter&, const QRect&, const TNamespace&, const TItemTag* tag) {
    ++draws;
    if (tag && tag->rating == 4) ++withTag;
  };
  thumbs.resize(400, 300);
  thumbs.show();
  thumbs.BrowseTo(dir);
  ASSERT_TRUE(WaitFor([&] {
    thumbs.ActiveView()->viewport()->repaint();
    return draws > 0;
  }));
  for (int i = 0; i < 10; ++i) thumbs.ActiveView()->viewport()->repaint();
  ASSERT_TRUE(thumbs.Tags()->WaitForIdle(3000));
  for (int i = 0; i < 10; ++i) thumbs.ActiveView()->viewport()->repaint();
  EXPECT_GE(draws, 20);
  EXPECT_GT(withTag, 0);
  EXPECT_EQ(reads.load(), 1);
}

TEST_F(ShellViews, ShortcutBarButtonsFileAndDrops) {
  for (const char* n : {"one", "two", "three"}) QDir(dir).mkdir(n);
  TVirtualShellToolbar bar;
  bar.resize(600, 100);
  EXPECT_FALSE(bar.AddButton(dir + "/missing"));
  for (const char* n : {"one", "two", "three"}) EXPECT_TRUE(bar.AddButton(dir + "/" + n));
  EXPECT_EQ(bar.ButtonCaptions(), (QStringList{"one", "two", "three"}));
  EXPECT_EQ(bar.toolTip(), "Drag Here");
  QString clicked;
  bar.OnButtonClick = [&](const QString& p) { clicked = p; };
  bar.ButtonWidget(1)->click();
  EXPECT_EQ(clicked, dir + "/two");
  ASSERT_TRUE(bar.SaveToFile(dir + "/bar.cfg"));
  TVirtualShellToolbar other;
  int created = 0;
  other.OnCreateButtons = [&] { ++created; };
  ASSERT_TRUE(other.LoadFromFile(dir + "/bar.cfg"));
  EXPECT_EQ(other.ButtonCaptions(), bar.ButtonCaptions());
  EXPECT_EQ(created, 1);
  test::writeAll(dir + "/bad.cfg", "not a bar");
  EXPECT_FALSE(other.LoadFromFile(dir + "/bad.cfg"));
  EXPECT_EQ(other.ButtonCount(), 3);
  // Rows of buttons set the height while the automatic size is on.
  for (int i = 0; i < 10; ++i) bar.AddButton(dir + "/one");
  EXPECT_EQ(bar.height(), bar.ContentHeight());
  EXPECT_GT(bar.height(), TVirtualShellToolbar::kRowHeight);
  bar.SetAutoSize(false);
  bar.SetBarHeight(28);
  EXPECT_EQ(bar.height(), 28);
  EXPECT_TRUE(bar.RemoveButton(0));
  EXPECT_FALSE(bar.RemoveButton(99));
}

TEST_F(ShellViews, PathBoxCompletesAndDropsDownATreeWithoutTheRecycleBin) {
  QDir(dir).mkdir("Pictures");
  QDir(dir).mkdir("Pipes");
  test::writeAll(dir + "/pix.jpg", "p");
  TVirtualExplorerCombobox combo(source);
  combo.OnEnumFolder = [](const TNamespace& item, bool& allow) {
    if (item.IsRecycleBin() || item.IsControlPanel()) allow = false;
  };
  combo.SetPath(TNamespace::FromPath(dir));
  EXPECT_EQ(combo.currentText(), dir);
  EXPECT_EQ(combo.Completions(dir + "/pi"), (QStringList{dir + "/Pictures", dir + "/Pipes", dir + "/pix.jpg"}));
  EXPECT_EQ(combo.Completions(dir + "/Pic"), (QStringList{dir + "/Pictures"}));
  EXPECT_TRUE(combo.Completions("Comp").contains("Computer"));
  EXPECT_FALSE(combo.Completions("Rec").contains("Recycle Bin"));
  QSignalSpy chosen(&combo, &TVirtualExplorerCombobox::PathChosen);
  combo.lineEdit()->setText(dir + "/Pictures/");
  QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toString(), dir + "/Pictures");
  combo.lineEdit()->setText(dir + "/nothing-here");
  QApplication::processEvents();
  QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(chosen.count(), 1);

  combo.show();
  combo.showPopup();
  ASSERT_NE(combo.DropDownTree(), nullptr);
  const QModelIndex desktop = combo.DropDownModel()->index(0, 0);
  QStringList names;
  for (int r = 0; r < combo.DropDownModel()->rowCount(desktop); ++r)
    names << combo.DropDownModel()->NamespaceAt(combo.DropDownModel()->index(r, 0, desktop)).NameInFolder();
  EXPECT_TRUE(names.contains("Computer"));
  EXPECT_FALSE(names.contains("Recycle Bin"));
  EXPECT_FALSE(names.contains("Control Panel"));
  EXPECT_EQ(combo.DropDownTree()->currentIndex().data(TShellItemModel::ParseNameRole).toString(), dir);
  combo.hidePopup();
}

TEST_F(ShellViews, HistoryMenuListsPathsInTheOrderGiven) {
  TShellHistory h;
  for (const char* p : {"/a", "/b", "/c"}) h.Add(TNamespace::FileSystemItem(p, true));
  QMenu menu;
  int chosen = -1;
  FillHistoryMenu(&menu, h, h.BackIndexes(), [&](int i) { chosen = i; });
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[0]->text(), "/b");
  EXPECT_EQ(menu.actions()[1]->text(), "/a");
  menu.actions()[1]->trigger();
  EXPECT_EQ(chosen, 0);
}

}  // namespace

namespace {


QString TrashFiles() { return QDir::homePath() + "/.local/share/Trash/files"; }

// A double click as the user makes it: a click, then the second press.
void DoubleClick(QWidget* viewport, QPoint at) {
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

}  // namespace

// The Enter that ends an in-place rename belongs to the editor: the view's key event and its own
// Enter (open, execute) never see it, while an Enter on the view itself still does.
TEST_F(ShellViews, EnterThatEndsARenameStaysInTheEditor) {
  for (const bool thumbnails : {false, true}) {
    SCOPED_TRACE(thumbnails ? "thumbnail list" : "file list");
    const QString folder = dir + (thumbnails ? "/thumbs" : "/list");
    QDir().mkpath(folder);
    Jpeg(folder + "/a.jpg", 40, 30, Qt::red);
    QList<int> keys;
    std::unique_ptr<QWidget> owner;
    QAbstractItemView* view = nullptr;
    TShellItemModel* model = nullptr;
    if (thumbnails) {
      auto* t = new TVirtualExplorerEasyListview(source);
      t->OnKeyAction = [&](int& code, Qt::KeyboardModifiers, bool&) { keys << code; };
      t->BrowseTo(folder + "/a.jpg");
      owner.reset(t);
      view = t->ActiveView();
      model = t->Model();
    } else {
      auto* l = new TVirtualExplorerListview(source);
      l->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) { keys << key; };
      l->BrowseTo(folder + "/a.jpg");
      owner.reset(l);
      view = l;
      model = l->Model();
    }
    owner->resize(600, 400);
    owner->show();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(keys, QList<int>{Qt::Key_Return});  // the view's own Enter is heard
    keys.clear();
    view->edit(model->IndexOfParseName(folder + "/a.jpg"));
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("b.jpg");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(folder + "/b.jpg"); }));
    EXPECT_FALSE(QFile::exists(folder + "/a.jpg"));
    EXPECT_TRUE(keys.isEmpty()) << keys.size() << " key(s) reached the view";
  }
}

// A double click on a thumbnail that is not a folder is reported for the window's opener; a
// folder is executed as before.
TEST_F(ShellViews, ThumbnailDoubleClickReportsFilesAndExecutesFolders) {
  QDir(dir).mkpath("pics/sub");
  Jpeg(dir + "/pics/a.jpg", 40, 30, Qt::red);
  TVirtualExplorerEasyListview thumbs(source);
  thumbs.resize(800, 600);
  thumbs.show();
  ASSERT_TRUE(thumbs.BrowseTo(dir + "/pics"));
  QSignalSpy opened(&thumbs, &TVirtualExplorerEasyListview::ItemDblClick);
  QSignalSpy executed(&thumbs, &TVirtualExplorerEasyListview::FolderExecuted);
  auto centre = [&](const QString& path) {
    const QModelIndex i = thumbs.Model()->IndexOfParseName(path);
    EXPECT_TRUE(WaitFor([&] { return thumbs.ActiveView()->visualRect(i).isValid(); }));
    return thumbs.ActiveView()->visualRect(i).center();
  };
  DoubleClick(thumbs.ActiveView()->viewport(), centre(dir + "/pics/a.jpg"));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<TNamespace>().ParseName(), dir + "/pics/a.jpg");
  EXPECT_EQ(executed.size(), 0);
  DoubleClick(thumbs.ActiveView()->viewport(), centre(dir + "/pics/sub"));
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(executed.size(), 1);
  EXPECT_EQ(thumbs.RootNamespace().ParseName(), dir + "/pics/sub");
}

// Delete and Shift+Delete in a view run its own delete with the Shift state, even where the
// window holds a plain Delete shortcut: files go to the trash without a question, Shift asks and
// deletes for good, a folder (the tree's included) asks first, naming it.
TEST_F(ShellViews, DeleteKeysRunTheViewsDeleteWithTheShiftState) {
  enum Kind { kList, kThumbs, kTree };
  struct Case {
    Kind kind;
    const char* item;  // below dir/del
    Qt::KeyboardModifiers modifiers;
    const char* answers;
    const char* question;  // part of the box's text, or nullptr: no box
    bool gone, trashed;
  };
  const Case cases[] = {
      {kList, "a.jpg", Qt::NoModifier, "", nullptr, true, true},
      {kList, "a.jpg", Qt::ShiftModifier, "No", "permanently delete \"a.jpg\"", false, false},
      {kList, "a.jpg", Qt::ShiftModifier, "Yes", "permanently delete \"a.jpg\"", true, false},
      {kList, "sub", Qt::NoModifier, "No", "move the folder \"sub\"", false, false},
      {kThumbs, "a.jpg", Qt::NoModifier, "", nullptr, true, true},
      {kThumbs, "a.jpg", Qt::ShiftModifier, "Yes", "permanently delete \"a.jpg\"", true, false},
      {kThumbs, "sub", Qt::ShiftModifier, "Yes", "permanently delete the folder \"sub\"", true, false},
      {kTree, "sub", Qt::NoModifier, "No", "move the folder \"sub\"", false, false},
      {kTree, "sub", Qt::NoModifier, "Yes", "move the folder \"sub\"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(int(c.kind)).arg(c.item).arg(int(c.modifiers)).arg(c.answers).toStdString());
    const QString folder = dir + "/del";
    QDir(folder).removeRecursively();
    QDir(QDir::cleanPath(TrashFiles() + "/..")).removeRecursively();
    QDir().mkpath(folder + "/sub");
    test::writeAll(folder + "/sub/inside.txt", "i");
    test::writeAll(folder + "/a.jpg", "a");
    const QString target = folder + "/" + c.item;
    // A window whose Delete command would take the key from a view that did not claim it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    int windowDeletes = 0;
    auto* command = new QAction(&window);
    command->setShortcut(QKeySequence(Qt::Key_Delete));
    QObject::connect(command, &QAction::triggered, [&] { ++windowDeletes; });
    window.addAction(command);
    QWidget* view = nullptr;
    if (c.kind == kList) {
      auto* l = new TVirtualExplorerListview(source);
      ASSERT_TRUE(l->BrowseTo(folder));
      ASSERT_TRUE(l->SelectPath(target));
      view = l;
      layout->addWidget(l);
    } else if (c.kind == kThumbs) {
      auto* t = new TVirtualExplorerEasyListview(source);
      ASSERT_TRUE(t->BrowseTo(folder));
      ASSERT_TRUE(t->FocusPath(target));
      layout->addWidget(t);
      view = t->ActiveView();
    } else {
      auto* t = new TVirtualExplorerTreeview(source);
      ASSERT_TRUE(t->BrowseTo(target));
      view = t;
      layout->addWidget(t);
    }
    window.resize(600, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    {
      const test::ScopedMessages messages(dir, c.answers);
      QTest::keyClick(view, Qt::Key_Delete, c.modifiers);
      const QStringList lines = messages.Lines();
      if (c.question) {
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.question))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].startsWith("Warning\tYes,No\t")) << lines[0].toStdString();
      } else {
        EXPECT_TRUE(lines.isEmpty()) << lines.join(" | ").toStdString();
      }
    }
    EXPECT_EQ(windowDeletes, 0);
    EXPECT_EQ(!QFileInfo::exists(target), c.gone);
    EXPECT_EQ(QFileInfo::exists(TrashFiles() + "/" + c.item), c.trashed) << QDir(TrashFiles()).entryList().join(",").toStdString();
  }
}

// Mount points are never deleted from a view, whatever is answered.
TEST_F(ShellViews, MountPointsAreNotDeleted) {
  const QString mount = dir + "/mnt";
  QDir().mkpath(mount);
  test::writeAll(mount + "/keep.txt", "k");
  auto* fake = new TFakeNamespaceSource;
  fake->SetHome(dir + "/home");
  fake->SetComputerItems({TNamespace::FileSystemItem(mount, true, "Disk")});
  QDir().mkpath(dir + "/home");
  std::shared_ptr<const TNamespaceSource> withMount(fake);
  TVirtualExplorerTreeview tree(withMount);
  ASSERT_TRUE(tree.BrowseTo(mount));
  const test::ScopedMessages messages(dir, "Yes,Yes");
  EXPECT_FALSE(tree.DeleteSelected(false));
  EXPECT_FALSE(tree.DeleteSelected(true));
  EXPECT_TRUE(messages.Lines().isEmpty());
  EXPECT_TRUE(QFile::exists(mount + "/keep.txt"));
}

// The tree is the whole file system, each folder read when it is first expanded, and it selects
// and reveals the folder a linked list moves to by itself.
TEST_F(ShellViews, TreeExpandsOnDemandAndFollowsTheList) {
  QDir(dir).mkpath("a/b/c");
  QDir(dir).mkpath("other");
  TVirtualExplorerTreeview tree(source);
  TVirtualExplorerListview list(source);
  TShellLinks links(&tree);
  links.SetList(&list);
  tree.resize(400, 600);
  tree.show();
  TShellItemModel* m = tree.Model();

  // Below the home folder, as deep as asked: every folder above it is expanded.
  ASSERT_TRUE(tree.BrowseTo(dir + "/a/b/c"));
  EXPECT_EQ(tree.SelectedFolder().ParseName(), dir + "/a/b/c");
  for (const QString& above : {dir, dir + "/a", dir + "/a/b"})
    EXPECT_TRUE(tree.isExpanded(m->IndexOfParseName(above))) << above.toStdString();

  // Below Computer: the file system's root expands, and a folder below it is read only when it is.
  const QModelIndex computer = m->IndexOfParseName("::Computer");
  ASSERT_TRUE(computer.isValid());
  tree.expand(computer);
  const QModelIndex root = m->IndexOfParseName("/");
  ASSERT_TRUE(root.isValid());
  EXPECT_TRUE(m->hasChildren(root));
  tree.expand(root);
  EXPECT_TRUE(tree.isExpanded(root));
  const QModelIndex usr = m->IndexOfParseName("/usr");
  ASSERT_TRUE(usr.isValid());
  EXPECT_FALSE(m->FolderRead(usr));
  EXPECT_TRUE(m->hasChildren(usr));
  tree.expand(usr);
  EXPECT_TRUE(m->FolderRead(usr));
  EXPECT_TRUE(m->IndexOfParseName("/usr/lib").isValid());
  EXPECT_FALSE(m->FolderRead(m->IndexOfParseName("/usr/lib")));

  // The list goes elsewhere on its own (up, to another folder): the tree follows.
  ASSERT_TRUE(list.BrowseTo(dir + "/other"));
  EXPECT_EQ(tree.SelectedFolder().ParseName(), dir + "/other");
  ASSERT_TRUE(list.BrowseTo(dir + "/a/b/c"));
  ASSERT_TRUE(list.BrowseUp());
  EXPECT_EQ(tree.SelectedFolder().ParseName(), dir + "/a/b");
  EXPECT_TRUE(tree.isExpanded(m->IndexOfParseName(dir + "/a")));
}

// The file list's columns are wide enough for their texts in the view's font, at any size.
TEST_F(ShellViews, ListColumnsFitTheirTextsInTheFont) {
  test::writeAll(dir + "/a-file-with-a-name.jpg", QByteArray(123456, 'x'));
  for (const int points : {9, 16, 24}) {
    SCOPED_TRACE(points);
    TVirtualExplorerListview list(source);
    QFont font = list.font();
    font.setPointSize(points);
    list.setFont(font);
    ASSERT_TRUE(list.BrowseTo(dir));
    list.resize(3000, 400);
    list.show();
    const QFontMetrics fm(list.font());
    const QModelIndex file = list.Model()->IndexOfParseName(dir + "/a-file-with-a-name.jpg");
    for (int c : {int(scSize), int(scModified), int(scCreated)}) {
      const QString text = list.Model()->data(file.siblingAtColumn(c)).toString();
      ASSERT_FALSE(text.isEmpty());
      list.header()->setSectionHidden(c, false);
      EXPECT_GT(list.header()->sectionSize(c), fm.horizontalAdvance(text) + 6) << ShellColumnCaption(c).toStdString();
      EXPECT_GE(list.header()->sectionSize(c), list.header()->fontMetrics().horizontalAdvance(ShellColumnCaption(c)));
    }
    // And as painted: the date is not cut.
    const QRect cell = list.visualRect(file.siblingAtColumn(scModified));
    EXPECT_EQ(fm.elidedText(list.Model()->data(file.siblingAtColumn(scModified)).toString(), Qt::ElideRight, cell.width() - 8),
              list.Model()->data(file.siblingAtColumn(scModified)).toString());
  }
}

// A selected thumbnail shows as selected whether the view has the focus or not, in every style:
// its cell is filled with a selection colour and its caption stands out from that fill.
TEST_F(ShellViews, SelectedThumbnailIsVisibleFocusedOrNotInEveryStyle) {
  test::writeAll(dir + "/notes.txt", "t");  // no thumbnail: the cell is the fill, the icon and the caption
  for (int style = 0; style < StyleNames().size(); ++style) {
    SCOPED_TRACE(StyleNames()[style].toStdString());
    ASSERT_TRUE(SetStyle(style));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* thumbs = new TVirtualExplorerEasyListview(source);
    layout->addWidget(other);
    layout->addWidget(thumbs);
    window.resize(700, 500);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(thumbs->BrowseTo(dir + "/notes.txt"));
    for (const bool focused : {true, false}) {
      SCOPED_TRACE(focused ? "focused" : "unfocused");
      if (focused)
        thumbs->ActiveView()->setFocus();
      else
        other->setFocus();
      QApplication::processEvents();
      const QModelIndex item = thumbs->Model()->IndexOfParseName(dir + "/notes.txt");
      const QRect cell = thumbs->ActiveView()->visualRect(item);
      const QImage shot = thumbs->ActiveView()->viewport()->grab().toImage();
      const QPalette p = thumbs->ActiveView()->palette();
      const QColor base = p.color(QPalette::Base);
      // The fill: the colour most of the cell's pixels have, which must not be the view's own.
      QHash<QRgb, int> counts;
      for (int y = cell.top() + 3; y < cell.bottom() - 3; ++y)
        for (int x = cell.left() + 3; x < cell.right() - 3; ++x) ++counts[shot.pixel(x, y)];
      QRgb fill = 0;
      int most = 0;
      for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), fill = it.key();
      const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
      };
      EXPECT_GT(distance(QColor(fill), base), 60) << QColor(fill).name().toStdString() << " on " << base.name().toStdString();
      // The caption, in the cell's lowest text line, has pixels far from the fill.
      const int textH = thumbs->ActiveView()->fontMetrics().height() + 2;
      int strong = 0;
      for (int y = cell.bottom() - 4 - textH; y < cell.bottom() - 4; ++y)
        for (int x = cell.left() + 4; x < cell.right() - 4; ++x)
          if (distance(shot.pixelColor(x, y), QColor(fill)) > 200) ++strong;
      EXPECT_GT(strong, 20);
      // Kept for a look when a folder for screenshots is named.
      const QString shots = qEnvironmentVariable("KORVANA_E2E_SHOTS");
      if (!shots.isEmpty())
        shot.save(QStringLiteral("%1/selected-thumb-%2-%3.png").arg(shots).arg(style).arg(focused ? "focused" : "unfocused"));
    }
  }
  SetStyle(0);
}
