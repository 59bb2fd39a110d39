#include "multi_monitor/DellomarOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "multi_monitor/core/DellomarRules.h"
#include "platform/imaging/Imaging.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"
#include "shared/windows/SaveFailureNotice.h"
#include "shared/windows/StyleChoice.h"

namespace korvana::dellomar {

bool TOptionsForm::ColorManagementOn() { return imaging::CmsEnabled(); }

TOptionsForm::TOptionsForm(const QString& settingsFolder, std::function<void()> endProgram, QWidget* parent)
    : QDialog(parent), endProgram_(std::move(endProgram)) {
  setObjectName("OptionsForm");
  setWindowTitle("Options");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  GroupBoxStyle = MakeStyleGroup(this, &StyleComboBox);

  UseColorManagementSystem = new QCheckBox("Use Color Management System (CMS)", this);
  UseColorManagementSystem->setObjectName("UseColorManagementSystem");
  MouseInteractForPreview = new QComboBox(this);
  MouseInteractForPreview->setObjectName("MouseInteractForPreview");
  MouseInteractForPreview->addItems({"Scroll", "Selection Zoom"});
  MouseInteractForPreview->setCurrentIndex(-1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBoxStyle);
  layout->addWidget(UseColorManagementSystem);
  auto* row = new QFormLayout;
  row->addRow(new QLabel("Mouse Interact for Preview", this), MouseInteractForPreview);
  layout->addLayout(row);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  storage_ = std::make_unique<TIniFileStorage>(settingsFolder + "/" + kIniFile);
  storage_->SetFlushOnDestroy(false);
  // A click, by the user or by reading the settings, sets the switch.
  connect(UseColorManagementSystem, &QCheckBox::toggled, this, &TOptionsForm::UseColorManagementSystemClick);
  FormCreate();
  connect(StyleComboBox, &QComboBox::activated, this, &TOptionsForm::StyleComboBoxChange);
}

TOptionsForm::~TOptionsForm() = default;

void TOptionsForm::FormCreate() {
  if (StyleComboBox->currentIndex() < 0) StyleComboBox->setCurrentIndex(0);
  if (MouseInteractForPreview->currentIndex() < 0) MouseInteractForPreview->setCurrentIndex(0);
  if (!QFileInfo(storage_->FileName()).isFile()) return;
  UseColorManagementSystem->setChecked(
      storage_->ReadBool(kSection, kUseCmsKey, UseColorManagementSystem->isChecked()));
  const int style = storage_->ReadInteger(kSection, kStyleKey, StyleComboBox->currentIndex());
  if (style >= 0 && style < StyleComboBox->count()) StyleComboBox->setCurrentIndex(style);
  const int mouse = storage_->ReadInteger(kSection, kMouseInteractKey, MouseInteractForPreview->currentIndex());
  if (mouse >= 0 && mouse < MouseInteractForPreview->count()) MouseInteractForPreview->setCurrentIndex(mouse);
  UseColorManagementSystemClick();  // runs once whatever the stored value
  SetStyle(StyleComboBox->currentIndex());
}

void TOptionsForm::UseColorManagementSystemClick() { imaging::EnableCMS = UseColorManagementSystem->isChecked(); }

void TOptionsForm::StyleComboBoxChange() {
  if (!AskStyleRestart(this, "Dellomar")) return;  // stored when the dialog closes, applied at the next start
  accept();
  if (endProgram_) endProgram_();
}

void TOptionsForm::FormClose() {
  storage_->WriteBool(kSection, kUseCmsKey, UseColorManagementSystem->isChecked());
  storage_->WriteInteger(kSection, kMouseInteractKey, MouseInteractForPreview->currentIndex());
  storage_->WriteInteger(kSection, kStyleKey, StyleComboBox->currentIndex());
  if (!storage_->Flush()) TellSaveFailed(this, storage_->FileName());
}

void TOptionsForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

}  // namespace korvana::dellomar
