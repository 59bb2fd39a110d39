#pragma once
// The "Open With" programs dialog: the table of the nine programs (see OpenWithTable.h), kept in
// memory as the live table and in "ExternalProgramConfigs.ini" in the settings folder. The file is
// read when the dialog is made and read again whenever another program has replaced it since this
// one last read or wrote it (while the dialog is not open); it is written at every close. At close
// the menu items given to SetOpenWithItems get their captions and enabled states. GUI thread only.
#include <QDialog>
#include <QList>
#include <functional>

#include "shared/lists/GridTextFile.h"
#include "shared/windows/core/OpenWithTable.h"

class QAction;
class QFileDialog;
class QLineEdit;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace korvana {

class TExternalProgramsChooserForm : public QDialog {
  Q_OBJECT
 public:
  explicit TExternalProgramsChooserForm(QWidget* parent = nullptr);

  // The live table (header row 0, programs 1 to 9), read again first when the file changed.
  const GridCells& Grid();
  // Reads the file again when another writer replaced it since this dialog's last read or write and
  // the dialog is not open. True when it read.
  bool ReloadIfChanged();

  // The nine menu items (n = 1 to 9 at index n - 1) and, for programs that pair each item with an
  // action, those actions, which are enabled together with their items.
  void SetOpenWithItems(const QList<QAction*>& items, const QList<QAction*>& companions = {});
  // F1: the program's help command.
  void SetHelpHandler(std::function<void()> handler) { help_ = std::move(handler); }
  // The window the dialog is centred on when it shows (none: the active window).
  void SetCenterOn(QWidget* window) { centerOn_ = window; }

  QTableWidget* StringGrid1 = nullptr;
  QLineEdit* ProgramPathEdit = nullptr;
  QLineEdit* ProgramParametersEdit = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* BrowseButton = nullptr;
  QToolButton* ChangeButton = nullptr;
  QToolButton* ClearAllButton = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QToolButton* ApplyButton = nullptr;
  QAction* Help1 = nullptr;

  // The selected program row (1 to 9), 0 when none.
  int CurrentRow() const;
  void SelectRow(int row);

  void FormCreate();
  void StringGrid1SelectCell(int row);
  void BrowseButtonClick();
  void ChangeButtonClick();
  void ClearAllButtonClick();
  void ApplyButtonClick();
  void FormClose();

  // The open dialog for programs (made on each use; tests answer it).
  static std::function<QString(QWidget* parent)>& ProgramChooser();

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  void done(int result) override;

 private:
  void ShowGrid();
  void Load();
  QString FileName() const;

  GridCells grid_;
  TFileStamp stamp_;
  QList<QAction*> items_, companions_;
  std::function<void()> help_;
  QWidget* centerOn_ = nullptr;
};

// Carovex's copy: the same dialog under its own class name.
class TCarovexExternalProgramsChooserForm : public TExternalProgramsChooserForm {
  Q_OBJECT
 public:
  explicit TCarovexExternalProgramsChooserForm(QWidget* parent = nullptr);
};

// The program's dialog, made (and the file read) on the first call.
TExternalProgramsChooserForm* GetExternalProgramsChooserForm();

}  // namespace korvana
