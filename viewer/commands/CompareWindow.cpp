#include "viewer/commands/CompareWindow.h"

#include <QApplication>
#include <QListWidget>
#include <QVBoxLayout>

namespace korvana::viewer {

TFavoritesWindow::TFavoritesWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FavoritesForm1"));
  setWindowTitle(QStringLiteral("Favorites"));
  auto* layout = new QVBoxLayout(this);
  JvListBox1 = new QListWidget(this);
  JvListBox1->setObjectName(QStringLiteral("JvListBox1"));
  JvListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(JvListBox1);
  resize(600, 400);
}

void TFavoritesWindow::CloseOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TFavoritesWindow*>(w); f && f->isVisible()) f->reject();
}

}  // namespace korvana::viewer
