#include "slide_show/jumpto/JumpToForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "slide_show/core/JumpList.h"

namespace korvana::carovex {

TJumpToForm::TJumpToForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("JumpToForm"));
  setWindowTitle(QStringLiteral("Jump To Specific Image"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("  Search:"), this));
  SearchEdit1 = new QLineEdit(this);
  SearchEdit1->setObjectName(QStringLiteral("SearchEdit1"));
  SearchEdit1->installEventFilter(this);
  connect(SearchEdit1, &QLineEdit::textChanged, this, &TJumpToForm::SearchEdit1Change);
  top->addWidget(SearchEdit1, 1);
  GoButton = new QPushButton(QStringLiteral("&Go"), this);
  GoButton->setObjectName(QStringLiteral("GoButton"));
  GoButton->setAutoDefault(false);
  connect(GoButton, &QPushButton::clicked, this, &TJumpToForm::GoButtonClick);
  top->addWidget(GoButton);
  root->addLayout(top);
  PicturesListBox = new QListWidget(this);
  PicturesListBox->setObjectName(QStringLiteral("PicturesListBox"));
  PicturesListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  PicturesListBox->setUniformItemSizes(true);
  PicturesListBox->installEventFilter(this);
  connect(PicturesListBox, &QListWidget::itemDoubleClicked, this, &TJumpToForm::GoButtonClick);
  root->addWidget(PicturesListBox, 1);
  resize(700, 450);
}

void TJumpToForm::Fill(const QStringList& entries, int selectRow) {
  entries_ = entries;
  {
    const QSignalBlocker block(SearchEdit1);
    SearchEdit1->clear();
  }
  PicturesListBox->clear();
  PicturesListBox->addItems(entries);
  if (selectRow >= 0 && selectRow < PicturesListBox->count()) PicturesListBox->setCurrentRow(selectRow);
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  SearchEdit1->setFocus();
}

int TJumpToForm::SelectedRow() const {
  const QList<QListWidgetItem*> sel = PicturesListBox->selectedItems();
  return sel.isEmpty() ? -1 : PicturesListBox->row(sel.first());
}

void TJumpToForm::SelectToTop(int row) {
  if (row < 0) return;
  PicturesListBox->setCurrentRow(row);
  PicturesListBox->scrollToItem(PicturesListBox->item(row), QAbstractItemView::PositionAtTop);
}

void TJumpToForm::SearchEdit1Change() { SelectToTop(FindEntry(entries_, SearchEdit1->text())); }

void TJumpToForm::FindNext() { SelectToTop(FindEntry(entries_, SearchEdit1->text(), SelectedRow() + 1)); }

void TJumpToForm::GoButtonClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  accept();
  if (OnJump) OnJump(row);
}

bool TJumpToForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GoButtonClick();
      return true;
    }
    if (watched == SearchEdit1 && key == Qt::Key_F3) {
      FindNext();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TJumpToForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace korvana::carovex
