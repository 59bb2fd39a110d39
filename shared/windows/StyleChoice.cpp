#include "shared/windows/StyleChoice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>

#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"

namespace korvana {

QGroupBox* MakeStyleGroup(QWidget* parent, QComboBox** combo) {
  auto* group = new QGroupBox(QStringLiteral("Style"), parent);
  group->setObjectName("GroupBoxStyle");
  auto* list = new QComboBox(group);
  list->setObjectName("StyleComboBox");
  list->addItems(StyleNames());
  list->setCurrentIndex(-1);
  (new QHBoxLayout(group))->addWidget(list);
  *combo = list;
  return group;
}

bool AskStyleRestart(QWidget* parent, const QString& program) {
  return ShowMessage(parent, QStringLiteral("\n\r%1 restart required, close %1 now?").arg(program),
                     MessageKind::Confirmation, ButtonOK | ButtonCancel, ButtonOK) == ButtonOK;
}

}  // namespace korvana
