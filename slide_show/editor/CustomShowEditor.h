#pragma once
// TCustomShowEditor: the modal "Custom Show List Editor" of the player. A thin window over the list
// rules of slide_show/core/CustomShowList.h; the main window hands it its lines and takes the result
// through OnApply. GUI thread only.
#include <QDialog>
#include <QStringList>
#include <functional>

class QAction;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace korvana::carovex {

class TCustomShowEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TCustomShowEditor(QWidget* parent = nullptr);

  // The main window's part: its dialogs for VFL files (empty: cancelled), its Apply, and its
  // "Clear Custom Show" for an applied empty list.
  std::function<QString()> OpenListFile;
  std::function<QString()> SaveListFile;
  std::function<void(const QStringList&)> OnApply;
  std::function<void()> OnStopShow;
  std::function<void()> OnHelp;  // F1

  void SetLines(const QStringList& lines);
  QStringList Lines() const;
  void SetAddFolder(const QString& folder) { addFolder_ = folder; }
  void SetPictureMask(const QString& mask) { pictureMask_ = mask; }

  // --- handlers
  void FormShow();
  void LoadCustomShow1Click();
  void LoadLines(const QString& file);  // appends the lines of a VFL file
  void SaveCustomShow1Click();
  bool SaveLines(const QString& file);
  void AddToFavoritesButton1Click();
  void AddFiles(QStringList files);
  void DropFiles(const QStringList& files);
  void RemoveDuplicates1Click();
  void RemoveNonExistentImages1Click();
  void MoveSelectedUpButtonClick();
  void MoveSelectedDownButtonClick();
  void CustomShowEditorListBox1Click();
  void ChangeButtonClick();
  void UndoButtonClick();
  void ClearAllButton1Click();
  void ClearSelectionButton1Click();
  void ApplyButton1Click();
  void Close1Click();
  void UpdateEditorCaption();

 protected:
  void showEvent(QShowEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QList<int> SelectedRows() const;
  void SelectRows(const QList<int>& rows);
  void ReplaceLines(const QStringList& lines);
  void UpdateListCommands();
  void LoadFields(const QString& line);
  void MoveSelected(QList<int> (*move)(QStringList&, const QList<int>&));

  QListWidget* CustomShowEditorListBox1 = nullptr;
  QSpinBox *StyleEditor = nullptr, *StepEditor = nullptr, *DelayEditor = nullptr, *ShowPauseEditor = nullptr,
           *FrameWidthEditor = nullptr;
  QToolButton* TimeButtonEditor = nullptr;
  QPushButton *BackgroundColorEditor = nullptr, *FrameColorEditor = nullptr;
  QPushButton *ChangeButton = nullptr, *UndoButton = nullptr, *ClearAllButton1 = nullptr,
              *ClearSelectionButton1 = nullptr, *MoveSelectedUpButton = nullptr, *MoveSelectedDownButton = nullptr,
              *SaveCustomShowButton1 = nullptr;
  QAction *RemoveDuplicates1 = nullptr, *RemoveNonExistentImages1 = nullptr, *SaveCustomShow1 = nullptr;
  QString addFolder_, pictureMask_;
};

}  // namespace korvana::carovex
