#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvana {

TRadioGroup::TRadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(name);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  box_ = new QGroupBox(caption, this);
  outer->addWidget(box_);
  auto* grid = new QGridLayout(box_);
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  const int rows = std::max(1, (int(items.size()) + columns - 1) / std::max(1, columns));
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], box_);
    button->setObjectName(name + QStringLiteral("Item%1").arg(i));
    group_->addButton(button, i);
    grid->addWidget(button, i % rows, i / rows);
  }
  connect(group_, &QButtonGroup::idClicked, this, [this] { emit Click(); });
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

int TRadioGroup::Count() const { return int(group_->buttons().size()); }

QString TRadioGroup::ItemText(int index) const {
  QRadioButton* b = Button(index);
  return b ? b->text() : QString();
}

void TRadioGroup::SetItemIndex(int index) {
  QSignalBlocker block(group_);
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
    return;
  }
  // None chosen: an exclusive group keeps one button checked, so lift that for the moment.
  group_->setExclusive(false);
  for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
  group_->setExclusive(true);
}

QRadioButton* TRadioGroup::Button(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

}  // namespace korvana
