#pragma once
// The options dialog's "Association" page: 23 boxes FileReg1 to FileReg23 (the options store keeps
// them as "FileReg1_Checked" ...), "Select All", "Deselect All", "Register Selected" and
// "UnRegister Selected", which start "Associate.exe" from the Viewer's folder. The options dialog
// makes it and shows it as its page. GUI thread only.
#include <QWidget>
#include <array>

#include "viewer/association/core/AssociationCommand.h"

class QCheckBox;
class QPushButton;
class QScrollArea;

namespace korvana::viewer {

class TAssociationPage : public QWidget {
  Q_OBJECT
 public:
  explicit TAssociationPage(QWidget* parent = nullptr);

  std::array<QCheckBox*, kAssociationGroupCount> FileReg{};  // FileReg[0] is FileReg1
  QScrollArea* ScrollBox1 = nullptr;
  QPushButton* SelectAllButton = nullptr;
  QPushButton* DeSelectAllButton = nullptr;
  QPushButton* RegisterButton = nullptr;
  QPushButton* UnRegisterButton = nullptr;

  TAssociationBoxes Boxes() const;

  void SelectAllButtonClick();
  void DeSelectAllButtonClick();
  void RegisterButtonClick();
  void UnRegisterButtonClick();

  // The folder Associate.exe is taken from: the main window's executable folder (the running
  // program's when there is no main window), unless set.
  QString ExeFolder() const;
  void SetExeFolder(const QString& folder) { exeFolder_ = folder; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Run(TAssociationCommand command);
  QString exeFolder_;
};

}  // namespace korvana::viewer
