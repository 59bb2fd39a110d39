#pragma once
// "Rename Selected": the Viewer's batch rename dialog. One window for the program's run (the mask,
// start number and digit count stay as the user left them between openings); the preview tree
// expands names only for the rows it shows; "&Go" collects every pair, then moves the files in
// row order without ever replacing an existing file. GUI thread.
#include <QDialog>
#include <QSet>
#include <QStringList>
#include <functional>

#include "viewer/rename/core/RenameRun.h"

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeView;
class QVBoxLayout;

namespace korvana::viewer {

class TRenamePreviewModel;

// Opens the dialog modally over parent for the selected paths, in the order the view lists them.
// refreshViews runs after the moves so the views show the new names; showHelp is F1.
void ShowRenameDialog(QWidget* parent, const QStringList& selectedPaths, std::function<void()> refreshViews,
                      std::function<void()> showHelp = {});

class TRenameSelectedForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRenameSelectedForm(QWidget* parent = nullptr);
  ~TRenameSelectedForm() override;

  // The opening: resets the run state and lists the paths; the caller shows the dialog.
  void Prepare(const QStringList& selectedPaths, std::function<void()> refreshViews, std::function<void()> showHelp);
  void BuildExampleFileName();
  void GoAndRenameClick();
  // Rows of the last run that were not renamed, with the reason.
  const QHash<QString, QString>& FailedRows() const { return failed_; }
  // Files the preview has read so far (each at most once per opening).
  int PreviewReads() const { return previewCache_.ReadCount(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildEditPanel(QVBoxLayout* outer);
  void BuildInsertMenu();
  void EditsChanged();
  void EnterPressed();
  void EnableGoForMask();
  void SetRunning(bool running);

  QLabel* ExampleFileName = nullptr;
  QLabel* NotRenamedLabel = nullptr;
  QLineEdit* MaskEdit1 = nullptr;
  QLineEdit* StartNumberEdit = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QPushButton* InsertButton = nullptr;
  QPushButton* GoAndRename = nullptr;
  QPushButton* CloseButton = nullptr;
  QProgressBar* Progress1 = nullptr;
  QTreeView* VST1 = nullptr;
  QMenu* InsertPopupMenu = nullptr;
  TRenamePreviewModel* model_ = nullptr;

  QStringList paths_;
  std::function<void()> refreshViews_;
  std::function<void()> showHelp_;
  TRenameFileCache previewCache_;
  QHash<QString, QString> failed_;  // current path -> reason, from the last run
};

// The dialog of the program's run (created on first use over parent).
TRenameSelectedForm* GetRenameSelectedForm(QWidget* parent);

}  // namespace korvana::viewer
