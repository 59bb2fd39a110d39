#include "viewer/association/AssociationPage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"
#include "viewer/main/MainForm.h"
#include "viewer/main/ViewerWindows.h"

namespace korvana::viewer {

TAssociationPage::TAssociationPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Association"));
  auto* layout = new QVBoxLayout(this);
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setWidgetResizable(true);
  auto* boxes = new QWidget(ScrollBox1);
  auto* column = new QVBoxLayout(boxes);
  column->setSpacing(2);
  for (int n = 1; n <= kAssociationGroupCount; ++n) {
    const TAssociationGroup& group = AssociationGroup(n);
    auto* box = new QCheckBox(QString::fromLatin1(group.caption), boxes);
    box->setObjectName(QStringLiteral("FileReg%1").arg(n));
    box->setToolTip(QString::fromLatin1(group.hint));
    column->addWidget(box);
    FileReg[n - 1] = box;
  }
  column->addStretch(1);
  ScrollBox1->setWidget(boxes);
  layout->addWidget(ScrollBox1, 1);

  auto* buttons = new QGridLayout();
  auto make = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  SelectAllButton = make("SelectAllButton", "Select All");
  DeSelectAllButton = make("DeSelectAllButton", "Deselect All");
  RegisterButton = make("RegisterButton", "Register Selected");
  UnRegisterButton = make("UnRegisterButton", "UnRegister Selected");
  buttons->addWidget(SelectAllButton, 0, 0);
  buttons->addWidget(DeSelectAllButton, 0, 1);
  buttons->addWidget(RegisterButton, 1, 0);
  buttons->addWidget(UnRegisterButton, 1, 1);
  layout->addLayout(buttons);
  connect(SelectAllButton, &QPushButton::clicked, this, &TAssociationPage::SelectAllButtonClick);
  connect(DeSelectAllButton, &QPushButton::clicked, this, &TAssociationPage::DeSelectAllButtonClick);
  connect(RegisterButton, &QPushButton::clicked, this, &TAssociationPage::RegisterButtonClick);
  connect(UnRegisterButton, &QPushButton::clicked, this, &TAssociationPage::UnRegisterButtonClick);
}

TAssociationBoxes TAssociationPage::Boxes() const {
  TAssociationBoxes boxes{};
  for (int i = 0; i < kAssociationGroupCount; ++i) boxes[i] = FileReg[i]->isChecked();
  return boxes;
}

void TAssociationPage::SelectAllButtonClick() {
  for (QCheckBox* box : FileReg) box->setChecked(true);
}

void TAssociationPage::DeSelectAllButtonClick() {
  for (QCheckBox* box : FileReg) box->setChecked(false);
}

void TAssociationPage::RegisterButtonClick() { Run(TAssociationCommand::Register); }

void TAssociationPage::UnRegisterButtonClick() { Run(TAssociationCommand::Unregister); }

void TAssociationPage::Run(TAssociationCommand command) {
  const TAssociateRun run = RunAssociate(ExeFolder(), command, Boxes(), CurrentWindowsVersion());
  // A tool that is there but cannot be started (no run bit) is as good as missing: the same warning,
  // and nothing else changes.
  if (run == TAssociateRun::ToolMissing || run == TAssociateRun::StartFailed)
    ShowWarning(window(), QString::fromLatin1(kAssociateMissingText));
  // The boxes are cleared only when the tool was really asked to remove the associations.
  if (run == TAssociateRun::Started && command == TAssociationCommand::Unregister) DeSelectAllButtonClick();
}

QString TAssociationPage::ExeFolder() const {
  if (!exeFolder_.isEmpty()) return exeFolder_;
  if (TMainForm1* main = MainForm1()) return main->ExeFolder();
  return QCoreApplication::applicationDirPath();
}

void TAssociationPage::showEvent(QShowEvent* event) {
  // A portable run started with "/portable" alone leaves the registry alone.
  if (TMainForm1* main = MainForm1()) setEnabled(AssociationPageUsable(main->Arguments()));
  QWidget::showEvent(event);
}

}  // namespace korvana::viewer
