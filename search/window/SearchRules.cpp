// The "EXIF, IPTC, XMP && Other" tab: up to six rule rows, shown as a prefix of the six.
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/imaging/MetadataFields.h"
#include "platform/ui/Dpi.h"
#include "search/window/SearchFilesForm.h"

namespace korvana::search {

namespace {

inline constexpr const char* kRulesNote = "Note! When leaving empty rules, rules are not applied when searching";

// Under ">=" and "<=" only digits, "." and Backspace reach the value box when typed.
class TRuleValueKeyFilter : public QObject {
 public:
  TRuleValueKeyFilter(QComboBox* op, QObject* parent) : QObject(parent), op_(op) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || op_->currentIndex() <= roEndsWith) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || key->key() == Qt::Key_Backspace) return false;
    const QChar c = text.at(0);
    if (c.isPrint() && !(c == u'.' || (c >= u'0' && c <= u'9'))) return true;
    return false;
  }

 private:
  QComboBox* op_;
};

}  // namespace

void TSearchFilesForm::BuildRulesTab() {
  auto* outer = new QGridLayout(TabSheet4);
  outer->setContentsMargins(0, 0, 0, 0);
  MetadataPanel = new QWidget(TabSheet4);
  MetadataPanel->setObjectName("MetadataPanel");
  outer->addWidget(MetadataPanel, 0, 0);
  auto* grid = new QGridLayout(MetadataPanel);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(2);
  for (int r = 0; r < kRuleRows; ++r) {
    auto* field = new QComboBox(MetadataPanel);
    field->setObjectName(QStringLiteral("MetadataRuleBox%1").arg(r + 1));
    field->addItems(imaging::MetadataRuleFieldNames());
    field->setCurrentIndex(-1);
    field->setMinimumWidth(ScaleForPpi(206, this));
    field->setMaxVisibleItems(24);
    auto* op = new QComboBox(MetadataPanel);
    op->setObjectName(QStringLiteral("MetadataRuleOperatorBox%1").arg(r + 1));
    op->addItems(RuleOperatorTexts());
    op->setCurrentIndex(-1);
    op->setMinimumWidth(ScaleForPpi(107, this));
    auto* value = new QLineEdit(MetadataPanel);
    value->setObjectName(QStringLiteral("MetadataRuleValue%1").arg(r + 1));
    value->setMinimumWidth(ScaleForPpi(120, this));
    value->installEventFilter(new TRuleValueKeyFilter(op, value));
    MetadataRuleBox[size_t(r)] = field;
    MetadataRuleOperatorBox[size_t(r)] = op;
    MetadataRuleValue[size_t(r)] = value;
    grid->addWidget(field, r, 0);
    grid->addWidget(op, r, 1);
    grid->addWidget(value, r, 2);
    field->setVisible(false);
    op->setVisible(false);
    value->setVisible(false);
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(kRuleRows, 1);

  auto* side = new QVBoxLayout;
  auto* buttons = new QHBoxLayout;
  AddRuleButton = new QPushButton("Add Rule", MetadataPanel);
  AddRuleButton->setObjectName("AddRuleButton");
  AddRuleButton->setToolTip("Add More Rules");
  AddRuleButton->setAutoDefault(false);
  RemoveRuleButton = new QPushButton("Remove Rule", MetadataPanel);
  RemoveRuleButton->setObjectName("RemoveRuleButton");
  RemoveRuleButton->setToolTip("Remove Rules");
  RemoveRuleButton->setAutoDefault(false);
  buttons->addWidget(AddRuleButton);
  buttons->addWidget(RemoveRuleButton);
  side->addLayout(buttons);
  MetadataMatchGroup = new QGroupBox("Match:", MetadataPanel);
  MetadataMatchGroup->setObjectName("MetadataMatchGroup");
  auto* match = new QVBoxLayout(MetadataMatchGroup);
  MetadataMatchButtons = new QButtonGroup(MetadataMatchGroup);
  auto* all = new QRadioButton("If all rules are met", MetadataMatchGroup);
  all->setObjectName("MetadataMatchGroup_All");
  auto* any = new QRadioButton("If any rules are met", MetadataMatchGroup);
  any->setObjectName("MetadataMatchGroup_Any");
  MetadataMatchButtons->addButton(all, 0);
  MetadataMatchButtons->addButton(any, 1);
  all->setChecked(true);
  match->addWidget(all);
  match->addWidget(any);
  MetadataMatchGroup->setVisible(false);
  side->addWidget(MetadataMatchGroup);
  MemoHelp = new QLineEdit(QString::fromLatin1(kRulesNote), MetadataPanel);
  MemoHelp->setObjectName("MemoHelp");
  MemoHelp->setReadOnly(true);
  MemoHelp->setFrame(false);
  QPalette tip = MemoHelp->palette();
  tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
  tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
  MemoHelp->setPalette(tip);
  MemoHelp->setCursorPosition(0);
  MemoHelp->setVisible(false);
  side->addStretch(1);
  grid->addLayout(side, 0, 3, kRuleRows, 1);
  grid->addWidget(MemoHelp, kRuleRows, 0, 1, 4);

  connect(AddRuleButton, &QPushButton::clicked, this, [this] { AddRuleButtonClick(); });
  connect(RemoveRuleButton, &QPushButton::clicked, this, [this] { RemoveRuleButtonClick(); });
}

int TSearchFilesForm::ShownRuleRows() const {
  int k = 0;
  while (k < kRuleRows && !MetadataRuleBox[size_t(k)]->isHidden()) ++k;
  return k;
}

void TSearchFilesForm::ShowRuleRow(int row, bool shown) {
  MetadataRuleBox[size_t(row)]->setVisible(shown);
  MetadataRuleOperatorBox[size_t(row)]->setVisible(shown);
  MetadataRuleValue[size_t(row)]->setVisible(shown);
}

void TSearchFilesForm::AddRuleButtonClick() {
  const int k = ShownRuleRows();
  if (k >= kRuleRows) return;
  if (k > 0 && MetadataRuleBox[size_t(k - 1)]->currentIndex() < 0) return;
  if (k == 0) MemoHelp->setVisible(true);
  ShowRuleRow(k, true);
  if (MetadataRuleOperatorBox[size_t(k)]->currentIndex() < 0) MetadataRuleOperatorBox[size_t(k)]->setCurrentIndex(roContains);
  if (k == 1) MetadataMatchGroup->setVisible(true);
}

void TSearchFilesForm::RemoveRuleButtonClick() {
  const int k = ShownRuleRows();
  if (k == 0) return;
  ShowRuleRow(k - 1, false);
  if (k == 2) MetadataMatchGroup->setVisible(false);
  if (k == 1) MemoHelp->setVisible(false);
}

TMetadataRuleSet TSearchFilesForm::ShownRules() const {
  TMetadataRuleSet set;
  const int k = ShownRuleRows();
  for (int r = 0; r < k; ++r) {
    TMetadataRule rule;
    rule.field = MetadataRuleBox[size_t(r)]->currentIndex() >= 0 ? MetadataRuleBox[size_t(r)]->currentText() : QString();
    rule.op = MetadataRuleOperatorBox[size_t(r)]->currentText();
    rule.value = MetadataRuleValue[size_t(r)]->text();
    set.shown.push_back(rule);
  }
  set.matchAny = MetadataMatchButtons->checkedId() == 1;
  return set;
}

}  // namespace korvana::search
