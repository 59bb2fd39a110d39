#pragma once
// The control box: a small tool window that stays on top and offers the show's main commands, also
// while the main window's tool bar is hidden. The main window fills its tool bar and menu with its
// own actions (it owns what they do); this class lays them out and handles the keys and the "More"
// button. GUI thread only.
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace korvana::carovex {

class TControlBoxForm : public QWidget {
  Q_OBJECT
 public:
  explicit TControlBoxForm(QWidget* mainWindow);

  QToolBar* ToolBar1 = nullptr;
  QToolButton* PreviousButton = nullptr;
  QToolButton* NextButton = nullptr;
  QToolButton* ToolButton4 = nullptr;  // "More"
  QLabel* StatusPanel = nullptr;
  QMenu* PopupMenu1 = nullptr;

  // Shows the menu at the mouse cursor ("More") / below the button (Ctrl+Down).
  void ToolButton4Click();
  QPoint MenuPointForKeys() const;
  // Opens centred on the main window.
  void ShowCentred();

  // Runs before the menu opens (the main window shows a hidden cursor).
  std::function<void()> OnMenuPopup;

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  QWidget* main_;
};

// The pause question: a dialog with caption, prompt and an edit holding text (all selected), placed
// centred above anchor (20 pixels between its bottom and anchor's top), laid out in dialog units
// of its font. True on OK, text then holds the answer.
bool RunInputDialog(QWidget* anchor, const QString& caption, const QString& prompt, QString* text);

}  // namespace korvana::carovex
