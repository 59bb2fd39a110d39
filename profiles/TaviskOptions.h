#pragma once
// Tavisk's options dialog: the visual style. Reads "StyleComboBox_ItemIndex" of "Tavisk Options" at
// creation (only when "Tavisk.ini" exists) and writes it when the dialog closes. GUI thread only.
#include <QDialog>
#include <functional>
#include <memory>

#include "platform/ini/IniFileStorage.h"

class QComboBox;
class QGroupBox;

namespace korvana::profiles {

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  // endProgram: what OK on the restart question runs after the dialog closed (closes the main window).
  TOptionsForm(const QString& settingsFolder, std::function<void()> endProgram, QWidget* parent = nullptr);
  ~TOptionsForm() override;

  QGroupBox* GroupBoxStyle = nullptr;
  QComboBox* StyleComboBox = nullptr;

  void FormCreate();
  void StyleComboBoxChange();
  void FormClose();

 protected:
  void done(int result) override;

 private:
  std::unique_ptr<TIniFileStorage> storage_;
  std::function<void()> endProgram_;
};

}  // namespace korvana::profiles
