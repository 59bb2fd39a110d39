#pragma once
// Dellomar's options dialog: the visual style, the colour-management switch and the image windows'
// mouse interaction, kept in "Dellomar Options" of "Dellomar.ini" (read at creation only when the file
// exists, written when the dialog closes). GUI thread only.
#include <QDialog>
#include <functional>
#include <memory>

#include "platform/ini/IniFileStorage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace korvana::dellomar {

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  // endProgram: what OK on the restart question runs after the dialog closed.
  TOptionsForm(const QString& settingsFolder, std::function<void()> endProgram, QWidget* parent = nullptr);
  ~TOptionsForm() override;

  QGroupBox* GroupBoxStyle = nullptr;
  QComboBox* StyleComboBox = nullptr;
  QCheckBox* UseColorManagementSystem = nullptr;
  QComboBox* MouseInteractForPreview = nullptr;

  // The colour-management switch the check box sets (process-wide).
  static bool ColorManagementOn();

  void FormCreate();
  void StyleComboBoxChange();
  void UseColorManagementSystemClick();
  void FormClose();

 protected:
  void done(int result) override;

 private:
  std::unique_ptr<TIniFileStorage> storage_;
  std::function<void()> endProgram_;
};

}  // namespace korvana::dellomar
