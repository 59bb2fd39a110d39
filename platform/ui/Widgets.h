#pragma once
// Small helpers the windows build their components with, and the by-name operations on a window's
// components (a command may be an action, a menu and a tool button sharing one object name).
// GUI thread only.
#include <QColor>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QBoxLayout;
class QDialog;
class QMenu;
class QObject;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

namespace korvana {

// Gives the object its name and hands it back (for building components in one expression).
template <typename T>
T* Named(T* object, const QString& name) {
  object->setObjectName(name);
  return object;
}
template <typename T>
T* Named(T* object, const char* name) {
  return Named(object, QString::fromLatin1(name));
}

// An action with its name and caption, owned by parent.
QAction* NewAction(QObject* parent, const QString& name, const QString& caption);

// A text-only tool button with its name, caption and hint; added to the bar when bar is given.
QToolButton* NewToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint);
QToolButton* AddToolButton(QToolBar* bar, const QString& name, const QString& caption, const QString& hint);

// One command of a window's table: where its action is kept, its name, caption and shortcut, where it
// is added (a menu, or the window itself for a key without a menu item), its handler and whether it
// is checkable. An enabling rule, when given, is applied by ApplyEnablingRules.
struct TCommandRow {
  QAction** field = nullptr;
  const char* name = "";
  const char* caption = "";
  QKeySequence shortcut;
  QWidget* addTo = nullptr;
  std::function<void()> handler;
  bool checkable = false;
  std::function<bool()> enabled;
};

// A row without an enabling rule.
inline TCommandRow Command(QAction** field, const char* name, const char* caption, const QKeySequence& shortcut,
                           QWidget* addTo, std::function<void()> handler, bool checkable = false) {
  TCommandRow row;
  row.field = field;
  row.name = name;
  row.caption = caption;
  row.shortcut = shortcut;
  row.addTo = addTo;
  row.handler = std::move(handler);
  row.checkable = checkable;
  return row;
}

// Makes the table's actions (owned by owner) in table order.
void AddCommands(QObject* owner, const std::vector<TCommandRow>& rows);
// The same, with each action a row adds to its menu placed before `before` (null: at the end).
void InsertCommands(QObject* owner, const std::vector<TCommandRow>& rows, QAction* before);

// One text-only tool button of a bar's table: where it is kept, its name, caption, hint and handler.
struct TToolButtonRow {
  QToolButton** field = nullptr;
  const char* name = "";
  const char* caption = "";
  const char* hint = "";
  std::function<void()> handler;
};
// Adds the table's buttons to the bar in table order; each click runs its handler (context: owner).
void AddToolButtons(QObject* owner, QToolBar* bar, const std::vector<TToolButtonRow>& rows);
// Sets each row's action enabled by its rule (rows without a rule are left as they are).
void ApplyEnablingRules(const std::vector<TCommandRow>& rows);

// Every action, menu and widget of that name below root. A menu is enabled and shown through its
// menu action as well; a widget on a tool bar is shown and hidden through the bar's action for it.
void SetEnabledByName(QObject* root, const QString& name, bool enabled);
void SetVisibleByName(QObject* root, const QString& name, bool visible);
// Checks the checkable actions and buttons of that name.
void SetCheckedByName(QObject* root, const QString& name, bool checked);
// Sets the caption of the actions and buttons of that name.
void SetTextByName(QObject* root, const QString& name, const QString& text);
// Whether the first action (else menu, else widget) of that name is enabled; false when none is.
bool EnabledByName(const QObject* root, const QString& name);

// The submenu of `parent` named `name` (its menu action is named alike); made with `caption` and placed
// before `before` (null: at the end) when the menu has none yet, so that several command blocks can
// add their items to the same submenu.
QMenu* EnsureSubmenu(QMenu* parent, const QString& name, const QString& caption, QAction* before = nullptr);

// A dialog's OK and Cancel buttons in a row at the right, added to layout: OK is the default button
// and accepts (after onOk, when given), Cancel rejects. Named "OkButton" and "CancelButton".
struct TDialogButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};
TDialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout, const QString& okCaption,
                                std::function<void()> onOk = {});
// F1 in the dialog runs *help when it is set (help must outlive the dialog).
void AddHelpKey(QDialog* dialog, const std::function<void()>* help);

// The colour dialog (start colour given): the chosen colour, nullopt on Cancel. Tests answer it
// without a window.
std::function<std::optional<QColor>(QWidget*, const QColor&)>& ColorChooser();

}  // namespace korvana
