#pragma once
// TJumpToForm: "Jump To Specific Image", a tool window listing the play list with search as you type
// (F3 finds the next match) over the rules of slide_show/core/JumpList.h. The main window fills it,
// shows it modally and reads the chosen row through OnJump. GUI thread only.
#include <QDialog>
#include <QStringList>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvana::carovex {

class TJumpToForm : public QDialog {
  Q_OBJECT

 public:
  explicit TJumpToForm(QWidget* parent = nullptr);

  std::function<void(int row)> OnJump;

  void Fill(const QStringList& entries, int selectRow);
  int SelectedRow() const;

  // --- handlers
  void SearchEdit1Change();
  void FindNext();
  void GoButtonClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void SelectToTop(int row);
  QLineEdit* SearchEdit1 = nullptr;
  QPushButton* GoButton = nullptr;
  QListWidget* PicturesListBox = nullptr;
  QStringList entries_;
};

}  // namespace korvana::carovex
