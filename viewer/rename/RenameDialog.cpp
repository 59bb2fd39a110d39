#include "viewer/rename/RenameDialog.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace korvana::viewer {

// The preview rows: column 0 the current path, column 1 the new path, expanded when the view asks
// for a row (so only shown rows cost an expansion) and kept until the values are taken afresh.
class TRenamePreviewModel : public QAbstractTableModel {
 public:
  TRenamePreviewModel(QObject* parent, TRenameFileCache* cache) : QAbstractTableModel(parent), cache_(cache) {}

  void SetRows(const QStringList& paths, const QHash<QString, QString>* failed) {
    beginResetModel();
    paths_ = paths;
    failed_ = failed;
    newPaths_.clear();
    endResetModel();
  }
  void SetValues(const QString& mask, int digits, const QString& start) {
    mask_ = mask;
    digits_ = digits;
    start_ = start;
    newPaths_.clear();
    if (!paths_.isEmpty()) emit dataChanged(index(0, 1), index(int(paths_.size()) - 1, 1));
  }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(paths_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Current File Name") : QStringLiteral("New File Name");
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const QString& path = paths_[index.row()];
    const bool failed = failed_ && failed_->contains(path);
    switch (role) {
      case Qt::DisplayRole:
        return index.column() == 0 ? path : NewPath(index.row());
      case Qt::DecorationRole:
        if (failed && index.column() == 0) return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
      case Qt::ToolTipRole:
        if (failed) return QStringLiteral("Not renamed: ") + failed_->value(path);
        return {};
      default:
        return {};
    }
  }

 private:
  QString NewPath(int row) const {
    auto it = newPaths_.constFind(row);
    if (it == newPaths_.cend()) it = newPaths_.insert(row, RenameNewPath(mask_, paths_[row], row, digits_, start_, cache_));
    return *it;
  }

  TRenameFileCache* cache_;
  QStringList paths_;
  const QHash<QString, QString>* failed_ = nullptr;
  QString mask_;
  int digits_ = 1;
  QString start_;
  mutable QHash<int, QString> newPaths_;
};

TRenameSelectedForm::TRenameSelectedForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RenameSelectedForm"));
  setWindowTitle(QStringLiteral("Rename Selected"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);

  auto* outer = new QVBoxLayout(this);
  auto* examplePanel = new QHBoxLayout;
  ExampleFileName = new QLabel(QStringLiteral("Example File Name:"), this);
  ExampleFileName->setObjectName(QStringLiteral("ExampleFileName"));
  ExampleFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
  NotRenamedLabel = new QLabel(this);
  NotRenamedLabel->setObjectName(QStringLiteral("NotRenamedLabel"));
  examplePanel->addWidget(ExampleFileName, 1);
  examplePanel->addWidget(NotRenamedLabel);
  outer->addLayout(examplePanel);

  BuildEditPanel(outer);

  Progress1 = new QProgressBar(this);
  Progress1->setObjectName(QStringLiteral("Progress1"));
  Progress1->setTextVisible(false);
  outer->addWidget(Progress1);

  VST1 = new QTreeView(this);
  VST1->setObjectName(QStringLiteral("VST1"));
  VST1->setRootIsDecorated(false);
  VST1->setUniformRowHeights(true);
  VST1->setSelectionMode(QAbstractItemView::SingleSelection);
  VST1->setSelectionBehavior(QAbstractItemView::SelectRows);
  VST1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VST1->setDragEnabled(false);
  model_ = new TRenamePreviewModel(this, &previewCache_);
  VST1->setModel(model_);
  VST1->header()->setStretchLastSection(true);
  VST1->setColumnWidth(0, 422);
  VST1->viewport()->installEventFilter(this);
  outer->addWidget(VST1, 1);
  // Takes the room of the hidden tree during and after a run.
  outer->addStretch(0);

  BuildInsertMenu();

  auto* help = new QAction(QStringLiteral("Help"), this);
  help->setObjectName(QStringLiteral("Help1"));
  help->setShortcut(Qt::Key_F1);
  addAction(help);
  connect(help, &QAction::triggered, this, [this] {
    if (showHelp_) showHelp_();
  });

  connect(MaskEdit1, &QLineEdit::textChanged, this, &TRenameSelectedForm::EditsChanged);
  connect(StartNumberEdit, &QLineEdit::textChanged, this, &TRenameSelectedForm::EditsChanged);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TRenameSelectedForm::EditsChanged);
  connect(MaskEdit1, &QLineEdit::returnPressed, this, &TRenameSelectedForm::EnterPressed);
  connect(StartNumberEdit, &QLineEdit::returnPressed, this, &TRenameSelectedForm::EnterPressed);
  connect(InsertButton, &QPushButton::clicked, this, [this] { InsertPopupMenu->popup(QCursor::pos()); });
  connect(GoAndRename, &QPushButton::clicked, this, &TRenameSelectedForm::GoAndRenameClick);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);

  GoAndRename->setEnabled(false);
  CloseButton->hide();
  resize(996, 535);
}

