#include "platform/shell/ColumnSettings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvana::shell {

std::vector<TColumnSetting> ReadColumnLayout(const QHeaderView* header) {
  std::vector<TColumnSetting> out;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    TColumnSetting s;
    s.column = logical;
    s.caption = header->model() ? header->model()->headerData(logical, Qt::Horizontal).toString() : QString();
    s.visible = !header->isSectionHidden(logical);
    s.width = header->sectionSize(logical);
    if (s.width == 0) s.width = header->defaultSectionSize();
    out.push_back(s);
  }
  return out;
}

void ApplyColumnLayout(QHeaderView* header, const std::vector<TColumnSetting>& settings) {
  for (int visual = 0; visual < static_cast<int>(settings.size()); ++visual) {
    const TColumnSetting& s = settings[static_cast<size_t>(visual)];
    if (s.column < 0 || s.column >= header->count()) continue;
    header->moveSection(header->visualIndex(s.column), visual);
    header->setSectionHidden(s.column, !s.visible);
    if (s.visible && s.width > 0) header->resizeSection(s.column, s.width);
  }
}

TColumnSettingsDialog::TColumnSettingsDialog(QHeaderView* header, QWidget* parent)
    : QDialog(parent), header_(header), settings_(ReadColumnLayout(header)) {
  setObjectName(QStringLiteral("ColumnSettingsDialog"));
  setWindowTitle(QStringLiteral("Column Settings"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Check the columns to show:"), this));
  auto* row = new QHBoxLayout;
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("ColumnList"));
  row->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout;
  auto* up = new QPushButton(QStringLiteral("Move &Up"), this);
  up->setObjectName(QStringLiteral("MoveUpButton"));
  auto* down = new QPushButton(QStringLiteral("Move &Down"), this);
  down->setObjectName(QStringLiteral("MoveDownButton"));
  buttons->addWidget(up);
  buttons->addWidget(down);
  buttons->addWidget(new QLabel(QStringLiteral("Width (pixels):"), this));
  width_ = new QSpinBox(this);
  width_->setObjectName(QStringLiteral("ColumnWidth"));
  width_->setRange(10, 2000);
  buttons->addWidget(width_);
  buttons->addStretch(1);
  row->addLayout(buttons);
  layout->addLayout(row);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(up, &QPushButton::clicked, this, &TColumnSettingsDialog::MoveUp);
  connect(down, &QPushButton::clicked, this, &TColumnSettingsDialog::MoveDown);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int r) {
    if (r >= 0 && r < static_cast<int>(settings_.size())) {
      const QSignalBlocker block(width_);
      width_->setValue(settings_[static_cast<size_t>(r)].width);
    }
  });
  connect(width_, &QSpinBox::valueChanged, this, [this](int w) {
    const int r = list_->currentRow();
    if (r >= 0 && r < static_cast<int>(settings_.size())) settings_[static_cast<size_t>(r)].width = w;
  });
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int r = list_->row(item);
    if (!SetColumnVisible(settings_, r, item->checkState() == Qt::Checked)) {
      const QSignalBlocker block(list_);
      item->setCheckState(Qt::Checked);
    }
  });
  Fill(0);
}

void TColumnSettingsDialog::Fill(int select) {
  const QSignalBlocker block(list_);
  list_->clear();
  for (const TColumnSetting& s : settings_) {
    auto* item = new QListWidgetItem(s.caption, list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(s.visible ? Qt::Checked : Qt::Unchecked);
  }
  list_->setCurrentRow(select);
  if (select >= 0 && select < static_cast<int>(settings_.size())) width_->setValue(settings_[static_cast<size_t>(select)].width);
}

void TColumnSettingsDialog::MoveUp() {
  const int r = list_->currentRow();
  if (MoveColumnSetting(settings_, r, -1)) Fill(r - 1);
}

void TColumnSettingsDialog::MoveDown() {
  const int r = list_->currentRow();
  if (MoveColumnSetting(settings_, r, +1)) Fill(r + 1);
}

void TColumnSettingsDialog::accept() {
  ApplyColumnLayout(header_, settings_);
  QDialog::accept();
}

}  // namespace korvana::shell
