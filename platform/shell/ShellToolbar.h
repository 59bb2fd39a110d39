#pragma once
// The folder-shortcut bar: flat buttons of equal width, tiled in rows, one per folder, captioned
// with the folder's name; a click browses there; folders dropped on the bar get buttons. Its file
// holds the folders in button order (ShellLists.h). GUI thread.
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/shell/ShellLists.h"

class QToolButton;

namespace korvana::shell {

class TVirtualShellToolbar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 28;
  static constexpr int kButtonWidth = 120;

  explicit TVirtualShellToolbar(QWidget* parent = nullptr);

  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  const std::vector<TShortcutButton>& Buttons() const { return buttons_; }
  QString ButtonCaption(int i) const;
  QStringList ButtonCaptions() const;
  QToolButton* ButtonWidget(int i) const;

  // Adds a button at the end (nothing for a path that is not a folder).
  bool AddButton(const QString& folder);
  bool RemoveButton(int index);
  void Clear();

  // Between BeginUpdate and EndUpdate the buttons are rebuilt once, at the end.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  // With automatic size on, the bar is as high as its rows of buttons; off, it keeps the height set
  // last by SetBarHeight.
  void SetAutoSize(bool on);
  bool AutoSize() const { return autoSize_; }
  void SetBarHeight(int pixels);
  int ContentHeight() const;

  bool SaveToFile(const QString& path, QString* error = nullptr) const;
  // Replaces the buttons with the file's folders (CreateButtons runs); false when the file is
  // missing or not such a file.
  bool LoadFromFile(const QString& path);

  // The bar has (re)built its buttons after a load or a drop.
  std::function<void()> OnCreateButtons;
  std::function<void(const QString& folder)> OnButtonClick;

 signals:
  void ButtonClicked(const QString& folder);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Rebuild();
  void Place();
  void UpdateHeight();
  int Columns() const;

  std::vector<TShortcutButton> buttons_;
  std::vector<QToolButton*> widgets_;
  int updating_ = 0;
  bool dirty_ = false;
  bool autoSize_ = true;
  int barHeight_ = kRowHeight;
};

}  // namespace korvana::shell
