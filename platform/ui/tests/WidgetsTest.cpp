// The by-name operations on a window's components.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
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

}  // namespace
}  // namespace korvana
