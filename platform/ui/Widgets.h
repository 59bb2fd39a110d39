#pragma once
// Small helpers the windows build their components with, and the by-name operations on a window's
// components (a command may be an action, a menu and a tool button sharing one object name).
// GUI thread only.
#include <QString>

class QAction;
class QObject;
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

}  // namespace korvana
