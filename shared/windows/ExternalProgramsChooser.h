#pragma once
// The "Open With" programs dialog: the table of the nine programs (see OpenWithTable.h), kept in
// memory as the live table and in "ExternalProgramConfigs.ini" in the settings folder. The file is
// read when the dialog is made and read again whenever another program has replaced it since this
// one last read or wrote it. A close writes the file only when the user changed the table ("Change",
// "Clear All") or when there was no file yet (the first use writes the fresh table); a table that
// another program saved meanwhile is merged row by row (MergeOpenWithGrids), so closing never
// overwrites another program's rows with a stale copy. At close the menu items given to
// SetOpenWithItems get their captions and enabled states. A program path with a line break (a file
// name may hold one) is refused when it is chosen, with a warning. GUI thread only.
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
  // Takes in another program's save since the last read or write: a reload while the user changed
  // nothing, else a merge. True when the file had changed.
  bool Refresh();
  bool RefusedPath(const QString& path);
  QString FileName() const;

  GridCells grid_;
  GridCells base_;            // the table as last read or written
  bool changed_ = false;      // the user changed grid_ since then
  bool readMissing_ = false;  // there was no file at the last read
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
