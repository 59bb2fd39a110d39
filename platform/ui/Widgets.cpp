#include "platform/ui/Widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

namespace korvana {

QAction* NewAction(QObject* parent, const QString& name, const QString& caption) {
  return Named(new QAction(caption, parent), name);
}

QMenu* EnsureSubmenu(QMenu* parent, const QString& name, const QString& caption, QAction* before) {
  for (QAction* a : parent->actions())
    if (a->menu() && a->menu()->objectName() == name) return a->menu();
  auto* menu = Named(new QMenu(caption, parent), name);
  menu->menuAction()->setObjectName(name);
  parent->insertMenu(before, menu);
  return menu;
}

QToolButton* NewToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(caption);
  button->setToolTip(hint);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

QToolButton* AddToolButton(QToolBar* bar, const QString& name, const QString& caption, const QString& hint) {
  QToolButton* button = NewToolButton(bar, name, caption, hint);
  bar->addWidget(button);
  return button;
}

void AddCommands(QObject* owner, const std::vector<TCommandRow>& rows) { InsertCommands(owner, rows, nullptr); }

void InsertCommands(QObject* owner, const std::vector<TCommandRow>& rows, QAction* before) {
  for (const TCommandRow& row : rows) {
    QAction* action = NewAction(owner, QString::fromLatin1(row.name), QString::fromUtf8(row.caption));
    action->setShortcut(row.shortcut);
    action->setCheckable(row.checkable);
    if (row.handler) QObject::connect(action, &QAction::triggered, owner, [handler = row.handler] { handler(); });
    if (row.addTo) row.addTo->insertAction(before, action);
    if (row.field) *row.field = action;
  }
}

void AddToolButtons(QObject* owner, QToolBar* bar, const std::vector<TToolButtonRow>& rows) {
  for (const TToolButtonRow& row : rows) {
    QToolButton* button =
        AddToolButton(bar, QString::fromLatin1(row.name), QString::fromUtf8(row.caption), QString::fromUtf8(row.hint));
    if (row.handler) QObject::connect(button, &QToolButton::clicked, owner, [handler = row.handler] { handler(); });
    if (row.field) *row.field = button;
  }
}

void ApplyEnablingRules(const std::vector<TCommandRow>& rows) {
  for (const TCommandRow& row : rows)
    if (row.enabled && row.field && *row.field) (*row.field)->setEnabled(row.enabled());
}

void SetEnabledByName(QObject* root, const QString& name, bool enabled) {
  for (QAction* a : root->findChildren<QAction*>(name)) a->setEnabled(enabled);
  for (QWidget* w : root->findChildren<QWidget*>(name)) {
    w->setEnabled(enabled);
    if (auto* menu = qobject_cast<QMenu*>(w)) menu->menuAction()->setEnabled(enabled);
  }
}

void SetVisibleByName(QObject* root, const QString& name, bool visible) {
  for (QAction* action : root->findChildren<QAction*>(name)) action->setVisible(visible);
  for (QMenu* menu : root->findChildren<QMenu*>(name)) menu->menuAction()->setVisible(visible);
  for (QWidget* widget : root->findChildren<QWidget*>(name)) {
    if (qobject_cast<QMenu*>(widget)) continue;
    QAction* barAction = nullptr;
    if (auto* bar = qobject_cast<QToolBar*>(widget->parentWidget())) {
      for (QAction* action : bar->actions())
        if (bar->widgetForAction(action) == widget) barAction = action;
    }
    if (barAction)
      barAction->setVisible(visible);
    else
      widget->setVisible(visible);
  }
}

void SetCheckedByName(QObject* root, const QString& name, bool checked) {
  for (QAction* a : root->findChildren<QAction*>(name))
    if (a->isCheckable()) a->setChecked(checked);
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>(name))
    if (b->isCheckable()) b->setChecked(checked);
}

void SetTextByName(QObject* root, const QString& name, const QString& text) {
  for (QAction* a : root->findChildren<QAction*>(name)) a->setText(text);
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>(name)) b->setText(text);
}

bool EnabledByName(const QObject* root, const QString& name) {
  if (const QAction* a = root->findChild<QAction*>(name)) return a->isEnabled();
  if (const auto* menu = root->findChild<QMenu*>(name)) return menu->menuAction()->isEnabled();
  if (const QWidget* w = root->findChild<QWidget*>(name)) return w->isEnabled();
  return false;
}

TDialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout, const QString& okCaption,
                                std::function<void()> onOk) {
  TDialogButtons b;
  b.ok = Named(new QPushButton(okCaption, dialog), "OkButton");
  b.ok->setDefault(true);
  b.cancel = Named(new QPushButton(QStringLiteral("Cancel"), dialog), "CancelButton");
  QObject::connect(b.ok, &QPushButton::clicked, dialog, [dialog, onOk = std::move(onOk)] {
    if (onOk) onOk();
    dialog->accept();
  });
  QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(b.ok);
  row->addWidget(b.cancel);
  layout->addLayout(row);
  return b;
}

void AddHelpKey(QDialog* dialog, const std::function<void()>* help) {
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
  QObject::connect(f1, &QShortcut::activated, dialog, [help] {
    if (*help) (*help)();
  });
}

std::function<std::optional<QColor>(QWidget*, const QColor&)>& ColorChooser() {
  static std::function<std::optional<QColor>(QWidget*, const QColor&)> chooser =
      [](QWidget* parent, const QColor& start) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(start, parent);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  return chooser;
}

}  // namespace korvana
