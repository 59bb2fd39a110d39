#pragma once
// The column-settings dialog of the shell lists ("More..." in a list header's column menu): the
// columns in display order with a check box each, "Move Up", "Move Down" and the width of the
// chosen column. OK applies the layout to the header; Cancel leaves it. GUI thread.
#include <QDialog>
#include <vector>

#include "platform/shell/ColumnLayout.h"

class QHeaderView;
class QListWidget;
class QSpinBox;

namespace korvana::shell {

// The header's columns in display order.
std::vector<TColumnSetting> ReadColumnLayout(const QHeaderView* header);
// Applies a layout: order, visibility and widths.
void ApplyColumnLayout(QHeaderView* header, const std::vector<TColumnSetting>& settings);

class TColumnSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TColumnSettingsDialog(QHeaderView* header, QWidget* parent = nullptr);

  const std::vector<TColumnSetting>& Settings() const { return settings_; }
  QListWidget* List() const { return list_; }
  void MoveUp();
  void MoveDown();
  void accept() override;

 private:
  void Fill(int select);
  QHeaderView* header_;
  std::vector<TColumnSetting> settings_;
  QListWidget* list_;
  QSpinBox* width_;
};

}  // namespace korvana::shell