// The mask, the start number, the digits and the buttons, in one row.
void TRenameSelectedForm::BuildEditPanel(QVBoxLayout* outer) {
  auto* editPanel = new QHBoxLayout;
  auto* maskLabel = new QLabel(QStringLiteral("File Name Mask:"), this);
  MaskEdit1 = new QLineEdit(this);
  MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
  MaskEdit1->setToolTip(QStringLiteral("Example. #_Pics_2005 = 001_Pics_2005"));
  maskLabel->setBuddy(MaskEdit1);
  auto* startLabel = new QLabel(QStringLiteral("Start Numbering at:"), this);
  StartNumberEdit = new QLineEdit(this);
  StartNumberEdit->setObjectName(QStringLiteral("StartNumberEdit"));
  StartNumberEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  StartNumberEdit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
  startLabel->setBuddy(StartNumberEdit);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit1->setRange(1, 7);
  SpinEdit1->setValue(1);
  SpinEdit1->setContextMenuPolicy(Qt::NoContextMenu);
  SpinEdit1->setToolTip(QStringLiteral("Example. 1=1,2,3,4, 2=01,02,03,04, 3=001,002,003,004 ..."));
  SpinEdit1->installEventFilter(this);
  InsertButton = new QPushButton(QStringLiteral("Insert"), this);
  InsertButton->setObjectName(QStringLiteral("InsertButton"));
  InsertButton->setToolTip(QStringLiteral("Insert Tags in to Mask"));
  GoAndRename = new QPushButton(QStringLiteral("&Go"), this);
  GoAndRename->setObjectName(QStringLiteral("GoAndRename"));
  CloseButton = new QPushButton(QStringLiteral("&Close"), this);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setToolTip(QStringLiteral("Closes Rename Selected Window"));
  for (QPushButton* b : {InsertButton, GoAndRename, CloseButton}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  editPanel->addWidget(maskLabel);
  editPanel->addWidget(MaskEdit1, 1);
  editPanel->addWidget(startLabel);
  editPanel->addWidget(StartNumberEdit);
  editPanel->addWidget(SpinEdit1);
  editPanel->addWidget(InsertButton);
  editPanel->addWidget(GoAndRename);
  editPanel->addWidget(CloseButton);
  outer->addLayout(editPanel);
}

// The Insert button's menu of mask tags, grouped in submenus by their kind.
void TRenameSelectedForm::BuildInsertMenu() {
  InsertPopupMenu = new QMenu(this);
  InsertPopupMenu->setObjectName(QStringLiteral("InsertPopupMenu"));
  QHash<QString, QMenu*> submenus;
  for (const TRenameMaskToken& t : RenameMaskTokens()) {
    const QString menuName = QString::fromLatin1(t.menu);
    QMenu* menu = InsertPopupMenu;
    if (!menuName.isEmpty()) {
      menu = submenus.value(menuName);
      if (!menu) {
        if (menuName == u"Image") InsertPopupMenu->addSeparator();
        menu = InsertPopupMenu->addMenu(menuName);
        menu->setObjectName(menuName == u"Current Date" ? QStringLiteral("CurrentDate1") : menuName + u'1');
        submenus.insert(menuName, menu);
      }
    }
    QAction* item = menu->addAction(QString::fromLatin1(t.caption));
    item->setObjectName(QString::fromLatin1(t.item));
    const QString token = QString::fromLatin1(t.token);
    connect(item, &QAction::triggered, this, [this, token] {
      MaskEdit1->deselect();
      MaskEdit1->insert(token);
    });
  }
}

TRenameSelectedForm::~TRenameSelectedForm() {
  // The model reads members of this class; it goes before they do.
  VST1->setModel(nullptr);
  delete model_;
}

void TRenameSelectedForm::Prepare(const QStringList& selectedPaths, std::function<void()> refreshViews,
                                  std::function<void()> showHelp) {
  paths_ = selectedPaths;
  refreshViews_ = std::move(refreshViews);
  showHelp_ = std::move(showHelp);
  previewCache_.Clear();
  NotRenamedLabel->clear();
  Progress1->setValue(0);
  if (VST1->isHidden()) {
    VST1->show();
    resize(width(), 445);
  }
  GoAndRename->show();
  GoAndRename->setEnabled(false);
  SetRunning(false);
  CloseButton->hide();
  setWindowTitle(QStringLiteral("Rename Selected"));
  // The mask is what a user types first.
  MaskEdit1->setFocus();
  MaskEdit1->selectAll();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  model_->SetRows(paths_, &failed_);
  model_->SetValues(MaskEdit1->text(), SpinEdit1->value(), StartNumberEdit->text());
  QApplication::restoreOverrideCursor();
  BuildExampleFileName();
}

void TRenameSelectedForm::BuildExampleFileName() {
  const QString example = paths_.isEmpty() ? QString() : paths_.first();
  ExampleFileName->setText(
      RenameExampleText(MaskEdit1->text(), example, SpinEdit1->value(), StartNumberEdit->text(), &previewCache_));
}

void TRenameSelectedForm::EditsChanged() {
  GoAndRename->setEnabled(false);
  BuildExampleFileName();
}

void TRenameSelectedForm::EnableGoForMask() { GoAndRename->setEnabled(!MaskEdit1->text().isEmpty()); }

void TRenameSelectedForm::EnterPressed() {
  model_->SetValues(MaskEdit1->text(), SpinEdit1->value(), StartNumberEdit->text());
  VST1->viewport()->update();
  EnableGoForMask();
}

bool TRenameSelectedForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SpinEdit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EnterPressed();
      return true;
    }
    // The digit count changes only by its arrows.
    const bool allowed = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                         key == Qt::Key_PageDown || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                         key == Qt::Key_Escape || key == Qt::Key_F1;
    return !allowed;
  }
  if (watched == VST1->viewport() && event->type() == QEvent::MouseButtonPress) EnableGoForMask();
  return QDialog::eventFilter(watched, event);
}

