#include "profiles/TaviskOptions.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"
#include "shared/windows/SaveFailureNotice.h"
#include "shared/windows/StyleChoice.h"

namespace korvana::profiles {

namespace {
constexpr const char* kSection = "Tavisk Options";
constexpr const char* kStyleKey = "StyleComboBox_ItemIndex";
}  // namespace

TOptionsForm::TOptionsForm(const QString& settingsFolder, std::function<void()> endProgram, QWidget* parent)
    : QDialog(parent), endProgram_(std::move(endProgram)) {
  setObjectName("OptionsForm");
  setWindowTitle("Options");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  GroupBoxStyle = MakeStyleGroup(this, &StyleComboBox);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBoxStyle);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // This storage sets no encoding: an existing file keeps its own.
  storage_ = std::make_unique<TIniFileStorage>(settingsFolder + "/Tavisk.ini");
  storage_->SetFlushOnDestroy(false);
  FormCreate();
  connect(StyleComboBox, &QComboBox::activated, this, &TOptionsForm::StyleComboBoxChange);
}

TOptionsForm::~TOptionsForm() = default;

void TOptionsForm::FormCreate() {
  if (StyleComboBox->currentIndex() < 0) StyleComboBox->setCurrentIndex(0);
  if (!QFileInfo(storage_->FileName()).isFile()) return;
  const int index = storage_->ReadInteger(kSection, kStyleKey, StyleComboBox->currentIndex());
  if (index >= 0 && index < StyleComboBox->count()) StyleComboBox->setCurrentIndex(index);
  SetStyle(StyleComboBox->currentIndex());
}

void TOptionsForm::StyleComboBoxChange() {
  if (!AskStyleRestart(this, "Tavisk")) return;  // the new index is stored when the dialog closes
  accept();
  if (endProgram_) endProgram_();
}

void TOptionsForm::FormClose() {
  storage_->WriteInteger(kSection, kStyleKey, StyleComboBox->currentIndex());
  if (!storage_->Flush()) TellSaveFailed(this, storage_->FileName());
}

void TOptionsForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

}  // namespace korvana::profiles
