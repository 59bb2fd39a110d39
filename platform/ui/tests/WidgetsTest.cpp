// The by-name operations on a window's components.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/Widgets.h"

namespace korvana {
namespace {

struct Window {
  QMainWindow window;
  QToolBar* bar = Named(new QToolBar(&window), "Bar");
  QAction* action = NewAction(&window, "Cmd1", "Command");
  QToolButton* button = AddToolButton(bar, "Cmd1", "Cmd", "The command");
  QMenu* menu = Named(new QMenu("Menu", &window), "Menu1");
  Window() {
    window.addToolBar(bar);
    action->setCheckable(true);
    button->setCheckable(true);
  }
};

TEST(Widgets, FactoriesNameTheirComponents) {
  Window w;
  EXPECT_EQ(w.action->objectName(), "Cmd1");
  EXPECT_EQ(w.action->text(), "Command");
  EXPECT_EQ(w.button->text(), "Cmd");
  EXPECT_EQ(w.button->toolTip(), "The command");
  EXPECT_EQ(w.button->toolButtonStyle(), Qt::ToolButtonTextOnly);
  EXPECT_TRUE(w.bar->actions().size() == 1 && w.bar->widgetForAction(w.bar->actions()[0]) == w.button);
}

TEST(Widgets, ByNameReachesEveryComponentOfTheName) {
  Window w;
  w.window.show();
  SetEnabledByName(&w.window, "Cmd1", false);
  EXPECT_FALSE(w.action->isEnabled());
  EXPECT_FALSE(w.button->isEnabled());
  EXPECT_FALSE(EnabledByName(&w.window, "Cmd1"));
  SetEnabledByName(&w.window, "Menu1", false);
  EXPECT_FALSE(w.menu->menuAction()->isEnabled());
  EXPECT_FALSE(EnabledByName(&w.window, "Menu1"));
  EXPECT_FALSE(EnabledByName(&w.window, "Missing"));

  SetCheckedByName(&w.window, "Cmd1", true);
  EXPECT_TRUE(w.action->isChecked());
  EXPECT_TRUE(w.button->isChecked());
  SetTextByName(&w.window, "Cmd1", "Other");
  EXPECT_EQ(w.action->text(), "Other");
  EXPECT_EQ(w.button->text(), "Other");

  // A tool bar's widget is hidden through the bar's action; a menu through its menu action.
  SetVisibleByName(&w.window, "Cmd1", false);
  EXPECT_FALSE(w.action->isVisible());
  EXPECT_FALSE(w.bar->actions()[0]->isVisible());
  SetVisibleByName(&w.window, "Menu1", false);
  EXPECT_FALSE(w.menu->menuAction()->isVisible());
  SetVisibleByName(&w.window, "Cmd1", true);
  EXPECT_TRUE(w.bar->actions()[0]->isVisible());
}

TEST(Widgets, CommandTablesMakeActionsInTableOrder) {
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu("&File");
  QAction* exit = nullptr;
  QAction* expanded = nullptr;
  QAction* key = nullptr;
  int exits = 0;
  bool allowed = false;
  std::vector<TCommandRow> rows{
      Command(&exit, "Exit1", "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4), file, [&] { ++exits; }),
      Command(&expanded, "ExpandedView1", "Expanded View", {}, file, nullptr, true),
      Command(&key, "ModeSwitch1", "Mode Switch", QKeySequence(Qt::Key_F12), &window, nullptr),
  };
  rows[1].enabled = [&] { return allowed; };
  AddCommands(&window, rows);
  ASSERT_TRUE(exit && expanded && key);
  EXPECT_EQ(file->actions(), QList<QAction*>({exit, expanded}));
  EXPECT_TRUE(window.actions().contains(key));
  EXPECT_EQ(exit->objectName(), "Exit1");
  EXPECT_EQ(exit->text(), "E&xit");
  EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
  EXPECT_TRUE(expanded->isCheckable());
  EXPECT_FALSE(exit->isCheckable());
  exit->trigger();
  EXPECT_EQ(exits, 1);
  ApplyEnablingRules(rows);
  EXPECT_FALSE(expanded->isEnabled());
  EXPECT_TRUE(exit->isEnabled());  // no rule
  allowed = true;
  ApplyEnablingRules(rows);
  EXPECT_TRUE(expanded->isEnabled());
}

TEST(Widgets, InsertedCommandsGoBeforeTheGivenItemAndButtonsJoinTheirBar) {
  QMainWindow window;
  QMenu* tools = window.menuBar()->addMenu("&Tools");
  QAction* options = tools->addAction("&Options");
  QAction* editor = nullptr;
  QAction* search = nullptr;
  InsertCommands(&window, {Command(&editor, "Editor1", "Editor", {}, tools, nullptr),
                           Command(&search, "FileSearch1", "Search", {}, tools, nullptr)},
                 options);
  ASSERT_TRUE(editor && search);
  EXPECT_EQ(tools->actions(), QList<QAction*>({editor, search, options}));

  auto* bar = new QToolBar(&window);
  QToolButton* first = nullptr;
  QToolButton* second = nullptr;
  int clicks = 0;
  AddToolButtons(&window, bar,
                 {{&first, "EditorButton1", "Edit&or", "Editor", [&] { ++clicks; }},
                  {&second, "FileSearch2", "Sear&ch", "Search", nullptr}});
  ASSERT_TRUE(first && second);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->widgetForAction(bar->actions()[0]), first);
  EXPECT_EQ(bar->widgetForAction(bar->actions()[1]), second);
  EXPECT_EQ(first->objectName(), "EditorButton1");
  EXPECT_EQ(first->text(), "Edit&or");
  EXPECT_EQ(first->toolTip(), "Editor");
  first->click();
  second->click();
  EXPECT_EQ(clicks, 1);
}

TEST(Widgets, EnsureSubmenuMakesTheSubmenuOnceAndPlacesIt) {
  QMainWindow window;
  QMenu* image = window.menuBar()->addMenu("&Image");
  QAction* first = image->addAction("First");
  QAction* last = image->addAction("Last");
  QMenu* a = EnsureSubmenu(image, "Adjustments1", "Adjustments", first);
  EXPECT_EQ(a->title(), "Adjustments");
  EXPECT_EQ(a->objectName(), "Adjustments1");
  EXPECT_EQ(a->menuAction()->objectName(), "Adjustments1");
  // A second block asking for it gets the same submenu, wherever it would have put it.
  EXPECT_EQ(EnsureSubmenu(image, "Adjustments1", "Other caption", last), a);
  QMenu* e = EnsureSubmenu(image, "Effects1", "Effects", last);
  EXPECT_EQ(image->actions(), (QList<QAction*>{a->menuAction(), first, e->menuAction(), last}));
  QMenu* tail = EnsureSubmenu(image, "Tail1", "Tail");
  EXPECT_EQ(tail->menuAction(), image->actions().last());
}

}  // namespace
}  // namespace korvana