void TRenameSelectedForm::SetRunning(bool running) {
  for (QWidget* w : std::initializer_list<QWidget*>{MaskEdit1, StartNumberEdit, SpinEdit1, InsertButton})
    w->setEnabled(!running);
}

void TRenameSelectedForm::GoAndRenameClick() {
  if (MaskEdit1->text().isEmpty()) return;
  GoAndRename->setEnabled(false);
  SetRunning(true);
  VST1->hide();
  layout()->activate();
  resize(width(), layout()->sizeHint().height());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();

  const QString mask = MaskEdit1->text();
  Progress1->setValue(0);
  Progress1->setMaximum(std::max(1, int(paths_.size())));
  setWindowTitle(QStringLiteral("Rename Selected - Creating list..."));
  // A fresh cache: each file's metadata is read once for this run, as it is now.
  TRenameFileCache runCache;
  std::vector<TRenamePair> pairs =
      CollectRenamePairs(paths_, mask, SpinEdit1->value(), StartNumberEdit->text(), runCache, [this](int k) {
        Progress1->setValue(k);
        QCoreApplication::processEvents();
      });

  Progress1->setMaximum(std::max(1, int(pairs.size())));
  Progress1->setValue(0);
  VST1->setEnabled(false);
  setWindowTitle(QStringLiteral("Rename Selected - Renaming files..."));
  const int notRenamed = RunRenamePairs(pairs, mask, [this](int k) {
    Progress1->setValue(k);
    QCoreApplication::processEvents();
  });
  VST1->setEnabled(true);
  if (pairs.empty()) Progress1->setValue(Progress1->maximum());

  failed_.clear();
  for (const TRenamePair& p : pairs)
    if (p.state == TRenameRowState::Refused || p.state == TRenameRowState::Failed) failed_.insert(p.currentPath, p.reason);
  NotRenamedLabel->setText(notRenamed > 0 ? NotRenamedText(notRenamed, int(pairs.size())) : QString());
  if (refreshViews_) refreshViews_();

  GoAndRename->hide();
  QApplication::restoreOverrideCursor();
  CloseButton->show();
  setWindowTitle(QStringLiteral("Rename Selected - Done"));
}

TRenameSelectedForm* GetRenameSelectedForm(QWidget* parent) {
  static QPointer<TRenameSelectedForm> form;
  if (!form) form = new TRenameSelectedForm(parent);
  return form;
}

void ShowRenameDialog(QWidget* parent, const QStringList& selectedPaths, std::function<void()> refreshViews,
                      std::function<void()> showHelp) {
  TRenameSelectedForm* form = GetRenameSelectedForm(parent);
  form->Prepare(selectedPaths, std::move(refreshViews), std::move(showHelp));
  form->exec();
}

}  // namespace korvana::viewer
