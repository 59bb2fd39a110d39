#pragma once
// The media-programs dialog: the table of "CarovexProgramConfigs.ini" (see core/MediaPrograms.h),
// read when the dialog is made and written at every close. GUI thread only.
#include <QDialog>

#include "shared/lists/GridTextFile.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvana::carovex {

class TMultimediaProgramsChooserForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMultimediaProgramsChooserForm(QWidget* parent = nullptr);

  const GridCells& Grid() const { return grid_; }
  void SelectRow(int row);

  QTableWidget* StringGrid1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* BrowseButton = nullptr;
  QPushButton* ChangeButton = nullptr;
  QPushButton* ChangetoAllButton = nullptr;
  QPushButton* ApplyButton = nullptr;

  void FormCreate();
  void StringGrid1SelectCell(int row);
  void BrowseButtonClick();
  void ChangeButtonClick();
  void ChangetoAllButtonClick();
  void ApplyButtonClick();
  void FormClose();

 public:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowGrid();
  GridCells grid_;
};

}  // namespace korvana::carovex
