#pragma once
// Tavisk's main window: one tab per program of ProfileFileSet, each with the saved profiles, a name
// box and the Load, Save, Reset and Delete buttons. The handlers are thin: the file work is
// ProfileStore's, the busy test the process list's. GUI thread only.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "platform/ini/IniFileStorage.h"
#include "profiles/core/ProfileStore.h"

class QAction;
class QDialog;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korvana {
class TFormStorage;
}

namespace korvana::profiles {

// The controls of one tab, named with the program's prefix ("EditorComboBox").
struct ProfileTab {
  const ProfileProgram* program = nullptr;
  QGroupBox* GroupBox = nullptr;
  QComboBox* ComboBox = nullptr;
  QLineEdit* Edit = nullptr;
  QPushButton* LoadButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* CurrentConfigResetButton = nullptr;
  QPushButton* DeleteButton = nullptr;
};

class TTaviskForm : public QMainWindow {
  Q_OBJECT
 public:
  // settingsFolder: where the programs' settings and "Tavisk.ini" live (SettingsFolder()).
  explicit TTaviskForm(const QString& settingsFolder, QWidget* parent = nullptr);
  ~TTaviskForm() override;

  QAction* Exit1 = nullptr;
  QAction* Options1 = nullptr;
  QAction* CheckforUpdates1 = nullptr;
  QAction* FollowusonFacebook1 = nullptr;
  QAction* FollowusonTwitter1 = nullptr;
  QAction* ViewerHelp1 = nullptr;
  QAction* About1 = nullptr;
  QTabWidget* PageControl1 = nullptr;

  // In ProfileFileSet order.
  std::array<ProfileTab, 5> Tabs;
  ProfileTab& Tab(int index) { return Tabs.at(index); }

  // The handlers of one tab (EditorComboBoxChange, EditorLoadButtonClick, ... for each tab).
  void ComboBoxChange(ProfileTab& tab);
  void EditChange(ProfileTab& tab);
  void LoadButtonClick(ProfileTab& tab);
  void SaveButtonClick(ProfileTab& tab);
  void CurrentConfigResetButtonClick(ProfileTab& tab);
  void DeleteButtonClick(ProfileTab& tab);

  void Exit1Click();
  void Options1Click();
  void About1Click();
  void FormShow();

  // Set by the program: what Options1 shows.
  void SetOptionsDialog(QDialog* dialog) { optionsDialog_ = dialog; }

  // The busy test's question whether a program runs (the process list unless replaced, as tests do).
  void SetProcessTest(std::function<bool(const QString& exeName)> test) { isRunning_ = std::move(test); }

  // Saves the form storage now; false (after one warning naming the file) when it could not be written.
  bool SaveSettings();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildTab(ProfileTab& tab, const ProfileProgram& program);
  // Caption "Tavisk"; when the tab's program runs, the caption returns, its message shows and the
  // result is false.
  bool BusyTest(const ProfileTab& tab);
  bool CheckName(const QString& name);

  ProfileStore store_;
  std::unique_ptr<TIniFileStorage> iniStorage_;
  TFormStorage* formStorage_ = nullptr;
  QDialog* optionsDialog_ = nullptr;
  std::function<bool(const QString&)> isRunning_;
  bool shown_ = false;
};

}  // namespace korvana::profiles
